// open_audio_source on arbitrary files: every reader's probe in order (the
// Ogg and Musepack ones through their libraries), then the chosen source's
// PCM to its end.
#include <cstddef>
#include <cstdint>

#include "audio/source/open_audio_source.h"
#include "fuzz/audio_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto source = audio::open_audio_source(fuzz_input_file(data, size));
    if (!source) return 0;
    audio::AudioReader& reader = *source->reader();
    reader.duration_seconds();
    drain(*source->output(), 4096, 500);
    reader.seek(reader.length() / 2);
    source->reset();
    drain(*source->output(), 4096, 500);
    return 0;
}
