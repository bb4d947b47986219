#pragma once
// Xlib reads the locale's whole compose table (the dead keys and compose
// sequences of text entry) when the display's input method opens, which SDL
// does as its video starts: tens of milliseconds of parsing on every start.
// Xlib keeps a ready-made copy of the table in a cache folder when it is told
// of one (XCOMPOSECACHE) or ~/.compose-cache exists, and never for root.
namespace host::sdl {

// Points Xlib at the program's own cache folder ($XDG_CACHE_HOME/tunelathe/
// compose, made when missing) unless the user chose a folder, has
// ~/.compose-cache or is root. Call first thing in main, before any thread
// starts: it sets an environment variable. Nothing changes on failure. True
// when Xlib has a cache folder to use (always false for root), so that it
// reads the table whole only the first time.
bool use_compose_cache();

}  // namespace host::sdl
