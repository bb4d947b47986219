#pragma once
// The clipboard with Unicode text. While the program shows itself in a
// desktop window, this is the desktop's clipboard (through the display's
// backend); otherwise (the headless display, or no display) it is the
// process's own, shared by all its threads. User-interface thread, like the
// edit boxes that use it.
#include <string>
#include <string_view>

namespace host {

// Empties the clipboard and puts the text on it. False when the clipboard
// could not be opened (someone holds it, or the desktop refused).
bool clipboard_set_text(std::u16string_view text);

// The clipboard's text up to its first terminating zero. False when the
// clipboard could not be opened or holds no text.
bool clipboard_get_text(std::u16string& text);

// Holds the clipboard open, as another window or program may: while an object
// exists, the calls above fail. Not nestable across threads.
class ClipboardHold {
public:
    ClipboardHold();
    ~ClipboardHold();
    ClipboardHold(const ClipboardHold&) = delete;
    ClipboardHold& operator=(const ClipboardHold&) = delete;
};

}  // namespace host
