#pragma once
// What an edit box does its editing with: itself (the self-drawn backend of
// a Pocket PC, whose operations do nothing) or a native edit window lying
// over it (a Smartphone's, so that the phone's own text entry works). Made
// anew at every skin read; user-interface thread only.
#include <string>

#include "host/gfx/geometry.h"

namespace skinner {

class EditBackend {
public:
    explicit EditBackend(bool self_drawn) : self_drawn_(self_drawn) {}
    virtual ~EditBackend() = default;
    virtual void set_input_mode(const std::u16string& /*mode*/) {}
    virtual void set_text(const std::u16string& /*text*/) {}
    // True when the backend took the keyboard focus itself.
    virtual bool take_focus() { return false; }
    virtual void set_selection(int /*anchor*/, int /*caret*/) {}
    virtual void set_read_only(bool /*read_only*/) {}
    virtual void show(bool /*visible*/) {}
    virtual void focus_gained() {}
    virtual void focus_lost() {}
    virtual void move(host::Point /*position*/, host::Size /*size*/) {}

    // True when the control draws and edits its text itself.
    bool self_drawn() const { return self_drawn_; }

private:
    bool self_drawn_;
};

}  // namespace skinner
