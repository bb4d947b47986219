/*
 * Reads the bit fields of an ADTS header from its first seven bytes, rejecting a wrong sync word
 * or layer, a reserved rate and an impossible length.
 */
#include "audio/aac/adts_header.h"

#include "audio/mp4/aac_config.h"

namespace audio {

bool AdtsHeader::same_stream(const AdtsHeader& o) const {
    return mpeg_version == o.mpeg_version && profile == o.profile && rate_index == o.rate_index &&
           channels == o.channels;
}

bool parse_adts_header(const uint8_t* b, size_t size, AdtsHeader& out) {
    if (size < 7 || b[0] != 0xFF || (b[1] & 0xF6) != 0xF0) return false;
    AdtsHeader h;
    h.mpeg_version = (b[1] & 0x08) ? 2 : 4;
    // The protection-absent bit set means there is no CRC, so the header is 7 bytes.
    h.header_bytes = (b[1] & 0x01) ? 7 : 9;
    h.profile = b[2] >> 6;
    h.rate_index = (b[2] >> 2) & 0x0F;
    h.sample_rate = aac_sample_rate(h.rate_index);
    h.channels = (b[2] & 0x01) << 2 | b[3] >> 6;
    // The 13-bit frame length spans three bytes: the low two bits of byte 3, all of byte 4 and the
    // top three bits of byte 5.
    h.frame_bytes = (b[3] & 0x03) << 11 | b[4] << 3 | b[5] >> 5;
    h.raw_blocks = (b[6] & 0x03) + 1;
    if (h.sample_rate == 0 || h.frame_bytes <= h.header_bytes) return false;
    if (h.mpeg_version == 2 && h.profile == 3) return false;  // reserved in MPEG-2
    out = h;
    return true;
}

}  // namespace audio
