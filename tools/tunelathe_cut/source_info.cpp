/*
 * Opens the file with open_audio_source. On refusal it writes the reason to stderr and returns 1;
 * otherwise it prints one labelled line per reader property to stdout and returns 0. The length
 * unit comes from the format name the source reports, and a source without audio still returns 0
 * with an added note.
 */
#include "tools/tunelathe_cut/source_info.h"

#include <cstdio>

#include "audio/source/open_audio_source.h"
#include "host/core/text.h"
#include "tools/tunelathe_cut/refusal_reason.h"

namespace cut {

namespace {

// What a position counts in each format's reader.
const char* unit_name(const std::u16string& format) {
    // Any format name not listed counts sample frames.
    if (format == u"mp3") return "bytes of the file";
    if (format == u"PCM") return "bytes of the data";
    if (format == u"ADPCM" || format == u"GSM") return "blocks";
    return "sample frames";
}

}  // namespace

int print_source_info(const std::string& shown_name, const std::u16string& device_path) {
    // Preset to none, so a failure that sets no kind prints the generic "no reader accepts it".
    audio::OpenFailure why = audio::OpenFailure::none;
    auto source = audio::open_audio_source(device_path, &why);
    if (!source) {
        std::fprintf(stderr, "tunelathe-cut: no reader accepts %s: %s\n", shown_name.c_str(),
                     refusal_reason(why).c_str());
        return 1;
    }
    const audio::AudioReader& r = *source->reader();
    const std::u16string& format = source->format_name();
    std::printf("file:        %s\n", shown_name.c_str());
    std::printf("format:      %s\n", host::utf16_to_utf8(format).c_str());
    std::printf("channels:    %d\n", r.channels());
    std::printf("sample rate: %d Hz\n", r.sample_rate());
    std::printf("bits:        %d\n", r.bits_per_sample());
    std::printf("bitrate:     %d bit/s\n", r.bitrate());
    std::printf("length:      %lld %s, %.3f s\n", static_cast<long long>(r.length()),
                unit_name(format), r.duration_seconds());
    std::printf("name:        %s\n", host::utf16_to_utf8(source->display_name()).c_str());
    if (r.channels() == 0 || r.length() == 0 || r.at_end())
        std::printf("audio:       none (nothing to cut)\n");
    return 0;
}

}  // namespace cut
