/*
 * Tells native FLAC from FLAC in Ogg by the stream's first bytes. Any ID3v2 tags at the start are
 * skipped before checking for "fLaC". Otherwise the first five bytes of the first Ogg packet are
 * compared with 0x7F "FLAC", and the serial is kept.
 */
#include "audio/flac/flac_container.h"

#include <cstring>

#include "audio/ogg_page/ogg_page.h"
#include "platform/services/file_stream.h"

namespace audio {

namespace {

// The offset after the ID3v2 tags at `offset` (itself when there is none).
uint32_t skip_id3v2(platform::InputStream& stream, uint32_t offset) {
    // At most 16 stacked tags are skipped.
    for (int tags = 0; tags < 16; ++tags) {
        uint8_t h[10];
        if (!stream.seek_to(offset) || stream.read(h, 10) != 10) return offset;
        // The size bytes are synchsafe, so any high bit set means the tag is not taken.
        if (std::memcmp(h, "ID3", 3) != 0 || (h[6] | h[7] | h[8] | h[9]) & 0x80) return offset;
        const uint32_t size =
            uint32_t{h[6]} << 21 | uint32_t{h[7]} << 14 | uint32_t{h[8]} << 7 | uint32_t{h[9]};
        // A footer adds ten more bytes; for example, size 1000 with a footer moves the offset by
        // 1020.
        const uint32_t footer = h[5] & 0x10 ? 10 : 0;
        const uint64_t next = uint64_t{offset} + 10 + size + footer;
        if (next > stream.size()) return offset;
        offset = static_cast<uint32_t>(next);
    }
    return offset;
}

}  // namespace

FlacProbe probe_flac(platform::InputStream& stream) {
    FlacProbe probe;
    uint8_t magic[4];
    if (stream.seek_to(skip_id3v2(stream, 0)) && stream.read(magic, 4) == 4 &&
        std::memcmp(magic, "fLaC", 4) == 0) {
        probe.container = FlacContainer::native;
        return probe;
    }
    uint32_t serial = 0;
    const std::string head = ogg_first_packet_head(stream, 5, serial);
    if (head == std::string("\x7F"
                            "FLAC",
                            5)) {
        probe.container = FlacContainer::ogg;
        probe.ogg_serial = serial;
    }
    return probe;
}

}  // namespace audio
