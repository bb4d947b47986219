#pragma once
// SDL, loaded when first needed and shared by the sound output, the display
// and the desktop's clipboard. The library is opened at run time so that a
// program that never plays or shows anything (the command-line cutter
// converting a file) does not load SDL and the many libraries it brings. Internal to host/: only
// the SDL backends include this (and with it SDL's headers).
#include <SDL.h>

#include <string>

namespace host::sdl {

// Every SDL call the backends make.
#define TL_SDL_CALLS(X)                   \
    X(SDL_InitSubSystem)                  \
    X(SDL_QuitSubSystem)                  \
    X(SDL_WasInit)                        \
    X(SDL_GetError)                       \
    X(SDL_SetHint)                        \
    X(SDL_OpenAudioDevice)                \
    X(SDL_PauseAudioDevice)               \
    X(SDL_CloseAudioDevice)               \
    X(SDL_GetCurrentVideoDriver)          \
    X(SDL_CreateWindow)                   \
    X(SDL_DestroyWindow)                  \
    X(SDL_GetWindowID)                    \
    X(SDL_GetWindowSize)                  \
    X(SDL_SetWindowMinimumSize)           \
    X(SDL_SetWindowSize)                  \
    X(SDL_ConvertPixels)                  \
    X(SDL_SetWindowIcon)                  \
    X(SDL_GetWindowSurface)               \
    X(SDL_UpdateWindowSurfaceRects)       \
    X(SDL_CreateRGBSurfaceWithFormatFrom) \
    X(SDL_FreeSurface)                    \
    X(SDL_LockSurface)                    \
    X(SDL_UnlockSurface)                  \
    X(SDL_WaitEventTimeout)               \
    X(SDL_PollEvent)                      \
    X(SDL_PushEvent)                      \
    X(SDL_RegisterEvents)                 \
    X(SDL_CreateSystemCursor)             \
    X(SDL_SetCursor)                      \
    X(SDL_FreeCursor)                     \
    X(SDL_ShowCursor)                     \
    X(SDL_SetClipboardText)               \
    X(SDL_GetClipboardText)               \
    X(SDL_CaptureMouse)                   \
    X(SDL_StartTextInput)                 \
    X(SDL_StopTextInput)                  \
    X(SDL_free)

struct Calls {
#define TL_SDL_MEMBER(name) decltype(&::name) name = nullptr;
    TL_SDL_CALLS(TL_SDL_MEMBER)
#undef TL_SDL_MEMBER
};

// The calls, or null when SDL cannot be loaded (reason says why).
const Calls* library(std::string* reason = nullptr);

// Initialises one subsystem (SDL_INIT_AUDIO, SDL_INIT_VIDEO) once for the
// process, from any thread; a failure is not kept, so a later call tries
// again. False with SDL's reason.
bool init_subsystem(uint32_t flags, std::string& reason);
// Shuts a subsystem down again (the display closing), so a later open starts afresh.
void quit_subsystem(uint32_t flags);

}  // namespace host::sdl
