#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "host/display/display.h"
#include "host/popup/track_popup_menu.h"
#include "host/shell/chrome.h"
#include "host/shell/chrome_palette.h"
#include "host/sip/input_panel.h"
#include "host/sip/sip_keyboard.h"
#include "host/window/window.h"
#include "platform/services/shell_services.h"
#include "skin/edit/control_edit.h"
#include "skin/form/form_fixture.h"

using host::sip::SipAction;

namespace {

// A form that fills the work area around one edit box (so it follows the
// visible desktop), at 480x640; the box's focus raised the keyboard.
const char* kSipSkin = R"({
  "version": "Tunelathe_1.1", "devices": "", "resolutions": [[240, 320]],
  "pictures": ["grey", "white", "blue"], "fonts": ["9 0 0 0 Tahoma"],
  "forms": {
    "FormName": {
      "properties": {"Size": [240, 100], "StartPosition": 3,
                     "Background": {"picture": "grey", "rect": [0, 0, 8, 8]}},
      "controls": {
        "edtName": {"class": "Edit", "properties": {
          "Position": [10, 20], "Size": [100, 15], "BorderMin": [2, 1],
          "Normal": {"picture": "white", "rect": [0, 0, 8, 8]},
          "Selection": {"picture": "blue", "rect": [0, 0, 8, 8]},
          "Font": {"font": 0}, "TextColor": {"color": "#000000"}}}
      }
    }
  },
  "kinds": {}
})";

// Runs a step from inside a popup menu's own loop once the menu is up.
class WhenMenuUp {
public:
    explicit WhenMenuUp(std::function<void()> step) : step_(std::move(step)) {
        if (!host::class_exists(u"SipMenuDriver"))
            host::register_class({u"SipMenuDriver", 0, &WhenMenuUp::proc});
        host::WindowCreate c;
        c.class_name = u"SipMenuDriver";
        hwnd_ = host::create_window(c);
        host::set_window_data(hwnd_, this);
        host::set_timer(hwnd_, 1, 20);
    }
    ~WhenMenuUp() { host::destroy_window(hwnd_); }

private:
    static host::LResult proc(host::Hwnd h, std::uint32_t m, host::WParam w, host::LParam l) {
        auto* self = static_cast<WhenMenuUp*>(host::get_window_data(h));
        if (m != host::WM_TIMER || !self) return host::def_window_proc(h, m, w, l);
        if (host::is_null(host::find_window(host::kPopupMenuClass))) return 0;
        host::kill_timer(h, 1);
        self->step_();
        return 0;
    }
    std::function<void()> step_;
    host::Hwnd hwnd_;
};

class Sip : public form_tests::FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        colour_picture("white", 255, 255, 255);
        colour_picture("blue", 0, 84, 166);
        open_form({480, 640});
        // The keyboard keeps its alphabet from one raise to the next: start on Latin.
        if (host::sip::SipKeyboard::instance().view().alphabet != host::sip::SipPage::latin)
            tap(SipAction::alphabet);
    }
    // The form on a screen of that size, its edit box focused.
    void open_form(host::Size screen) {
        edit.reset();
        form.reset();
        host::change_screen_size(screen);
        properties = load(kSipSkin, screen);
        form = std::make_unique<form_tests::TestForm>(nullptr, *properties, u"FormName");
        edit = std::make_unique<skinner::ControlEdit>(*form, u"edtName");
        show(*form);
        edit->set_focus();
        host::pump_until_idle();
        // A tap into the box raises the panel whatever input came before (a
        // key of an earlier test would leave it down for a focus given in code).
        automate("tap " + at(box_centre()));
    }
    // The edit box's centre on the screen.
    host::Point box_centre() const {
        const host::Rect form_rect = host::get_window_rect(form->window());
        const host::Rect box = edit->rect();
        return {form_rect.x + box.x + box.width / 2, form_rect.y + box.y + box.height / 2};
    }
    void TearDown() override {
        edit.reset();
        form.reset();
        FormFixture::TearDown();
    }

    static host::Point centre(const host::Rect& r) {
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    static std::string at(host::Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
    // Taps the key of the page shown now.
    static void tap(SipAction action, char16_t c = 0) {
        const host::Rect r = host::input_panel_key_rect(action, c);
        ASSERT_FALSE(r.empty()) << "no key " << static_cast<int>(action) << " " << int(c);
        automate("tap " + at(centre(r)));
    }
    static void tap_text(std::u16string_view text) {
        for (char16_t c : text) tap(c == u' ' ? SipAction::space : SipAction::character, c);
    }
    static void shot(const std::string& name) {
        ASSERT_TRUE(host::save_screen_png(TL_BINARY_DIR "/tests/host/sip/" + name + ".png"));
    }

    std::unique_ptr<form_tests::TestForm> form;
    std::unique_ptr<skinner::ControlEdit> edit;
};

}  // namespace

TEST_F(Sip, TappedKeysTypeIntoTheFocusedEditWithoutTakingTheFocus) {
    const host::Hwnd focus = host::get_focus();
    ASSERT_FALSE(host::input_panel_rect().empty());
    // A held key shows pressed (amber) until it comes up. (Shift: a letter
    // held this long might repeat on a slow machine.)
    const host::Rect shift = host::input_panel_key_rect(SipAction::shift);
    const host::Point edge{shift.x + 4, shift.bottom() - 6};  // inside the key, clear of its label
    const host::Pixel rest = screen_at(edge.x, edge.y);
    automate("press " + at(centre(shift)));
    EXPECT_EQ(screen_at(edge.x, edge.y), host::chrome::kPressed);
    shot("sip_pressed");
    automate("release " + at(centre(shift)));
    EXPECT_EQ(screen_at(edge.x, edge.y), rest);
    tap_text(u"my tone");  // Shift holds for one letter only
    EXPECT_EQ(edit->text(), u"My tone");
    tap(SipAction::symbols);
    tap_text(u" 20");
    tap(SipAction::backspace);
    EXPECT_EQ(edit->text(), u"My tone 2");
    shot("sip_symbols");
    tap(SipAction::alphabet);
    tap_text(u" звонок");
    EXPECT_EQ(edit->text(), u"My tone 2 звонок");
    shot("sip_cyrillic");
    // Caps lock: a second Shift holds for every letter, a third lets go.
    tap(SipAction::shift);
    tap(SipAction::shift);
    shot("sip_caps");
    tap_text(u"ЁЖ");
    tap(SipAction::shift);
    tap_text(u"ю");
    EXPECT_EQ(edit->text(), u"My tone 2 звонокЁЖю");
    tap(SipAction::left);
    tap(SipAction::left);
    tap(SipAction::backspace);
    EXPECT_EQ(edit->text(), u"My tone 2 звонокЖю");

    // The keys never took the focus or the activation from the edit box.
    EXPECT_EQ(host::get_focus(), focus);
    EXPECT_EQ(host::get_foreground_window(), form->window());
    EXPECT_EQ(form->focused(), edit.get());
}

TEST_F(Sip, ThePhysicalKeyboardTypesWhileTheKeyboardIsUp) {
    ASSERT_FALSE(host::input_panel_rect().empty());
    automate("type ab");
    tap_text(u"c");
    automate("key Backspace");
    automate("key shift+D");
    EXPECT_EQ(edit->text(), u"abD");
}

TEST_F(Sip, EnterReachesTheFormAsTheDesktopsEnterDoes) {
    form->key_answers.clear();
    tap(SipAction::enter);
    const size_t by_panel = form->key_answers.size();
    automate("key Enter");
    EXPECT_GT(by_panel, 0u);
    EXPECT_EQ(form->key_answers.size(), 2 * by_panel);
}

// Raised, the keyboard takes the bottom of the work area above the menu
// strip and the form lays itself out in what is left; lowered on blur, the
// form gets the whole work area back. At both scales.
TEST_F(Sip, TheWorkAreaShrinksWhileItIsUpAndTheFormLaysOutAgain) {
    for (const host::Size screen :
         {host::Size{480, 640}, host::Size{240, 320}, host::Size{640, 480}}) {
        open_form(screen);
        const int scale = std::min(screen.width, screen.height) / 240;
        const host::Rect work = host::work_area_rect();
        const host::Rect panel = host::input_panel_rect();
        EXPECT_EQ(panel, host::Rect(0, work.bottom() - 80 * scale, screen.width, 80 * scale));
        EXPECT_EQ(host::get_window_rect(form->window()),
                  host::Rect(0, work.y, screen.width, work.height - 80 * scale));
        shot("sip_" + std::to_string(screen.width) + "x" + std::to_string(screen.height));

        form->activate(false);  // the edit box loses the focus
        host::pump_until_idle();
        EXPECT_TRUE(host::input_panel_rect().empty());
        EXPECT_EQ(host::get_window_rect(form->window()), work);
        form->activate(true);
        host::pump_until_idle();
        ASSERT_FALSE(host::input_panel_rect().empty());
    }
}

TEST_F(Sip, LoweringStartsTheNextRaiseOnUnshiftedLetters) {
    tap(SipAction::alphabet);
    tap(SipAction::symbols);
    tap(SipAction::letters);
    tap(SipAction::shift);
    form->activate(false);
    form->activate(true);
    host::pump_until_idle();
    tap_text(u"я");  // the last alphabet, unshifted
    EXPECT_EQ(edit->text(), u"я");
}

TEST_F(Sip, AHeldKeyRepeatsUntilReleased) {
    edit->set_text(u"abcdefghijklmnopqrstuvwxyz");
    edit->set_selection(26, 26);
    const host::Point key = centre(host::input_panel_key_rect(SipAction::backspace));
    automate("hold " + at(key) + " 1200");
    const size_t left = edit->text().size();
    EXPECT_LT(left, 24u);  // the press and more than one repeat
    automate("wait 300");
    EXPECT_EQ(edit->text().size(), left);
}

TEST_F(Sip, TapsOutsideTheKeyboardStillReachTheForm) {
    // The edit box lies above the keyboard: a tap there moves its caret.
    edit->set_text(u"tone");
    const host::Rect form_rect = host::get_window_rect(form->window());
    const host::Point box{form_rect.x + 22, form_rect.y + 55};
    ASSERT_FALSE(host::input_panel_rect().contains(box));
    automate("tap " + at(box));
    EXPECT_EQ(edit->caret(), 0);
}

// The focus reached by a key of the desktop keyboard leaves the keyboard down,
// so it does not cover half the window; a tap into the box raises it.
TEST_F(Sip, AKeyDrivenFocusLeavesItDownUntilATapIntoTheBox) {
    form->activate(false);
    host::pump_until_idle();
    ASSERT_FALSE(host::input_panel_up());
    automate("key Tab");
    form->activate(true);  // the focus returns to the box with a key the last input
    host::pump_until_idle();
    EXPECT_EQ(form->focused(), edit.get());
    EXPECT_FALSE(host::input_panel_up());
    EXPECT_TRUE(host::input_panel_rect().empty());
    automate("type ab");  // the desktop keyboard types as ever
    EXPECT_EQ(edit->text(), u"ab");

    const host::Point end_of_box{box_centre().x + 40, box_centre().y};  // no double tap
    automate("tap " + at(end_of_box));
    EXPECT_TRUE(host::input_panel_up());
    ASSERT_FALSE(host::input_panel_rect().empty());
    tap_text(u"c");
    EXPECT_EQ(edit->text(), u"abc");
}

// A menu that opens over the keyboard (the soft keys' menus open upwards
// from the menu strip) shows above it.
TEST_F(Sip, PopupMenusShowAboveTheKeyboard) {
    host::PopupMenu menu;
    for (uint32_t id = 1; id <= 4; ++id) menu.append_command(id, u"Entry");
    const host::Rect panel = host::input_panel_rect();
    host::Point p;
    host::Pixel with_menu = 0;
    WhenMenuUp check([&] {
        const host::Rect r = host::get_window_rect(host::find_window(host::kPopupMenuClass));
        p = {r.x + r.width / 2, panel.y + 12};
        ASSERT_TRUE(r.contains(p));
        with_menu = screen_at(p.x, p.y);
        automate("key Esc");
    });
    host::track_popup_menu(menu, {100, panel.y - 20}, host::MenuHAlign::left, host::MenuVAlign::top,
                           form->window());
    host::pump_until_idle();
    EXPECT_NE(with_menu, screen_at(p.x, p.y));  // the keyboard shows there again
}
