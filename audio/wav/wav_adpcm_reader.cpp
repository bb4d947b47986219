#include "audio/wav/wav_adpcm_reader.h"

#include "audio/wav/adpcm_block.h"

namespace audio {

namespace {
constexpr int32_t kPumpBlocks = 5;
}

bool AdpcmFormat::read_extension(platform::InputStream& file, uint32_t& bytes_read) {
    if (format_tag != 2) {
        unsupported = true;
        return false;
    }
    if (!read_u16(file, extension_size) || !read_u16(file, samples_per_block) ||
        !read_u16(file, coefficient_count))
        return false;
    bytes_read += 6;
    // Only the standard list of 7 pairs is accepted, so read no more than that.
    if (coefficient_count != 7) {
        unsupported = true;
        return false;
    }
    coefficients.resize(2 * coefficient_count);
    for (int16_t& c : coefficients) {
        uint16_t v;
        if (!read_u16(file, v)) return false;
        c = static_cast<int16_t>(v);
    }
    bytes_read += 4 * coefficient_count;
    return true;
}

bool AdpcmFormat::read_chunks(platform::InputStream& file) {
    if (!read_fact(file)) return false;
    unsupported = (channels != 1 && channels != 2) || bits_per_sample != 4;
    // A block too small for its header, or no samples per block, would leave
    // nothing to decode and no way to count time.
    return (channels == 1 || channels == 2) && bits_per_sample == 4 && samples_per_block != 0 &&
           adpcm::frames_per_block(channels, bits_per_sample, block_align) != 0;
}

WavAdpcmReader::WavAdpcmReader(const std::u16string& path)
    : WavBlockReader(path, std::make_unique<AdpcmFormat>(), kPumpBlocks) {}

void WavAdpcmReader::describe(Block& block) const {
    block.channels = format_->channels;
    block.bits_per_sample = 4;
    block.sample_rate = static_cast<int32_t>(format_->sample_rate);
    block.block_align = format_->block_align;
}

}  // namespace audio
