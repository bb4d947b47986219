#pragma once
// One SDL2 audio device, opened on the default output with a callback that
// SDL runs on its own audio thread. The audio subsystem is initialised on the
// first open (through the SDL set-up shared with the display) and stays up.
#include <SDL.h>

#include <functional>
#include <string>

namespace host {

class SdlAudioDevice {
public:
    using Callback = std::function<void(uint8_t* stream, int bytes)>;

    SdlAudioDevice() = default;
    ~SdlAudioDevice() { close(); }
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens and starts the device; SDL converts the format to what the card
    // takes. False with SDL's reason when it fails.
    bool open(int rate, SDL_AudioFormat format, int channels, int period_frames, Callback callback,
              std::string& reason);
    // Stops the device; waits for a running callback to return.
    void close();
    // The silence byte of the opened format.
    uint8_t silence() const { return obtained_.silence; }

private:
    static void SDLCALL trampoline(void* self, uint8_t* stream, int bytes);

    SDL_AudioDeviceID id_ = 0;
    SDL_AudioSpec obtained_{};
    Callback callback_;
};

}  // namespace host
