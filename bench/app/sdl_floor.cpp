// sdl_floor: the least a desktop window of ours can cost, the floor the
// program's first frame is measured against (sdl_first_frame.sh). SDL opened
// the way the program opens it (loaded at run time with the same hints, the
// same input method, a 480x640 resizable window taking text), one frame that
// is not a flat colour presented at once, then nothing but waiting for the
// window to close. No skin, no fonts, no threads of its own.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/sdl/compose_cache.h"
#include "host/sdl/sdl_library.h"

int main() {
    host::sdl::use_compose_cache();
    std::string reason;
    const host::sdl::Calls* sdl = host::sdl::library(&reason);
    if (!sdl) {
        std::fprintf(stderr, "sdl_floor: %s\n", reason.c_str());
        return 1;
    }
    sdl->SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    sdl->SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    sdl->SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!std::getenv("SDL_VIDEODRIVER") && !(wayland && *wayland))
        sdl->SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (!host::sdl::init_subsystem(SDL_INIT_VIDEO, reason)) {
        std::fprintf(stderr, "sdl_floor: %s\n", reason.c_str());
        return 1;
    }
    SDL_Window* window =
        sdl->SDL_CreateWindow("sdl_floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 480,
                              640, SDL_WINDOW_RESIZABLE);
    if (!window) {
        std::fprintf(stderr, "sdl_floor: %s\n", sdl->SDL_GetError());
        return 1;
    }
    sdl->SDL_SetWindowMinimumSize(window, 176, 220);
    sdl->SDL_StartTextInput();
    SDL_Surface* surface = sdl->SDL_GetWindowSurface(window);
    if (!surface || sdl->SDL_LockSurface(surface) != 0) return 1;
    // Two colours side by side: the harness waits for a frame that is not flat.
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                              static_cast<ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) row[x] = x < surface->w / 4 ? 0xFF3050A0 : 0xFFD8DCE2;
    }
    sdl->SDL_UnlockSurface(surface);
    const SDL_Rect all{0, 0, surface->w, surface->h};
    sdl->SDL_UpdateWindowSurfaceRects(window, &all, 1);
    for (SDL_Event e; sdl->SDL_WaitEventTimeout(&e, -1);) {
        if (e.type == SDL_QUIT) break;
    }
    sdl->SDL_DestroyWindow(window);
    host::sdl::quit_subsystem(SDL_INIT_VIDEO);
    return 0;
}
