// FileReaderOpus on arbitrary files: the probe, the library's header parse,
// the length search, then the PCM to its end, a seek to the middle and
// another drain.
#include <cstddef>
#include <cstdint>

#include "audio/opus/file_reader_opus.h"
#include "fuzz/audio_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    audio::FileReaderOpus reader(fuzz_input_file(data, size));
    if (!reader.is_open()) return 0;
    reader.bitrate();
    drain(reader, 4096, 500);
    reader.seek(reader.length() / 2);
    drain(reader, 1000, 500);
    reader.seek(reader.length());
    drain(reader, 1000, 2);
    return 0;
}
