#include "audio/peaks/split_pcm_peaks.h"

#include <algorithm>

#include "audio/flac/file_reader_flac.h"
#include "audio/peaks/pcm_peaks.h"
#include "audio/source/open_audio_source.h"

namespace audio {

int64_t split_warm_up(AudioSource& source) {
    const std::u16string& format = source.format_name();
    // Tremor seeks to the sample, decoding the overlapping block before it.
    if (format == u"Vorbis") return 0;
    // FLAC frames decode on their own; resampled or folded output restarts
    // its converter at a seek, so only samples as stored join exactly.
    if (format == u"FLAC") {
        const auto* flac = dynamic_cast<const FileReaderFlac*>(source.reader());
        return flac != nullptr && !flac->converts() ? 0 : -1;
    }
    // opusfile seeks to the sample but decodes only 80 ms before it, and the
    // decoder needs about 150 ms more to settle to the bit: half a second
    // before the boundary leaves room. (Its output is rounded, not dithered,
    // so two readers agree to the bit.)
    if (format == u"Opus") return source.reader()->sample_rate() / 2;
    return -1;
}

bool pull_pcm_peaks_from(const std::u16string& path, int64_t from, int64_t warm_up, PeakBins& bins,
                         const std::atomic<bool>& stop, const std::function<void()>& on_progress) {
    std::unique_ptr<AudioSource> source = open_audio_source(path);
    if (!source) return false;
    const int64_t start = std::max<int64_t>(from - std::max<int64_t>(warm_up, 0), 0);
    AudioReader& reader = *source->reader();
    reader.seek(start);
    if (reader.position() != start) return false;
    return pull_pcm_peaks(*source, bins, -1, stop, on_progress, from - start);
}

}  // namespace audio
