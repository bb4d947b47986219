// A grid of 10,000 rows: one key that moves the current row past the page's
// end (the grid scrolls and repaints every visible cell) from the injected key
// to the composed screen (goal: under one 16 ms frame), and the heap a grid
// costs per row. Then the progress form around a conversion against the bare
// job on the same 30 s fragment, as tunelathe-cut runs it (goal: under 2 %).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/progress/form_converting.h"
#include "audio/job/conversion_job.h"
#include "host/display/automation.h"
#include "host/display/display.h"
#include "host/window/window.h"
#include "skin/form/form.h"
#include "skin/grid/control_grid.h"
#include "skin/grid/grid_list_model.h"
#include "tools/skinc/skin_writer.h"
#include "tools/skinc/source_reader.h"

using audio::frames;

namespace {

namespace fs = std::filesystem;

const char* kSkin = R"({
  "version": "Tunelathe_1.1", "devices": "", "resolutions": [[240, 320]],
  "pictures": [], "fonts": [],
  "forms": {
    "FormGrid": {"properties": {"Size": [240, 266], "StartPosition": 3},
      "controls": {"grid": {"class": "Grid", "properties": {"Position": [0, 0], "Size": [240, 266],
                   "ItemHeight": 20}}}},
    "FormConverting": {"properties": {"Size": [220, 96], "StartPosition": 1},
      "controls": {"MenuMain": {"class": "MenuMain", "properties": {}},
        "frmConverting": {"class": "Frame", "properties": {"Position": [10, 10], "Size": [200, 18]}},
        "pbConverting": {"class": "Progress", "properties": {"Position": [10, 34], "Size": [200, 12]}},
        "btnCancel": {"class": "Button", "properties": {"Position": [70, 62], "Size": [80, 24]}}}}
  },
  "kinds": {}
})";

// A scratch device root with the skin and a 30 s stereo 44.1 kHz tune.
class Scratch {
public:
    Scratch() {
        dir_ = fs::temp_directory_path() / ("tunelathe-bench-grid-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        setenv("TUNELATHE_ROOT", dir_.c_str(), 1);
        setenv("TUNELATHE_CONFIG_HOME", dir_.c_str(), 1);
        skinc::SkinSource skin;
        std::string error;
        std::vector<std::uint8_t> image;
        if (!skinc::read_source(kSkin, "bench.json", skin, error) ||
            !skinc::write_skin(skin, image, error)) {
            std::fprintf(stderr, "bench skin: %s\n", error.c_str());
            std::exit(1);
        }
        std::ofstream(dir_ / "bench.skin", std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()),
                   static_cast<std::streamsize>(image.size()));
        write_tune(dir_ / "tune.wav", 30);
        std::string reason;
        if (!host::open_display(host::DisplayKind::headless, {480, 640}, &reason)) {
            std::fprintf(stderr, "no headless display: %s\n", reason.c_str());
            std::exit(1);
        }
    }
    ~Scratch() { fs::remove_all(dir_); }

private:
    static void write_tune(const fs::path& path, int seconds) {
        const std::uint32_t frames = 44100u * static_cast<std::uint32_t>(seconds);
        const std::uint32_t bytes = frames * 4;
        std::ofstream out(path, std::ios::binary);
        auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        u32(36 + bytes);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(2);
        u32(44100);
        u32(44100 * 4);
        u16(4);
        u16(16);
        out.write("data", 4);
        u32(bytes);
        for (std::uint32_t i = 0; i < frames; ++i) {
            const auto s = static_cast<std::int16_t>(9000 * std::sin(i * 2 * M_PI * 440 / 44100));
            u16(static_cast<std::uint16_t>(s));
            u16(static_cast<std::uint16_t>(s));
        }
    }
    fs::path dir_;
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

class ListModel : public skinner::GridListModel {
public:
    using GridListModel::GridListModel;
    int rows() const override { return rows_; }
    int columns() const override { return 3; }
    int rows_ = 0;
};

// Three columns (an icon, a weighted name, a fixed size) painted as a file
// list would: the row look's colour under each cell.
class BenchGrid : public skinner::ControlGrid {
public:
    BenchGrid(skinner::Container& c, int rows) : ControlGrid(c, u"grid"), list(*this) {
        list.rows_ = rows;
        relayout();
    }
    skinner::GridModel& model() override { return list; }
    void paint_cell(int column, int, host::DeviceContext& dc, host::Point origin, host::Size size,
                    bool selected, bool) override {
        dc.fill_rect({origin, size}, selected ? host::rgb(0x24, 0x4E, 0xA8)
                                              : host::rgb(0xF0, 0xF0, 0xF0 - 8 * column));
    }
    int column_width(int column) override { return column == 1 ? -1 : 48; }
    ListModel list;
};

void BM_Grid10000RowsKeyScrollToFrame(benchmark::State& state) {
    scratch();
    skinner::Properties properties(u"/bench.skin", {480, 640}, {0, 0});
    skinner::Form form(nullptr, properties, u"FormGrid", nullptr);
    BenchGrid grid(form, 10000);
    host::set_foreground_window(form.window());
    form.activate(true);
    grid.set_focus();
    host::pump_until_idle();
    // From the page's last row on, every Down scrolls the grid by a row.
    grid.list.set_current(grid.vertical_bar().page() - 1);
    host::pump_until_idle();
    for (auto _ : state) {
        if (grid.list.current() >= 9999) {
            state.PauseTiming();
            grid.list.set_current(grid.vertical_bar().page() - 1);
            host::pump_until_idle();
            state.ResumeTiming();
        }
        host::run_automation_command("key Down");  // injected, handled, painted
        benchmark::DoNotOptimize(host::compose_screen().width());
    }
    state.counters["first_row"] = grid.first_visible_row();
}
BENCHMARK(BM_Grid10000RowsKeyScrollToFrame)->Unit(benchmark::kMicrosecond);

void BM_GridHeapPerRow(benchmark::State& state) {
    scratch();
    skinner::Properties properties(u"/bench.skin", {480, 640}, {0, 0});
    skinner::Form form(nullptr, properties, u"FormGrid", nullptr);
    double per_row = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        auto small = std::make_unique<BenchGrid>(form, 10);
        const std::size_t with_small = mallinfo2().uordblks;
        small.reset();
        const std::size_t mid = mallinfo2().uordblks;
        auto large = std::make_unique<BenchGrid>(form, 10000);
        const std::size_t with_large = mallinfo2().uordblks;
        large.reset();
        per_row =
            (static_cast<double>(with_large - mid) - static_cast<double>(with_small - before)) /
            9990.0;
    }
    state.counters["bytes_per_row"] = per_row;
}
BENCHMARK(BM_GridHeapPerRow)->Iterations(3);

constexpr std::int64_t kFragment = 30LL * 44100 * 4;  // bytes of the whole tune

// The job as tunelathe-cut runs it: start, wait for the end.
void BM_ConversionBareJob(benchmark::State& state) {
    scratch();
    for (auto _ : state) {
        audio::ConversionJob job(u"\\tune.wav", u"\\bare.mp3", 0, kFragment);
        job.start();
        job.wait_for_end();
        if (job.outcome() != audio::JobOutcome::completed) state.SkipWithError("the job failed");
    }
}
BENCHMARK(BM_ConversionBareJob)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same job under the progress form: its 50 ms timer, the bar and label
// repainted, the file put in place at the end.
void BM_ConversionUnderProgressForm(benchmark::State& state) {
    scratch();
    skinner::Properties properties(u"/bench.skin", {480, 640}, {0, 0});
    for (auto _ : state) {
        app::FormConverting form(nullptr, properties, u"\\tune.wav", u"\\formed.mp3", 0, kFragment);
        if (form.run() != 1) state.SkipWithError("the form made no ringtone");
    }
}
BENCHMARK(BM_ConversionUnderProgressForm)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
