// Every text of every form the program shows fits its control, in every
// shipped language and every screen layout of this device class (the test
// runs once as a Pocket PC and once as a Smartphone): the forms are the
// program's own, built from the skins as the build makes them, laid out on the
// headless screen of each size, with texts the program sets at run time given
// typical long values. The variant of each form is the one the skin chooses,
// so new variants are measured as soon as a skin has them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/dialogs/about_box.h"
#include "app/dialogs/form_about.h"
#include "app/dialogs/form_options.h"
#include "app/dialogs/form_report.h"
#include "app/dialogs/form_save.h"
#include "app/dialogs/form_yes_no.h"
#include "app/language/language.h"
#include "app/main_form/form_main.h"
#include "app/main_form/phone_menu.h"
#include "app/main_form/refusal_text.h"
#include "app/main_form/ringtone_messages.h"
#include "app/marks/marks_store.h"
#include "app/progress/form_converting.h"
#include "app/startup/application.h"
#include "app/waveform/song_times.h"
#include "host/core/text.h"
#include "host/display/display.h"
#include "host/popup/menu_layout.h"
#include "host/popup/track_popup_menu.h"
#include "host/shell/chrome.h"
#include "host/window/window.h"
#include "skin/controls/popup_menus.h"
#include "skin/controls/standard_controls.h"
#include "skin/menubar/menu_managers.h"
#include "skin/properties/properties.h"
#include "support/temp_dir.h"
#include "tests/app/main/program_run.h"
#include "tests/app/text_fit/fit_checker.h"

namespace fs = std::filesystem;

namespace {

struct Layout {
    const char* name;
    host::Size screen;
    bool smartphone;
};

constexpr Layout kLayouts[] = {
    {"Pocket PC portrait 240x320", {240, 320}, false},
    {"Pocket PC portrait 480x640", {480, 640}, false},
    {"Pocket PC landscape 320x240", {320, 240}, false},
    {"Pocket PC landscape 640x480", {640, 480}, false},
    {"Smartphone 176x220", {176, 220}, true},
    {"Smartphone 240x320", {240, 320}, true},
};

// Window shapes the program takes only when resized (it starts on the skin's
// design screens): the compact layout.
constexpr Layout kCompactLayouts[] = {
    {"Pocket PC compact 240x240", {240, 240}, false},
    {"Smartphone compact 320x200", {320, 200}, true},
};

// Every screen the main skin runs on: its designs at scale 1 and 2, the
// compact layout's shapes, and the smallest window the desktop allows
// (176x220) with shapes just above it in each direction.
constexpr Layout kEveryScreen[] = {
    {"Pocket PC portrait 240x320", {240, 320}, false},
    {"Pocket PC portrait 480x640", {480, 640}, false},
    {"Pocket PC landscape 320x240", {320, 240}, false},
    {"Pocket PC landscape 640x480", {640, 480}, false},
    {"Pocket PC compact 240x240", {240, 240}, false},
    {"Pocket PC compact 480x480", {480, 480}, false},
    {"Pocket PC smallest 176x220", {176, 220}, false},
    {"Pocket PC compact 220x220", {220, 220}, false},
    {"Pocket PC compact 800x220", {800, 220}, false},
    {"Pocket PC compact 176x600", {176, 600}, false},
    {"Smartphone 176x220", {176, 220}, true},
    {"Smartphone 240x320", {240, 320}, true},
    {"Smartphone 352x440", {352, 440}, true},
    {"Smartphone compact 320x200", {320, 200}, true},
    {"Smartphone compact 240x240", {240, 240}, true},
    {"Smartphone compact 220x220", {220, 220}, true},
    {"Smartphone compact 800x220", {800, 220}, true},
    {"Smartphone compact 176x600", {176, 600}, true},
};

constexpr const char* kPanelNames[] = {"file", "start",       "finish",
                                       "save", "exact-start", "exact-finish"};

// Run-time texts at the length users meet: a song title with its artist, a
// ringtone folder under a home folder.
constexpr char16_t kLongSong[] = u"Moonlight Serenade - Live in Vienna.mp3";
constexpr char16_t kLongFolder[] = u"Recordings of the Spring Concert";
constexpr char16_t kRingtoneFolder[] = u"\\home\\alexandra\\Music\\Rings";
constexpr char16_t kLongRingtone[] = u"Moonlight Serenade - Live in Vienna_001.mp3";
constexpr char16_t kLongPhone[] = u"Alexandra's Galaxy S24 Ultra";
// A ringtone just saved, as the save panel names it.
constexpr char16_t kSavedRingtone[] = u"\\Windows\\Rings\\Song_001.mp3";

// The messages the program shows in its message form.
constexpr const char16_t* kMessages[] = {
    u"Invalid_media_type", u"Same_name", u"Can't_make_ringtone", u"Can't_assign_ringtone",
    u"Empty_name",         u"Bad_name",  u"Too_long_name"};

std::string utf8(std::u16string_view text) {
    return host::utf16_to_utf8(text);
}

class TextFit : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        skinner::register_standard_controls();
        skinner::install_menu_managers();
    }

    void SetUp() override {
        std::string reason;
        ASSERT_TRUE(host::open_display(host::DisplayKind::headless, {480, 640}, &reason)) << reason;
        // The keyboard's state is the shell's and outlives a display: a test
        // that left it up would shrink the next one's forms.
        host::set_input_panel(false);
        for (const auto& [from, to] :
             {std::pair{TL_DEFAULT_SKIN_FILE, "skins/default/default.skin"},
              std::pair{TL_DIALOGS_SKIN_FILE, "skins/settings/dialogs.skin"}}) {
            fs::create_directories((home.root() / to).parent_path());
            fs::copy_file(from, home.root() / to, fs::copy_options::overwrite_existing);
        }
        // The file list shows a long folder name and a long song title.
        fs::create_directories(home.root() / "music" / utf8(kLongFolder));
        testing_support::write_file(home.root() / "music" / utf8(kLongSong), "no audio");
        fs::create_directories(home.root() / "Windows" / "Rings");
        application = std::make_unique<app::Application>(u"TextFit");
    }

    void TearDown() override {
        host::pump_until_idle();
        application.reset();
        host::close_display();
    }

    // The layouts of this device class whose screen the skin is designed
    // for; the others are named on standard output (the program refuses to
    // start on them).
    std::vector<Layout> layouts_for(const std::u16string& skin_path, std::u16string_view tag) {
        std::vector<Layout> usable;
        for (const Layout& layout : kLayouts) {
            if (layout.smartphone != host::device_is_smartphone()) continue;
            host::change_screen_size(layout.screen);
            skinner::Properties properties(skin_path, layout.screen, {0, 0});
            if (!properties.impl().valid()) {
                ADD_FAILURE() << utf8(skin_path) << " is not valid on " << layout.name
                              << " (picture \"" << utf8(properties.impl().failed_picture())
                              << "\" failed to load)";
                continue;
            }
            if (!properties.check_version(tag, layout.screen)) {
                std::cout << utf8(skin_path) << " has no design for " << layout.name << "\n";
                continue;
            }
            usable.push_back(layout);
        }
        return usable;
    }

    // False (with the skin's selection log) when no variant of the form, or
    // of a panel template it holds, fits: the program would end there. The
    // backgrounds of those that fit must load.
    bool fits(skinner::Properties& properties, const std::u16string& form,
              const std::string& place) {
        if (properties.choose_form(form) == 0) {
            ADD_FAILURE() << place << ": no variant of " << utf8(form) << " fits\n"
                          << utf8(properties.selection_log());
            return false;
        }
        text_fit::FitChecker checker(place);
        for (const char16_t* background : {u"Background", u"BackgroundFocus"})
            checker.check_form_picture(properties, form, background);
        report(checker);
        bool all = true;
        for (std::uint32_t i = 0; i < properties.control_count(form); ++i) {
            const std::u16string control = properties.control(form, i).name;
            const std::u16string tpl = properties.text(form, control, u"FormTemplate", u"");
            if (!tpl.empty()) all = fits(properties, tpl, place) && all;
        }
        return all;
    }

    static void show(skinner::Form& form) {
        host::set_foreground_window(form.window());
        form.activate(true);
        host::pump_until_idle();
    }

    void report(const text_fit::FitChecker& checker) {
        for (const std::string& fault : checker.faults())
            if (reported.insert(fault).second) ADD_FAILURE() << fault;
    }

    // Builds the form, shows it, measures it, and lets `extra` measure texts
    // the program sets later.
    template <typename FormType>
    void measure(const std::string& place, const std::function<std::unique_ptr<FormType>()>& make,
                 const std::function<void(FormType&, text_fit::FitChecker&)>& extra = {}) {
        std::unique_ptr<FormType> form = make();
        show(*form);
        text_fit::FitChecker checker(place);
        checker.check_container(*form);
        if (extra) extra(*form, checker);
        report(checker);
    }

    // What the save road adds: the save panel's note and summary at their
    // longest, the options form in its widest choices, the messages about the
    // ringtone folder and the phone, and the question before sending.
    void measure_save_road(app::FormMain& main, skinner::Properties& properties,
                           const std::string& place) {
        text_fit::FitChecker panel(place + "FormMain save panel");
        auto whole_line = [&](const char16_t* name, const std::u16string& text, size_t lines) {
            auto* label = dynamic_cast<skinner::ControlFrame*>(text_fit::find_control(main, name));
            ASSERT_NE(label, nullptr) << utf8(name);
            if (label->size().width == 0) return;  // a layout without room for it
            label->layout(text);
            if (label->lines().size() > lines || label->lines().back().ends_with(u"\u2026"))
                ADD_FAILURE() << place << utf8(name) << " cuts \"" << utf8(text) << "\"";
        };
        audio::SaveOptions longest;
        longest.fade_in_seconds = 0.5;
        longest.fade_out_seconds = 2;
        longest.level = audio::SaveOptions::Level::unchanged;
        const auto word = [&](const char16_t* key) { return properties.translate(key); };
        whole_line(u"lblOptions",
                   audio::save_options_summary(
                       longest,
                       {word(u"txtFade"), word(u"txtSecondsUnit"), word(u"txtNoFade"),
                        word(u"txtLouder"), word(u"txtLevelUnchanged"), word(u"txtDecimalPoint")}),
                   1);
        report(panel);
        measure_saved_note(main, properties, place);
        measure_phone_menu(properties, place);
        audio::SaveOptions off = longest;
        off.declick = off.info_frame = false;
        for (const audio::SaveOptions& options : {audio::SaveOptions{}, off})
            measure<app::FormOptions>(place + "FormOptions", [&] {
                return std::make_unique<app::FormOptions>(&main, properties, options);
            });
        using Reason = app::FolderProblem::Reason;
        std::vector<std::u16string> messages;
        for (Reason reason : {Reason::not_a_folder, Reason::no_permission, Reason::read_only,
                              Reason::disk_full, Reason::other})
            messages.push_back(
                app::folder_problem_text(properties, kRingtoneFolder, {reason, 122}));
        for (const std::u16string& message : messages)
            measure<app::FormReport>(place + "FormReport \"" + utf8(message) + "\"", [&] {
                return std::make_unique<app::FormReport>(&main, properties, message);
            });
        measure_phone_messages(main, properties, place);
    }

    // The messages about sending to phones, and the question before sending to one.
    void measure_phone_messages(app::FormMain& main, skinner::Properties& properties,
                                const std::string& place) {
        std::vector<std::u16string> messages;
        messages.push_back(
            app::fill_in(properties.translate(u"No_phone_found"), {kRingtoneFolder}));
        messages.push_back(app::fill_in(properties.translate(u"Sent_to"), {kLongPhone}));
        using Failure = platform::SendResult::Failure;
        for (Failure failure : {Failure::no_file, Failure::no_program, Failure::timed_out,
                                Failure::exists, Failure::no_folder})
            messages.push_back(app::send_failure_text(properties, {failure, ""}));
        messages.push_back(app::send_failure_text(
            properties, {Failure::refused, "error: the device is not reachable"}));
        // Sent to every phone: two took it, one refused.
        for (const std::u16string& message : app::send_outcome_texts(
                 properties, {kLongPhone, u"Galaxy A52 (Internal shared storage)", kLongPhone},
                 {{}, {}, {Failure::refused, "error: the device is not reachable"}}))
            messages.push_back(message);
        for (const std::u16string& message : messages)
            measure<app::FormReport>(place + "FormReport \"" + utf8(message) + "\"", [&] {
                return std::make_unique<app::FormReport>(&main, properties, message);
            });
        measure<app::FormYesNo>(place + "FormYesNo Send_question", [&] {
            return std::make_unique<app::FormYesNo>(
                &main, properties,
                app::fill_in(properties.translate(u"Send_question"), {kLongRingtone, kLongPhone}));
        });
    }

    // The saved note (shown before the language was loaded, so made again in
    // it) where the layout has room for it: its own label, else the summary's,
    // whole there in a usual name in the folder as a desktop user reads it;
    // else the title.
    void measure_saved_note(app::FormMain& main, skinner::Properties& properties,
                            const std::string& place) {
        auto* note =
            dynamic_cast<skinner::ControlFrame*>(text_fit::find_control(main, u"lblSaved"));
        auto* summary =
            dynamic_cast<skinner::ControlFrame*>(text_fit::find_control(main, u"lblOptions"));
        ASSERT_TRUE(note && summary);
        const auto has_room = [](const skinner::Control& c) {
            return c.size().width > 0 && c.size().height > 0;
        };
        const std::u16string saved = app::saved_text(properties, kSavedRingtone);
        if (!has_room(*note) && !has_room(*summary)) {
            EXPECT_EQ(utf8(host::get_window_text(main.window())), utf8(saved)) << place;
            return;
        }
        skinner::ControlFrame& holder = has_room(*note) ? *note : *summary;
        EXPECT_EQ(utf8(holder.text()), utf8(saved)) << place << utf8(holder.name());
        const std::u16string usual =
            app::fill_in(properties.translate(u"Saved_in"), {u"Song_001.mp3", u"~/Music/Rings"});
        holder.layout(usual);
        if (holder.lines().size() > 2 || holder.lines().back().ends_with(u"\u2026"))
            ADD_FAILURE() << place << utf8(holder.name()) << " cuts \"" << utf8(usual) << "\"";
    }

    // The menu that asks which of several phones fits the screen: a long
    // name shortened, the fixed entries whole, and of more phones than there
    // are rows only those that fit named.
    void measure_phone_menu(skinner::Properties& properties, const std::string& place) {
        platform::PhoneTarget phone;
        phone.name = utf8(kLongPhone) + " (Internal shared storage)";
        for (std::size_t count : {2, 30}) {
            const skinner::MenuItem item = app::phone_menu(
                properties, std::vector<platform::PhoneTarget>(count, phone), host::screen_size());
            host::PopupMenu menu;
            std::vector<std::u16string> ids;
            std::vector<skinner::EventSink*> targets;
            skinner::append_menu_items(item, menu, ids, targets);
            const host::DeviceFont* font = host::popup_menu_font();
            const host::MenuLevelLayout layout = host::measure_menu(
                menu, font, host::MenuMetrics::for_screen(host::screen_size(), font));
            EXPECT_LE(layout.rect.width, host::screen_size().width) << place << "the phone menu";
            EXPECT_LE(layout.rect.height, host::screen_size().height) << place << "the phone menu";
            const std::size_t n = item.children.size();
            ASSERT_GE(n, 3u);
            EXPECT_EQ(utf8(item.children[std::ptrdiff_t(n) - 2].caption),
                      utf8(properties.translate(u"Send_to_every_phone")));
            EXPECT_EQ(utf8(item.children[std::ptrdiff_t(n) - 1].caption),
                      utf8(properties.translate(u"Do_not_send")));
            if (count == 2) EXPECT_EQ(n, 4u) << place;
        }
    }

    testing_support::IsolatedHome home;
    std::unique_ptr<app::Application> application;
    std::set<std::string> reported;
};

TEST_F(TextFit, MainFormPanelsAndTheDialogsOfTheDefaultSkin) {
    const std::u16string skin = u"\\skins\\default\\default.skin";
    const std::vector<Layout> layouts = layouts_for(skin, u"Tunelathe_1.1");
    const std::vector<std::u16string> languages = app::language_names();
    ASSERT_GE(languages.size(), 5u);
    for (const Layout& layout : layouts) {
        host::change_screen_size(layout.screen);
        skinner::Properties properties(skin, layout.screen, {0, 0});
        bool all_fit = true;
        for (const char16_t* form : {u"FormMain", u"FormReport", u"FormYesNo", u"FormSave",
                                     u"FormConverting", u"FormOptions"})
            all_fit = fits(properties, form, layout.name) && all_fit;
        if (!all_fit) continue;
        ASSERT_TRUE(app::load_language_by_name(properties, u"English"));
        app::FormMain main(properties);
        main.open_folder(u"\\music");
        show(main);
        main.show_saved(kSavedRingtone);
        for (const std::u16string& language : languages) {
            ASSERT_TRUE(app::load_language_by_name(properties, language));
            const std::string place = std::string(layout.name) + ", " + utf8(language) + ", ";
            for (int p = 0; p < 6; ++p) {
                main.show_panel(static_cast<app::Panel>(p));
                host::pump_until_idle();
                text_fit::FitChecker checker(place + "FormMain " + kPanelNames[p] + " panel");
                checker.check_container(main);
                report(checker);
            }
            // The song view's times of a song under an hour are never shortened.
            main.show_panel(app::Panel::exact_finish);
            host::pump_until_idle();
            text_fit::FitChecker times(place + "FormMain song view");
            const std::u16string point = properties.translate(u"txtDecimalPoint");
            for (const char16_t* name : {u"lblTimes", u"lblFragment"}) {
                auto* label =
                    dynamic_cast<skinner::ControlFrame*>(text_fit::find_control(main, name));
                ASSERT_NE(label, nullptr);
                if (!label->is_visible()) continue;
                times.check_whole_line(
                    *label, name == std::u16string(u"lblTimes")
                                ? app::position_text(3599.9, 3599.9, point)
                                : app::fragment_text(properties.translate(u"txtFragmentTimes"),
                                                     3540, 3599.9, point,
                                                     properties.translate(u"txtSecondsUnit")));
            }
            report(times);
            main.show_panel(app::Panel::save);
            for (const char16_t* key : kMessages)
                measure<app::FormReport>(place + "FormReport " + utf8(key), [&] {
                    return std::make_unique<app::FormReport>(&main, properties,
                                                             properties.translate(key));
                });
            // A file refused shows the general sentence and the reason below it.
            for (audio::OpenFailure why :
                 {audio::OpenFailure::unreadable, audio::OpenFailure::not_audio,
                  audio::OpenFailure::unsupported, audio::OpenFailure::damaged})
                measure<app::FormReport>(
                    place + "FormReport " + utf8(app::refusal_reason_key(why)), [&] {
                        return std::make_unique<app::FormReport>(
                            &main, properties, app::refusal_text(properties, why));
                    });
            measure_save_road(main, properties, place);
            measure<app::FormYesNo>(place + "FormYesNo", [&] {
                return std::make_unique<app::FormYesNo>(
                    &main, properties, properties.translate(u"Replace_existing_file"));
            });
            for (const char16_t* key : {u"Ringtone_will_be_saved", u"Ringtone_will_be_assigned"})
                measure<app::FormSave>(place + "FormSave " + utf8(key), [&] {
                    return std::make_unique<app::FormSave>(
                        &main, properties, properties.translate(key) + u" " + kRingtoneFolder,
                        u"Moonlight Serenade - Live in Vienna_001", kRingtoneFolder);
                });
            measure<app::FormConverting>(
                place + "FormConverting",
                [&] {
                    return std::make_unique<app::FormConverting>(
                        &main, properties, std::u16string(u"\\music\\") + kLongSong,
                        u"\\Windows\\Rings\\Moonlight Serenade - Live in Vienna_001.mp3", 0, 0);
                },
                [&](app::FormConverting& form, text_fit::FitChecker& checker) {
                    auto* label = dynamic_cast<skinner::ControlFrame*>(
                        text_fit::find_control(form, u"frmConverting"));
                    ASSERT_NE(label, nullptr);
                    checker.check_label_text(*label, properties.translate(u"Converting2"));
                });
        }
    }
}

// The compact layout, which the program takes when its window is resized to
// a shape no design fits: the save panel and what it says after a save, the
// menu of several phones and the messages about sending.
TEST_F(TextFit, TheSavePanelAndThePhoneOfferInTheCompactLayout) {
    const std::u16string skin = u"\\skins\\default\\default.skin";
    for (const Layout& layout : kCompactLayouts) {
        if (layout.smartphone != host::device_is_smartphone()) continue;
        host::change_screen_size(layout.screen);
        skinner::Properties properties(skin, layout.screen, {0, 0});
        bool all_fit = true;
        for (const char16_t* form : {u"FormMain", u"FormReport", u"FormYesNo"})
            all_fit = fits(properties, form, layout.name) && all_fit;
        if (!all_fit) continue;
        ASSERT_TRUE(app::load_language_by_name(properties, u"English"));
        app::FormMain main(properties);
        show(main);
        main.show_panel(app::Panel::save);
        main.show_saved(kSavedRingtone);
        for (const std::u16string& language : app::language_names()) {
            ASSERT_TRUE(app::load_language_by_name(properties, language));
            host::pump_until_idle();
            const std::string place = std::string(layout.name) + ", " + utf8(language) + ", ";
            text_fit::FitChecker checker(place + "FormMain save panel");
            checker.check_container(main);
            report(checker);
            measure_saved_note(main, properties, place);
            measure_phone_menu(properties, place);
            measure_phone_messages(main, properties, place);
        }
    }
}

// The marking panels and the song view under them on every screen the main
// skin runs on, the compact layout's shapes and the smallest windows
// included: the times of a song under an hour and the fragment's bounds and
// length show whole wherever the layout gives them a place.
TEST_F(TextFit, TheMarkingPanelsAndTheSongViewOnEveryScreen) {
    const std::u16string skin = u"\\skins\\default\\default.skin";
    for (const Layout& layout : kEveryScreen) {
        if (layout.smartphone != host::device_is_smartphone()) continue;
        host::change_screen_size(layout.screen);
        skinner::Properties properties(skin, layout.screen, {0, 0});
        if (!fits(properties, u"FormMain", layout.name)) continue;
        ASSERT_TRUE(app::load_language_by_name(properties, u"English"));
        app::FormMain main(properties);
        show(main);
        for (const std::u16string& language : app::language_names()) {
            ASSERT_TRUE(app::load_language_by_name(properties, language));
            const std::string place = std::string(layout.name) + ", " + utf8(language) + ", ";
            for (const app::Panel panel : {app::Panel::start, app::Panel::finish,
                                           app::Panel::exact_start, app::Panel::exact_finish}) {
                main.show_panel(panel);
                host::pump_until_idle();
                text_fit::FitChecker checker(place + "FormMain " +
                                             kPanelNames[static_cast<int>(panel)] + " panel");
                checker.check_container(main);
                report(checker);
            }
            text_fit::FitChecker times(place + "FormMain song view");
            const std::u16string point = properties.translate(u"txtDecimalPoint");
            const std::u16string times_text = app::position_text(3599.9, 3599.9, point);
            const std::u16string fragment_text =
                app::fragment_text(properties.translate(u"txtFragmentTimes"), 3540, 3599.9, point,
                                   properties.translate(u"txtSecondsUnit"));
            for (const auto& [name, text] :
                 {std::pair{u"lblTimes", times_text}, std::pair{u"lblFragment", fragment_text}}) {
                auto* label =
                    dynamic_cast<skinner::ControlFrame*>(text_fit::find_control(main, name));
                ASSERT_NE(label, nullptr);
                if (label->is_visible()) times.check_whole_line(*label, text);
            }
            report(times);
        }
        main.playback().stop_playback();
    }
}

// The name form with the on-screen keyboard up on every Pocket PC screen
// (the smallest take the form's layout above the keyboard): its buttons'
// words fit, and the form keeps within the desktop the keyboard leaves.
TEST_F(TextFit, TheNameFormAboveTheKeyboardOnEveryScreen) {
    if (host::device_is_smartphone()) GTEST_SKIP() << "a Smartphone has no on-screen keyboard";
    const std::u16string skin = u"\\skins\\default\\default.skin";
    for (const Layout& layout : kEveryScreen) {
        if (layout.smartphone) continue;
        host::change_screen_size(layout.screen);
        skinner::Properties properties(skin, layout.screen, {0, 0});
        if (!fits(properties, u"FormSave", layout.name)) continue;
        host::set_input_panel(true);
        for (const std::u16string& language : app::language_names()) {
            ASSERT_TRUE(app::load_language_by_name(properties, language));
            const std::string place =
                std::string(layout.name) + ", " + utf8(language) + ", FormSave, keyboard up";
            measure<app::FormSave>(
                place,
                [&] {
                    return std::make_unique<app::FormSave>(
                        nullptr, properties,
                        properties.translate(u"Ringtone_will_be_saved") + u" " + kRingtoneFolder,
                        u"Moonlight Serenade - Live in Vienna_001", kRingtoneFolder);
                },
                [&](app::FormSave& form, text_fit::FitChecker&) {
                    const host::Rect window = host::get_window_rect(form.window());
                    EXPECT_EQ(window.intersect(host::visible_desktop_rect()), window) << place;
                });
        }
        host::set_input_panel(false);
    }
}

// The texts the main form makes from its state (the saved note, a song's
// remembered marks on the marking panels) are made again, in the new words,
// after a language change and after the window turns into another layout,
// instead of falling back to the skin's default texts.
TEST_F(TextFit, TheSavedNoteAndThePreviousMarksFollowTheLanguageAndTheLayout) {
    const std::u16string skin = u"\\skins\\default\\default.skin";
    const std::u16string song = u"\\music\\Marked.wav";
    program_tests::write_tune(home.root() / "music" / "Marked.wav", 3);
    const app::Marks marks{0.5, 2.5};
    {
        app::MarksStore store;
        ASSERT_TRUE(store.remember(song, marks));
        ASSERT_TRUE(store.save());
    }
    const bool phone = host::device_is_smartphone();
    const std::vector<host::Size> screens =
        phone ? std::vector<host::Size>{{240, 320}, {176, 220}, {320, 200}, {240, 320}}
              : std::vector<host::Size>{{480, 640}, {640, 480}, {240, 240}, {800, 176}, {480, 640}};
    host::change_screen_size(screens.front());
    skinner::Properties properties(skin, screens.front(), {0, 0});
    ASSERT_TRUE(app::load_language_by_name(properties, u"English"));
    app::FormMain main(properties);
    main.load_settings();
    show(main);
    ASSERT_TRUE(main.choose_file(song));
    main.show_saved(kSavedRingtone);
    auto* prompt = dynamic_cast<skinner::ControlFrame*>(text_fit::find_control(main, u"frmStart"));
    ASSERT_NE(prompt, nullptr);
    const auto check = [&](const std::string& place) {
        const std::u16string line = app::previous_marks_text(properties, marks);
        EXPECT_TRUE(prompt->text().ends_with(u"\n" + line))
            << place << ": \"" << utf8(prompt->text()) << "\"";
        measure_saved_note(main, properties, place + ", ");
    };
    for (const std::u16string& language : app::language_names()) {
        ASSERT_TRUE(app::load_language_by_name(properties, language));
        check(utf8(language));
    }
    for (const host::Size screen : screens) {
        // What the program does when its window changes size.
        host::change_screen_size(screen);
        properties.reload(skin, screen, {0, 0});
        host::pump_until_idle();
        check(utf8(app::language_names().back()) + " " + std::to_string(screen.width) + "x" +
              std::to_string(screen.height));
    }
    main.playback().stop_playback();
}

// Every form the program opens has a variant on every screen its main skin
// runs on: a form without one ends the program when it opens there.
TEST_F(TextFit, EveryFormHasAVariantOnEveryScreen) {
    struct SkinForms {
        const char16_t* skin;
        std::vector<const char16_t*> forms;
    };
    const SkinForms kSkins[] = {
        {u"\\skins\\default\\default.skin",
         {u"FormMain", u"FormReport", u"FormYesNo", u"FormSave", u"FormConverting",
          u"FormOptions"}},
        {u"\\skins\\settings\\dialogs.skin", {u"FormAbout"}},
    };
    for (const Layout& layout : kEveryScreen) {
        if (layout.smartphone != host::device_is_smartphone()) continue;
        host::change_screen_size(layout.screen);
        for (const SkinForms& skin : kSkins) {
            skinner::Properties properties(skin.skin, layout.screen, {0, 0});
            ASSERT_TRUE(properties.impl().valid()) << utf8(skin.skin) << " on " << layout.name;
            for (const char16_t* form : skin.forms)
                EXPECT_NE(properties.choose_form(form), 0u)
                    << layout.name << ": no variant of " << utf8(form) << "\n"
                    << utf8(properties.selection_log());
        }
    }
}

// The save options on every screen, the short variants of wide, low windows
// included, in their longest choices.
TEST_F(TextFit, TheOptionsFormOnEveryScreen) {
    const std::u16string skin = u"\\skins\\default\\default.skin";
    audio::SaveOptions longest;
    longest.fade_in_seconds = 0.5;
    longest.fade_out_seconds = 2;
    longest.level = audio::SaveOptions::Level::unchanged;
    audio::SaveOptions off = longest;
    off.declick = off.info_frame = false;
    for (const Layout& layout : kEveryScreen) {
        if (layout.smartphone != host::device_is_smartphone()) continue;
        host::change_screen_size(layout.screen);
        skinner::Properties properties(skin, layout.screen, {0, 0});
        if (!fits(properties, u"FormOptions", layout.name)) continue;
        for (const std::u16string& language : app::language_names()) {
            ASSERT_TRUE(app::load_language_by_name(properties, language));
            for (const audio::SaveOptions& options : {audio::SaveOptions{}, longest, off})
                measure<app::FormOptions>(
                    std::string(layout.name) + ", " + utf8(language) + ", FormOptions", [&] {
                        return std::make_unique<app::FormOptions>(nullptr, properties, options);
                    });
        }
    }
}

// The program opens About on every screen its main skin runs on.
TEST_F(TextFit, AboutFormOfTheDialogsSkin) {
    const std::u16string skin = u"\\skins\\settings\\dialogs.skin";
    const std::vector<std::u16string> languages = app::language_names();
    for (const Layout& layout : kEveryScreen) {
        if (layout.smartphone != host::device_is_smartphone()) continue;
        host::change_screen_size(layout.screen);
        skinner::Properties properties(skin, layout.screen, {0, 0});
        if (!fits(properties, u"FormAbout", layout.name)) continue;
        for (const std::u16string& language : languages) {
            ASSERT_TRUE(app::load_language_by_name(properties, language));
            measure<app::FormAbout>(
                std::string(layout.name) + ", " + utf8(language) + ", FormAbout", [&] {
                    auto about = std::make_unique<app::FormAbout>(nullptr, properties);
                    about->set_product(app::product_line());
                    return about;
                });
        }
    }
}

}  // namespace
