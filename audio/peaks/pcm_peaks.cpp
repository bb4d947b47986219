/*
 * Pulls blocks from a source's output port, widens 8-bit samples to 16 bits, mixes each block to
 * mono and adds it to the bins, dropping a leading number of frames and stopping at an optional
 * frame limit.
 */
#include "audio/peaks/pcm_peaks.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace audio {

// 16-bit blocks are copied byte for byte into int16_t, which reads them in native, here
// little-endian, order.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr int32_t kFramesPerPull = 4096;

// The block's samples as mono 16-bit; false for a format that is not PCM.
bool mono_of(const Block& block, std::vector<int16_t>& interleaved, std::vector<int16_t>& mono) {
    const int64_t n = frames(block);
    if (n <= 0 || block.channels <= 0) return false;
    const auto count = static_cast<size_t>(n * block.channels);
    interleaved.resize(count);
    if (block.bits_per_sample == 16) {
        std::memcpy(interleaved.data(), block.data.data(), count * 2);
    } else if (block.bits_per_sample == 8) {
        const uint8_t* bytes = block.data.data();
        for (size_t i = 0; i < count; ++i)
            interleaved[i] = static_cast<int16_t>((bytes[i] - 128) * 256);
    } else {
        return false;
    }
    mono.resize(static_cast<size_t>(n));
    mix_to_mono(interleaved.data(), block.channels, n, mono.data());
    return true;
}

}  // namespace

bool pull_pcm_peaks(AudioSource& source, PeakBins& bins, int64_t frame_limit,
                    const std::atomic<bool>& stop, const std::function<void()>& on_progress,
                    int64_t discard) {
    OutputPort* port = source.output();
    if (port == nullptr) return false;
    std::vector<int16_t> interleaved, mono;
    int64_t taken = 0;
    while (frame_limit < 0 || taken < frame_limit) {
        if (stop.load(std::memory_order_relaxed)) return false;
        const Block block = port->pull(kFramesPerPull);
        if (block.empty()) return true;
        // A block in any other format is skipped, its frames neither binned, counted nor
        // discarded.
        if (!mono_of(block, interleaved, mono)) continue;
        // A discard longer than this block swallows it whole and carries the rest to the next
        // block.
        const int64_t dropped = std::min<int64_t>(discard, static_cast<int64_t>(mono.size()));
        discard -= dropped;
        int64_t n = static_cast<int64_t>(mono.size()) - dropped;
        // The last block is cut so taken never passes the limit: with a limit of 10000 and 8192
        // taken, only 1808 frames of the next block go in.
        if (frame_limit >= 0) n = std::min(n, frame_limit - taken);
        bins.add(mono.data() + dropped, n);
        taken += n;
        if (on_progress) on_progress();
    }
    return true;
}

}  // namespace audio
