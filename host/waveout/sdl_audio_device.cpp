#include "host/waveout/sdl_audio_device.h"

#include <dlfcn.h>

#include <mutex>

namespace host {

namespace {

// SDL is loaded when the first device opens, so a program that never plays
// (the command-line cutter converting a file) does not load SDL and the many
// libraries SDL brings with it.
struct SdlCalls {
    decltype(&SDL_InitSubSystem) init_subsystem = nullptr;
    decltype(&SDL_GetError) get_error = nullptr;
    decltype(&SDL_OpenAudioDevice) open_audio_device = nullptr;
    decltype(&SDL_PauseAudioDevice) pause_audio_device = nullptr;
    decltype(&SDL_CloseAudioDevice) close_audio_device = nullptr;
};

template <class F>
void bind(void* library, const char* name, F& call) {
    call = reinterpret_cast<F>(dlsym(library, name));
}

// The calls, or null when SDL cannot be loaded.
const SdlCalls* sdl() {
    static const SdlCalls calls = [] {
        SdlCalls c;
        if (void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_GLOBAL)) {
            bind(library, "SDL_InitSubSystem", c.init_subsystem);
            bind(library, "SDL_GetError", c.get_error);
            bind(library, "SDL_OpenAudioDevice", c.open_audio_device);
            bind(library, "SDL_PauseAudioDevice", c.pause_audio_device);
            bind(library, "SDL_CloseAudioDevice", c.close_audio_device);
        }
        return c;
    }();
    const bool complete = calls.init_subsystem && calls.get_error && calls.open_audio_device &&
                          calls.pause_audio_device && calls.close_audio_device;
    return complete ? &calls : nullptr;
}

// Initialised once and kept; a failure is not kept, so a later open tries again.
bool init_audio(std::string& reason) {
    static std::mutex lock;
    static bool ok = false;
    std::lock_guard guard(lock);
    if (!sdl()) {
        reason = "cannot load libSDL2-2.0.so.0";
        return false;
    }
    if (!ok) ok = sdl()->init_subsystem(SDL_INIT_AUDIO) == 0;
    if (!ok) reason = sdl()->get_error();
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
    id_ = sdl()->open_audio_device(nullptr, 0, &wanted, &obtained_, 0);
    if (id_ == 0) {
        reason = sdl()->get_error();
        return false;
    }
    sdl()->pause_audio_device(id_, 0);
    return true;
}

void SdlAudioDevice::close() {
    if (id_ != 0) sdl()->close_audio_device(id_);
    id_ = 0;
}

void SDLCALL SdlAudioDevice::trampoline(void* self, uint8_t* stream, int bytes) {
    static_cast<SdlAudioDevice*>(self)->callback_(stream, bytes);
}

}  // namespace host
