/*
 * Parses Ogg page headers and computes the page checksum from a table built on first use, then
 * uses both for two whole-file probes: the start of the first packet on the first page, and the
 * granule position of a stream's last page, found by scanning back from the end in overlapping
 * windows. Each probe seeks its stream freely, so callers must reposition it afterwards.
 */
#include "audio/ogg_page/ogg_page.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/services/file_stream.h"

namespace audio {

namespace {

constexpr size_t kFixedHeader = 27;
// The largest page: the fixed header, a segment table of 255 entries, and 255 segments of 255
// bytes.
constexpr size_t kMaxPage = kFixedHeader + 255 + 255 * 255;

uint32_t le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

const std::array<uint32_t, 256>& crc_table() {
    // Built once on first use; a function-local static is initialised thread-safely.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            // Divides most-significant bit first by the Ogg polynomial, with no reflection; the
            // checksum below starts at 0 and is not inverted.
            for (int k = 0; k < 8; ++k) r = r & 0x80000000u ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    return table;
}

}  // namespace

bool parse_ogg_page_header(const uint8_t* bytes, size_t size, OggPageHeader& page) {
    // Byte 4 is the stream structure version, which must be 0.
    if (size < kFixedHeader || std::memcmp(bytes, "OggS", 4) != 0 || bytes[4] != 0) return false;
    const size_t segments = bytes[26];
    if (size < kFixedHeader + segments) return false;
    page.flags = bytes[5];
    // The 64-bit granule is stored as two little-endian halves; all bits set reads as -1.
    page.granule =
        static_cast<int64_t>(uint64_t{le32(bytes + 6)} | uint64_t{le32(bytes + 10)} << 32);
    page.serial = le32(bytes + 14);
    page.sequence = le32(bytes + 18);
    page.header_bytes = static_cast<uint32_t>(kFixedHeader + segments);
    page.body_bytes = 0;
    // The body length is the sum of the lacing values, at most 255 * 255 bytes.
    for (size_t i = 0; i < segments; ++i) page.body_bytes += bytes[kFixedHeader + i];
    return true;
}

uint32_t ogg_page_crc(const uint8_t* page, size_t size) {
    const auto& table = crc_table();
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        // Bytes 22 to 25 hold the stored checksum and count as zero, so a page can be checked
        // against its own field.
        const uint8_t byte = i >= 22 && i < 26 ? 0 : page[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

std::string ogg_first_packet_head(platform::InputStream& stream, size_t max_bytes,
                                  uint32_t& serial) {
    // Room for the fixed header and the largest segment table.
    std::vector<uint8_t> head(kFixedHeader + 255);
    if (!stream.seek_to(0)) return {};
    head.resize(stream.read(head.data(), static_cast<uint32_t>(head.size())));
    OggPageHeader page;
    if (!parse_ogg_page_header(head.data(), head.size(), page)) return {};
    serial = page.serial;
    // The first packet ends at the first lacing value below 255 (or runs on
    // into the next page); only its start is wanted.
    size_t packet = 0;
    // Lacing 255, 255, 10 gives a packet of 520 bytes; values that stay 255 to the table's end
    // give the part on this page only.
    for (size_t i = kFixedHeader; i < page.header_bytes; ++i) {
        packet += head[i];
        if (head[i] < 255) break;
    }
    std::string bytes(std::min(packet, max_bytes), '\0');
    // The body starts right after the segment table.
    if (!stream.seek_to(page.header_bytes)) return {};
    bytes.resize(stream.read(bytes.data(), static_cast<uint32_t>(bytes.size())));
    return bytes;
}

int64_t ogg_last_granule(platform::InputStream& stream, uint32_t serial) {
    const uint32_t size = stream.size();
    // Search back from the end in windows that overlap by a whole page, so a
    // page cut by a window's edge is seen whole in the next one.
    const uint32_t window = 4 * kMaxPage;
    std::vector<uint8_t> buffer;
    for (uint64_t end = size; end > 0;) {
        const uint32_t start = end > window ? static_cast<uint32_t>(end - window) : 0;
        buffer.resize(static_cast<size_t>(end - start));
        if (!stream.seek_to(start) ||
            stream.read(buffer.data(), static_cast<uint32_t>(buffer.size())) != buffer.size())
            return -1;
        // Scans byte by byte from the back, so the page found first is the last one in the window.
        for (size_t at = buffer.size(); at-- > 0;) {
            OggPageHeader page;
            if (!parse_ogg_page_header(buffer.data() + at, buffer.size() - at, page)) continue;
            const size_t whole = size_t{page.header_bytes} + page.body_bytes;
            if (whole > buffer.size() - at) continue;  // runs past the file or the window
            if (page.serial != serial || page.granule == -1) continue;
            if (ogg_page_crc(buffer.data() + at, whole) != le32(buffer.data() + at + 22)) continue;
            return page.granule;
        }
        if (start == 0) break;
        // The next window ends one largest page past this one's start, so a page cut at `start` is
        // seen whole there.
        end = start + kMaxPage;
    }
    return -1;
}

}  // namespace audio
