#pragma once
// What the menu-bar tests share: the form fixture with menu managers
// installed, a menu provider of fixed content, and reading the bar.
#include <string>
#include <vector>

#include "host/menubar/menu_bar.h"
#include "skin/controls/form_menus.h"
#include "skin/controls/menu_provider.h"
#include "skin/form/form.h"
#include "skin/form/form_fixture.h"
#include "skin/menubar/control_menu_main_impl.h"
#include "skin/menubar/menu_managers.h"

namespace menubar_tests {

using form_tests::TestForm;

// One item with optional children; registered with its form while it lives.
class Provider : public skinner::MenuProvider {
public:
    Provider(skinner::Form& form, std::u16string id, std::u16string caption,
             std::u16string placement, int order = 0, bool dynamic = false)
        : form_(form),
          id_(std::move(id)),
          caption_(std::move(caption)),
          placement_(std::move(placement)),
          order_(order),
          dynamic_(dynamic) {
        skinner::register_menu_provider(form_, this);
    }
    ~Provider() override { skinner::unregister_menu_provider(form_, this); }

    void get_menu_item(skinner::MenuItem& item) override {
        item.id = id_;
        item.caption = caption_;
        item.target = &form_;
        for (const std::u16string& c : children) {
            skinner::MenuItem child(c, c);
            child.target = &form_;
            item.children.push_back(child);
        }
    }
    bool is_dynamic() override { return dynamic_; }
    std::u16string placement() override { return placement_; }
    std::int32_t menu_order() override { return order_; }

    std::vector<std::u16string> children;

private:
    skinner::Form& form_;
    std::u16string id_, caption_, placement_;
    int order_;
    bool dynamic_;
};

// Forms with a "MenuMain" node, drawn at 480x640 (the main form fits the
// work area of every device class, so no other form is chosen as its variant).
inline const char* kMenuSkin = R"({
  "version": "Tunelathe_1.1", "devices": "", "resolutions": [[240, 320]],
  "pictures": ["grey", "green"], "fonts": [],
  "forms": {
    "FormMenu": {
      "properties": {"Size": [240, 266], "StartPosition": 3,
                     "Background": {"picture": "grey", "rect": [0, 0, 8, 8]}},
      "controls": {"MenuMain": {"class": "MenuMain", "properties": {}}}
    },
    "DialogMenu": {
      "properties": {"Size": [120, 80], "StartPosition": 2,
                     "Background": {"picture": "green", "rect": [0, 0, 8, 8]}},
      "controls": {"MenuMain": {"class": "MenuMain", "properties": {}}}
    }
  },
  "kinds": {}
})";

class MenuBarFixture : public form_tests::FormFixture {
protected:
    void SetUp() override {
        skinner::install_menu_managers();
        FormFixture::SetUp();
        menus = load(kMenuSkin, {480, 640}, {0, 0}, "menus.skin");
    }
    void TearDown() override {
        FormFixture::TearDown();
        menus.reset();
    }
    std::unique_ptr<skinner::Properties> menus;
    static host::Hwnd bar_of(skinner::Form& form) { return host::menu_bar_of(form.window()); }
    static std::vector<int> commands_of(host::Hwnd bar) {
        std::vector<int> out;
        for (int i = 0; i < host::menu_bar_button_count(bar); ++i)
            out.push_back(host::menu_bar_button(bar, i)->command);
        return out;
    }
    static std::string tap_on(host::Hwnd bar, int index) {
        const host::Rect r = host::menu_bar_button_rect(bar, index);
        return "tap " + std::to_string(r.x + r.width / 2) + " " +
               std::to_string(r.y + r.height / 2);
    }
};

}  // namespace menubar_tests
