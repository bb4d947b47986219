#include "host/waveout/sdl/sdl_wave_backend.h"

#include <cstring>

#include "host/waveout/wave_out.h"

namespace host {

namespace {

SDL_AudioFormat sdl_format(int bits) {
    switch (bits) {
        case 8:
            return AUDIO_U8;
        case 16:
            return AUDIO_S16LSB;
        default:
            return AUDIO_S32LSB;  // 24-bit samples are widened in the callback
    }
}

// About 20 ms per period: short enough to start at once, long enough not to stutter.
int period_frames(uint32_t rate) {
    int frames = 64;
    while (frames < 4096 && frames * 50 < static_cast<int>(rate)) frames *= 2;
    return frames;
}

}  // namespace

bool SdlWaveBackend::start(WaveOut& device, std::string& reason) {
    const int frames = period_frames(format_.samples_per_sec);
    if (format_.bits_per_sample == 24) packed_.resize(size_t(frames) * format_.block_align);
    return sdl_.open(
        static_cast<int>(format_.samples_per_sec), sdl_format(format_.bits_per_sample),
        format_.channels, frames,
        [this, &device](uint8_t* stream, int bytes) { fill(device, stream, bytes); }, reason);
}

void SdlWaveBackend::fill(WaveOut& device, uint8_t* stream, int bytes) {
    const auto size = static_cast<size_t>(bytes);
    size_t got = 0;
    if (format_.bits_per_sample != 24) {
        got = device.render(stream, size);
    } else {
        // Each 3-byte sample becomes the top three bytes of a 4-byte one.
        const size_t samples = std::min(size / 4, packed_.size() / 3);
        const size_t packed = device.render(packed_.data(), samples * 3);
        for (size_t i = 0; i < packed / 3; ++i) {
            uint8_t* out = stream + 4 * i;
            out[0] = 0;
            std::memcpy(out + 1, &packed_[3 * i], 3);
        }
        got = packed / 3 * 4;
    }
    std::memset(stream + got, sdl_.silence(), size - got);
}

}  // namespace host
