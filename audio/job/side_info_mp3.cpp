#include "audio/job/side_info_mp3.h"

namespace audio {

namespace {

// Reads bits from a byte string, most significant first.
class Bits {
public:
    explicit Bits(const uint8_t* bytes) : bytes_(bytes) {}
    int take(int n) {
        int v = 0;
        for (int i = 0; i < n; ++i, ++at_) v = (v << 1) | ((bytes_[at_ / 8] >> (7 - at_ % 8)) & 1);
        return v;
    }

private:
    const uint8_t* bytes_;
    size_t at_ = 0;
};

}  // namespace

bool SideInfoMp3::parse(const uint8_t* frame, size_t size, const FrameHeaderMp3& header) {
    if (header.layer != 3 || header.channels != 1) return false;
    const bool mpeg1 = header.version == 1;
    const int side = mpeg1 ? 17 : 9;
    bytes = 4 + (header.crc ? 2 : 0) + side;
    if (size < size_t(bytes) || header.frame_length < bytes) return false;
    Bits bits(frame + bytes - side);
    main_data_begin = bits.take(mpeg1 ? 9 : 8);
    bits.take(mpeg1 ? 5 + 4 : 1);  // private bits, and the scale factors' sharing
    granules = mpeg1 ? 2 : 1;
    for (int g = 0; g < granules; ++g) {
        bits.take(12 + 9 + 8);     // part2_3_length, big_values, global_gain
        bits.take(mpeg1 ? 4 : 9);  // scalefac_compress
        if (bits.take(1)) {        // window switching
            block_type[g] = bits.take(2);
            bits.take(1 + 2 * 5 + 3 * 3);  // mixed, table_select, subblock_gain
        } else {
            block_type[g] = 0;
            bits.take(3 * 5 + 4 + 3);  // table_select, region counts
        }
        bits.take(mpeg1 ? 3 : 2);  // (preflag,) scalefac_scale, count1table_select
    }
    return true;
}

}  // namespace audio
