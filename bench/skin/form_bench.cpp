// A full repaint of a 480 x 640 form holding 20 controls (the form's
// background and every panel drawn into the back buffer, then the buffer
// copied to the window, as one WM_PAINT does after invalidate_all), and the
// way from nothing to the first painted frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "host/display/display.h"
#include "host/gfx/png_writer.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"
#include "skin/form/form.h"
#include "tools/skinc/skin_source.h"
#include "tools/skinc/skin_writer.h"
#include "tools/skinc/source_reader.h"

namespace {

namespace fs = std::filesystem;

// The skin: a nine-slice background and 20 panels with nine-slice, masked
// and plain pictures, in a scratch folder that stands for the device's root.
std::string skin_source() {
    std::string controls;
    for (int i = 0; i < 20; ++i) {
        const int x = 8 + (i % 4) * 58, y = 8 + (i / 4) * 62;
        const char* picture = i % 3 == 0 ? "masked" : i % 3 == 1 ? "tile" : "plain";
        if (i) controls += ",";
        controls += "\"p" + std::to_string(i) +
                    "\": {\"class\": \"Auto.Panel\", \"properties\": {" + "\"Position\": [" +
                    std::to_string(x) + ", " + std::to_string(y) +
                    "], \"Size\": [54, 58], \"Background\": {\"picture\": \"" + picture +
                    "\", \"rect\": [0, 0, 16, 16], \"border\": [4, 4, 4, 4]}}}";
    }
    return R"({"version": "Tunelathe_1.1", "devices": "", "resolutions": [[240, 320]],
      "pictures": ["bg", "masked", "tile", "plain"], "fonts": [],
      "forms": {"FormBench": {"properties": {"Size": [240, 320], "StartPosition": 4, "Fullscreen": 1,
        "Background": {"picture": "bg", "rect": [0, 0, 16, 16], "border": [3, 3, 3, 3], "stretch": true}},
        "controls": {)" +
           controls + "}}}, \"kinds\": {}}";
}

fs::path make_device() {
    const fs::path dir =
        fs::temp_directory_path() / ("tunelathe-form-bench-" + std::to_string(getpid()));
    fs::create_directories(dir / "skins");
    setenv("TUNELATHE_ROOT", dir.c_str(), 1);
    setenv("TUNELATHE_CONFIG_HOME", (dir / "config").c_str(), 1);
    host::Surface art(16, 16), mask(16, 16, host::kWhite);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            art.set(x, y, host::rgb(x * 16, y * 16, 100));
            if ((x + y) % 5 == 0) mask.set(x, y, host::kBlack);
        }
    for (const char* name : {"bg", "masked", "tile", "plain"})
        host::save_png(art, dir / "skins" / (std::string(name) + ".png"));
    host::save_png(mask, dir / "skins" / "masked_1.png");
    skinc::SkinSource source;
    std::string error;
    std::vector<std::uint8_t> image;
    if (!skinc::read_source(skin_source(), "bench.json", source, error) ||
        !skinc::write_skin(source, image, error)) {
        std::fprintf(stderr, "bench skin: %s\n", error.c_str());
        std::exit(1);
    }
    std::ofstream(dir / "skins" / "bench.skin", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
    return dir;
}

void BM_FormFullRepaint(benchmark::State& state) {
    const fs::path dir = make_device();
    host::open_display(host::DisplayKind::headless, {480, 640});
    skinner::Properties properties(u"/skins/bench.skin", {480, 640}, {0, 0});
    skinner::Form form(nullptr, properties, u"FormBench", nullptr);
    host::pump_until_idle();
    if (form.controls().size() != 20 || form.size() != host::Size(480, 640)) {
        state.SkipWithError("the bench form did not come out as 20 controls on 480x640");
        return;
    }
    for (auto _ : state) {
        form.invalidate_all();
        host::update_window(form.window());
    }
    host::pump_until_idle();
    state.SetLabel("480x640, 20 panels");
    fs::remove_all(dir);
}
BENCHMARK(BM_FormFullRepaint)->Unit(benchmark::kMicrosecond);

// From nothing to the first painted frame inside a running process: the
// skin loaded, the form and its 20 panels built, placed and painted, the
// screen composed (process start and the PNG of skinc --render excluded).
void BM_FormFirstFrame(benchmark::State& state) {
    const fs::path dir = make_device();
    host::open_display(host::DisplayKind::headless, {480, 640});
    for (auto _ : state) {
        skinner::Properties properties(u"/skins/bench.skin", {480, 640}, {0, 0});
        skinner::Form form(nullptr, properties, u"FormBench", nullptr);
        host::set_foreground_window(form.window());
        host::pump_until_idle();
        benchmark::DoNotOptimize(host::compose_screen().at(100, 100));
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_FormFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
