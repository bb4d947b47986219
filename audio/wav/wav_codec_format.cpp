/*
 * Reads the codec part of a WAV fmt chunk for the float-decoding reader: read_extension maps the
 * format tag, or the tag inside an extensible header's sub-format, to a WavCodec and picks up the
 * IMA samples-per-block field; read_chunks then checks channel and rate limits, checks block_align
 * against the codec in fits_codec and reads an optional fact count. A refusal sets unsupported
 * when the file is well formed but not handled, and leaves it clear when the fields do not agree.
 */
#include "audio/wav/wav_codec_format.h"

#include <cstring>

#include "audio/wav/ima_adpcm_block.h"
#include "platform/services/file_stream.h"

namespace audio {

namespace {

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagAlaw = 6;
constexpr uint16_t kTagMulaw = 7;
constexpr uint16_t kTagImaAdpcm = 0x11;
constexpr uint16_t kTagExtensible = 0xFFFE;

// Every sub-format GUID of the extensible header ends in these 14 bytes; its
// first two are the format tag it stands for.
constexpr uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// An extensible header can name only PCM, float, A-law or mu-law; IMA ADPCM inside it gives none,
// so it is refused.
WavCodec codec_of(uint16_t tag, bool extensible) {
    switch (tag) {
        case kTagPcm:
            return WavCodec::pcm;
        case kTagFloat:
            return WavCodec::ieee_float;
        case kTagAlaw:
            return WavCodec::alaw;
        case kTagMulaw:
            return WavCodec::mulaw;
        case kTagImaAdpcm:  // its block fields live in the plain header only
            return extensible ? WavCodec::none : WavCodec::ima_adpcm;
        default:
            return WavCodec::none;
    }
}

}  // namespace

bool WavCodecFormat::read_extensible(platform::InputStream& file, uint32_t& bytes_read,
                                     uint16_t& tag) {
    uint16_t extension_size, valid_bits;
    uint32_t channel_mask;
    uint8_t guid[16];
    // An extensible fmt chunk needs at least 40 bytes and an extension of at least 22; guid gets
    // the 16-byte sub-format.
    if (fmt_size < 40 || !read_u16(file, extension_size) || extension_size < 22 ||
        !read_u16(file, valid_bits) || !read_u32(file, channel_mask) ||
        file.read(guid, sizeof guid) != sizeof guid) {
        return false;
    }
    // Two 16-bit fields, a 32-bit mask and the 16-byte GUID: 2 + 2 + 4 + 16 = 24.
    bytes_read += 24;
    if (std::memcmp(guid + 2, kSubFormatTail, sizeof kSubFormatTail) != 0) {
        unsupported = true;
        return false;
    }
    // The first two GUID bytes, low byte first, give the tag that codec_of then checks.
    tag = static_cast<uint16_t>(guid[0] | guid[1] << 8);
    return true;
}

bool WavCodecFormat::read_extension(platform::InputStream& file, uint32_t& bytes_read) {
    uint16_t tag = format_tag;
    const bool extensible = tag == kTagExtensible;
    if (extensible && !read_extensible(file, bytes_read, tag)) return false;
    codec = codec_of(tag, extensible);
    if (codec == WavCodec::none) {
        unsupported = true;
        return false;
    }
    // Only a fmt chunk of 20 bytes or more has room for cbSize and the frames per block; otherwise
    // samples_per_block stays 0 and fits_codec derives it.
    if (codec == WavCodec::ima_adpcm && fmt_size >= 20) {
        uint16_t extension_size, per_block;
        if (!read_u16(file, extension_size) || !read_u16(file, per_block)) return false;
        bytes_read += 4;
        samples_per_block = per_block;
    }
    return true;
}

// Whether the basic fields describe frames this codec can have.
bool WavCodecFormat::fits_codec() {
    if (codec == WavCodec::ima_adpcm) {
        if (bits_per_sample != 4) {
            unsupported = true;
            return false;
        }
        const int32_t per_block = ima_adpcm::frames_per_block(channels, block_align);
        // A stated count must agree with the one the block size gives; a count of 0 takes the
        // derived one.
        if (per_block == 0 || (samples_per_block != 0 && samples_per_block != per_block))
            return false;
        samples_per_block = per_block;
        return true;
    }
    // channels is nonzero here because read_chunks checks it first; sample_bytes comes from the
    // frame size, e.g. 6-byte stereo frames give 3 bytes, and then any PCM bits from 1 to 24 pass.
    if (block_align == 0 || block_align % channels != 0) return false;
    sample_bytes = block_align / channels;
    switch (codec) {
        case WavCodec::pcm:
            return sample_bytes <= 4 && bits_per_sample >= 1 && bits_per_sample <= 8 * sample_bytes;
        case WavCodec::ieee_float:
            return (sample_bytes == 4 || sample_bytes == 8) && bits_per_sample == 8 * sample_bytes;
        default:  // A-law and mu-law: one byte a sample
            return sample_bytes == 1;
    }
}

// A fact chunk anywhere before the data chunk, or behind it; the file is put
// back where it was, so the data chunk is still found.
void WavCodecFormat::read_fact(platform::InputStream& file) {
    const uint32_t here = file.position();
    uint32_t size = 0;
    // A missing fact chunk, or one shorter than 4 bytes, leaves fact_samples 0.
    if (find_chunk(file, "fact", size) && size >= 4) read_u32(file, fact_samples);
    file.seek_to(here);
}

bool WavCodecFormat::read_chunks(platform::InputStream& file) {
    // Zero channels or a zero rate count as damaged, so unsupported stays clear.
    if (channels == 0 || sample_rate == 0) return false;
    if (channels > kMaxChannels || sample_rate < kMinRate || sample_rate > kMaxRate) {
        unsupported = true;
        return false;
    }
    if (!fits_codec()) return false;
    read_fact(file);
    return true;
}

}  // namespace audio
