/*
 * Implements a single-line edit control as a window class. A per-window EditState is allocated on
 * WM_CREATE and freed on WM_DESTROY; it holds the selection, input mode and scroll, while the text
 * lives in the window's own text. Character and key messages go through replace_selection and
 * set_selection, which repaint and send EN_CHANGE to the parent. Painting scrolls horizontally to
 * keep the caret in view.
 */
#include "host/edit/edit_window.h"

#include <algorithm>
#include <string>

#include "host/display/keyboard.h"
#include "host/display/paint_dc.h"
#include "host/display/virtual_keys.h"
#include "host/gfx/device_context.h"
#include "host/shell/chrome_palette.h"
#include "host/shell/shell_font.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"

namespace host {

namespace {

// anchor and caret are UTF-16 indices into the window text. The selection spans between them in
// either order, and the anchor stays put while Shift extends it.
struct EditState {
    int anchor = 0;
    int caret = 0;
    bool read_only = false;
    int input_mode = kInputModeText;
    int scroll = 0;  // pixels the text is moved left by
};

EditState& state(Hwnd hwnd) {
    return *static_cast<EditState*>(get_window_data(hwnd));
}

int text_length(Hwnd hwnd) {
    return static_cast<int>(get_window_text(hwnd).size());
}

// A negative position means the end of the text and larger ones are clamped, so (0,-1) selects
// everything.
void set_selection(Hwnd hwnd, int anchor, int caret) {
    const int n = text_length(hwnd);
    EditState& s = state(hwnd);
    s.anchor = anchor < 0 ? n : std::min(anchor, n);
    s.caret = caret < 0 ? n : std::min(caret, n);
    invalidate_rect(hwnd, nullptr);
}

void notify_change(Hwnd hwnd) {
    const Hwnd parent = get_parent(hwnd);
    if (is_null(parent)) return;
    // Sent as WM_COMMAND: EN_CHANGE goes in the high word of wparam and the low 16 bits of the
    // handle in the low word as the id, with the handle itself in lparam.
    const WParam id = static_cast<WParam>(hwnd) & 0xFFFF;
    send_message(parent, WM_COMMAND, WParam{EN_CHANGE} << 16 | id,
                 static_cast<LParam>(static_cast<uint32_t>(hwnd)));
}

// Replaces the selection with the text; the caret ends after it.
void replace_selection(Hwnd hwnd, std::u16string_view insert) {
    EditState& s = state(hwnd);
    std::u16string text = get_window_text(hwnd);
    const int from = std::min(s.anchor, s.caret);
    const int to = std::max(s.anchor, s.caret);
    text.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), insert);
    // Comparing before storing means an empty insert over an empty selection, such as Backspace at
    // the start, sends no notification.
    const bool changed = text != get_window_text(hwnd);
    set_window_text(hwnd, text);
    // With "abc", anchor 3 and caret 1, inserting "x" gives "ax" with both anchor and caret at 2.
    s.anchor = s.caret = from + static_cast<int>(insert.size());
    invalidate_rect(hwnd, nullptr);
    if (changed) notify_change(hwnd);
}

void on_char(Hwnd hwnd, char16_t c) {
    EditState& s = state(hwnd);
    if (s.read_only) return;
    if (c == u'\b') {
        // With no selection, Backspace first widens it to the character before the caret.
        if (s.anchor == s.caret && s.caret > 0) --s.anchor;
        replace_selection(hwnd, u"");
        return;
    }
    // Other control characters are dropped, and in number mode so is anything but a digit.
    if (c < u' ') return;
    if (s.input_mode == kInputModeNumbers && (c < u'0' || c > u'9')) return;
    replace_selection(hwnd, std::u16string_view(&c, 1));
}

void on_key(Hwnd hwnd, int vk) {
    EditState& s = state(hwnd);
    const int n = text_length(hwnd);
    int caret = s.caret;
    switch (vk) {
        case VK_LEFT:
            caret = std::max(0, caret - 1);
            break;
        case VK_RIGHT:
            caret = std::min(n, caret + 1);
            break;
        case VK_HOME:
            caret = 0;
            break;
        case VK_END:
            caret = n;
            break;
        case VK_DELETE:
            if (s.read_only) return;
            if (s.anchor == s.caret && s.caret < n) ++s.caret;
            replace_selection(hwnd, u"");
            return;
        default:
            return;
    }
    s.caret = caret;
    // Holding Shift leaves the anchor in place, so the move extends the selection; read-only
    // fields still move the caret.
    if (!key_down(VK_SHIFT)) s.anchor = caret;
    invalidate_rect(hwnd, nullptr);
}

void paint(Hwnd hwnd) {
    PaintDc paint(hwnd);
    DeviceContext& dc = paint.dc();
    const Rect box = get_client_rect(hwnd);
    const EditState& s = state(hwnd);
    const bool focused = get_focus() == hwnd;
    // The shell's dark field: an amber edge while it takes the keys.
    dc.fill_rect(box, focused && !s.read_only ? chrome::kAccent.top : chrome::kTopBarLine);
    const Rect inner{box.x + 1, box.y + 1, box.width - 2, box.height - 2};
    dc.fill_rect(inner, s.read_only ? chrome::kSurfaceDisabled : chrome::kScreen.bottom);
    const DeviceFont* font = detail::shell_font(std::max(8, box.height * 3 / 5), false);
    if (!font) return;
    const std::u16string text = get_window_text(hwnd);
    auto width_to = [&](int i) {
        return font->measure(std::u16string_view(text).substr(0, static_cast<size_t>(i))).width;
    };
    // Keep the caret in view (automatic horizontal scrolling).
    const int pad = 2;
    // With a 100-pixel inner width, room is 95, so a caret at 120 with scroll 0 sets scroll to 25
    // and the text is drawn from inner.x + 2 - 25.
    const int room = inner.width - 2 * pad - 1;
    const int caret_x = width_to(s.caret);
    // Same state as s, taken mutable so painting can store the scroll.
    EditState& m = state(hwnd);
    if (caret_x - m.scroll > room) m.scroll = caret_x - room;
    if (caret_x - m.scroll < 0) m.scroll = caret_x;
    const int x0 = inner.x + pad - m.scroll;
    const DeviceContext::State saved = dc.save();
    dc.intersect_clip(inner);
    const int from = std::min(s.anchor, s.caret), to = std::max(s.anchor, s.caret);
    if (from != to)
        dc.fill_rect(
            {x0 + width_to(from), inner.y + 1, width_to(to) - width_to(from), inner.height - 2},
            focused ? chrome::kAccent.top : chrome::kSurfaceHighlight);
    // The text box is widened by the scroll so the shifted text still reaches the right edge; the
    // selected part is then drawn again on top in the accent text colour.
    dc.draw_text(*font, s.read_only ? chrome::kTextSecondary : chrome::kTextPrimary, text,
                 {x0, inner.y, inner.width + m.scroll, inner.height},
                 text_left | text_v_center | text_single_line | text_no_clip);
    if (from != to && focused)
        dc.draw_text(*font, chrome::kAccentText,
                     std::u16string_view(text).substr(static_cast<size_t>(from),
                                                      static_cast<size_t>(to - from)),
                     {x0 + width_to(from), inner.y, width_to(to) - width_to(from), inner.height},
                     text_left | text_v_center | text_single_line | text_no_clip);
    if (focused)
        dc.fill_rect({x0 + caret_x, inner.y + 2, 1, inner.height - 4}, chrome::kTextPrimary);
    dc.restore(saved);
}

LResult edit_proc(Hwnd hwnd, uint32_t message, WParam wparam, LParam lparam) {
    switch (message) {
        case WM_CREATE:
            set_window_data(hwnd, new EditState());
            return 0;
        case WM_DESTROY:
            delete &state(hwnd);
            set_window_data(hwnd, nullptr);
            return 0;
        case WM_SETTEXT: {
            const LResult done = def_window_proc(hwnd, message, wparam, lparam);
            // Re-clamps the old selection to the new length, and sends EN_CHANGE even when the
            // text did not change.
            set_selection(hwnd, state(hwnd).anchor, state(hwnd).caret);
            notify_change(hwnd);
            return done;
        }
        case EM_GETSEL:
            // Packs the caret into the high 16 bits and the anchor into the low 16 bits.
            return static_cast<LResult>(state(hwnd).caret) << 16 | state(hwnd).anchor;
        case EM_SETSEL:
            // Goes through intptr_t so that -1 stays negative and selects to the end.
            set_selection(hwnd, static_cast<int>(static_cast<intptr_t>(wparam)),
                          static_cast<int>(lparam));
            return 0;
        case EM_SETREADONLY:
            state(hwnd).read_only = wparam != 0;
            invalidate_rect(hwnd, nullptr);
            return 1;
        case EM_SETINPUTMODE:
            state(hwnd).input_mode = static_cast<int>(lparam);
            return 1;
        case WM_CHAR:
            on_char(hwnd, static_cast<char16_t>(wparam));
            return 0;
        case WM_KEYDOWN:
            on_key(hwnd, static_cast<int>(wparam));
            return 0;
        // A click only takes focus, and the caret stays where it was.
        case WM_LBUTTONDOWN:
            set_focus(hwnd);
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            invalidate_rect(hwnd, nullptr);
            return 0;
        case WM_PAINT:
            paint(hwnd);
            return 0;
        default:
            return def_window_proc(hwnd, message, wparam, lparam);
    }
}

}  // namespace

bool register_edit_class() {
    if (class_exists(kEditClassName)) return true;
    // Also returns true if the class turns out to exist after a failed registration.
    return register_class({kEditClassName, CS_DBLCLKS, edit_proc}) || class_exists(kEditClassName);
}

}  // namespace host
