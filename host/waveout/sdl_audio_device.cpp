#include "host/waveout/sdl_audio_device.h"

#include <mutex>

namespace host {

namespace {

// Initialised once and kept; a failure is not kept, so a later open tries again.
bool init_audio(std::string& reason) {
    static std::mutex lock;
    static bool ok = false;
    std::lock_guard guard(lock);
    if (!ok) ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!ok) reason = SDL_GetError();
    return ok;
}

}  // namespace

bool SdlAudioDevice::open(int rate, SDL_AudioFormat format, int channels, int period_frames,
                          Callback callback, std::string& reason) {
    close();
    if (!init_audio(reason)) return false;
    callback_ = std::move(callback);
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = format;
    wanted.channels = static_cast<Uint8>(channels);
    wanted.samples = static_cast<Uint16>(period_frames);
    wanted.callback = &SdlAudioDevice::trampoline;
    wanted.userdata = this;
    id_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained_, 0);
    if (id_ == 0) {
        reason = SDL_GetError();
        return false;
    }
    SDL_PauseAudioDevice(id_, 0);
    return true;
}

void SdlAudioDevice::close() {
    if (id_ != 0) SDL_CloseAudioDevice(id_);
    id_ = 0;
}

void SDLCALL SdlAudioDevice::trampoline(void* self, uint8_t* stream, int bytes) {
    static_cast<SdlAudioDevice*>(self)->callback_(stream, bytes);
}

}  // namespace host
