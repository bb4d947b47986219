// Drawing a 480 x 640 form of 30 controls of every kind (buttons, labels,
// pictures, sliders, check boxes, the position bar) through the form's real
// paint path, and a 20-entry popup menu from an injected key press to the
// composed screen. Goals: under 2 ms a form, under one 16 ms frame a key.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/position/position_bar.h"
#include "host/core/text.h"
#include "host/display/automation.h"
#include "host/display/display.h"
#include "host/popup/track_popup_menu.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"
#include "skin/button/control_progress.h"
#include "skin/controls/control_check_box.h"
#include "skin/controls/control_frame.h"
#include "skin/controls/standard_controls.h"
#include "skin/form/form.h"
#include "tools/skinc/skin_writer.h"
#include "tools/skinc/source_reader.h"

namespace {

namespace fs = std::filesystem;

// The controls test skin, compiled into a scratch device root.
class ScratchSkin {
public:
    // Builds the scratch root. It makes a per-process temp directory, points TUNELATHE_ROOT and
    // TUNELATHE_CONFIG_HOME at it, copies the skin's .bmp pictures into it, then compiles
    // controls_test.json with the skinc reader and writer into controls.skin. A failed read or
    // compile prints the error and exits the whole process, because no benchmark here can run
    // without the skin.
    ScratchSkin() {
        // The process id in the name keeps two runs at the same time from sharing a directory or
        // removing each other's.
        dir_ = fs::temp_directory_path() / ("tunelathe-bench-controls-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        // The overwrite flag of 1 replaces any value already set in the environment.
        setenv("TUNELATHE_ROOT", dir_.c_str(), 1);
        setenv("TUNELATHE_CONFIG_HOME", dir_.c_str(), 1);
        const fs::path source = fs::path(TL_SOURCE_DIR) / "skins" / "controls_test";
        for (const auto& e : fs::directory_iterator(source))
            if (e.path().extension() == ".bmp") fs::copy_file(e.path(), dir_ / e.path().filename());
        std::ifstream in(source / "controls_test.json");
        std::stringstream text;
        text << in.rdbuf();
        skinc::SkinSource skin;
        std::string error;
        std::vector<std::uint8_t> image;
        if (!skinc::read_source(text.str(), "controls_test.json", skin, error) ||
            !skinc::write_skin(skin, image, error)) {
            std::fprintf(stderr, "controls_test.json: %s\n", error.c_str());
            std::exit(1);
        }
        // The image is written as raw bytes through a temporary stream, which is flushed and
        // closed at the end of the statement.
        std::ofstream(dir_ / "controls.skin", std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()),
                   static_cast<std::streamsize>(image.size()));
    }
    // Removes the whole tree, pictures and compiled skin included, when the static Screen is
    // destroyed at exit.
    ~ScratchSkin() { fs::remove_all(dir_); }

private:
    fs::path dir_;
};

// Members are built before the constructor body runs, so the skin and environment exist before the
// display is opened.
struct Screen {
    ScratchSkin skin;
    Screen() {
        std::string reason;
        if (!host::open_display(host::DisplayKind::headless, {480, 640}, &reason)) {
            std::fprintf(stderr, "no headless display: %s\n", reason.c_str());
            std::exit(1);
        }
        skinner::register_standard_controls();
    }
};

// Function-local static: the first benchmark to call it sets up the skin, the display and the
// control registry once, and every later call reuses them.
Screen& screen() {
    static Screen s;
    return s;
}

// 13 automatic controls and 17 made in code: 30 in all.
void BM_PaintFormOf30Controls(benchmark::State& state) {
    // Called only for its side effect, so the display and the registered controls exist before the
    // form is built.
    screen();
    skinner::Properties properties(u"/controls.skin", {480, 640}, {0, 0});
    skinner::Form form(nullptr, properties, u"FormControls", nullptr);
    std::vector<std::unique_ptr<skinner::Control>> made;
    // Six bars with values 0, 0.2, 0.4, 0.6, 0.8 and 1.0 (i / 5.0), so each draws a different
    // fill.
    for (int i = 0; i < 6; ++i) {
        auto bar = std::make_unique<skinner::ControlProgress>(form, u"prgRight");
        bar->set_value(i / 5.0);
        made.push_back(std::move(bar));
    }
    for (int i = 0; i < 6; ++i) {
        auto box = std::make_unique<skinner::ControlCheckBox>(form, u"chkOption");
        // Boxes 0, 2 and 4 are checked and the rest are not.
        box->set_checked(i % 2 == 0);
        made.push_back(std::move(box));
    }
    for (int i = 0; i < 3; ++i)
        made.push_back(std::make_unique<skinner::ControlFrame>(form, u"lblWrap"));
    for (int i = 0; i < 2; ++i) {
        auto bar = std::make_unique<app::PositionBar>(form, u"pbPosition");
        bar->set(0.2, 0.6);
        made.push_back(std::move(bar));
    }
    // The counter reports the form's own list of controls, not a fixed number.
    const std::size_t controls = form.controls().size();
    // Pending messages are handled before timing, so none of them is billed to the first
    // iteration.
    host::pump_until_idle();
    for (auto _ : state) {
        // Invalidating everything before each update makes every pass repaint the whole form
        // instead of finding nothing to draw.
        form.invalidate_all();
        host::update_window(form.window());
    }
    state.counters["controls"] = static_cast<double>(controls);
}
BENCHMARK(BM_PaintFormOf30Controls)->Unit(benchmark::kMicrosecond);

// The popup's driver: runs the measured loop from inside the menu's modal loop.
benchmark::State* g_state = nullptr;
// A private message number above WM_USER; it is posted once to start the measured loop.
constexpr std::uint32_t kMeasure = host::WM_USER + 1;

// Runs inside the popup's modal loop. When kMeasure arrives it runs the whole benchmark loop, and
// each pass injects a Down key and composes the screen. It then injects Esc so that
// track_popup_menu returns. Every other message goes to the default procedure.
host::LResult driver_proc(host::Hwnd hwnd, std::uint32_t message, host::WParam wparam,
                          host::LParam lparam) {
    if (message != kMeasure) return host::def_window_proc(hwnd, message, wparam, lparam);
    for (auto _ : *g_state) {
        host::run_automation_command("key Down");  // injected, handled, painted
        benchmark::DoNotOptimize(host::compose_screen().width());
    }
    host::run_automation_command("key Esc");
    return 0;
}

// While the menu is open, its modal loop owns the message pump. The timing therefore cannot run in
// this function, so the state is handed to the driver window through g_state, and the loop is
// started by a message that the modal loop dispatches.
void BM_PopupKeyToFrame(benchmark::State& state) {
    screen();
    // The guard keeps a repeated run of this benchmark from registering the class twice.
    if (!host::class_exists(u"BenchDriver")) host::register_class({u"BenchDriver", 0, driver_proc});
    host::WindowCreate c;
    c.class_name = u"BenchDriver";
    const host::Hwnd driver = host::create_window(c);
    host::PopupMenu menu;
    // Labels run from "Entry number 1\tCtrl+1" to "Entry number 20\tCtrl+0"; i % 10 gives entries
    // 10 and 20 the shortcut text Ctrl+0.
    for (std::uint32_t i = 1; i <= 20; ++i)
        menu.append_command(i, u"Entry number " + host::utf8_to_utf16(std::to_string(i)) +
                                   u"\tCtrl+" + host::utf8_to_utf16(std::to_string(i % 10)));
    // Must be set before the post, since driver_proc dereferences it.
    g_state = &state;
    // Posted, not sent, so it waits in the queue until track_popup_menu's loop is running and
    // dispatches it.
    host::post_message(driver, kMeasure, 0, 0);
    host::track_popup_menu(menu, {20, 20}, host::MenuHAlign::left, host::MenuVAlign::top,
                           host::kNoWindow);
    // Reached only after the menu has closed.
    host::destroy_window(driver);
}
BENCHMARK(BM_PopupKeyToFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
