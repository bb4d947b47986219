#pragma once
// The dialog forms from the default skin the build made (with their pictures)
// in English, on the headless screen, with a main form to own them.
#include <filesystem>
#include <memory>
#include <string>

#include "app/language/language.h"
#include "host/display/display.h"
#include "host/window/window.h"
#include "skin/controls/standard_controls.h"
#include "skin/form/form_fixture.h"

namespace dialogs_tests {

// The control of that name among the form's, or null.
inline skinner::Control* find_control(skinner::Form& form, std::u16string_view name) {
    for (skinner::Control* control : form.controls())
        if (control->name() == name) return control;
    return nullptr;
}

class DialogsFixture : public form_tests::FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        skinner::register_standard_controls();
        std::filesystem::copy_file(TL_BINARY_DIR "/skins/default/default.skin",
                                   home.root() / "skins" / "default.skin",
                                   std::filesystem::copy_options::overwrite_existing);
        dialogs = std::make_unique<skinner::Properties>(u"/skins/default.skin",
                                                        host::Size{480, 640}, host::Size{0, 0});
        ASSERT_TRUE(dialogs->check_version(u"Tunelathe_1.1", {480, 640}));
        ASSERT_TRUE(app::load_language_by_name(*dialogs, u"English"));
        main = std::make_unique<form_tests::TestForm>(nullptr, *properties, u"FormTest");
        show(*main);
    }
    void TearDown() override {
        main.reset();
        dialogs.reset();
        FormFixture::TearDown();
    }
    static void shot(const std::string& name) {
        ASSERT_TRUE(host::save_screen_png(TL_BINARY_DIR "/tests/app/dialogs/" + name + ".png"));
    }
    // A stylus tap in the middle of the form's control of that name.
    static void tap(skinner::Form& form, std::u16string_view name) {
        skinner::Control* control = find_control(form, name);
        ASSERT_NE(control, nullptr);
        const host::Rect w = host::get_window_rect(form.window());
        const host::Rect r = control->rect();
        automate("tap " + std::to_string(w.x + r.x + r.width / 2) + " " +
                 std::to_string(w.y + r.y + r.height / 2));
    }

    std::unique_ptr<skinner::Properties> dialogs;
    std::unique_ptr<form_tests::TestForm> main;
    form_tests::Steps steps;
};

}  // namespace dialogs_tests
