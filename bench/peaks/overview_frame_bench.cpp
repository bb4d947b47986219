// tunelathe-overview-frame-bench SONG [RUNS]: a song dropped on the main form
// (in this process, on the headless screen at 480x640, as the program runs
// it) to the first composed screen that shows its waveform: the frame the
// display presents, read from memory, with no screenshot written. Fresh (an
// empty peak cache, so the rough overview of an MP3) and from the cache.
// Prints medians in ms.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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
using Clock = std::chrono::steady_clock;

// The default skin's waveform colours, unplayed and played.
constexpr host::Pixel kWaveColours[] = {host::rgb(0x7F, 0xA6, 0xD9), host::rgb(0xF2, 0xB3, 0x3D)};

bool shows_wave(const host::Surface& screen) {
    for (int32_t y = 0; y < screen.height(); ++y) {
        const host::Pixel* row = screen.row(y);
        for (int32_t x = 0; x < screen.width(); ++x)
            for (host::Pixel colour : kWaveColours)
                if (((row[x] ^ colour) & 0xFFFFFF) == 0) return true;
    }
    return false;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A fresh main form, painted, as the program opens it.
struct MainForm {
    MainForm() {
        properties = std::make_unique<skinner::Properties>(
            platform::expand_path_macros(u"%app_path%/skins/default/default.skin"),
            host::Size{480, 640}, host::Size{0, 0});
        properties->load_language(platform::expand_path_macros(u"%app_path%/English.lng"));
        form = std::make_unique<app::FormMain>(*properties);
        form->load_settings();
        host::set_foreground_window(form->window());
        host::pump_until_idle();
        host::compose_screen();
    }
    ~MainForm() {
        form.reset();
        host::pump_until_idle();
    }
    std::unique_ptr<skinner::Properties> properties;
    std::unique_ptr<app::FormMain> form;
};

// Milliseconds from the drop to the first composed screen with the wave on it.
double drop_to_wave(const std::string& song) {
    MainForm main;
    const Clock::time_point start = Clock::now();
    host::run_automation_command("drop " + song);
    while (!shows_wave(host::compose_screen())) {
        if (Clock::now() - start > std::chrono::seconds(20)) {
            std::fprintf(stderr, "no waveform on the screen within 20 s\n");
            std::exit(1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        host::pump_until_idle();
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tunelathe-overview-frame-bench SONG [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const fs::path dir =
        fs::temp_directory_path() / ("tunelathe-overview-bench-" + std::to_string(getpid()));
    fs::create_directories(dir / "config");
    setenv("TUNELATHE_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("TUNELATHE_TEMP", (dir / "config").c_str(), 1);
    std::string reason;
    if (!host::open_display(host::DisplayKind::headless, {480, 640}, &reason)) {
        std::fprintf(stderr, "no headless screen: %s\n", reason.c_str());
        return 1;
    }
    setenv("TUNELATHE_AUDIO", "headless", 1);
    skinner::register_standard_controls();
    skinner::install_menu_managers();
    const std::string song = fs::absolute(argv[1]).string();

    std::vector<double> fresh, cached;
    for (int i = 0; i < runs; ++i) {
        // Each fresh run with an empty cache of its own.
        const fs::path cache = dir / ("fresh" + std::to_string(i));
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        fresh.push_back(drop_to_wave(song));
    }
    // One more drop, left until its analysis has stored the peaks; then hits.
    {
        const fs::path cache = dir / "cached";
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        MainForm main;
        host::run_automation_command("drop " + song);
        const Clock::time_point start = Clock::now();
        auto stored = [&] {
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(cache / "tunelathe", ec))
                if (e.path().extension() == ".peaks") return true;
            return false;
        };
        while (!stored()) {
            if (Clock::now() - start > std::chrono::seconds(60)) {
                std::fprintf(stderr, "the peaks were not cached within 60 s\n");
                return 1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            host::pump_until_idle();
        }
    }
    for (int i = 0; i < runs; ++i) cached.push_back(drop_to_wave(song));
    std::printf("drop to the first frame with the wave: fresh %.1f ms, from the cache %.1f ms\n",
                median(fresh), median(cached));
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
