#include "audio/mp3/frame_header_mp3.h"

#include <cstring>

namespace audio {

namespace {

// By version (MPEG-1, MPEG-2, MPEG-2.5) and the 2-bit rate index.
constexpr int kSampleRates[3][4] = {
    {44100, 48000, 32000, 0}, {22050, 24000, 16000, 0}, {11025, 12000, 8000, 0}};

// kbit/s by table row and the 4-bit bitrate index.
constexpr int kBitrates[5][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},  // MPEG-1 L1
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},     // MPEG-1 L2
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},      // MPEG-1 L3
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},     // MPEG-2 L1
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},          // MPEG-2 L2, L3
};

int bitrate_row(int version, int layer) {
    if (version == 1) return layer - 1;
    return layer == 1 ? 3 : 4;
}

}  // namespace

bool FrameHeaderMp3::parse(const uint8_t* bytes) {
    const uint32_t h = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) |
                       (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
    if ((h >> 21) != 0x7FF) return false;
    const uint32_t layer_bits = (h >> 17) & 3;
    const uint32_t bitrate_index = (h >> 12) & 15;
    const uint32_t rate_index = (h >> 10) & 3;
    // Emphasis 2 is reserved: the decoder refuses such a frame, and runs of
    // them are what machine code (a jump table, say) looks like.
    if (layer_bits == 0 || bitrate_index == 0 || bitrate_index == 15 || rate_index == 3 ||
        (h & 3) == 2)
        return false;

    version = (h & (1u << 20)) ? ((h & (1u << 19)) ? 1 : 2) : 3;
    layer = 4 - static_cast<int>(layer_bits);
    channels = ((h >> 6) & 3) == 3 ? 1 : 2;
    crc = (h & (1u << 16)) == 0;
    sample_rate = kSampleRates[version - 1][rate_index];
    bitrate = kBitrates[bitrate_row(version, layer)][bitrate_index];
    if (sample_rate == 0 || bitrate == 0) return false;

    const int pad = (h >> 9) & 1;
    if (layer == 1) {
        frame_length = (12000 * bitrate / sample_rate + pad) * 4;
        samples = 384;
    } else if (version == 1 || layer == 2) {
        // Layer 2 frames hold 1152 samples in every version; only layer 3 halves
        // its frames at the lower sample rates.
        frame_length = 144000 * bitrate / sample_rate + pad;
        samples = 1152;
    } else {
        frame_length = 72000 * bitrate / sample_rate + pad;
        samples = 576;
    }
    return true;
}

bool FrameHeaderMp3::is_info_frame(const uint8_t* frame, uint32_t size) {
    FrameHeaderMp3 h;
    if (size < 4 || !h.parse(frame) || h.layer != 3) return false;
    // The tag stands right behind the layer 3 side information.
    const uint32_t side = h.version == 1 ? (h.channels == 1 ? 17 : 32) : (h.channels == 1 ? 9 : 17);
    const uint32_t at = 4 + (h.crc ? 2 : 0) + side;
    auto tag_at = [&](uint32_t offset, const char* tag) {
        return offset + 4 <= size && offset + 4 <= static_cast<uint32_t>(h.frame_length) &&
               std::memcmp(frame + offset, tag, 4) == 0;
    };
    return tag_at(at, "Xing") || tag_at(at, "Info") || tag_at(4 + 32, "VBRI");
}

}  // namespace audio
