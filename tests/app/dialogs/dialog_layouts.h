#pragma once
// Every dialog form of the built skins, shown over an owner on each screen of
// a device class: the variant that fits, inside the work area, with its own
// title and its own soft keys, its buttons drawn on a Pocket PC and turned
// into soft keys on a Smartphone. Shared by the Pocket PC and the Smartphone
// test binaries (the device class is read once per process); each check
// saves the screen as layout_<screen>_<language>_<form>.png beside the tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/about_box.h"
#include "app/dialogs/form_about.h"
#include "app/dialogs/form_report.h"
#include "app/dialogs/form_save.h"
#include "app/dialogs/form_yes_no.h"
#include "app/language/language.h"
#include "app/progress/form_converting.h"
#include "host/core/text.h"
#include "host/display/display.h"
#include "host/fs/module.h"
#include "host/shell/chrome.h"
#include "host/window/window.h"
#include "skin/button/control_button.h"
#include "skin/controls/control_frame.h"
#include "skin/controls/control_picture.h"
#include "skin/controls/soft_key_assembly.h"
#include "skin/controls/soft_key_form.h"
#include "skin/controls/standard_controls.h"
#include "skin/menubar/menu_managers.h"
#include "skin/properties/skin_fixture.h"

namespace dialogs_tests {

struct Layout {
    const char* name;
    host::Size screen;
    int dialog_width;  // the width of the chosen message, question, name and progress forms
};

// What one dialog must show.
struct Expected {
    std::u16string title;
    std::u16string left;                     // the left soft key's caption (empty: no key)
    std::u16string right;                    // the right soft key's caption
    std::vector<std::u16string> right_menu;  // its entries when it opens a menu
};

class DialogLayouts : public skin_tests::SkinFixture {
protected:
    static void SetUpTestSuite() {
        skinner::register_standard_controls();
        skinner::install_menu_managers();
    }
    void SetUp() override {
        SkinFixture::SetUp();
        std::string reason;
        ASSERT_TRUE(host::open_display(host::DisplayKind::headless, {480, 640}, &reason)) << reason;
        std::filesystem::create_directories(home.root() / "skins");
        std::filesystem::copy_file(TL_BINARY_DIR "/skins/default/default.skin",
                                   home.root() / "skins" / "default.skin",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(
            host::module_host_path().parent_path() / "skins" / "settings" / "dialogs.skin",
            home.root() / "skins" / "dialogs.skin",
            std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override {
        host::pump_until_idle();
        host::close_display();
    }

    // Shows every dialog on each layout in each language and checks it.
    void check_layouts(const std::vector<Layout>& layouts) {
        for (const Layout& layout : layouts) {
            host::change_screen_size(layout.screen);
            // The owner has no size of its own: it fits every screen.
            auto owner_skin = load(R"({"version": "", "resolutions": [[240, 320], [320, 240],
                [176, 220]], "forms": {"FormOwner": {"properties": {"StartPosition": 3}}}})",
                                   layout.screen);
            skinner::Properties skin(u"/skins/default.skin", layout.screen, {0, 0});
            skinner::Properties about(u"/skins/dialogs.skin", layout.screen, {0, 0});
            ASSERT_TRUE(skin.check_version(u"Tunelathe_1.1", layout.screen)) << layout.name;
            ASSERT_TRUE(about.check_version(u"", layout.screen)) << layout.name;
            skinner::Form owner(nullptr, *owner_skin, u"FormOwner", nullptr);
            show(owner);
            for (const char16_t* language : {u"English", u"Русский"}) {
                ASSERT_TRUE(app::load_language_by_name(skin, language));
                ASSERT_TRUE(app::load_language_by_name(about, language));
                place_ = std::string(layout.name) + "_" + host::utf16_to_utf8(language) + "_";
                check_dialogs(owner, skin, layout.dialog_width);
                app::FormAbout form(&owner, about);
                form.set_product(app::product_line());
                // About is a page: it fills the work area.
                check(form, "FormAbout", layout.screen.width,
                      {about.translate(u"txtAboutTitle"), about.translate(u"txtClose"),
                       about_right(about), about_menu(about)});
            }
        }
    }

private:
    // On a Pocket PC Exit is the right soft key; on a Smartphone the right
    // key opens a menu with the links and Exit.
    static std::u16string about_right(skinner::Properties& about) {
        return host::device_is_smartphone() ? about.translate(u"menuSoftButtonMenu", u"Menu")
                                            : about.translate(u"txtExit");
    }
    static std::vector<std::u16string> about_menu(skinner::Properties& about) {
        if (!host::device_is_smartphone()) return {};
        return {about.translate(u"Menu_Help"), about.translate(u"txtHomePage"),
                about.translate(u"txtExit")};
    }

    void check_dialogs(skinner::Form& owner, skinner::Properties& skin, int width) {
        const std::u16string ok = skin.translate(u"txtOk"), cancel = skin.translate(u"Cancel");
        {
            // The longest message: the form grows with it.
            app::FormReport form(&owner, skin, skin.translate(u"Same_name"));
            check(form, "FormReport", width, {skin.translate(u"txtReportTitle"), ok, u"", {}});
        }
        {
            app::FormYesNo form(&owner, skin, skin.translate(u"Replace_existing_file"));
            check(form, "FormYesNo", width,
                  {skin.translate(u"txtQuestionTitle"),
                   skin.translate(u"txtYes"),
                   skin.translate(u"txtNo"),
                   {}});
        }
        {
            app::FormSave form(&owner, skin,
                               skin.translate(u"Ringtone_will_be_assigned") + u" \\Windows\\Rings",
                               u"Song_001", u"\\Windows\\Rings");
            check(form, "FormSave", width, {skin.translate(u"txtSaveTitle"), ok, cancel, {}});
        }
        {
            app::FormConverting form(&owner, skin, u"\\none.wav", u"\\ring.mp3", 0, 0);
            check(form, "FormConverting", width,
                  {skin.translate(u"skin_ProgramName"), u"", cancel, {}});
        }
    }

    void check(skinner::Form& form, const std::string& name, int width, const Expected& e) {
        host::set_input_panel(false);  // as the user left it
        show(form);
        const std::string where = place_ + name;
        ASSERT_TRUE(
            host::save_screen_png(TL_BINARY_DIR "/tests/app/dialogs/layout_" + where + ".png"));
        const host::Rect window = host::get_window_rect(form.window());
        // Above the input panel when the name box raised it.
        const host::Rect work = host::visible_desktop_rect();
        EXPECT_EQ(window.width, width) << where;
        EXPECT_EQ(window.intersect(work), window) << where << " leaves the work area";
        EXPECT_EQ(host::get_window_text(form.window()), e.title) << where;

        const bool phone = host::device_is_smartphone();
        for (skinner::Control* control : form.controls()) {
            // Every line of a label shows whole: none is cut to "…" for want of height.
            if (auto* frame = dynamic_cast<skinner::ControlFrame*>(control)) {
                const skinner::Font font = frame->font_property(
                    u"Normal",
                    frame->font_property(u"Font", skinner::Font(skinner::FontDescription())));
                int height = 0;
                for (const std::u16string& line : frame->lines())
                    height += font.measure_text(line).height;
                EXPECT_LE(height, frame->size().height)
                    << where << " " << host::utf16_to_utf8(frame->name()) << " has "
                    << frame->lines().size() << " lines";
            }
            auto* button = dynamic_cast<skinner::ControlButton*>(control);
            if (button == nullptr || button->name() == u"capTitle" ||
                dynamic_cast<skinner::ControlPicture*>(button))
                continue;
            // A phone has no stylus: its buttons are its soft keys.
            EXPECT_EQ(button->drawn(), !phone)
                << where << " " << host::utf16_to_utf8(button->name());
            const host::Rect r = button->rect();
            if (!phone) {
                EXPECT_EQ(r.intersect({0, 0, window.width, window.height}), r)
                    << where << " " << host::utf16_to_utf8(button->name()) << " is cut off";
            }
        }

        skinner::MenuItem left(std::u16string(skinner::kFakeIdSoft1), u"");
        skinner::build_soft_key_left(form, left);
        EXPECT_EQ(left.caption, e.left) << where;
        skinner::MenuItem right(std::u16string(skinner::kFakeIdSoft2), u"");
        skinner::build_soft_key_right(form, right);
        EXPECT_EQ(right.caption, e.right) << where;
        std::vector<std::u16string> menu;
        for (std::size_t i = 0; i < right.children.size(); ++i)
            menu.push_back(right.children[static_cast<std::ptrdiff_t>(i)].caption);
        EXPECT_EQ(menu, e.right_menu) << where;
    }

    static void show(skinner::Form& form) {
        host::set_foreground_window(form.window());
        form.activate(true);
        host::pump_until_idle();
    }

    std::string place_;
};

}  // namespace dialogs_tests
