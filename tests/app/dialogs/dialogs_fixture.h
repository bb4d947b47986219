#pragma once
// The dialog forms from their own skin source (compiled here with its
// pictures) in English, on the headless screen, with a main form to own them.
#include <filesystem>
#include <memory>

#include "app/language/language.h"
#include "host/display/display.h"
#include "skin/controls/standard_controls.h"
#include "skin/form/form_fixture.h"

namespace dialogs_tests {

class DialogsFixture : public form_tests::FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        skinner::register_standard_controls();
        const std::filesystem::path source = TL_SOURCE_DIR "/skins/dialogs";
        for (const char* picture :
             {"dialog_panel", "dialog_buttons", "dialog_edit", "dialog_selection"})
            std::filesystem::copy_file(source / (std::string(picture) + ".bmp"),
                                       home.root() / "skins" / (std::string(picture) + ".bmp"),
                                       std::filesystem::copy_options::overwrite_existing);
        dialogs = load(testing_support::read_file(source / "dialogs_forms.json"), {480, 640},
                       {0, 0}, "dialogs_forms.skin");
        ASSERT_TRUE(load_language_by_name(*dialogs, u"English"));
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

    std::unique_ptr<skinner::Properties> dialogs;
    std::unique_ptr<form_tests::TestForm> main;
    form_tests::Steps steps;
};

}  // namespace dialogs_tests
