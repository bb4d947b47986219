#pragma once
// OggPacketReader: the packets of one logical stream of an Ogg file, for a
// codec library that takes whole packets and leaves the container to us.
//
// Pages are believed only whole and with a good checksum. Bytes that are no
// such page are skipped, and so are pages of other streams; a packet cut by
// damage or by a missing page (its sequence number skips) is dropped, and the
// next packet is marked as following a gap. Reading ends at the end of the
// file, after the stream's last page (its end-of-stream flag), or on a read
// error; a packet the file ends inside is dropped.
//
// One object per thread. Positions are byte offsets in the file.
#include <cstdint>
#include <vector>

#include "audio/ogg_page/ogg_page.h"

namespace platform {
class InputStream;
}  // namespace platform

namespace audio {

class OggPacketReader {
public:
    struct Packet {
        const uint8_t* data = nullptr;  // valid until the next call on the reader
        size_t size = 0;
        // The granule position of the page the packet ends on when it is the
        // last packet ending there; else -1.
        int64_t granule = -1;
        bool end_of_stream = false;  // the last packet of the stream
        // Packets before it were lost, or it is the first one read after
        // start_at() (whose page may continue a packet from before).
        bool after_gap = false;
    };

    // Reads stream `serial` of `file`, which must outlive the reader, from
    // the start of the file.
    OggPacketReader(platform::InputStream& file, uint32_t serial);

    // Reading goes on from the first good page at or after byte `offset`.
    void start_at(uint32_t offset);
    // The next packet; false when there is none (see above).
    bool next(Packet& packet);

    // The first good page of the stream at or after byte `offset` that
    // carries a granule position, searched over at most `reach` bytes; false
    // when there is none. Moves the reading position anywhere: start_at()
    // before reading packets again.
    bool granule_page_at(uint32_t offset, uint32_t reach, OggPageHeader& page, uint32_t& at);

private:
    // The next good page of any stream into page_; false at the end of the
    // file. `skipped` tells whether bytes before it were not a page.
    bool next_page(bool& skipped);
    bool fill(size_t bytes);
    bool next_stream_page();

    platform::InputStream& file_;
    uint32_t serial_;
    // Bytes read ahead: buffer_[head_ .. tail_) start at file offset
    // buffer_offset_ + head_.
    std::vector<uint8_t> buffer_;
    size_t head_ = 0;
    size_t tail_ = 0;
    uint32_t buffer_offset_ = 0;
    bool file_ended_ = false;

    // The current page of the stream, and where its packets stand.
    std::vector<uint8_t> page_;
    OggPageHeader header_;
    size_t segment_ = 0;      // the next lacing value
    size_t body_at_ = 0;      // the next body byte, in page_
    size_t last_ending_ = 0;  // the last lacing value that ends a packet, +1 (0: none)
    bool have_page_ = false;
    bool stream_ended_ = false;
    bool have_sequence_ = false;
    uint32_t sequence_ = 0;

    std::vector<uint8_t> partial_;  // the packet being gathered
    bool in_packet_ = false;        // a packet runs on from the page before
    bool dropping_ = false;         // the packet being gathered is cut: skip it
    bool gap_ = true;
    std::vector<uint8_t> packet_;  // the packet handed out
};

}  // namespace audio
