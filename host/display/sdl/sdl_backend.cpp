#include "host/display/sdl/sdl_backend.h"

#include <cstring>

#include "host/core/environment.h"
#include "host/core/text.h"
#include "host/core/tick_count.h"
#include "host/display/sdl/sdl_keys.h"

namespace host::detail {

SdlBackend::~SdlBackend() {
    if (!sdl_) return;
    for (auto& [shape, cursor] : cursors_) sdl_->SDL_FreeCursor(cursor);
    display_loss_.reset();  // before SDL lets its Xlib go
    if (window_) {
        sdl_->SDL_StopTextInput();
        sdl_->SDL_DestroyWindow(window_);
    }
    sdl::quit_subsystem(SDL_INIT_VIDEO);
}

bool SdlBackend::prepare(std::string& reason) {
    if (sdl_) return true;
    sdl_ = sdl::library(&reason);
    if (!sdl_) return false;
    // A click that brings the window forward is also a tap, as on the device.
    sdl_->SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    sdl_->SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The screen is composed in memory: the window system's own framebuffer
    // shows it directly, without starting OpenGL for a texture (which alone
    // took some 400 ms at start under a software renderer).
    sdl_->SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const std::string requested = environment("SDL_VIDEODRIVER");
    // Without a Wayland session SDL would still try one first (and say so on the terminal).
    if (requested.empty() && environment("WAYLAND_DISPLAY").empty() &&
        !environment("DISPLAY").empty())
        sdl_->SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (!sdl::init_subsystem(SDL_INIT_VIDEO, reason)) {
        sdl_ = nullptr;
        return false;
    }
    // SDL falls back to a window nobody sees when there is no desktop; that
    // is only wanted when asked for (tests run on SDL's offscreen driver).
    const std::string driver = sdl_->SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && requested != driver) {
        reason =
            "no desktop to show a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
            "TUNELATHE_DISPLAY=headless runs without one";
        sdl::quit_subsystem(SDL_INIT_VIDEO);
        sdl_ = nullptr;
        return false;
    }
    return true;
}

bool SdlBackend::open(Size screen, std::string& reason) {
    if (!prepare(reason)) return false;
    const std::string driver = sdl_->SDL_GetCurrentVideoDriver();
    window_ = sdl_->SDL_CreateWindow("Tunelathe", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                     screen.width, screen.height, SDL_WINDOW_RESIZABLE);
    if (!window_) {
        reason = sdl_->SDL_GetError();
        sdl::quit_subsystem(SDL_INIT_VIDEO);
        sdl_ = nullptr;
        return false;
    }
    // A desktop that goes away ends the program (x11_display_loss.h).
    if (driver == "x11") display_loss_ = std::make_unique<X11DisplayLoss>();
    window_id_ = sdl_->SDL_GetWindowID(window_);
    wake_type_ = sdl_->SDL_RegisterEvents(1);
    // The smallest layout the skins have a variant of every form for (the
    // Smartphone's 176x220 screen): a smaller window leaves a form without one.
    sdl_->SDL_SetWindowMinimumSize(window_, 176, 220);
    sdl_->SDL_StartTextInput();
    return true;
}

void SdlBackend::set_window_icon(int size, const std::vector<uint32_t>& argb) {
    if (size <= 0 || argb.size() != static_cast<size_t>(size) * size) return;
    // SDL only reads the pixels (and keeps its own copy).
    SDL_Surface* s = sdl_->SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(argb.data()), size, size, 32, size * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    sdl_->SDL_SetWindowIcon(window_, s);
    sdl_->SDL_FreeSurface(s);
}

bool SdlBackend::set_clipboard_text(const std::string& utf8) {
    return window_ && sdl_->SDL_SetClipboardText(utf8.c_str()) == 0;
}

std::optional<std::string> SdlBackend::clipboard_text() {
    if (!window_) return std::nullopt;
    char* text = sdl_->SDL_GetClipboardText();
    if (!text) return std::string();
    std::string copy(text);
    sdl_->SDL_free(text);
    return copy;
}

Surface SdlBackend::frame_buffer(Size size) {
    // The window system's image of the window (shared memory with the X
    // server); SDL makes a new one after the window's size changed.
    SDL_Surface* s = sdl_->SDL_GetWindowSurface(window_);
    if (!s || SDL_MUSTLOCK(s) || s->w != size.width || s->h != size.height ||
        s->pitch % static_cast<int>(sizeof(Pixel)) != 0)
        return {};
    const Uint32 format = s->format->format;
    if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) return {};
    return Surface::view(static_cast<Pixel*>(s->pixels), s->w, s->h,
                         s->pitch / static_cast<int>(sizeof(Pixel)));
}

void SdlBackend::present(const Surface& screen, const Rect& area) {
    SDL_Surface* target = sdl_->SDL_GetWindowSurface(window_);
    if (!target) return;
    const Rect r = area.intersect(screen.bounds()).intersect(Rect(0, 0, target->w, target->h));
    if (r.empty()) return;
    if (!screen.empty() && screen.row(0) == target->pixels) {
        // Composed in place (frame_buffer): only the showing is left.
        const SDL_Rect rect{r.x, r.y, r.width, r.height};
        sdl_->SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
        return;
    }
    const bool lock = SDL_MUSTLOCK(target);
    if (lock && sdl_->SDL_LockSurface(target) != 0) return;
    auto* dst = static_cast<uint8_t*>(target->pixels) +
                static_cast<ptrdiff_t>(r.y) * target->pitch + r.x * target->format->BytesPerPixel;
    const Pixel* src = screen.row(r.y) + r.x;
    const int src_pitch = screen.pitch() * static_cast<int>(sizeof(Pixel));
    const Uint32 format = target->format->format;
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        for (int y = 0; y < r.height; ++y)
            std::memcpy(dst + static_cast<ptrdiff_t>(y) * target->pitch, src + y * screen.pitch(),
                        static_cast<size_t>(r.width) * sizeof(Pixel));
    } else {
        sdl_->SDL_ConvertPixels(r.width, r.height, SDL_PIXELFORMAT_RGB888, src, src_pitch, format,
                                dst, target->pitch);
    }
    if (lock) sdl_->SDL_UnlockSurface(target);
    const SDL_Rect rect{r.x, r.y, r.width, r.height};
    sdl_->SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
}

bool SdlBackend::wait_event(InputEvent& out, int timeout_ms) {
    const uint64_t deadline = timeout_ms > 0 ? monotonic_ms() + timeout_ms : 0;
    for (int wait = timeout_ms;;) {
        SDL_Event e;
        const int got = wait == 0 ? sdl_->SDL_PollEvent(&e) : sdl_->SDL_WaitEventTimeout(&e, wait);
        if (!got) return false;
        if (e.type == wake_type_) {
            wake_pending_ = false;
            if (wait == 0) continue;  // a poll takes what waits behind the wake
            return false;
        }
        if (translate(e, out)) return true;
        // Something we ignore: wait on for what is left of the time.
        if (timeout_ms > 0) {
            const uint64_t now = monotonic_ms();
            if (now >= deadline) return false;
            wait = static_cast<int>(deadline - now);
        }
    }
}

bool SdlBackend::translate(const SDL_Event& e, InputEvent& out) {
    using Kind = InputEvent::Kind;
    out = InputEvent{};
    switch (e.type) {
        case SDL_QUIT:
            out.kind = Kind::close;
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != window_id_) return false;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    out.kind = Kind::close;
                    return true;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    out.kind = Kind::resize;
                    out.size = {e.window.data1, e.window.data2};
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    out.kind = Kind::focus_lost;
                    return true;
                case SDL_WINDOWEVENT_EXPOSED:
                    out.kind = Kind::expose;
                    return true;
                default:
                    return false;
            }
        case SDL_MOUSEMOTION:
            out.kind = Kind::pointer_move;
            out.point = pointer_ = {e.motion.x, e.motion.y};
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT)
                return false;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            out.kind = down ? Kind::pointer_down : Kind::pointer_up;
            out.point = pointer_ = {e.button.x, e.button.y};
            out.button = e.button.button == SDL_BUTTON_RIGHT ? 2 : 1;
            // A drag that leaves the window still ends with its release here.
            sdl_->SDL_CaptureMouse(down ? SDL_TRUE : SDL_FALSE);
            return true;
        }
        case SDL_MOUSEWHEEL:
            // Only the vertical turn scrolls; a flipped wheel reports it negated.
            if (e.wheel.y == 0) return false;
            out.kind = Kind::wheel;
            out.point = pointer_;
            out.notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.kind = e.type == SDL_KEYDOWN ? Kind::key_down : Kind::key_up;
            out.vk = virtual_key_of(e.key.keysym.sym);
            out.repeat = e.key.repeat != 0;
            out.text_follows = types_text(e.key.keysym.sym, e.key.keysym.mod);
            return out.vk != 0;
        case SDL_TEXTINPUT:
            out.kind = Kind::text;
            out.text = utf8_to_utf16(e.text.text);
            return !out.text.empty();
        case SDL_DROPFILE:
            // The desktop's file manager names the file in UTF-8; SDL's copy is ours to free.
            if (!e.drop.file) return false;
            out.kind = Kind::drop_file;
            out.text = utf8_to_utf16(e.drop.file);
            sdl_->SDL_free(e.drop.file);
            return !out.text.empty();
        default:
            return false;
    }
}

void SdlBackend::wake() {
    if (wake_pending_.exchange(true)) return;  // one waiting wake is enough
    SDL_Event e{};
    e.type = wake_type_;
    if (sdl_->SDL_PushEvent(&e) < 0) wake_pending_ = false;
}

void SdlBackend::set_cursor(SystemCursor cursor) {
    if (cursor == SystemCursor::none) {
        sdl_->SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    SDL_Cursor*& c = cursors_[cursor];
    if (!c) {
        SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
        if (cursor == SystemCursor::wait) id = SDL_SYSTEM_CURSOR_WAIT;
        if (cursor == SystemCursor::hand) id = SDL_SYSTEM_CURSOR_HAND;
        if (cursor == SystemCursor::ibeam) id = SDL_SYSTEM_CURSOR_IBEAM;
        c = sdl_->SDL_CreateSystemCursor(id);
    }
    if (c) sdl_->SDL_SetCursor(c);
    sdl_->SDL_ShowCursor(SDL_ENABLE);
}

void SdlBackend::screen_resized(Size size) {
    int w = 0, h = 0;
    sdl_->SDL_GetWindowSize(window_, &w, &h);
    if (w != size.width || h != size.height)
        sdl_->SDL_SetWindowSize(window_, size.width, size.height);
}

}  // namespace host::detail
