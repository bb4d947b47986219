#include "host/display/sdl/x11_display_loss.h"

#include <dlfcn.h>
#include <unistd.h>

namespace host::detail {
namespace {

// Xlib's XIOErrorHandler takes a Display*; only its address is passed here.
int end_program(void*) {
    // Only async-signal-safe calls: Xlib is in an undefined state, and other
    // threads (the sound output) may hold locks.
    static constexpr char kMessage[] = "tunelathe: the display went away; ending\n";
    ssize_t ignored = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    (void)ignored;
    _exit(1);
}

}  // namespace

X11DisplayLoss::X11DisplayLoss() {
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return;
    set_handler_ = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler"));
    // The driver that loaded Xlib holds it loaded while its window exists.
    dlclose(xlib);
    if (set_handler_) previous_ = set_handler_(&end_program);
}

X11DisplayLoss::~X11DisplayLoss() {
    if (set_handler_) set_handler_(previous_);
}

}  // namespace host::detail
