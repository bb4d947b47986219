/*
 * Produces the outputs for --peaks and --waveform, and prints an input's title and artist.
 * write_peaks_outputs runs one peak analysis of the input at the requested pairs per second and
 * takes a snapshot of its min/max pairs. It writes them as JSON, draws them into a PNG, or does
 * both, each written atomically. When the input cannot be read to its end, the outputs are still
 * made from what was read, with a warning.
 */
#include "tools/tunelathe_cut/peaks_output.h"

#include <algorithm>
#include <cstdio>

#include "audio/peaks/peak_analysis.h"
#include "audio/tags/song_tags.h"
#include "host/core/text.h"
#include "host/fs/atomic_file.h"
#include "host/gfx/png_writer.h"
#include "host/gfx/surface.h"
#include "tools/tunelathe_cut/cut_options.h"

namespace cut {

namespace {

// Colours of the picture: the background, the wave's columns and the zero line drawn across it.
constexpr host::Pixel kBackground = host::rgb(0x10, 0x18, 0x30);
constexpr host::Pixel kWave = host::rgb(0xF0, 0xB0, 0x30);
constexpr host::Pixel kAxis = host::rgb(0x50, 0x58, 0x70);

int fail(const std::string& message) {
    std::fprintf(stderr, "tunelathe-cut: %s\n", message.c_str());
    return 1;
}

// Row of an 8-bit value in a picture `height` rows high (127 at the top).
int row_of(int value, int height) {
    // Maps 127 to the top row and -128 to the bottom row. For height 120, value 0 gives
    // 127*119/255 = 59, and -128 gives 255*119/255 = 119.
    const int y = (127 - value) * (height - 1) / 255;
    // The clamp keeps any value outside -128..127 inside the picture.
    return std::clamp(y, 0, height - 1);
}

host::Surface draw_waveform(const std::vector<audio::PeakPair>& pairs, int width, int height) {
    host::Surface surface(width, height, kBackground);
    const int axis = row_of(0, height);
    for (int x = 0; x < width; ++x) surface.set(x, axis, kAxis);
    const auto n = static_cast<int64_t>(pairs.size());
    for (int x = 0; x < width && n > 0; ++x) {
        // Every pair of the column counts, so a short click still shows.
        const int64_t first = x * n / width;
        // Column x covers pairs from x*n/width up to (x+1)*n/width. With 1000 pairs and 800
        // columns, column 0 takes pair 0 and column 3 takes pairs 3 and 4. With fewer pairs than
        // columns the range would be empty, so it is widened to one pair.
        const int64_t last = std::max(first + 1, (x + 1) * n / width);
        int lo = 127, hi = -128;
        for (int64_t i = first; i < last && i < n; ++i) {
            lo = std::min<int>(lo, pairs[static_cast<size_t>(i)].min);
            hi = std::max<int>(hi, pairs[static_cast<size_t>(i)].max);
        }
        if (lo > hi) continue;
        // The row of hi lies above the row of lo, so the column is filled from the peak's top down
        // to its bottom.
        for (int y = row_of(hi, height); y <= row_of(lo, height); ++y) surface.set(x, y, kWave);
    }
    return surface;
}

bool write(const std::string& name, std::string_view bytes) {
    std::string error;
    // The atomic write leaves no partial file on failure, as the message then says.
    if (host::write_file_atomically(name, bytes, &error)) return true;
    fail(error + "; no file was made");
    return false;
}

}  // namespace

std::string peaks_json(const std::vector<audio::PeakPair>& pairs, int sample_rate,
                       int samples_per_pixel) {
    // The header describes one channel of 8-bit values. Its length counts pairs, and data lists
    // each pair as min then max, in order.
    std::string out =
        "{\"version\":2,\"channels\":1,\"sample_rate\":" + std::to_string(sample_rate) +
        ",\"samples_per_pixel\":" + std::to_string(samples_per_pixel) +
        ",\"bits\":8,\"length\":" + std::to_string(pairs.size()) + ",\"data\":[";
    // About nine characters are reserved a pair, enough for "-128,127,".
    out.reserve(out.size() + pairs.size() * 9 + 3);
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (i != 0) out += ',';
        out += std::to_string(pairs[i].min);
        out += ',';
        out += std::to_string(pairs[i].max);
    }
    out += "]}\n";
    return out;
}

int write_peaks_outputs(const CutOptions& options, const std::u16string& input) {
    audio::PeakAnalysis::Options settings;
    settings.pairs_per_second = options.pixels_per_second;
    // Whole samples, no cache, no rough first pass and no background run. The wait below then
    // returns with the final peaks of the full input.
    settings.whole_samples = true;
    settings.use_cache = false;
    settings.rough_first = false;
    settings.background = false;
    audio::PeakAnalysis analysis(settings);
    analysis.start(input);
    analysis.wait();
    switch (analysis.outcome()) {
        case audio::PeakOutcome::unreadable:
            return fail("cannot read " + options.input +
                        ": no reader accepts it (or it cannot be read); no file was made");
        // The pairs read before the stop are still written below.
        case audio::PeakOutcome::cut_short:
            std::fprintf(stderr,
                         "tunelathe-cut: %s could not be read to its end; the peaks stop there\n",
                         options.input.c_str());
            break;
        default:
            break;
    }
    const std::vector<audio::PeakPair> pairs = analysis.track().snapshot();
    const int rate = analysis.sample_rate();
    // This is the samples per pixel for the JSON header: 44100 Hz at 100 pairs a second gives 441.
    // The inner max avoids dividing by zero, and the outer one keeps the value at least 1 when the
    // rate is below the pairs per second.
    const int per_pixel = std::max(rate / std::max(options.pixels_per_second, 1), 1);
    if (!options.peaks.empty() && !write(options.peaks, peaks_json(pairs, rate, per_pixel)))
        return 1;
    if (!options.waveform.empty()) {
        const host::Surface picture = draw_waveform(pairs, options.width, options.height);
        const std::vector<uint8_t> png = host::encode_png(picture);
        // An empty encoding is taken as the picture not being drawn.
        if (png.empty()) return fail("cannot draw the waveform; no file was made");
        if (!write(options.waveform,
                   std::string_view(reinterpret_cast<const char*>(png.data()), png.size())))
            return 1;
    }
    return 0;
}

void print_song_tags(const std::u16string& input) {
    const audio::SongTags tags = audio::read_song_tags(input);
    // When tags.tagged is false, a note says the title shown is the file name.
    std::printf("title:       %s%s\n", host::utf16_to_utf8(tags.title).c_str(),
                tags.tagged ? "" : " (the file name: no title tag)");
    std::printf("artist:      %s\n", host::utf16_to_utf8(tags.artist).c_str());
}

}  // namespace cut
