#pragma once
// A menu entry a form creates in code: a control that shows nothing on the
// form and contributes one item (id = its name, caption = the language text
// of its name) to the form's menus. The dynamic variant's item is filled by
// its target (on_menu, handed on to the form) each time a menu is assembled.
//
// An entry belongs to the panel it is made in: it is in the form's menus only
// while it is effectively visible, and a command that reaches it while it is
// hidden does nothing, so a hidden panel's "Start" can never run.
#include <string>

#include "skin/controls/menu_provider.h"
#include "skin/form/control.h"

namespace skinner {

class Form;

class ControlMenu : public Control, public MenuProvider {
public:
    struct Dynamic {};

    // `order` is the z-order and the menu order; an empty placement places
    // the item by its name. A caption that is not empty is replaced by the
    // language text of the name, when the language has one.
    ControlMenu(Container& container, std::u16string name, std::u16string caption,
                std::int32_t order, std::u16string placement);
    ControlMenu(Dynamic, Container& container, std::u16string name, std::u16string caption,
                std::int32_t order, std::u16string placement);
    ~ControlMenu() override;

    int execute_command(const std::u16string& command) override;
    void on_visible_changed(bool visible) override;
    void on_enabled_changed(bool enabled) override;
    // A language change: the caption is translated again.
    void read_properties() override;

    void get_menu_item(MenuItem& item) override;
    bool is_dynamic() override { return dynamic_; }
    std::u16string placement() override;
    std::int32_t menu_order() override { return zorder(); }

    const std::u16string& caption() const { return caption_; }
    void set_caption(const std::u16string& caption);
    void set_shortcut(const std::u16string& shortcut) { shortcut_ = shortcut; }
    void set_separator_after(bool separator) { separator_after_ = separator; }
    void set_checked(bool checked);
    void set_image_index(std::int32_t index) { image_index_ = index; }
    bool registered() const { return registered_; }

private:
    void translate_caption();
    void set_registered(bool on);
    Form* owning_form() const;

    std::u16string caption_;
    std::u16string placement_;
    std::u16string shortcut_;
    std::int32_t image_index_ = -1;
    bool separator_after_ = false;
    bool checked_ = false;
    bool dynamic_ = false;
    bool registered_ = false;
};

}  // namespace skinner
