#pragma once
// A skin button turned into a soft-key menu entry: the button's name is the
// command, its text the caption, and choosing the entry reaches the button's
// execute_command, which clicks it. The entry is in its form's menu while the
// button is visible. Variants: the left soft key's OK (also a title-bar OK
// button), the Smartphone close entry, and the check box's entry with a check
// mark that follows the box.
#include <memory>
#include <string>

#include "skin/controls/listed_action.h"
#include "skin/controls/menu_provider.h"
#include "skin/controls/ok_button_action.h"

namespace skinner {

class SoftKeyAction : public ListedAction, public MenuProvider {
public:
    enum class Variant { entry, ok, close, check_box };

    SoftKeyAction(ControlButton& button, std::u16string placement, bool drawn, bool focusable,
                  Variant variant = Variant::entry, bool checked = false);
    ~SoftKeyAction() override;

    void text_changed(const std::u16string& text) override;
    void visibility_changed(bool visible) override;
    void enabled_changed(bool enabled) override;
    void checked_changed(bool checked) override;
    void click(host::Point point) override;

    void get_menu_item(MenuItem& item) override;
    bool is_dynamic() override { return false; }
    std::u16string placement() override { return placement_; }
    std::int32_t menu_order() override;

private:
    void invalidate_menu();

    std::u16string placement_;
    Variant variant_;
    bool checked_;
    bool registered_ = false;
    std::unique_ptr<OkRegistration> ok_;
};

}  // namespace skinner
