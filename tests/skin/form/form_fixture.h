/*
 * Probe and TestForm override control and form hooks to count or store each call, and they answer
 * like the base classes. Tests drive input through automation commands and then read those
 * records. Steps keeps closures in one process-wide list and posts each one's index to a hidden
 * window, so a closure runs inside whichever modal loop is pumping at the time and can post
 * further steps. FormFixture opens a headless 480 x 640 display, writes the three solid pictures
 * the skin names, then loads kTestSkin. Tests build forms from properties and call show to
 * activate and paint them.
 */
#pragma once
// What the form tests share: a scratch device with a compiled test skin, the
// headless screen, a probe control that records what reaches it and paints
// one colour, a form that records its keys and commands, and a runner that
// performs steps from inside a form's modal loop.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/display/automation.h"
#include "host/display/display.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"
#include "skin/form/container.h"
#include "skin/form/control.h"
#include "skin/form/form.h"
#include "skin/form/form_button.h"
#include "skin/form/form_impl.h"
#include "skin/properties/skin_fixture.h"
#include "skin/properties/work_area.h"

namespace form_tests {

// kGrey, kRed and kGreen equal the solid pictures written in SetUp, so screen pixels can be
// compared with them directly. kBlue is only the probes' default fill.
constexpr host::Pixel kGrey = host::rgb(90, 90, 90);
constexpr host::Pixel kRed = host::rgb(200, 0, 0);
constexpr host::Pixel kGreen = host::rgb(0, 160, 0);
constexpr host::Pixel kBlue = host::rgb(0, 0, 200);

// Drawn at 480x640: scale 2, so every skin number below doubles on screen.
// "FormTest" fills the Pocket PC's work area (0, 52, 480, 536).
inline const char* kTestSkin = R"({
  "version": "Tunelathe_1.1", "devices": "", "resolutions": [[240, 320]],
  "pictures": ["grey", "red", "green"], "fonts": [],
  "forms": {
    "FormTest": {
      "properties": {"Size": [240, 268], "StartPosition": 3,
                     "Background": {"picture": "grey", "rect": [0, 0, 8, 8]}},
      "controls": {
        "pnlA": {"class": "Auto.Panel", "properties": {
          "Position": [8, 8], "Size": [100, 50], "FormTemplate": "TplA"}},
        "pnlB": {"class": "Auto.Panel", "properties": {
          "Position": [8, 100], "Size": [100, 50], "Background": {"picture": "green", "rect": [0, 0, 8, 8]}}},
        "p1": {"class": "Test.Probe", "properties": {"Position": [120, 8], "Size": [40, 20], "TabOrder": 2}},
        "p2": {"class": "Test.Probe", "properties": {"Position": [120, 40], "Size": [40, 20], "TabOrder": 1}},
        "p3": {"class": "Test.Probe", "properties": {"Position": [120, 72], "Size": [40, 20], "TabOrder": 3}},
        "pVisible": {"class": "Test.Probe", "properties": {"Visible": 1}}
      }
    },
    "TplA": {
      "properties": {"Size": [100, 50], "Background": {"picture": "red", "rect": [0, 0, 8, 8]}},
      "controls": {}
    },
    "FormFull": {
      "properties": {"Size": [240, 320], "StartPosition": 3, "Fullscreen": 1,
                     "Background": {"picture": "grey", "rect": [0, 0, 8, 8]}},
      "controls": {}
    },
    "FormDialog": {
      "properties": {"Size": [120, 80], "StartPosition": 2, "Background": {"picture": "green", "rect": [0, 0, 8, 8]}},
      "controls": {}
    }
  },
  "kinds": {}
})";

// Records what reaches it; paints its rectangle in its colour.
class Probe : public skinner::Control {
public:
    Probe(skinner::Container& c, std::u16string name, host::Pixel fill = kBlue)
        : Control(c, std::move(name)), colour(fill) {}

    // Fills its whole rectangle before the base paint, so any pixel inside shows colour once
    // painted. The paints count tells a repaint from none.
    void paint(host::DeviceContext& dc, host::Point o, host::Size s) override {
        ++paints;
        dc.fill_rect(rect(), colour);
        Control::paint(dc, o, s);
    }
    void on_pointer_down(host::Point, bool) override { ++downs; }
    void on_pointer_up(host::Point) override {
        ++ups;
        if (on_up) on_up();
    }
    void on_context_down(host::Point, bool) override { ++context_downs; }
    void on_context_up(host::Point) override { ++context_ups; }
    void on_pointer_cancel() override { ++cancels; }
    // Answers false so the character stays unconsumed and the form still handles it.
    bool on_char(std::u16string_view text) override {
        chars.emplace_back(text);
        return false;
    }
    // Also unconsumed, so Tab, arrows, Enter and Esc still reach the form's own handling.
    bool on_keydown(platform::KeyCode key) override {
        keys.push_back(key);
        return false;
    }
    void on_control_timer() override {
        ++timer_ticks;
        if (on_tick) on_tick();
    }

    host::Pixel colour;
    int paints = 0, downs = 0, ups = 0, context_downs = 0, context_ups = 0, cancels = 0;
    int timer_ticks = 0;
    std::vector<std::u16string> chars;
    std::vector<platform::KeyCode> keys;
    std::function<void()> on_up;
    std::function<void()> on_tick;
};

// A form that records its commands, external texts and the key answers.
class TestForm : public skinner::Form {
public:
    TestForm(skinner::Form* owner, skinner::Properties& p, std::u16string name)
        : Form(owner, p, std::move(name), nullptr) {}

    // Records each command and reports success with 0.
    int execute_command(const std::u16string& command) override {
        commands.push_back(command);
        return 0;
    }
    // Records whether Form's own handling consumed the key, so tests see Form's real answer.
    bool on_keydown(platform::KeyCode key) override {
        const bool consumed = Form::on_keydown(key);
        key_answers.push_back(consumed);
        return consumed;
    }
    // While closable is false, a close request is refused and the form's loop goes on.
    bool can_close() override { return closable; }
    void on_external_text(const std::u16string& text) override {
        texts.push_back(text);
        if (on_text) on_text();
    }

    std::vector<std::u16string> commands;
    std::vector<bool> key_answers;
    std::vector<std::u16string> texts;
    std::function<void()> on_text;
    bool closable = true;
};

// A button as the form's Enter, Esc and OK lists see it.
class TestButton : public Probe, public skinner::FormButton {
public:
    using Probe::Probe;
    // The form's button lists act on this probe, so presses and clicks land on the same control
    // the tests place.
    skinner::Control& button_control() override { return *this; }
    void key_press() override { ++presses; }
    void key_release() override { ++releases; }
    void click() override { ++clicks; }
    int presses = 0, releases = 0, clicks = 0;
};

// Runs steps from the thread's message loop (a form's do_modal): each
// `post` is performed when the loop gets to it.
class Steps {
public:
    Steps() {
        // The window class is registered once per process and then shared by every Steps.
        if (!host::class_exists(u"FormTestSteps"))
            host::register_class({u"FormTestSteps", 0, &Steps::proc});
        host::WindowCreate c;
        c.class_name = u"FormTestSteps";
        hwnd_ = host::create_window(c);
    }
    ~Steps() { host::destroy_window(hwnd_); }

    void post(std::function<void()> step) {
        queue().push_back(std::move(step));
        // The step's index travels in wParam. Entries are never removed, so each index stays valid
        // for the life of the process.
        host::post_message(hwnd_, host::WM_USER + 1, queue().size() - 1, 0);
    }

private:
    static std::vector<std::function<void()>>& queue() {
        static std::vector<std::function<void()>> q;
        return q;
    }
    static host::LResult proc(host::Hwnd h, std::uint32_t m, host::WParam w, host::LParam l) {
        if (m != host::WM_USER + 1) return host::def_window_proc(h, m, w, l);
        // Moving the step out before calling it keeps it alive if it posts more steps, which can
        // grow and reallocate the vector. Its slot is left empty.
        std::function<void()> step = std::move(queue()[w]);
        if (step) step();
        return 0;
    }
    host::Hwnd hwnd_;
};

class FormFixture : public skin_tests::SkinFixture {
protected:
    void SetUp() override {
        SkinFixture::SetUp();
        std::string reason;
        // A 480 x 640 screen against the skin's 240 x 320 gives scale 2.
        ASSERT_TRUE(host::open_display(host::DisplayKind::headless, {480, 640}, &reason)) << reason;
        host::change_screen_size({480, 640});
        // The pictures are written before the load because the skin names them.
        colour_picture("grey", 90, 90, 90);
        colour_picture("red", 200, 0, 0);
        colour_picture("green", 0, 160, 0);
        properties = load(kTestSkin);
    }
    void TearDown() override {
        // Delivers messages still queued by the test before the properties they may reach are
        // destroyed.
        host::pump_until_idle();
        properties.reset();
    }

    void colour_picture(const std::string& name, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        skin_tests::write_bytes(home.root() / "skins" / (name + ".bmp"),
                                skin_tests::solid_bmp(8, 8, r, g, b));
    }
    static void automate(const std::string& line) {
        std::string error;
        // An ASSERT here returns only from this helper. The failure is still recorded, with the
        // command and its error.
        ASSERT_TRUE(host::run_automation_command(line, &error)) << line << ": " << error;
    }
    static host::Pixel screen_at(int x, int y) {
        const host::Surface& s = host::compose_screen();
        return s.at(x, y);
    }
    // Shows the form as the active one and lets it paint.
    static void show(skinner::Form& form) {
        // Makes the window foreground, activates the form, then pumps so the paint this triggers
        // reaches the screen.
        host::set_foreground_window(form.window());
        form.activate(true);
        host::pump_until_idle();
    }

    std::unique_ptr<skinner::Properties> properties;
};

}  // namespace form_tests
