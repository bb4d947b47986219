// The one place that knows which sound outputs there are.
#include "host/waveout/headless/headless_wave_backend.h"
#include "host/waveout/sdl/sdl_wave_backend.h"
#include "host/waveout/wave_backend.h"

namespace host {

std::unique_ptr<WaveBackend> make_wave_backend(const std::string& name, const WaveFormat& format) {
    if (name == "headless") return std::make_unique<HeadlessWaveBackend>(format);
    return std::make_unique<SdlWaveBackend>(format);
}

}  // namespace host
