/*
 * Builds the left and right soft-key menus from a form's menu providers. merge_menu_provider pulls
 * in one provider's item, first letting a dynamic provider's target fill it through on_menu. The
 * builders pick providers by placement, in a fixed order, and finish then turns a key with one
 * child into that child, or gives a key with several children a translated caption.
 */
#include "skin/controls/soft_key_assembly.h"

#include "skin/form/event_sink.h"

namespace skinner {
namespace {

void give_target(MenuItem& item, EventSink* target) {
    // Targets are filled top-down, and a target an item already has is kept.
    if (item.target == nullptr) item.target = target;
    for (MenuItem& child : item.children) give_target(child, target);
}

void finish(MenuItem& item, const Translate& translate, const std::u16string& key,
            const std::u16string& default_caption) {
    if (item.children.size() == 1) {
        // The child is copied out first because the assignment replaces the very item that owns
        // the children vector.
        MenuItem only = item.children[0];
        item = std::move(only);
    } else if (item.children.size() > 1 && item.caption.empty()) {
        item.caption = translate(key, default_caption);
    }
}

void mark_last_separator(MenuItem& item) {
    if (!item.children.empty()) item.children.back().separator_after = true;
}

}  // namespace

void merge_menu_provider(MenuProvider& p, MenuItem& item, bool whole) {
    MenuItem t(u"", u"");
    p.get_menu_item(t);
    // A static provider's item goes in whole, with no on_menu call and no spreading of targets.
    if (!p.is_dynamic()) {
        item.children.push_back(std::move(t));
        return;
    }
    if (t.target != nullptr) t.target->on_menu(t);
    EventSink* const target = t.target;
    if (whole) {
        item.children.push_back(std::move(t));
    } else {
        for (const MenuItem& child : t.children) item.children.push_back(child);
        if (item.caption.empty()) item.caption = t.caption;
    }
    // The target spreads over the whole accumulated item, not just the new entries, so entries
    // merged earlier that still lack a target take this one too; a null target changes nothing.
    give_target(item, target);
}

void build_soft_key_left(const std::vector<MenuProvider*>& providers, const Translate& translate,
                         MenuItem& item) {
    for (MenuProvider* p : providers)
        if (p->placement() == kPlacementOk) merge_menu_provider(*p, item, false);
    finish(item, translate, u"menuSoftButtonOk", u"Action");
}

void build_soft_key_right(const std::vector<MenuProvider*>& providers, const Translate& translate,
                          MenuItem& item) {
    for (MenuProvider* p : providers) {
        const std::u16string where = p->placement();
        // Providers with any other placement come first as whole items, then the children of the
        // "menu" providers, then each tab provider's children.
        if (where != kPlacementOk && where != kPlacementMenu && where != kPlacementTab)
            merge_menu_provider(*p, item, true);
    }
    for (MenuProvider* p : providers)
        if (p->placement() == kPlacementMenu) merge_menu_provider(*p, item, false);
    for (MenuProvider* p : providers) {
        if (p->placement() != kPlacementTab) continue;
        // Marking the current last child puts a separator before the tab entries, and the second
        // call closes them off; on an empty item the first call does nothing.
        mark_last_separator(item);
        merge_menu_provider(*p, item, false);
        mark_last_separator(item);
    }
    finish(item, translate, u"menuSoftButtonMenu", u"Menu");
}

}  // namespace skinner
