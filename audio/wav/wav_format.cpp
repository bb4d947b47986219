/*
 * Parses a RIFF WAVE header from an InputStream into WavFormat's fields, with the little-endian
 * readers that the format subclasses also use. parse() checks the opening id and, for RF64 or
 * BW64, reads ds64. parse_header() then reads the basic fmt fields, calls read_extension(), skips
 * the rest of fmt, calls read_chunks() and finds data. Each step starts where the previous one
 * stopped.
 */
#include "audio/wav/wav_format.h"

#include <cstring>

#include "platform/services/file_stream.h"

namespace audio {

bool read_u16(platform::InputStream& file, uint16_t& value) {
    uint8_t b[2];
    if (file.read(b, 2) != 2) return false;
    value = static_cast<uint16_t>(b[0] | b[1] << 8);
    return true;
}

bool read_u32(platform::InputStream& file, uint32_t& value) {
    uint8_t b[4];
    if (file.read(b, 4) != 4) return false;
    value = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
    return true;
}

namespace {

bool read_id(platform::InputStream& file, const char* expected) {
    char id[4];
    return file.read(id, 4) == 4 && std::memcmp(id, expected, 4) == 0;
}

}  // namespace

bool find_chunk(platform::InputStream& file, const char* id, uint32_t& size) {
    for (;;) {
        char name[4];
        if (file.read(name, 4) != 4 || !read_u32(file, size)) return false;
        if (std::memcmp(name, id, 4) == 0) return true;
        // RIFF pads every chunk of odd size to an even size.
        const uint64_t next = uint64_t{file.position()} + size + (size & 1);
        // Computed in 64 bits so that a size near 4 GiB cannot wrap. A chunk of size 5 whose
        // contents start at position 20 leads to 20 + 5 + 1 = 26.
        if (next > UINT32_MAX || !file.seek_to(static_cast<uint32_t>(next))) return false;
    }
}

bool WavFormat::read_extension(platform::InputStream&, uint32_t&) {
    return true;
}

bool WavFormat::read_chunks(platform::InputStream&) {
    return true;
}

bool WavFormat::parse(platform::InputStream& file) {
    failure = OpenFailure::not_audio;
    if (!file.is_open() || !file.seek_to(0)) return false;
    char id[4];
    if (file.read(id, 4) != 4) return false;
    // RF64 and BW64 openings are taken only by lenient formats, and any id other than these or
    // RIFF is refused while failure is still not_audio.
    const bool rf64 =
        lenient() && (std::memcmp(id, "RF64", 4) == 0 || std::memcmp(id, "BW64", 4) == 0);
    if (!rf64 && std::memcmp(id, "RIFF", 4) != 0) return false;
    if (!read_u32(file, riff_size) || !read_id(file, "WAVE")) return false;
    // A RIFF WAVE file from here on: a refusal is about its contents.
    failure = OpenFailure::damaged;
    if (rf64 && !read_ds64(file)) return false;
    if (!parse_header(file)) {
        if (unsupported) failure = OpenFailure::unsupported;
        return false;
    }
    failure = OpenFailure::none;
    return true;
}

// The ds64 chunk that opens an RF64 file: 64-bit RIFF size, data size and
// sample count, then a table this parse does not need.
bool WavFormat::read_ds64(platform::InputStream& file) {
    uint32_t size, low, high;
    if (!read_id(file, "ds64") || !read_u32(file, size) || size < 16) return false;
    if (file.skip(8) != 8 || !read_u32(file, low) || !read_u32(file, high)) return false;
    // The 8 bytes skipped before this hold the 64-bit RIFF size; the two 32-bit halves read after
    // them are joined into the data size.
    ds64_data_size = uint64_t{high} << 32 | low;
    const uint32_t rest = size - 16 + (size & 1);
    return rest == 0 || file.skip(rest) == rest;
}

bool WavFormat::parse_header(platform::InputStream& file) {
    if (lenient() ? !find_chunk(file, "fmt ", fmt_size)
                  : !read_id(file, "fmt ") || !read_u32(file, fmt_size)) {
        return false;
    }
    uint16_t tag, ch, align, bits;
    if (!read_u16(file, tag) || !read_u16(file, ch) || !read_u32(file, sample_rate) ||
        !read_u32(file, average_bytes_per_second) || !read_u16(file, align) ||
        !read_u16(file, bits)) {
        return false;
    }
    format_tag = tag;
    channels = ch;
    block_align = align;
    bits_per_sample = bits;

    uint32_t extension_bytes = 0;
    if (!read_extension(file, extension_bytes)) return false;
    // This is checked after read_extension() has consumed its bytes, so a fmt chunk too short for
    // them is refused here instead of the subtraction below wrapping.
    if (fmt_size < 16 + extension_bytes) return false;
    // The rest of the fmt chunk, with its pad byte when its size is odd.
    const uint32_t rest = fmt_size - 16 - extension_bytes + (fmt_size & 1);
    if (rest && file.skip(rest) != rest) return false;

    if (!read_chunks(file)) return false;

    uint32_t size;
    if (!find_chunk(file, "data", size)) return false;
    // Sizes of 2^31 or more come out negative here, and the PCM reader's length() treats them like
    // a missing size.
    data_size = static_cast<int32_t>(size);
    data_start = file.position();
    return true;
}

}  // namespace audio
