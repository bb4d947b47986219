/*
 * An edit box that either draws and edits its text itself or, on a smartphone shell, works through
 * a native edit backend. ControlEdit owns text_ and the selection ends anchor_ and caret_, which
 * are kept within 0..length, and it pushes changes on to backend_. The key, character and pointer
 * handlers act only when self_drawn() holds, while take_native_text carries text back from the
 * native side. The timer drives the caret's blink through blink_, and focus changes raise or lower
 * the input panel.
 */
#include "skin/edit/control_edit.h"

#include <algorithm>

#include "host/display/keyboard.h"
#include "host/display/virtual_keys.h"
#include "platform/services/log.h"
#include "platform/services/shell_services.h"
#include "skin/edit/control_edit_native_impl.h"
#include "skin/edit/edit_words.h"
#include "skin/form/container.h"
#include "skin/form/owning_form.h"

namespace skinner {

namespace {

constexpr int kBlinkPeriod = 10;  // ticks of 0.05 s: 0.25 s on, 0.25 s off
constexpr double kTick = 0.05;

int clamp_index(int i, int length) {
    return std::clamp(i, 0, length);
}

}  // namespace

ControlEdit::ControlEdit(Container& container, std::u16string name, int mode)
    : Control(container, std::move(name), mode) {
    // The properties are read before make_backend so that the new backend starts with the skin's
    // text.
    read_edit_properties();
    make_backend();
    // Only a self-drawn box needs the tick that blinks its caret.
    if (self_drawn()) set_timer(kTick);
}

ControlEdit::~ControlEdit() = default;

void ControlEdit::read_properties() {
    Control::read_properties();
    read_edit_properties();
    // Reading the properties again replaces the backend, which then takes the position, mode,
    // read-only state, text and visibility from scratch.
    make_backend();
}

void ControlEdit::read_edit_properties() {
    // A box that is not skinned keeps looks_ and text_ as they are.
    if (mode() == mode_not_skinned) return;
    Looks& l = looks_;
    l.border_min = point_property(u"BorderMin", {0, 0});
    // Each look falls back on one read before it: with no "Readonly" picture the disabled one is
    // used, and that one is the normal picture when it is absent too.
    l.border_max = point_property(u"BorderMax", l.border_min);
    l.normal = picture_property(u"Normal", Picture());
    l.highlighted = picture_property(u"Highlighted", l.normal);
    l.disabled = picture_property(u"Disabled", l.normal);
    l.read_only = picture_property(u"Readonly", l.disabled);
    l.selection = picture_property(u"Selection", Picture());
    l.highlighted_focused = picture_property(u"HighlightedFocused", l.highlighted);
    l.normal_focused = picture_property(u"NormalFocused", l.normal);
    // "Font" and "TextColor" stand in for the "Normal" font and colour beside
    // a "Normal" picture (a skin source gives each name one value).
    l.normal_font = font_property(u"Normal", font_property(u"Font", Font(FontDescription())));
    l.disabled_font = font_property(u"Disabled", l.normal_font);
    l.read_only_font = font_property(u"Readonly", l.disabled_font);
    l.normal_color = color_property(u"Normal", color_property(u"TextColor", {0, 0, 0, 255}));
    l.disabled_color = color_property(u"Disabled", l.normal_color);
    l.read_only_color = color_property(u"Readonly", l.disabled_color);
    l.selection_color = color_property(u"Selection", l.normal_color);
    l.selection_focused_color = color_property(u"SelectionFocused", l.selection_color);
    text_ = text_property(u"Text", text_);
    // The property text may be shorter, so the old selection ends are pulled back into 0..length.
    anchor_ = clamp_index(anchor_, static_cast<int>(text_.size()));
    caret_ = clamp_index(caret_, static_cast<int>(text_.size()));
    // Set by the program alone.
    reject_text_property(u"InputMode");
    reject_integer_property(u"Readonly");
    reject_integer_property(u"PasswordChar");
}

void ControlEdit::make_backend() {
    // The new backend is built in a local first, and backend_ is replaced only once it exists.
    std::unique_ptr<EditBackend> next;
    if (platform::shell_is_smartphone())
        next = std::make_unique<ControlEditNativeImpl>(*this);
    else
        next = std::make_unique<EditBackend>(true);
    backend_ = std::move(next);
    backend_->move(position(), size());
    backend_->set_input_mode(input_mode_);
    backend_->set_read_only(read_only_);
    backend_->set_text(text_);
    if (is_visible()) backend_->show(true);
}

bool ControlEdit::focused() const {
    return container().has_focus(this);
}

void ControlEdit::set_text(const std::u16string& text) {
    // Equal text changes nothing: no callback, no repaint, and the selection is left alone.
    if (text == text_) return;
    const int old_length = static_cast<int>(text_.size());
    const int length = static_cast<int>(text.size());
    text_ = text;
    if (backend_) backend_->set_text(text_);
    // An end that sat at the old end of the text follows the new end, and the others are clamped.
    // Caret 5 in "hello" becomes 9 for "hello all", caret 2 stays 2, and caret 7 with a new length
    // of 3 becomes 3.
    anchor_ = anchor_ == old_length ? length : clamp_index(anchor_, length);
    caret_ = caret_ == old_length ? length : clamp_index(caret_, length);
    // A native box puts its caret at the start on a new text: keep it in step.
    if (backend_) backend_->set_selection(anchor_, caret_);
    text_changed();
    invalidate();
}

// Unlike set_text, this sends nothing to the backend, and it only clamps the selection ends rather
// than moving them to the new end.
void ControlEdit::take_native_text(const std::u16string& text) {
    if (text == text_) return;
    text_ = text;
    anchor_ = clamp_index(anchor_, static_cast<int>(text_.size()));
    caret_ = clamp_index(caret_, static_cast<int>(text_.size()));
    text_changed();
    invalidate();
}

void ControlEdit::set_selection(int anchor, int caret) {
    const int length = static_cast<int>(text_.size());
    anchor = clamp_index(anchor, length);
    caret = clamp_index(caret, length);
    // Clamping comes first, so a request that clamps to the current selection does nothing.
    if (anchor == anchor_ && caret == caret_) return;
    anchor_ = anchor;
    caret_ = caret;
    if (backend_) backend_->set_selection(anchor_, caret_);
    invalidate();
}

void ControlEdit::set_read_only(bool read_only) {
    read_only_ = read_only;
    if (backend_) backend_->set_read_only(read_only);
    invalidate();
}

void ControlEdit::set_password_char(char16_t c) {
    password_char_ = c;
    invalidate();
}

void ControlEdit::set_input_mode(const std::u16string& mode) {
    input_mode_ = mode;
    if (backend_) backend_->set_input_mode(mode);
}

void ControlEdit::text_changed() {
    on_text_changed(this);
}

void ControlEdit::replace_selection(std::u16string_view insert) {
    // The order of anchor_ and caret_ does not matter, since the span runs from the smaller to the
    // larger.
    const int from = std::min(anchor_, caret_);
    const int to = std::max(anchor_, caret_);
    std::u16string next = text_;
    next.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), insert);
    // The selection collapses after the inserted text: "abcdef" with selection 1..3 and insert
    // "XY" gives "aXYdef" with the caret at 3.
    anchor_ = caret_ = from + static_cast<int>(insert.size());
    // An empty insert over an empty selection leaves the text as it is, so there is no callback
    // and the backend is not told, but the repaint still happens.
    if (next != text_) {
        text_ = std::move(next);
        if (backend_) backend_->set_text(text_);
        text_changed();
    }
    invalidate();
}

void ControlEdit::delete_selection() {
    // A read-only box or an empty selection leaves the text untouched.
    if (read_only_ || anchor_ == caret_) return;
    replace_selection(u"");
}

void ControlEdit::select_all() {
    set_selection(0, static_cast<int>(text_.size()));
}

void ControlEdit::reset_blink() {
    blink_ = 0;
}

// Typed text. An empty text changes nothing; a password box's text stays out
// of the log.
bool ControlEdit::on_char(std::u16string_view text) {
    if (!self_drawn()) return false;
    if (password_char_ != 0)
        platform::get_log() << "on_text\n";
    else
        platform::get_log() << "on_text" << text << "\n";
    // A read-only box logs the text but reports it unhandled.
    if (read_only_) return false;
    // During a drag, and for empty text, the text is swallowed: the call still returns true.
    if (!dragging_ && !text.empty()) {
        replace_selection(text);
        reset_blink();
    }
    return true;
}

bool ControlEdit::on_keydown(platform::KeyCode key) {
    if (!self_drawn() || dragging_) return false;
    const bool ctrl = host::key_down(host::VK_CONTROL);
    const bool shift = host::key_down(host::VK_SHIFT);
    // Caret keys are tried before editing keys, and either one handling the key triggers the
    // repaint.
    if (!move_caret_key(key, shift, ctrl) && !edit_key(key, shift, ctrl)) return false;
    invalidate();
    return true;
}

bool ControlEdit::move_caret_key(platform::KeyCode key, bool shift, bool ctrl) {
    const int length = static_cast<int>(text_.size());
    int target;
    switch (key) {
        case platform::key_left:
            // With Ctrl the caret jumps to a word start. Shift+Left at position 0 keeps the
            // selection, and without Shift both ends collapse onto the target.
            target = ctrl ? word_start_left(text_, caret_) : std::max(0, caret_ - 1);
            if (!shift)
                anchor_ = caret_ = target;
            else if (caret_ > 0)
                caret_ = target;
            break;
        case platform::key_right:
            target = ctrl ? word_end_right(text_, caret_) : std::min(length, caret_ + 1);
            caret_ = target;
            if (!shift) anchor_ = target;
            break;
        case platform::key_home:
            caret_ = 0;
            if (!shift) anchor_ = 0;
            break;
        case platform::key_end:
            caret_ = length;
            if (!shift) anchor_ = length;
            break;
        default:
            return false;
    }
    // The backend gets each new selection so a native box stays in step.
    if (backend_) backend_->set_selection(anchor_, caret_);
    reset_blink();
    return true;
}

bool ControlEdit::edit_key(platform::KeyCode key, bool shift, bool ctrl) {
    const int length = static_cast<int>(text_.size());
    switch (key) {
        case platform::key_c:
            if (!ctrl) return false;
            copy();
            return true;
        case platform::key_insert:
            // Ctrl+Insert copies, Shift+Insert pastes, and Insert alone is left unhandled.
            if (ctrl)
                copy();
            else if (shift)
                paste();
            else
                return false;
            return true;
        case platform::key_v:
            if (!ctrl) return false;
            paste();
            return true;
        case platform::key_x:
            if (!ctrl) return false;
            cut();
            return true;
        case platform::key_backspace:
            // A selection goes alone; without one, the character before the caret.
            if (read_only_) return true;
            // Caret 4 with no selection sets the anchor to 3, so the character at index 3 is
            // removed.
            if (anchor_ == caret_ && caret_ > 0) anchor_ = caret_ - 1;
            replace_selection(u"");
            return true;
        case platform::key_del:
            // Shift+Del is a cut, and it is decided before the read-only check.
            if (shift) {
                cut();
                return true;
            }
            if (read_only_) return true;
            // Del widens an empty selection by one character forward; at the end of the text
            // nothing is removed.
            if (anchor_ == caret_ && caret_ < length) ++caret_;
            replace_selection(u"");
            return true;
        case platform::key_contextmenu: {
            // The menu opens at the caret: x adds the scroll offset and the width before the
            // caret, and y is the middle of the height inside the margins.
            const host::Point at{
                position().x + looks_.border_min.x + scroll_ + width_before(caret_),
                position().y + looks_.border_min.y +
                    (size().height - looks_.border_min.y - looks_.border_max.y) / 2};
            show_clipboard_menu(at);
            return true;
        }
        default:
            return false;
    }
}

void ControlEdit::on_control_timer() {
    if (!self_drawn() || !focused()) return;
    // blink_ cycles 0..9, on for 0..4 and off for 5..9, so a repaint comes only when it crosses
    // between them, every 5 ticks or 0.25 s.
    const bool was_on = blink_ < kBlinkPeriod / 2;
    blink_ = (blink_ + 1) % kBlinkPeriod;
    if (was_on != (blink_ < kBlinkPeriod / 2)) invalidate();
}

int ControlEdit::width_before(int index) const {
    // ends_[k] is the right edge of character k, so the width before an index is the entry before
    // it, clamped to the last one: index 3 reads ends_[2].
    if (index <= 0 || ends_.empty()) return 0;
    return ends_[static_cast<size_t>(std::min<int>(index, static_cast<int>(ends_.size())) - 1)];
}

int ControlEdit::index_at(host::Point point) const {
    // x is measured from the text's origin inside the box, including the scroll offset.
    const int x = point.x - position().x - looks_.border_min.x - scroll_;
    if (x < 0) return 0;
    int previous = 0;
    for (size_t i = 0; i < ends_.size(); ++i) {
        // A point left of character i's midpoint lands before it. With ends {10, 20}, x 4 gives 0,
        // x 12 gives 1, and x 16 or 30 gives 2.
        if (x < (previous + ends_[i]) / 2) return static_cast<int>(i);
        previous = ends_[i];
    }
    return static_cast<int>(ends_.size());
}

void ControlEdit::on_pointer_down(host::Point point, bool double_click) {
    if (!self_drawn()) return;
    // A tap into the box raises the input panel even when the box already had
    // the focus (it got it by a key, which left the panel down).
    if (is_enabled() && !read_only_) platform::shell_sip_preference(form().window(), true);
    measure();
    dragging_ = true;
    down_point_ = point;
    anchor_ = caret_ = index_at(point);
    if (double_click) {
        // A double click selects the word around the hit index, and the anchor steps past one
        // space character at its position.
        caret_ = word_end_right(text_, caret_);
        anchor_ = word_start_left(text_, anchor_);
        if (anchor_ < static_cast<int>(text_.size()) &&
            is_edit_space(text_[static_cast<size_t>(anchor_)]))
            ++anchor_;
    }
    invalidate();
}

void ControlEdit::on_pointer_move(host::Point point) {
    if (!self_drawn() || !dragging_) return;
    caret_ = index_at(point);
    invalidate();
}

void ControlEdit::on_pointer_up(host::Point point) {
    if (!self_drawn() || !dragging_) return;
    dragging_ = false;
    // Releasing at the press point keeps the selection made on the press, such as a double-clicked
    // word, and moving away sets the caret at the release point.
    if (point.x != down_point_.x || point.y != down_point_.y) caret_ = index_at(point);
    Control::on_pointer_up(point);
    invalidate();
    reset_blink();
}

void ControlEdit::on_context_up(host::Point point) {
    if (self_drawn()) show_clipboard_menu(point);
}

bool ControlEdit::claim_activation() {
    // Activation is claimed only when a backend exists and takes the focus.
    return backend_ && backend_->take_focus();
}

void ControlEdit::on_focus() {
    if (is_enabled() && !read_only_) platform::shell_sip_preference(form().window(), true);
    Control::on_focus();
    if (backend_) backend_->focus_gained();
}

void ControlEdit::on_blur() {
    // blink_ is reset for the next focus, and a repaint is needed only when that reset changes it.
    if (blink_ != 0) invalidate();
    reset_blink();
    // The input panel is lowered on every blur, whatever the enabled or read-only state.
    platform::shell_sip_preference(form().window(), false);
    Control::on_blur();
    if (backend_) backend_->focus_lost();
}

void ControlEdit::on_visible_changed(bool visible) {
    if (backend_) backend_->show(visible);
}

void ControlEdit::set_rect(host::Point position, host::Size size) {
    Control::set_rect(position, size);
    if (backend_) backend_->move(position, size);
}

bool ControlEdit::hit_test(host::Point point) const {
    if (!backend_) return false;
    // A hit needs a backend and a point where the background picture is not transparent.
    return !background().transparent_at(point, position(), size());
}

}  // namespace skinner
