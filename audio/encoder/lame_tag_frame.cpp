/*
 * Builds the tag frame in one zero-filled vector. layout_for() picks the MPEG version, the rate
 * index, the side-info size and the smallest bitrate whose frame fits the header, side info, Xing
 * block and LAME block. make_lame_tag_frame() then writes the frame header, the Xing fields and
 * the LAME fields at fixed offsets. It ends with a CRC that crc16_update() computes over every
 * byte before it.
 */
#include "audio/encoder/lame_tag_frame.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace audio {

namespace {

constexpr int kMpeg1Bitrates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr int kMpeg2Bitrates[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
// The Xing part with all four fields, then LAME's 36 bytes.
constexpr int kXingBytes = 4 + 4 + 4 + 4 + 100 + 4;
constexpr int kLameBytes = 36;

struct Layout {
    int version_bits = -1;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    int rate_index = 0;
    int bitrate_index = 0;
    int length = 0;  // the frame's bytes
    int side_bytes = 0;
};

// Rows are indexed by the header's version bits; row 1 is all zeros and never searched.
int rate_index(int version_bits, int rate) {
    static constexpr int kRates[4][3] = {
        {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    for (int i = 0; i < 3; ++i)
        if (kRates[version_bits][i] == rate) return i;
    return -1;
}

// The frame for this stream whose bitrate is the stream's, or the smallest
// above it that holds the tag.
Layout layout_for(int32_t rate, int32_t channels, int32_t kbps) {
    Layout l;
    for (int v : {3, 2, 0}) {
        const int i = rate_index(v, rate);
        if (i >= 0) l.version_bits = v, l.rate_index = i;
    }
    if (l.version_bits < 0) return Layout{};
    const bool mpeg1 = l.version_bits == 3;
    // These side-info bytes sit between the four header bytes and the Xing block.
    l.side_bytes = mpeg1 ? (channels == 1 ? 17 : 32) : (channels == 1 ? 9 : 17);
    const int need = 4 + l.side_bytes + kXingBytes + kLameBytes;
    const int* table = mpeg1 ? kMpeg1Bitrates : kMpeg2Bitrates;
    for (int b = 1; b < 15; ++b) {
        if (table[b] < kbps) continue;
        // The frame length has no padding slot. For example, 22050 Hz mono needs 4 + 9 + 120 + 36
        // = 169 bytes. At 32 kbps, 72000 x 32 / 22050 gives only 104, so 40 (130) and 48 (156)
        // fail too, and 56 kbps (182) is chosen.
        const int length = (mpeg1 ? 144000 : 72000) * table[b] / rate;
        if (length >= need) {
            l.bitrate_index = b;
            l.length = length;
            return l;
        }
    }
    // No bitrate is large enough, so the length is 0 and callers get no frame.
    return Layout{};
}

void put32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
}

}  // namespace

uint16_t crc16_update(uint16_t crc, const uint8_t* bytes, size_t n) {
    // Built once with the reflected form of 0x8005, which is 0xA001, shifting right one bit at a
    // time.
    static const std::array<uint16_t, 256> table = [] {
        std::array<uint16_t, 256> t{};
        for (unsigned i = 0; i < 256; ++i) {
            unsigned c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xA001 : c >> 1;
            t[i] = static_cast<uint16_t>(c);
        }
        return t;
    }();
    for (size_t i = 0; i < n; ++i)
        crc = static_cast<uint16_t>((crc >> 8) ^ table[(crc ^ bytes[i]) & 0xFF]);
    return crc;
}

int32_t lame_tag_frame_length(int32_t sample_rate, int32_t channels, int32_t kbps) {
    return layout_for(sample_rate, channels, kbps).length;
}

std::vector<uint8_t> make_lame_tag_frame(const LameTagFacts& f) {
    const Layout l = layout_for(f.sample_rate, f.channels, f.kbps);
    if (l.length == 0 || f.delay < 0 || f.delay > 4095 || f.padding < 0 || f.padding > 4095)
        return {};
    std::vector<uint8_t> frame(static_cast<size_t>(l.length), 0);
    uint8_t* p = frame.data();
    // Sync, version, layer III, no CRC; bitrate, rate, no padding; the channel
    // mode (mono or joint stereo), original.
    p[0] = 0xFF;
    p[1] = static_cast<uint8_t>(0xE0 | l.version_bits << 3 | 1 << 1 | 1);
    p[2] = static_cast<uint8_t>(l.bitrate_index << 4 | l.rate_index << 2);
    p[3] = static_cast<uint8_t>((f.channels == 1 ? 3 : 1) << 6 | 1 << 2);

    uint8_t* x = p + 4 + l.side_bytes;
    // Counts the tag frame itself as well as the audio behind it.
    const uint32_t total_bytes = static_cast<uint32_t>(f.audio_bytes + l.length);
    std::memcpy(x, "Info", 4);
    put32(x + 4, 0x0F);  // frames, bytes, seek table, quality
    put32(x + 8, static_cast<uint32_t>(f.frames));
    put32(x + 12, total_bytes);
    // At a constant bitrate the byte position grows linearly with time, so entry 50 is 128 of 256.
    for (int i = 0; i < 100; ++i) x[16 + i] = static_cast<uint8_t>(i * 256 / 100);
    put32(x + 116, static_cast<uint32_t>(std::clamp(f.quality, 0, 100)));

    uint8_t* lame = x + kXingBytes;
    std::memcpy(lame, f.encoder.data(), std::min<size_t>(f.encoder.size(), 9));
    lame[9] = 0x01;  // tag revision 0, constant bitrate
    // The low-pass in hundreds of Hz, rounded: 16000 Hz becomes 160.
    lame[10] = static_cast<uint8_t>(std::clamp((f.lowpass_hz + 50) / 100, 0, 255));
    // Peak and the two replay gains stay 0: not measured.
    lame[20] = static_cast<uint8_t>(std::min(f.kbps, 255));
    // Delay and padding share 24 bits, 12 each: a delay of 576 and padding of 944 give 0x2403B0.
    const uint32_t gap = uint32_t(f.delay) << 12 | uint32_t(f.padding);
    lame[21] = uint8_t(gap >> 16), lame[22] = uint8_t(gap >> 8), lame[23] = uint8_t(gap);
    // Misc: the source rate's family (32 kHz and below 0, 44.1 kHz 1, 48 kHz 2).
    lame[24] = static_cast<uint8_t>(f.sample_rate == 44100   ? 1 << 6
                                    : f.sample_rate == 48000 ? 2 << 6
                                                             : 0);
    put32(lame + 28, total_bytes);
    lame[32] = uint8_t(f.music_crc >> 8), lame[33] = uint8_t(f.music_crc);
    // The tag's own CRC covers every byte from the frame header up to, but not including, these
    // two bytes.
    const uint16_t crc = crc16_update(0, p, static_cast<size_t>(lame + 34 - p));
    lame[34] = uint8_t(crc >> 8), lame[35] = uint8_t(crc);
    return frame;
}

}  // namespace audio
