#pragma once
// The sound output on a real sound card, through SDL2 audio. SDL's audio
// thread asks for a period of samples at a time and gets them from the
// device's queue, or silence while the queue is empty.
#include <vector>

#include "host/waveout/sdl/sdl_audio_device.h"
#include "host/waveout/wave_backend.h"
#include "host/waveout/wave_format.h"

namespace host {

class SdlWaveBackend : public WaveBackend {
public:
    explicit SdlWaveBackend(const WaveFormat& format) : format_(format) {}
    ~SdlWaveBackend() override { stop(); }

    const char* name() const override { return "sdl"; }
    bool start(WaveOut& device, std::string& reason) override;
    void stop() override { sdl_.close(); }

private:
    void fill(WaveOut& device, uint8_t* stream, int bytes);

    const WaveFormat format_;
    SdlAudioDevice sdl_;
    std::vector<uint8_t> packed_;  // 24-bit samples before they widen to 32
};

}  // namespace host
