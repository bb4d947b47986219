// The peak analysis's own MP3 path on arbitrary files: the frame index, the
// rough overview read from the side information and the exact decode of two
// halves, each with its pre-roll.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "audio/peaks/mp3_exact_peaks.h"
#include "audio/peaks/mp3_frames.h"
#include "audio/peaks/mp3_rough_peaks.h"
#include "fuzz/audio_fuzz_support.h"

using audio::frames;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string path = fuzz_input_file(data, size);
    audio::Mp3Frames frames;
    if (!frames.open(path)) return 0;
    const std::atomic<bool> stop{false};
    const audio::PeakScale scale =
        audio::PeakScale::of(frames.index().stream().sample_rate, 100, false);
    const std::vector<audio::PeakPair> rough = audio::rough_mp3_peaks(frames, scale, stop);
    if (!rough.empty() && int64_t(rough.size()) != scale.pairs_for(frames.song_samples()))
        __builtin_trap();
    const int64_t count = frames.index().frames();
    for (int64_t begin : {int64_t{0}, count / 2}) {
        audio::PeakBins bins(scale, frames.song_sample_of(begin), frames.song_samples());
        audio::decode_mp3_peaks(frames, begin, begin == 0 ? count / 2 : count, bins, stop, {});
    }
    return 0;
}
