/*
 * Parses a BMP held wholly in memory into a host surface, testing every read against the span
 * first. read_bmp checks the file and information headers, loads the palette for 1, 4 and 8 bits
 * or the channel masks for 16 and 32 bits, then converts each row into the surface, turning
 * bottom-up files so that surface row 0 is the top. Bytes does the bounds test and the
 * little-endian reads, and Channel turns a masked field into an 8-bit component. Any failed check
 * returns a default BmpPixels.
 */
#include "skin/picture/bmp_reader.h"

#include <array>
#include <bit>

namespace skinner {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
// This limit also bounds the pixel data: 10,000 pixels at 32 bits make 40,000-byte rows, and
// 10,000 of those stay below 2^32, so byte_count fits its 32-bit field.
constexpr std::int64_t kMaxSide = 10000;
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kBitFields = 3;

class Bytes {
public:
    explicit Bytes(std::span<const std::uint8_t> b) : b_(b) {}
    bool fits(std::uint64_t at, std::uint64_t n) const {
        // Tested as n <= size - at, after at <= size, so neither side can overflow however large
        // at or n is.
        return at <= b_.size() && n <= b_.size() - at;
    }
    // These reads do no bounds checks of their own, so callers must call fits first.
    std::uint32_t u16(std::uint64_t at) const { return b_[at] | (b_[at + 1] << 8); }
    std::uint32_t u32(std::uint64_t at) const {
        // The top byte is widened before the shift by 24, so a set high bit cannot reach the sign
        // of a promoted int.
        return b_[at] | (b_[at + 1] << 8) | (b_[at + 2] << 16) | (std::uint32_t{b_[at + 3]} << 24);
    }
    const std::uint8_t* at(std::uint64_t at) const { return b_.data() + at; }

private:
    std::span<const std::uint8_t> b_;
};

// One channel of a masked pixel, scaled to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;
    explicit Channel(std::uint32_t m) : mask(m) {
        if (m == 0) return;
        // For mask 0x03E0, shift is 5 and max is 31. A field of 31 gives 31*255/31 = 255, and a
        // field of 16 gives 16*255/31 = 131.
        shift = std::countr_zero(m);
        max = m >> shift;
    }
    std::uint8_t operator()(std::uint32_t v) const {
        // A zero mask gives 0 for that channel instead of dividing by zero.
        if (max == 0) return 0;
        return static_cast<std::uint8_t>(std::uint64_t{(v & mask) >> shift} * 255 / max);
    }
};

}  // namespace

BmpPixels read_bmp(std::span<const std::uint8_t> file) {
    const Bytes b(file);
    // Both headers must be present before any field is read, because every fixed offset read below
    // ends within their 54 bytes.
    if (!b.fits(0, kFileHeaderSize + kInfoHeaderSize) || b.u16(0) != 0x4D42) return {};
    const std::uint32_t data_at = b.u32(10);
    const std::uint32_t info_size = b.u32(14);
    const std::int64_t width = static_cast<std::int32_t>(b.u32(18));
    const std::int64_t raw_height = static_cast<std::int32_t>(b.u32(22));
    const std::uint32_t bits = b.u16(28);
    const std::uint32_t compression = b.u32(30);
    const std::uint32_t colours_used = b.u32(46);
    const bool top_down = raw_height < 0;
    const std::int64_t height = top_down ? -raw_height : raw_height;
    if (info_size < kInfoHeaderSize || width <= 0 || height <= 0 || width > kMaxSide ||
        height > kMaxSide) {
        return {};
    }
    // Channel masks are accepted only with 16 or 32 bits. Any other compression, or bit fields at
    // another depth, is rejected on the next line.
    const bool masked = compression == kBitFields && (bits == 16 || bits == 32);
    if (compression != kRgb && !masked) return {};
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return {};

    // The palette, or the channel masks, follow the information header.
    const std::uint64_t after_info = std::uint64_t{kFileHeaderSize} + info_size;
    std::array<host::Pixel, 256> palette{};
    std::uint32_t palette_size = 0;
    if (bits <= 8) {
        palette_size = 1u << bits;
        // colours_used shortens the palette only when it is below 2^bits. A value of 0, or a
        // larger count, keeps all 2^bits entries.
        if (colours_used > 0 && colours_used < palette_size) palette_size = colours_used;
        if (!b.fits(after_info, std::uint64_t{palette_size} * 4)) return {};
        for (std::uint32_t i = 0; i < palette_size; ++i) {
            const std::uint8_t* e = b.at(after_info + 4 * i);
            // Palette entries are stored blue, green, red, and their fourth byte is not read.
            palette[i] = host::rgb(e[2], e[1], e[0]);
        }
    }
    std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};  // 16 bits: 5-5-5
    if (bits == 32) masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
    if (masked) {
        // Version 3 headers keep the masks after the header, later ones inside
        // it: the same place either way, right after the first 40 bytes.
        const std::uint64_t masks_at = std::uint64_t{kFileHeaderSize} + kInfoHeaderSize;
        if (!b.fits(masks_at, 12)) return {};
        for (int i = 0; i < 3; ++i) masks[i] = b.u32(masks_at + 4 * i);
    }
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);

    // Rows are padded to whole 4-byte words. For example, width 3 at 24 bits is 72 bits, and
    // (72+31)/32*4 = 12 bytes.
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
    const std::uint64_t byte_count = stride * static_cast<std::uint64_t>(height);
    if (!b.fits(data_at, byte_count)) return {};

    BmpPixels out;
    out.surface =
        host::Surface(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    if (out.surface.empty()) return {};
    out.byte_count = static_cast<std::uint32_t>(byte_count);
    for (std::int64_t row = 0; row < height; ++row) {
        const std::uint8_t* src = b.at(data_at + static_cast<std::uint64_t>(row) * stride);
        host::Pixel* dst =
            out.surface.row(static_cast<std::int32_t>(top_down ? row : height - 1 - row));
        for (std::int64_t x = 0; x < width; ++x) {
            host::Pixel p = 0;
            switch (bits) {
                case 1:
                case 4:
                case 8: {
                    // Sub-byte pixels are packed most significant first. At 4 bits, x = 3 starts
                    // at bit 12, which is byte 1 with shift 8-4-4 = 0: the low nibble.
                    const std::uint64_t bit = static_cast<std::uint64_t>(x) * bits;
                    const std::uint32_t shift = 8 - bits - static_cast<std::uint32_t>(bit % 8);
                    const std::uint32_t index = (src[bit / 8] >> shift) & ((1u << bits) - 1);
                    // An index past a shortened palette gives black instead of an entry that was
                    // never loaded.
                    p = index < palette_size ? palette[index] : host::kBlack;
                    break;
                }
                case 16: {
                    const std::uint32_t v = src[2 * x] | (src[2 * x + 1] << 8);
                    p = host::rgb(red(v), green(v), blue(v));
                    break;
                }
                case 24:
                    // 24-bit pixels are stored blue, green, red.
                    p = host::rgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
                    break;
                default: {
                    const std::uint8_t* q = src + 4 * x;
                    const std::uint32_t v =
                        q[0] | (q[1] << 8) | (q[2] << 16) | (std::uint32_t{q[3]} << 24);
                    p = host::rgb(red(v), green(v), blue(v));
                }
            }
            dst[x] = p;
        }
    }
    return out;
}

}  // namespace skinner
