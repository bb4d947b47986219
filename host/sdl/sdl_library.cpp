#include "host/sdl/sdl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace host::sdl {

namespace {

constexpr const char* kLibraryName = "libSDL2-2.0.so.0";

std::mutex& init_lock() {
    static std::mutex lock;
    return lock;
}

template <class F>
bool bind(void* library, const char* name, F& call) {
    call = reinterpret_cast<F>(dlsym(library, name));
    return call != nullptr;
}

}  // namespace

const Calls* library(std::string* reason) {
    static const Calls* loaded = []() -> const Calls* {
        // Lazy binding: SDL brings some forty libraries (sound servers, D-Bus,
        // compression, crypto) whose functions we mostly never call; binding
        // them all up front cost milliseconds and resident pages at start-up.
        void* handle = dlopen(kLibraryName, RTLD_LAZY | RTLD_GLOBAL);
        if (!handle) return nullptr;
        static Calls calls;
        bool complete = true;
#define TL_SDL_BIND(name) complete = bind(handle, #name, calls.name) && complete;
        TL_SDL_CALLS(TL_SDL_BIND)
#undef TL_SDL_BIND
        return complete ? &calls : nullptr;
    }();
    if (!loaded && reason) *reason = std::string("cannot load ") + kLibraryName;
    return loaded;
}

bool init_subsystem(uint32_t flags, std::string& reason) {
    std::lock_guard guard(init_lock());
    const Calls* sdl = library(&reason);
    if (!sdl) return false;
    if (sdl->SDL_WasInit(flags) == flags) return true;
    if (sdl->SDL_InitSubSystem(flags) == 0) return true;
    reason = sdl->SDL_GetError();
    return false;
}

void quit_subsystem(uint32_t flags) {
    std::lock_guard guard(init_lock());
    if (const Calls* sdl = library()) sdl->SDL_QuitSubSystem(flags);
}

}  // namespace host::sdl
