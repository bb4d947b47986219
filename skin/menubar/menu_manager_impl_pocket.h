#pragma once
// The Pocket PC's menu bar: in soft-key mode (system version 5 and later) two
// buttons that behave as the soft keys, in toolbar mode (the older Pocket PC)
// one button per menu provider of the form. Command ids are indexes into the
// parallel `ids` and `targets`: 0-99 are never used, the buttons take 100 and
// up, then the entries of the drop-down opened last; they stay valid until
// the next rebuild or drop-down. User-interface thread only.
#include <string>
#include <vector>

#include "platform/services/shell_services.h"
#include "skin/form/menu_manager.h"

namespace skinner {

class EventSink;
class MenuItem;

class MenuManagerImplPocket final : public MenuManager {
public:
    explicit MenuManagerImplPocket(bool soft_keys);
    // Destroys the bar and gives its resource id back.
    ~MenuManagerImplPocket() override;

    host::LResult on_command(Form& form, host::WParam wparam, host::LParam lparam) override;
    host::LResult on_init_menu_popup(Form& form, host::WParam menu, host::LParam lparam) override;
    host::LResult on_hotkey(Form&, host::WParam, host::LParam) override { return 0; }
    void invalidate() override { dirty_ = true; }
    void rebuild(Form& form) override;
    void set_visible(Form& form, bool show) override;

    // Creates the bar when there is none and the form has a window.
    void build(Form& form);
    host::Hwnd bar() const { return bar_; }
    int resource_id() const { return info_.resource_id; }

private:
    void reset();
    void add_button(const MenuItem& item, bool drop_down, bool not_last);

    bool soft_keys_;
    platform::MenuBarInfo info_;
    host::Hwnd bar_ = host::kNoWindow;
    bool dirty_ = false;
    std::vector<std::u16string> ids_;
    std::vector<EventSink*> targets_;
    std::size_t used_ = 0;
    int first_image_ = -1;
    int image_count_ = 0;
};

}  // namespace skinner
