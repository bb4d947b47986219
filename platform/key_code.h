#pragma once
// The engine's key numbers, shared by forms and controls; the log prints their names.

enum KeyCode : int {
    KEY_NONE = 0,
    KEY_SHIFT,
    KEY_CTRL,
    KEY_ALT,
    KEY_LEFT,
    KEY_RIGHT,
    KEY_UP,
    KEY_DOWN,
    KEY_ESC,
    KEY_ENTER,
    KEY_SPACE,
    KEY_BACKSPACE,
    KEY_DEL,
    KEY_INSERT,
    KEY_HOME,
    KEY_END,
    KEY_PAGEDOWN,
    KEY_PAGEUP,
    KEY_TAB,
    KEY_CONTEXTMENU,
    KEY_A = 20,  // KEY_A + n is the (n+1)th letter, up to KEY_Z
    KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
    KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y,
    KEY_Z = 45,
    KEY_0 = 46,  // KEY_0 + n is the digit n, up to KEY_9
    KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8,
    KEY_9 = 55,
    KEY_STAR = 56,
    KEY_HASH = 57,
    KEY_CALL_MAKE = 58,
    KEY_CALL_END = 59,
    KEY_SLIDE = 60,
    KEY_SOFT_LEFT = 61,
    KEY_SOFT_RIGHT = 62,
    KEY_VOLUME_UP = 63,
    KEY_VOLUME_DOWN = 64,
    KEY_COUNT = 65,  // not a key: the number of key codes
};

// The key's name as the log writes it ("SOFT_LEFT", "A", "*"); empty when the
// code has no name.
const char* key_name(KeyCode code);
