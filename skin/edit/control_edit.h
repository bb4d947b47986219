#pragma once
// The skin's one-line text box. Self-drawn (Pocket PC): it draws its text,
// selection and blinking caret, takes typed characters and editing keys from
// the form, selects with the stylus, offers the clipboard keys and menu, and
// raises the input panel while focused. Native (Smartphone): a native edit
// window lies over it and does the editing; the control paints its
// background and takes the native text back after every change.
// User-interface thread only.
#include <memory>
#include <string>
#include <vector>

#include "skin/edit/edit_backend.h"
#include "skin/form/control.h"

namespace skinner {

class ControlEdit : public Control {
public:
    ControlEdit(Container& container, std::u16string name, int mode = mode_skinned);
    ~ControlEdit() override;

    const std::u16string& text() const { return text_; }
    // Keeps an anchor or caret that stood at the old end at the new end, any
    // other at its index (clamped); raises the text change and repaints.
    void set_text(const std::u16string& text);
    int anchor() const { return anchor_; }
    int caret() const { return caret_; }
    void set_selection(int anchor, int caret);
    bool read_only() const { return read_only_; }
    void set_read_only(bool read_only);
    char16_t password_char() const { return password_char_; }
    void set_password_char(char16_t c);
    // "TextDefault" or "Numbers".
    void set_input_mode(const std::u16string& mode);
    int scroll() const { return scroll_; }
    EditBackend* backend() const { return backend_.get(); }

    // The clipboard: each does nothing where the clipboard menu would grey it.
    bool copy();
    void paste();
    void cut();
    void delete_selection();
    void select_all();
    // Shows the clipboard menu at a point (form client coordinates) and runs
    // the choice.
    void show_clipboard_menu(host::Point point);

    // Raises on_text_changed with the edit box as sender.
    virtual void text_changed();
    // The native box's text changed: store it and tell (no echo back).
    void take_native_text(const std::u16string& text);

    bool claim_activation() override;
    void on_focus() override;
    void on_blur() override;
    void on_visible_changed(bool visible) override;
    void paint(host::DeviceContext& dc, host::Point dirty_origin, host::Size dirty_size) override;
    bool hit_test(host::Point point) const override;
    void on_pointer_down(host::Point point, bool double_click) override;
    void on_pointer_move(host::Point point) override;
    void on_pointer_up(host::Point point) override;
    void on_context_up(host::Point point) override;
    bool on_char(std::u16string_view text) override;
    bool on_keydown(platform::KeyCode key) override;
    void on_control_timer() override;
    void set_rect(host::Point position, host::Size size) override;
    void read_properties() override;

private:
    struct Looks {
        Picture normal, highlighted, disabled, read_only, selection, highlighted_focused,
            normal_focused;
        Font normal_font, disabled_font, read_only_font;
        Color normal_color, disabled_color, read_only_color, selection_color,
            selection_focused_color;
        host::Point border_min, border_max;
    };

    void read_edit_properties();
    void make_backend();
    bool self_drawn() const { return backend_ && backend_->self_drawn(); }
    bool focused() const;
    const Picture& background() const;
    std::u16string shown_text() const;
    int index_at(host::Point point) const;
    int width_before(int index) const;
    void measure();
    void replace_selection(std::u16string_view insert);
    void reset_blink();
    bool move_caret_key(platform::KeyCode key, bool shift, bool ctrl);
    bool edit_key(platform::KeyCode key, bool shift, bool ctrl);
    bool caret_shows() const;
    void paint_text(host::DeviceContext& dc);

    Looks looks_;
    std::u16string text_;
    int anchor_ = 0;
    int caret_ = 0;
    bool read_only_ = false;
    char16_t password_char_ = 0;
    std::u16string input_mode_ = u"TextDefault";
    int scroll_ = 0;
    std::vector<int> ends_;  // end of each shown character, in pixels
    int blink_ = 0;
    bool dragging_ = false;
    host::Point down_point_;
    std::unique_ptr<EditBackend> backend_;
};

}  // namespace skinner
