/*
 * Maps each key code to the name the log prints for it, through one table indexed by the
 * enumerator's value.
 */
#include "platform/services/key_code.h"

namespace platform {

const char* key_name(KeyCode code) {
    // Entry n must be the name of code n, so this list follows the enumerators in order; sized by
    // key_count, it cannot hold more names than there are codes.
    static const char* const names[key_count] = {
        "None",  "Shift",       "Ctrl",       "Alt",       "Left",       "Right",
        "Up",    "Down",        "Esc",        "Enter",     "Space",      "Backspace",
        "Del",   "Insert",      "Home",       "End",       "PageDown",   "PageUp",
        "Tab",   "ContextMenu", "A",          "B",         "C",          "D",
        "E",     "F",           "G",          "H",         "I",          "J",
        "K",     "L",           "M",          "N",         "O",          "P",
        "Q",     "R",           "S",          "T",         "U",          "V",
        "W",     "X",           "Y",          "Z",         "0",          "1",
        "2",     "3",           "4",          "5",         "6",          "7",
        "8",     "9",           "*",          "#",         "CALL_MAKE",  "CALL_END",
        "SLIDE", "SOFT_LEFT",   "SOFT_RIGHT", "VOLUME_UP", "VOLUME_DOWN"};
    const int n = static_cast<int>(code);
    // Codes outside 0 to key_count-1, key_count itself included, give the empty text instead of
    // reading past the table.
    return n >= 0 && n < key_count ? names[n] : "";
}

}  // namespace platform
