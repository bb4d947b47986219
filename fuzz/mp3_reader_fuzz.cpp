// The MP3 probe with its frame index and information frame, and the ID3v1
// reader, on arbitrary files; every frame found goes through the decoder, and
// the exact time queries and seeks are asked at both ends and in between.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "audio/mp3/decoder_mp3.h"
#include "audio/mp3/file_reader_mp3.h"
#include "audio/mp3/id3v1_tag.h"
#include "fuzz/audio_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string path = fuzz_input_file(data, size);
    audio::Id3v1Tag tag;
    tag.parse(data, size);
    tag.read(path);

    audio::FileReaderMp3 reader(path);
    audio::DecoderMp3 decoder;
    audio::connect(reader, &decoder);
    if (!reader.is_open()) return 0;
    reader.bitrate();
    drain(decoder, 1152);
    reader.seek(reader.length() / 3);
    reader.position_seconds();
    decoder.reset();
    drain(decoder, 1152);
    const double seconds = reader.duration_seconds();
    for (double at : {-1.0, 0.0, seconds / 2, seconds, seconds + 1}) {
        reader.seek_seconds(at);
        reader.position_seconds();
        reader.pull(1);
    }
    // The exact spans a cut decodes, between positions seeks land on.
    const int64_t length = reader.length();
    for (auto [from, to] : {std::pair<int64_t, int64_t>{0, length},
                            {length / 3, 2 * length / 3},
                            {length, 0},
                            {length / 2, length}}) {
        const audio::ExactSpanMp3 span = reader.exact_span(from, to);
        if (span.seek_to > length || span.pump_end > length || span.samples < 0 || span.drop < 0)
            __builtin_trap();
    }
    return 0;
}
