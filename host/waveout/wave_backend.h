#pragma once
// What a sound output does for a WaveOut: it pulls the queued PCM through
// WaveOut::render at its own pace. The device keeps queue, position and
// messages. The backends (sdl/, headless/) are made by the one factory below.
#include <memory>
#include <string>

#include "host/waveout/wave_format.h"

namespace host {

class WaveOut;

class WaveBackend {
public:
    virtual ~WaveBackend() = default;
    virtual const char* name() const = 0;
    // Starts pulling from the device; false with a reason when it cannot play.
    virtual bool start(WaveOut& device, std::string& reason) = 0;
    // A buffer was written (a backend that sleeps while idle wakes up).
    virtual void wake() {}
    // Stops pulling. Once it returns, the backend never calls the device again.
    virtual void stop() = 0;
};

// The backend a name stands for ("headless"; anything else the sound card,
// "sdl"), not yet started.
std::unique_ptr<WaveBackend> make_wave_backend(const std::string& name, const WaveFormat& format);

}  // namespace host
