// The skin's property queries and the skin load.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/core/text.h"
#include "skin/properties/properties.h"
#include "tools/skinc/skin_source.h"
#include "tools/skinc/skin_writer.h"

namespace {

namespace fs = std::filesystem;

// Creates any missing parent folders first. The unnamed stream is closed at the end of the
// statement, so the bytes are on disk once this returns.
void write(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Builds an uncompressed 24-bit BMP of size x size. Each row is padded to a multiple of 4 bytes,
// and the 54-byte header is 14 file bytes plus a 40-byte info header. For size 16 a row is (48 +
// 3) / 4 * 4 = 48 bytes, and the file is 54 + 48 * 16 = 822 bytes. The whole buffer is first
// filled with shade, so every pixel is that grey, and the header bytes are then overwritten.
std::vector<std::uint8_t> bmp(int size, std::uint8_t shade) {
    const std::uint32_t row = static_cast<std::uint32_t>((size * 3 + 3) / 4 * 4);
    std::vector<std::uint8_t> out(54 + row * static_cast<std::uint32_t>(size), shade);
    // In order: file size, reserved, pixel offset 54, info header size 40, width, and a positive
    // height. The loop below writes each one little-endian into bytes 2 to 25.
    const std::uint32_t fields[] = {
        static_cast<std::uint32_t>(out.size()), 0, 54, 40, static_cast<std::uint32_t>(size),
        static_cast<std::uint32_t>(size)};
    out[0] = 'B';
    out[1] = 'M';
    for (int i = 0; i < 6; ++i)
        for (int b = 0; b < 4; ++b)
            out[2 + 4 * i + b] = static_cast<std::uint8_t>(fields[i] >> (8 * b));
    // One plane and 24 bits per pixel. Bytes 29 to 53 are zeroed, which includes no compression
    // and an empty colour table.
    out[26] = 1;
    out[27] = 0;
    out[28] = 24;
    for (int i = 29; i < 54; ++i) out[i] = 0;
    return out;
}

skinc::Property prop(const std::string& name, std::int32_t value) {
    skinc::Property p;
    p.name = host::utf8_to_utf16(name);
    p.integer = value;
    return p;
}

// A skin of 10 forms with 30 controls each (300 controls of 10 properties)
// and 40 pictures of 16 x 16 pixels, written under a scratch device root.
const std::u16string& bench_skin() {
    // The lambda runs once per process, so every benchmark shares one skin file.
    static const std::u16string path = [] {
        const fs::path root =
            fs::temp_directory_path() / ("tl-bench-skin-" + std::to_string(getpid()));
        // The environment must point at the scratch root before any Properties is constructed. The
        // returned path names bench.skin under that root's skin folder.
        setenv("TUNELATHE_ROOT", root.c_str(), 1);
        setenv("TUNELATHE_TEMP", (root / "tmp").c_str(), 1);
        setenv("TUNELATHE_CONFIG_HOME", (root / "config").c_str(), 1);
        skinc::SkinSource skin;
        skin.version = u"Tunelathe_1.1";
        skin.resolutions = {{240, 320}};
        for (int i = 0; i < 40; ++i) {
            skin.pictures.push_back(host::utf8_to_utf16("pic" + std::to_string(i)));
            // Shades run 0, 6, ..., 234, so they all fit in a byte.
            write(root / "skin" / ("pic" + std::to_string(i) + ".bmp"),
                  bmp(16, static_cast<std::uint8_t>(i * 6)));
        }
        skin.fonts = {u"12 1 0 0 Tahoma", u"9 0 0 0 Tahoma", u"10 0 0 0 Tahoma",
                      u"14 1 0 0 Tahoma"};
        for (int f = 0; f < 10; ++f) {
            skinc::FormSource form;
            form.set.name = host::utf8_to_utf16("Form" + std::to_string(f));
            for (int c = 0; c < 30; ++c) {
                skinc::ControlSource control;
                control.set.name = host::utf8_to_utf16("ctl" + std::to_string(c));
                control.class_name = u"Auto.Button";
                // All ten properties of control c hold the value c, so every query on ctl17
                // returns 17.
                for (const char* name : {"Anchor", "Enabled", "Height", "Left", "Style", "TabIndex",
                                         "Top", "Visible", "Width", "ZOrder"})
                    control.set.properties.push_back(prop(name, c));
                form.controls.push_back(control);
            }
            skin.forms.push_back(form);
        }
        std::vector<std::uint8_t> image;
        std::string error;
        // Aborting here stops the whole run rather than timing a missing skin.
        if (!skinc::write_skin(skin, image, error)) std::abort();
        write(root / "skin" / "bench.skin", image);
        return std::u16string(u"/skin/bench.skin");
    }();
    return path;
}

// Same form, same control, another property: both one-entry caches hit, one
// binary search over the control's ten integer records remains.
void BM_PropertyQueryBothCachesHit(benchmark::State& state) {
    // The skin is loaded once, outside the loop, so only the queries are timed.
    skinner::Properties properties(bench_skin(), {480, 640}, {0, 0});
    const char16_t* names[] = {u"Anchor", u"Height", u"Width", u"ZOrder"};
    std::size_t i = 0;
    for (auto _ : state) {
        // i++ & 3 cycles through the four names, and the index stays in range even if i wraps.
        benchmark::DoNotOptimize(properties.integer(u"Form3", u"ctl17", names[i++ & 3], 0));
    }
}
BENCHMARK(BM_PropertyQueryBothCachesHit);

// A cold load: the skin image, 40 pictures decoded and enlarged to scale 2,
// four fonts created (no other handle keeps them alive between iterations).
void BM_SkinLoad300Controls40Pictures(benchmark::State& state) {
    // The first call builds and writes the skin outside the timing loop, so only loading is
    // measured.
    bench_skin();
    for (auto _ : state) {
        skinner::Properties properties(bench_skin(), {480, 640}, {0, 0});
        // A load that yields an invalid skin skips the benchmark rather than timing a failure.
        if (!properties.impl().valid()) state.SkipWithError("the bench skin did not load");
        benchmark::DoNotOptimize(properties.scale());
    }
    state.SetLabel("300 controls, 40 pictures");
}
BENCHMARK(BM_SkinLoad300Controls40Pictures)->Unit(benchmark::kMillisecond);

}  // namespace
