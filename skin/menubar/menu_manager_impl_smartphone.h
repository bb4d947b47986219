#pragma once
// The Smartphone's menu bar: the two soft keys of the system's standard bar
// (left 18201, right 18200), captioned from the form's soft-key assembly, and
// the Back key, which the bar hands to the form as a hot key: an edit box with
// the focus gets it as Backspace; otherwise the form sees Esc and Backspace,
// and a top-level form that takes neither lets the shell go back.
// User-interface thread only.
#include "platform/services/shell_services.h"
#include "skin/form/menu_manager.h"

namespace skinner {

class MenuManagerImplSmartphone final : public MenuManager {
public:
    inline static constexpr int kLeftKey = 18201, kRightKey = 18200, kBarResource = 18100;

    MenuManagerImplSmartphone() = default;
    ~MenuManagerImplSmartphone() override;

    host::LResult on_command(Form& form, host::WParam wparam, host::LParam lparam) override;
    host::LResult on_init_menu_popup(Form&, host::WParam, host::LParam) override { return 0; }
    host::LResult on_hotkey(Form& form, host::WParam wparam, host::LParam lparam) override;
    void invalidate() override { dirty_ = true; }
    void rebuild(Form& form) override;
    void set_visible(Form& form, bool show) override;

    void build(Form& form);
    host::Hwnd bar() const { return bar_; }

private:
    platform::MenuBarInfo info_;
    host::Hwnd bar_ = host::kNoWindow;
    bool dirty_ = false;
    bool want_to_go_back_ = false;
};

}  // namespace skinner
