/*
 * Recognises an MP3 encoder's information frame and fills InfoFrameMp3 from it. parse() reads the
 * frame header and skips the side information, whose length depends on MPEG version and channel
 * count. It then looks for a "Xing" or "Info" tag; failing that, it looks for "VBRI" at a fixed 32
 * bytes past the header. The Xing flag word decides which optional fields follow, and of them only
 * the frame count is kept. The LAME extension after those fields supplies the delay, the padding
 * and the encoder name.
 */
#include "audio/mp3/info_frame_mp3.h"

#include <cstring>

#include "audio/mp3/frame_header_mp3.h"

namespace audio {

namespace {

// Joins n bytes, most significant first; for example, bytes 01 02 give 258.
uint32_t big_endian(const uint8_t* b, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | b[i];
    return v;
}

constexpr uint32_t kXingFrames = 1, kXingBytes = 2, kXingToc = 4, kXingQuality = 8;
// LAME's extension: a 9-byte encoder name, then at byte 21 the delay and the
// padding as two 12-bit numbers.
constexpr uint32_t kLameSize = 24;
constexpr uint32_t kLameGap = 21;

}  // namespace

bool InfoFrameMp3::parse(const uint8_t* frame, uint32_t size) {
    FrameHeaderMp3 h;
    if (size < 4 || !h.parse(frame) || h.layer != 3) return false;
    if (size > static_cast<uint32_t>(h.frame_length)) size = static_cast<uint32_t>(h.frame_length);
    // Side information length: MPEG-1 stereo gives 32, so the tag is looked for at byte 36, or at
    // 38 behind a CRC word.
    const uint32_t side = h.version == 1 ? (h.channels == 1 ? 17 : 32) : (h.channels == 1 ? 9 : 17);
    uint32_t at = 4 + (h.crc ? 2 : 0) + side;
    if (at + 8 <= size &&
        (std::memcmp(frame + at, "Xing", 4) == 0 || std::memcmp(frame + at, "Info", 4) == 0)) {
        const uint32_t flags = big_endian(frame + at + 4, 4);
        at += 8;
        if (flags & kXingFrames) {
            // A frame cut short here still counts as an information frame; frames then stays -1.
            if (at + 4 > size) return true;
            frames = big_endian(frame + at, 4);
            at += 4;
        }
        if (flags & kXingBytes) at += 4;
        if (flags & kXingToc) at += 100;
        if (flags & kXingQuality) at += 4;
        if (at + kLameSize <= size) {
            // Three bytes hold two 12-bit numbers: bytes 24 00 10 give 0x240010, so delay is 0x240
            // = 576 and padding is 0x010 = 16.
            const uint32_t gap = big_endian(frame + at + kLameGap, 3);
            delay = static_cast<int>(gap >> 12);
            padding = static_cast<int>(gap & 0xFFF);
            const uint8_t* name = frame + at;
            gapless = std::memcmp(name, "LAME", 4) == 0 || std::memcmp(name, "Lavf", 4) == 0 ||
                      std::memcmp(name, "Lavc", 4) == 0;
        }
        return true;
    }
    // VBRI: version, delay, quality, bytes, frames (big-endian) behind the tag.
    constexpr uint32_t kVbri = 4 + 32;
    // The VBRI tag is looked for at one place, whatever the version, channel count or CRC.
    if (kVbri + 18 <= size && std::memcmp(frame + kVbri, "VBRI", 4) == 0) {
        delay = static_cast<int>(big_endian(frame + kVbri + 6, 2));
        frames = big_endian(frame + kVbri + 14, 4);
        return true;
    }
    return false;
}

}  // namespace audio
