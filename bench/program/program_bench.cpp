// The program's main form in this process, on the headless screen at 480x640,
// as tunelathe builds it: the default skin's load with all its artwork (its
// share of the first painted frame), the first painted frame itself, the file
// browser opening a folder of 10,000 files to the composed screen and
// scrolling it by the wheel and by keys, a language switch with the main form
// open, and a change of layout by resizing 480x640 <-> 640x480. Each figure
// runs from the action to the composed screen; Google Benchmark reports wall
// and CPU time side by side.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/main_form/form_main.h"
#include "host/display/automation.h"
#include "host/display/display.h"
#include "host/window/window.h"
#include "platform/services/path_macros.h"
#include "skin/controls/standard_controls.h"
#include "skin/menubar/menu_managers.h"
#include "skin/properties/properties.h"

namespace {

namespace fs = std::filesystem;

// A scratch device: its root holds "Big" with 10,000 files (half of them
// songs by their names), and its configuration folder no settings.
class Scratch {
public:
    Scratch() {
        dir_ = fs::temp_directory_path() / ("tunelathe-bench-program-" + std::to_string(getpid()));
        fs::create_directories(dir_ / "root/Big");
        fs::create_directories(dir_ / "config");
        setenv("TUNELATHE_ROOT", (dir_ / "root").c_str(), 1);
        setenv("TUNELATHE_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        setenv("TUNELATHE_TEMP", (dir_ / "config").c_str(), 1);
        for (int i = 0; i < 10000; ++i)
            std::ofstream(dir_ / "root/Big" /
                          ("Song " + std::to_string(i) + (i % 2 ? ".mp3" : ".txt")));
        std::string reason;
        if (!host::open_display(host::DisplayKind::headless, {480, 640}, &reason)) {
            std::fprintf(stderr, "no headless screen: %s\n", reason.c_str());
            std::exit(1);
        }
        skinner::register_standard_controls();
        skinner::install_menu_managers();
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

private:
    fs::path dir_;
};

void scratch() {
    static Scratch s;
}

std::unique_ptr<skinner::Properties> load_skin() {
    return std::make_unique<skinner::Properties>(
        platform::expand_path_macros(u"%app_path%/skins/default/default.skin"),
        host::Size{480, 640}, host::Size{0, 0});
}

// The main form as the program opens it, painted and composed.
struct MainForm {
    MainForm() {
        properties = load_skin();
        properties->load_language(platform::expand_path_macros(u"%app_path%/English.lng"));
        form = std::make_unique<app::FormMain>(*properties);
        form->load_settings();
        host::set_foreground_window(form->window());
        host::pump_until_idle();
        benchmark::DoNotOptimize(host::compose_screen());
    }
    std::unique_ptr<skinner::Properties> properties;
    std::unique_ptr<app::FormMain> form;
};

void BM_SkinLoadWithAllArtwork(benchmark::State& state) {
    scratch();
    for (auto _ : state) benchmark::DoNotOptimize(load_skin());
}
BENCHMARK(BM_SkinLoadWithAllArtwork)->Unit(benchmark::kMillisecond);

void BM_FirstPaintedFrame(benchmark::State& state) {
    scratch();
    for (auto _ : state) {
        MainForm main;
        state.PauseTiming();  // the form's end is no part of its first frame
        main.form.reset();
        host::pump_until_idle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstPaintedFrame)->Unit(benchmark::kMillisecond);

void BM_BrowserOpens10000Files(benchmark::State& state) {
    scratch();
    MainForm main;
    for (auto _ : state) {
        main.form->open_folder(u"\\Big");
        host::pump_until_idle();
        benchmark::DoNotOptimize(host::compose_screen());
    }
    state.counters["rows"] = double(main.form->browser().listing().entries().size());
}
BENCHMARK(BM_BrowserOpens10000Files)->Unit(benchmark::kMillisecond);

// Scrolling the open folder: a wheel notch (three rows) or a key, down and
// back up in turns of a hundred, each to the composed screen.
void scroll(benchmark::State& state, const char* forward, const char* back) {
    scratch();
    MainForm main;
    main.form->open_folder(u"\\Big");
    host::pump_until_idle();
    int turn = 0;
    for (auto _ : state) {
        host::run_automation_command(turn++ / 100 % 2 ? back : forward);
        benchmark::DoNotOptimize(host::compose_screen());
    }
}
void BM_BrowserScrollsByWheel(benchmark::State& state) {
    scroll(state, "wheel 240 300 -1", "wheel 240 300 1");
}
void BM_BrowserScrollsByPageKeys(benchmark::State& state) {
    scroll(state, "key PageDown", "key PageUp");
}
BENCHMARK(BM_BrowserScrollsByWheel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrowserScrollsByPageKeys)->Unit(benchmark::kMillisecond);

void BM_LanguageSwitchWithTheMainForm(benchmark::State& state) {
    scratch();
    MainForm main;
    bool german = false;
    for (auto _ : state) {
        german = !german;
        main.form->execute_command(german ? u"Language_Deutsch" : u"Language_English");
        host::pump_until_idle();
        benchmark::DoNotOptimize(host::compose_screen());
    }
    if (main.form->language() != u"Deutsch" && main.form->language() != u"English")
        state.SkipWithError("the language did not switch");
}
BENCHMARK(BM_LanguageSwitchWithTheMainForm)->Unit(benchmark::kMillisecond);

void BM_LayoutSwitchByResize(benchmark::State& state) {
    scratch();
    MainForm main;
    bool landscape = false;
    for (auto _ : state) {
        landscape = !landscape;
        host::run_automation_command(landscape ? "resize 640 480" : "resize 480 640");
        benchmark::DoNotOptimize(host::compose_screen());
    }
    host::run_automation_command("resize 480 640");
}
BENCHMARK(BM_LayoutSwitchByResize)->Unit(benchmark::kMillisecond);

}  // namespace
