#pragma once
// What the desktop window does when its X server goes away under it (a
// logout, a crash of the server, a dropped remote session): the program ends
// within moments, with status 1 and a line on standard error.
//
// Xlib reports a lost connection to its I/O error handler, which must not
// return; its default one calls exit(), whose static destructors then tear
// down the window on the dead connection, and SDL waits on it for ever. Ours
// calls _exit() instead: nothing more can be shown, and nothing is half
// written, because every file the program keeps (settings, registry,
// ringtones) is written beside its place and renamed over it when complete.
//
// The handler goes into the copy of Xlib that SDL's X11 driver loaded (looked
// up, never loaded from here); while an object lives it is installed, and the
// one before it is put back when the object goes. UI thread.
namespace host::detail {

class X11DisplayLoss {
public:
    // Installs the handler when Xlib is loaded in the process; otherwise
    // (another video driver) does nothing.
    X11DisplayLoss();
    ~X11DisplayLoss();
    X11DisplayLoss(const X11DisplayLoss&) = delete;
    X11DisplayLoss& operator=(const X11DisplayLoss&) = delete;

    bool installed() const { return set_handler_ != nullptr; }

private:
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    SetHandler set_handler_ = nullptr;
    Handler previous_ = nullptr;
};

}  // namespace host::detail
