#pragma once
// Builds WAV files byte by byte, so a test can say exactly which chunk lies
// where and what its size field claims.
#include <cstdint>
#include <string>

namespace wav_bytes {

inline std::string u16(uint32_t v) {
    return {char(v & 0xFF), char((v >> 8) & 0xFF)};
}
inline std::string u32(uint32_t v) {
    return u16(v & 0xFFFF) + u16(v >> 16);
}

// A chunk: id, size field (the content's length unless given), content, and a
// pad byte when the content's length is odd.
inline std::string chunk(const std::string& id, const std::string& content,
                         int64_t size_field = -1) {
    std::string c = id + u32(size_field < 0 ? uint32_t(content.size()) : uint32_t(size_field));
    c += content;
    if (content.size() % 2) c += '\0';
    return c;
}

// The 16 basic bytes of a fmt chunk.
inline std::string fmt16(int tag, int channels, int rate, int bits) {
    const int align = channels * ((bits + 7) / 8);
    return u16(tag) + u16(channels) + u32(rate) + u32(rate * align) + u16(align) + u16(bits);
}

inline std::string riff(const std::string& chunks) {
    return "RIFF" + u32(uint32_t(4 + chunks.size())) + "WAVE" + chunks;
}

// A plain PCM file around the given data bytes.
inline std::string pcm(int channels, int rate, int bits, const std::string& data) {
    return riff(chunk("fmt ", fmt16(1, channels, rate, bits)) + chunk("data", data));
}

}  // namespace wav_bytes
