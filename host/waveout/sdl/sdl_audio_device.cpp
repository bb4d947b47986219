/*
 * Opens the default SDL output through the shared SDL set-up, with a trampoline that routes SDL's
 * audio-thread callback to the stored Callback through the userdata pointer, and unpauses it at
 * once.
 */
#include "host/waveout/sdl/sdl_audio_device.h"

#include "host/sdl/sdl_library.h"

namespace host {

namespace {

const sdl::Calls* calls() {
    return sdl::library();
}

}  // namespace

bool SdlAudioDevice::open(int rate, SDL_AudioFormat format, int channels, int period_frames,
                          Callback callback, std::string& reason) {
    close();
    if (!sdl::init_subsystem(SDL_INIT_AUDIO, reason)) return false;
    callback_ = std::move(callback);
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = format;
    wanted.channels = static_cast<Uint8>(channels);
    wanted.samples = static_cast<Uint16>(period_frames);
    wanted.callback = &SdlAudioDevice::trampoline;
    wanted.userdata = this;
    // With no allowed changes SDL converts from the wanted spec, and obtained_ gets the spec in
    // use, whose silence byte silence() returns.
    id_ = calls()->SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained_, 0);
    if (id_ == 0) {
        reason = calls()->SDL_GetError();
        return false;
    }
    calls()->SDL_PauseAudioDevice(id_, 0);
    return true;
}

void SdlAudioDevice::close() {
    if (id_ != 0) calls()->SDL_CloseAudioDevice(id_);
    id_ = 0;
}

void SDLCALL SdlAudioDevice::trampoline(void* self, uint8_t* stream, int bytes) {
    // self is the object passed as userdata; the destructor's close stops callbacks before it goes
    // away.
    static_cast<SdlAudioDevice*>(self)->callback_(stream, bytes);
}

}  // namespace host
