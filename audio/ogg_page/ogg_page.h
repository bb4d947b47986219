#pragma once
// The few facts about an Ogg file that readers need before (or beside) their
// codec library: which codec the first logical stream carries, and the
// granule position of a stream's last page, which is its length in samples
// when the stream's headers leave the length out.
//
// Both read only whole, well-formed page headers: a page whose header runs
// past the end of the file, or whose checksum fails, is never believed.
#include <cstdint>
#include <string>

namespace platform {
class InputStream;
}  // namespace platform

namespace audio {

struct OggPageHeader {
    uint8_t flags = 0;
    int64_t granule = -1;
    uint32_t serial = 0;
    uint32_t sequence = 0;
    // Bytes of the header with its segment table, and of the body after it.
    uint32_t header_bytes = 0;
    uint32_t body_bytes = 0;
};

// Parses the page header at the start of `bytes` (`size` bytes available).
// False when there is no complete header there.
bool parse_ogg_page_header(const uint8_t* bytes, size_t size, OggPageHeader& page);

// The Ogg CRC-32 of a page as it is stored (checksum field taken as zero).
uint32_t ogg_page_crc(const uint8_t* page, size_t size);

// The first up to `max_bytes` bytes of the first packet of the first page at
// the start of `stream`, and that page's stream serial. Empty when the stream
// does not start with an Ogg page. Leaves the stream's position anywhere.
std::string ogg_first_packet_head(platform::InputStream& stream, size_t max_bytes,
                                  uint32_t& serial);

// The granule position of the last page of stream `serial` that carries one,
// found from the end of the file back; -1 when none is found.
int64_t ogg_last_granule(platform::InputStream& stream, uint32_t serial);

}  // namespace audio
