#pragma once
// Which kind of FLAC file a stream holds, judged by its content: native FLAC
// starts with "fLaC" (after any ID3v2 tags a tagger put in front), FLAC in
// Ogg is an Ogg stream whose first packet starts with 0x7F "FLAC".
#include <cstdint>

namespace platform {
class InputStream;
}  // namespace platform

namespace audio {

enum class FlacContainer { none, native, ogg };

struct FlacProbe {
    FlacContainer container = FlacContainer::none;
    uint32_t ogg_serial = 0;  // the FLAC stream's serial, for FLAC in Ogg
};

// Reads the start of `stream`; leaves its position anywhere.
FlacProbe probe_flac(platform::InputStream& stream);

}  // namespace audio
