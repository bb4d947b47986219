/*
 * Reaches SDL's clipboard through functions looked up once in an SDL library the process already
 * loaded, converting between the program's UTF-16 and SDL's UTF-8.
 */
#include "host/clipboard/desktop_clipboard.h"

#include <dlfcn.h>

#include "host/core/text.h"

namespace host::detail {

namespace {

// The three SDL calls, bound from the copy of SDL the display loaded.
struct SdlClipboard {
    int (*set_text)(const char*) = nullptr;
    char* (*get_text)() = nullptr;
    void (*free)(void*) = nullptr;
};

const SdlClipboard* sdl_clipboard() {
    static const SdlClipboard* bound = []() -> const SdlClipboard* {
        // RTLD_NOLOAD gives a handle only when the library is already loaded, so SDL is never
        // loaded from here.
        void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
        if (!handle) return nullptr;
        static SdlClipboard calls;
        calls.set_text =
            reinterpret_cast<int (*)(const char*)>(dlsym(handle, "SDL_SetClipboardText"));
        calls.get_text = reinterpret_cast<char* (*)()>(dlsym(handle, "SDL_GetClipboardText"));
        calls.free = reinterpret_cast<void (*)(void*)>(dlsym(handle, "SDL_free"));
        dlclose(handle);  // the display keeps its own reference
        // All three functions must resolve; otherwise the cached result is null and both calls
        // below act as if SDL were absent.
        return calls.set_text && calls.get_text && calls.free ? &calls : nullptr;
    }();
    return bound;
}

}  // namespace

bool desktop_set_text(std::u16string_view text) {
    const SdlClipboard* sdl = sdl_clipboard();
    return sdl && sdl->set_text(utf16_to_utf8(std::u16string(text)).c_str()) == 0;
}

std::optional<std::u16string> desktop_get_text() {
    const SdlClipboard* sdl = sdl_clipboard();
    if (!sdl) return std::nullopt;
    char* text = sdl->get_text();
    // A null text from SDL counts as an empty clipboard, not as SDL being absent.
    if (!text) return std::u16string();
    std::u16string wide = utf8_to_utf16(text);
    sdl->free(text);
    return wide;
}

}  // namespace host::detail
