#pragma once
// The elementary stream descriptor of an MP4 sample entry (the 'esds' box's
// body): which codec the stream holds (its object type indication: 0x40 for
// MPEG-4 audio, 0x66-0x68 for MPEG-2 AAC, 0x69 and 0x6B for MP3) and the
// decoder's configuration bytes (for AAC the AudioSpecificConfig).
#include <cstdint>
#include <optional>
#include <vector>

#include "audio/mp4/byte_view.h"

namespace audio {

struct EsDescriptor {
    uint8_t object_type = 0;
    uint32_t average_bitrate = 0;
    std::vector<uint8_t> decoder_config;
};

// Parses the body of an 'esds' box (a full box: version and flags first).
// Nothing when the decoder configuration descriptor is missing or a
// descriptor's length reaches past its parent.
std::optional<EsDescriptor> parse_es_descriptor(ByteView esds);

}  // namespace audio
