#include "audio/wav/wav_gsm_reader.h"

namespace audio {

namespace {
constexpr int32_t kPumpBlocks = 10;
}

bool GsmFormat::read_extension(platform::InputStream& file, uint32_t& bytes_read) {
    if (format_tag != 49) {
        unsupported = true;
        return false;
    }
    if (!read_u16(file, extension_size) || !read_u16(file, samples_per_block)) return false;
    bytes_read += 4;
    return true;
}

bool GsmFormat::read_chunks(platform::InputStream& file) {
    if (!read_fact(file)) return false;
    // Other rates and channel counts are GSM too, just not the variant read here.
    unsupported = channels != 1 || sample_rate != 8000;
    return !unsupported && samples_per_block == 320 && block_align == 65;
}

WavGsmReader::WavGsmReader(const std::u16string& path)
    : WavBlockReader(path, std::make_unique<GsmFormat>(), kPumpBlocks) {}

}  // namespace audio
