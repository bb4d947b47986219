#pragma once
// A form holding one edit box "edtName" on the headless screen, drawn at
// 480x640 (scale 2): the box is at (20, 40) in the form, 200 x 30 on screen.
#include <memory>

#include "skin/edit/control_edit.h"
#include "skin/form/form_fixture.h"

namespace edit_tests {

inline const char* kEditSkin = R"({
  "version": "Tunelathe_1.1", "devices": "", "resolutions": [[240, 320]],
  "pictures": ["grey", "white", "blue"], "fonts": ["9 0 0 0 Tahoma"],
  "forms": {
    "FormEdit": {
      "properties": {"Size": [240, 250], "StartPosition": 3,
                     "Background": {"picture": "grey", "rect": [0, 0, 8, 8]}},
      "controls": {
        "edtName": {"class": "Edit", "properties": {
          "Position": [10, 20], "Size": [100, 15], "BorderMin": [2, 1],
          "Normal": {"picture": "white", "rect": [0, 0, 8, 8]},
          "Selection": {"picture": "blue", "rect": [0, 0, 8, 8]},
          "Font": {"font": 0}, "TextColor": {"color": "#000000"},
          "SelectionFocused": {"color": "#FFFFFF"}}}
      }
    }
  },
  "kinds": {}
})";

class EditFixture : public form_tests::FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        colour_picture("white", 255, 255, 255);
        colour_picture("blue", 0, 84, 166);
        properties = load(kEditSkin);
        form = std::make_unique<form_tests::TestForm>(nullptr, *properties, u"FormEdit");
        edit = std::make_unique<skinner::ControlEdit>(*form, u"edtName");
        show(*form);
        edit->set_focus();
        host::pump_until_idle();
    }
    void TearDown() override {
        edit.reset();
        form.reset();
        FormFixture::TearDown();
    }
    // A screen point at character index i of the box (its left edge + margin).
    host::Point screen_of(host::Point client) {
        const host::Rect r = host::get_window_rect(form->window());
        return {r.x + client.x, r.y + client.y};
    }
    void set(const std::u16string& text, int anchor, int caret) {
        edit->set_text(text);
        edit->set_selection(anchor, caret);
    }

    std::unique_ptr<form_tests::TestForm> form;
    std::unique_ptr<skinner::ControlEdit> edit;
};

}  // namespace edit_tests
