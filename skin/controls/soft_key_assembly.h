#pragma once
// The two soft keys of a phone, assembled from a form's menu providers: the
// left key gathers the "#smartphone_ok#" items, the right key everything else.
// A key with one item becomes that item (it runs the command at once or opens
// the item's own sub-menu); a key with several shows them as a menu.
#include <functional>
#include <string>
#include <vector>

#include "skin/controls/menu_item.h"
#include "skin/controls/menu_provider.h"

namespace skinner {

// The ids the caller gives the item before assembly.
inline constexpr std::u16string_view kFakeId = u"#FakeId#";
inline constexpr std::u16string_view kFakeIdSoft1 = u"#FakeIdSoft1#";
inline constexpr std::u16string_view kFakeIdSoft2 = u"#FakeIdSoft2#";

// The language text of a key, or the default when the language has none.
using Translate =
    std::function<std::u16string(const std::u16string& key, const std::u16string& default_text)>;

// Adds provider p's item to `item`. A dynamic provider's target fills its
// item first (on_menu); unless `whole`, its children join `item` directly
// (and its caption names `item` when that has none). Items without a target
// then take the dynamic target.
void merge_menu_provider(MenuProvider& p, MenuItem& item, bool whole);

// `providers` in menu order; `item` comes with a placeholder id and no caption.
void build_soft_key_left(const std::vector<MenuProvider*>& providers, const Translate& translate,
                         MenuItem& item);
void build_soft_key_right(const std::vector<MenuProvider*>& providers, const Translate& translate,
                          MenuItem& item);

}  // namespace skinner
