/*
 * Reads the layer III side information that follows the frame header and the optional CRC word. A
 * small bit reader walks the bytes most significant bit first and reads zeros past the end.
 * parse_side_info() keeps main_data_begin and, for each granule and channel, the coded length, the
 * global gain and the block choice, skipping the other fields by their widths.
 * channels_share_blocks() then compares the block choices of the two channels.
 */
#include "audio/mp3/side_info_mp3.h"

namespace audio {

namespace {

class BitReader {
public:
    BitReader(const uint8_t* bytes, uint32_t size) : bytes_(bytes), size_(size) {}
    // The next n (1 to 16) bits, 0 past the end.
    int take(int n) {
        // The three bytes that hold them, as one big-endian word.
        const uint32_t byte = bit_ >> 3;
        uint32_t word = 0;
        for (uint32_t i = 0; i < 3; ++i)
            word = (word << 8) | (byte + i < size_ ? bytes_[byte + i] : 0u);
        // Shifts the wanted bits to the bottom of the 24-bit word and masks them. With bit_ at 5
        // and n = 9, the shift is 24 - 5 - 9 = 10. Three bytes always suffice, since an offset of
        // 7 plus 16 bits is 23.
        const int v = static_cast<int>((word >> (24 - (bit_ & 7) - n)) & ((1u << n) - 1));
        bit_ += static_cast<uint32_t>(n);
        return v;
    }
    void skip(int n) { bit_ += static_cast<uint32_t>(n); }

private:
    const uint8_t* bytes_;
    uint32_t size_;
    uint32_t bit_ = 0;
};

}  // namespace

bool Mp3SideInfo::channels_share_blocks() const {
    for (int g = 0; g < granules; ++g) {
        const Mp3GranuleChannel& a = at[g][0];
        // With one channel, each granule is compared with itself, so mono always yields true.
        const Mp3GranuleChannel& b = at[g][channels > 1 ? 1 : 0];
        if (a.block_type != b.block_type || a.mixed_block != b.mixed_block) return false;
    }
    return true;
}

Mp3SideInfo parse_side_info(const FrameHeaderMp3& h, const uint8_t* frame, uint32_t size) {
    Mp3SideInfo info;
    const bool mpeg1 = h.version == 1;
    const uint32_t start = 4 + (h.crc ? 2 : 0);
    // Left with granules 0 when the frame is not layer III or has no bytes after the header.
    if (h.layer != 3 || size <= start) return info;
    info.granules = mpeg1 ? 2 : 1;
    info.channels = h.channels == 1 ? 1 : 2;
    info.bytes = static_cast<int>(start) +
                 (mpeg1 ? (info.channels == 1 ? 17 : 32) : (info.channels == 1 ? 9 : 17));
    BitReader bits(frame + start, size - start);
    // main_data_begin, the private bits, and in MPEG-1 the scalefactor sharing.
    if (mpeg1) {
        info.main_data_begin = bits.take(9);
        // MPEG-1 has 5 private bits in mono or 3 in stereo, then 4 scalefactor-sharing bits per
        // channel.
        bits.skip((info.channels == 1 ? 5 : 3) + 4 * info.channels);
    } else {
        info.main_data_begin = bits.take(8);
        bits.skip(info.channels == 1 ? 1 : 2);
    }
    for (int g = 0; g < info.granules; ++g) {
        for (int c = 0; c < info.channels; ++c) {
            Mp3GranuleChannel& gc = info.at[g][c];
            gc.part2_3_length = bits.take(12);
            bits.skip(9);  // big_values
            gc.global_gain = bits.take(8);
            bits.skip(mpeg1 ? 4 : 9);  // scalefac_compress
            if (bits.take(1) != 0) {   // window switching
                gc.block_type = bits.take(2);
                gc.mixed_block = bits.take(1) != 0;
                // Window switching replaces three table selects and the region counts with two
                // table selects and three subblock gains.
                bits.skip(2 * 5 + 3 * 3);  // table_select, subblock_gain
            } else {
                bits.skip(3 * 5 + 4 + 3);  // table_select, region counts
            }
            // MPEG-1 has a preflag bit here; the other versions do not, hence one bit fewer.
            bits.skip(mpeg1 ? 3 : 2);  // preflag, scalefac_scale, count1table_select
        }
    }
    return info;
}

}  // namespace audio
