// Drawing a form's nine-slice background over a 480 x 640 screen, and one
// 20-character line of text, as every paint of a form does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "host/gfx/png_writer.h"
#include "skin/picture/font.h"
#include "skin/picture/picture.h"

namespace {

using host::Surface;

// Artwork in a scratch folder that stands for the device's root.
class Artwork {
public:
    // Creates a scratch folder named after the process id and points TUNELATHE_ROOT and
    // TUNELATHE_CONFIG_HOME at it before any picture is loaded. It saves the same 60 x 80 colour
    // image as bg, masked and glass, with a black-and-white picture saved beside masked and a grey
    // ramp beside glass.
    Artwork() {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                          ("tunelathe-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        setenv("TUNELATHE_ROOT", dir.c_str(), 1);
        setenv("TUNELATHE_CONFIG_HOME", dir.c_str(), 1);
        // The colour image is a gradient. The ramp's grey rises with x only, from 0 to 236. The
        // mask stays white except where (x + y) % 7 == 0, for example x = 3, y = 4, where the mask
        // turns black and the colour pixel turns white.
        Surface colour(60, 80), alpha(60, 80), mask(60, 80, host::kWhite);
        for (std::int32_t y = 0; y < 80; ++y) {
            for (std::int32_t x = 0; x < 60; ++x) {
                colour.set(x, y, host::rgb(x * 4, y * 3, 128));
                alpha.set(x, y, host::rgb(x * 4, x * 4, x * 4));
                if ((x + y) % 7 == 0) {
                    mask.set(x, y, host::kBlack);
                    colour.set(x, y, host::kWhite);
                }
            }
        }
        host::save_png(colour, dir / "bg.png");
        host::save_png(colour, dir / "masked.png");
        host::save_png(mask, dir / "masked_1.png");
        host::save_png(colour, dir / "glass.png");
        host::save_png(alpha, dir / "glass_8.png");
        dir_ = dir;
    }
    // Removes the whole scratch folder, so the artwork lives exactly as long as the one static
    // instance.
    ~Artwork() { std::filesystem::remove_all(dir_); }
    std::u16string skin() const { return u"\\bench.skin"; }

private:
    std::filesystem::path dir_;
};

// The function-local static writes the artwork once, on the first benchmark that asks, and removes
// it at process exit.
const Artwork& artwork() {
    static const Artwork a;
    return a;
}

void nine_slice(benchmark::State& state, const char16_t* name, bool stretch) {
    skinner::Picture p(artwork().skin(), name, 1);
    // The inner corners sit 10 pixels in from each outer corner (60 - 50 = 10, 80 - 70 = 10),
    // giving a 10-pixel border on every side around a 40 x 60 centre.
    p.set_corners({host::Point{0, 0}, {10, 10}, {50, 70}, {60, 80}});
    p.set_stretch(stretch);
    Surface screen(480, 640);
    host::DeviceContext dc(screen);
    // Once the state is skipped, the timing loop below does not run.
    if (!p.has_bitmap()) state.SkipWithError("artwork failed to load");
    for (auto _ : state) {
        p.draw(dc, {0, 0}, {480, 640});
        // Reading the centre pixel keeps the draw from being optimised away.
        benchmark::DoNotOptimize(screen.row(320)[240]);
    }
    // Counts 480 * 640 = 307200 pixels per draw, so the result is reported as a pixel rate.
    state.SetItemsProcessed(state.iterations() * 480 * 640);
}

// Four variants: tiled and stretched over plain colour, tiled with the mask picture, and stretched
// with the grey-ramp picture.
void BM_NineSliceTiled(benchmark::State& s) { nine_slice(s, u"bg", false); }
void BM_NineSliceStretched(benchmark::State& s) { nine_slice(s, u"bg", true); }
void BM_NineSliceOneBitMask(benchmark::State& s) { nine_slice(s, u"masked", false); }
void BM_NineSliceAlpha(benchmark::State& s) { nine_slice(s, u"glass", true); }
BENCHMARK(BM_NineSliceTiled);
BENCHMARK(BM_NineSliceStretched);
BENCHMARK(BM_NineSliceOneBitMask);
BENCHMARK(BM_NineSliceAlpha);

// Counted as 8 + 1 + 7 + 1 + 3 = 20 code units, all in the Basic Latin range.
constexpr std::u16string_view kText = u"Ringtone_0123456.mp3";  // 20 characters

skinner::Font font() {
    skinner::FontDescription d;
    d.height = 9;
    d.scale = 2;
    return skinner::Font(d);
}

void BM_DrawText20(benchmark::State& state) {
    // The font is built outside the timing loop, so only drawing is measured.
    const skinner::Font f = font();
    Surface screen(480, 40, host::kWhite);
    host::DeviceContext dc(screen);
    for (auto _ : state) {
        f.draw_text(dc, {0, 0, 0, 255}, kText, {0, 0}, {480, 40}, 1, 1);
        benchmark::DoNotOptimize(screen.row(20)[240]);
    }
}
BENCHMARK(BM_DrawText20);

void BM_DrawTextEllipsis20(benchmark::State& state) {
    const skinner::Font f = font();
    Surface screen(480, 40, host::kWhite);
    host::DeviceContext dc(screen);
    for (auto _ : state) {
        // The text is drawn into a 120-pixel-wide box, and the sampled pixel at x = 60 lies inside
        // it.
        f.draw_text_ellipsis(dc, {0, 0, 0, 255}, kText, {0, 0}, {120, 40}, 0, 1);
        benchmark::DoNotOptimize(screen.row(20)[60]);
    }
}
BENCHMARK(BM_DrawTextEllipsis20);

void BM_MeasureText20(benchmark::State& state) {
    const skinner::Font f = font();
    // Measures only, with no surface or device context involved.
    for (auto _ : state) benchmark::DoNotOptimize(f.measure_text(kText));
}
BENCHMARK(BM_MeasureText20);

}  // namespace
