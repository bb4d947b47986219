/*
 * Reassembles the packets of one logical Ogg stream. fill() keeps a read-ahead window over the
 * file, next_page() finds the next page whose length and checksum hold, next_stream_page() keeps
 * only pages of the wanted serial and notices lost data, and next() walks the current page's
 * lacing values, gathering segments into partial_ until a value below 255 ends a packet.
 * start_at() clears all of this state for any jump in the file; granule_page_at() reuses the page
 * search, so packet reading needs a start_at() after it.
 */
#include "audio/ogg_page/ogg_packet_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/services/file_stream.h"

namespace audio {

namespace {

constexpr size_t kFixedHeader = 27;
constexpr size_t kReadChunk = 64 * 1024;
// A packet that runs on beyond this is damage, not audio.
constexpr size_t kMaxPacket = 16 * 1024 * 1024;

// Little-endian 32-bit read, as every multi-byte Ogg header field is stored.
uint32_t le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

OggPacketReader::OggPacketReader(platform::InputStream& file, uint32_t serial)
    : file_(file), serial_(serial) {
    start_at(0);
}

void OggPacketReader::start_at(uint32_t offset) {
    head_ = tail_ = 0;
    buffer_offset_ = offset;
    // A refused seek marks the file ended, so the next fill() fails and no page is found.
    file_ended_ = !file_.seek_to(offset);
    have_page_ = false;
    stream_ended_ = false;
    have_sequence_ = false;
    partial_.clear();
    in_packet_ = false;
    dropping_ = false;
    // The first packet after a jump may be the tail of one begun earlier, so it is marked as
    // following a gap.
    gap_ = true;
}

bool OggPacketReader::fill(size_t bytes) {
    // Compacts the unread bytes to the front before growing, so the buffer only has to hold them
    // plus at least one chunk; false only when the file ends before `bytes` bytes are available.
    while (tail_ - head_ < bytes) {
        if (file_ended_) return false;
        if (head_ > 0) {
            std::memmove(buffer_.data(), buffer_.data() + head_, tail_ - head_);
            buffer_offset_ += static_cast<uint32_t>(head_);
            tail_ -= head_;
            head_ = 0;
        }
        buffer_.resize(std::max(buffer_.size(), tail_ + std::max(kReadChunk, bytes)));
        const uint32_t got =
            file_.read(buffer_.data() + tail_, static_cast<uint32_t>(buffer_.size() - tail_));
        if (got == 0) file_ended_ = true;
        tail_ += got;
    }
    return true;
}

bool OggPacketReader::next_page(bool& skipped) {
    skipped = false;
    while (fill(kFixedHeader)) {
        const uint8_t* at = buffer_.data() + head_;
        const size_t available = tail_ - head_;
        if (std::memcmp(at, "OggS", 4) != 0) {
            // On to the next capture pattern, or to the last bytes that could start one.
            const auto* found =
                static_cast<const uint8_t*>(memmem(at + 1, available - 1, "OggS", 4));
            // With no match, all but the last three bytes are dropped: of 27 available bytes 24
            // go, and the 3 kept could begin a pattern that the next read completes.
            head_ += found ? static_cast<size_t>(found - at) : available - 3;
            skipped = true;
            continue;
        }
        // Byte 26 is the segment count, so this waits for the whole segment table before parsing
        // it.
        if (!fill(kFixedHeader + buffer_[head_ + 26])) return false;  // the file ends in it
        OggPageHeader header;
        const bool parsed = parse_ogg_page_header(buffer_.data() + head_, tail_ - head_, header);
        const size_t size = size_t{header.header_bytes} + header.body_bytes;
        // A page the file ends inside, or one whose checksum fails, may be
        // bytes that only look like a page: the search goes on after them.
        if (!parsed || !fill(size) ||
            ogg_page_crc(buffer_.data() + head_, size) != le32(buffer_.data() + head_ + 22)) {
            // Moves on by a single byte, since a real page may begin inside the bytes that only
            // looked like one.
            ++head_;
            skipped = true;
            continue;
        }
        page_.assign(buffer_.begin() + static_cast<long>(head_),
                     buffer_.begin() + static_cast<long>(head_ + size));
        header_ = header;
        head_ += size;
        return true;
    }
    return false;
}

bool OggPacketReader::next_stream_page() {
    bool lost = false;
    for (;;) {
        bool skipped = false;
        if (!next_page(skipped)) return false;
        lost = lost || skipped;
        // Pages of other streams are passed over, while skipped bytes met before them still count
        // as loss.
        if (header_.serial != serial_) continue;
        // A sequence number other than the last plus one means a page of this stream went missing,
        // e.g. 7 after 5.
        lost = lost || (have_sequence_ && header_.sequence != sequence_ + 1);
        break;
    }
    have_sequence_ = true;
    sequence_ = header_.sequence;
    const bool continued = (header_.flags & 1) != 0;
    // A packet cut by lost bytes, or one whose start or end went missing,
    // cannot be decoded: it is dropped, and what follows it marked.
    if (lost || continued != in_packet_) {
        // A continued page that finds no packet open has its leading segments dropped; a fresh
        // page that finds one open abandons it.
        gap_ = true;
        partial_.clear();
        in_packet_ = false;
        dropping_ = continued;
    }
    have_page_ = true;
    segment_ = 0;
    body_at_ = header_.header_bytes;
    last_ending_ = 0;
    // last_ending_ is one past the last lacing value below 255: lacing 255, 40, 255, 255 gives 2,
    // so only the packet ended by the second value carries the page's granule.
    const size_t segments = page_[26];
    for (size_t i = 0; i < segments; ++i)
        if (page_[kFixedHeader + i] < 255) last_ending_ = i + 1;
    return true;
}

bool OggPacketReader::next(Packet& packet) {
    for (;;) {
        if (!have_page_) {
            if (stream_ended_ || !next_stream_page()) return false;
        }
        const size_t segments = page_[26];
        while (segment_ < segments) {
            const size_t lacing = page_[kFixedHeader + segment_];
            ++segment_;
            if (!dropping_) {
                // A packet that would grow past kMaxPacket is discarded, and its remaining
                // segments are skipped.
                if (partial_.size() + lacing > kMaxPacket) {
                    partial_.clear();
                    dropping_ = true;
                    gap_ = true;
                } else {
                    partial_.insert(partial_.end(), page_.begin() + static_cast<long>(body_at_),
                                    page_.begin() + static_cast<long>(body_at_ + lacing));
                }
            }
            body_at_ += lacing;
            in_packet_ = true;
            // A lacing value of 255 means the packet goes on in the next segment, or on the next
            // page when this was the page's last.
            if (lacing == 255) continue;
            in_packet_ = false;
            if (dropping_) {
                dropping_ = false;
                partial_.clear();
                continue;
            }
            const bool last = segment_ == last_ending_;
            // Swapping hands out the gathered bytes without copying; packet_ keeps them alive
            // until the next call.
            packet_.swap(partial_);
            partial_.clear();
            packet.data = packet_.data();
            packet.size = packet_.size();
            packet.granule = last ? header_.granule : -1;
            packet.end_of_stream = last && (header_.flags & 4) != 0;
            packet.after_gap = gap_;
            gap_ = false;
            return true;
        }
        have_page_ = false;
        // After the end-of-stream page no further page is read, even if more pages with the same
        // serial follow.
        if (header_.flags & 4) stream_ended_ = true;
    }
}

bool OggPacketReader::granule_page_at(uint32_t offset, uint32_t reach, OggPageHeader& page,
                                      uint32_t& at) {
    start_at(offset);
    for (;;) {
        bool skipped = false;
        if (!next_page(skipped)) return false;
        // head_ already points past the page, so its file offset is the buffer's offset plus head_
        // minus the page's size.
        const uint32_t page_at = buffer_offset_ + static_cast<uint32_t>(head_ - page_.size());
        // The page never starts before `offset`, so this unsigned difference is its distance from
        // the start of the search.
        if (page_at - offset > reach) return false;
        // A granule of -1 marks a page on which no packet ends.
        if (header_.serial != serial_ || header_.granule == -1) continue;
        page = header_;
        at = page_at;
        return true;
    }
}

}  // namespace audio
