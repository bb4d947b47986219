// The AAC reader on arbitrary files: the MP4 box reader or the ADTS frame
// index, the decoder on every access unit found, and seeks at both ends and
// in between.
#include <cstddef>
#include <cstdint>

#include "audio/aac/file_reader_aac.h"
#include "fuzz/audio_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string path = fuzz_input_file(data, size);
    audio::FileReaderAac reader(path);
    if (!reader.is_open()) return 0;
    reader.bitrate();
    drain(reader, 4096, 200);
    const int64_t length = reader.length();
    for (int64_t at : {int64_t{-1}, int64_t{0}, length / 3, length - 1, length, length + 1}) {
        reader.seek(at);
        reader.position_seconds();
        reader.pull(1500);
    }
    return 0;
}
