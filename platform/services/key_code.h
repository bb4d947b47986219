#pragma once
namespace platform {

// The engine's key numbers, shared by forms and controls; the log prints their names.

enum KeyCode : int {
    key_none = 0,
    key_shift,
    key_ctrl,
    key_alt,
    key_left,
    key_right,
    key_up,
    key_down,
    key_esc,
    key_enter,
    key_space,
    key_backspace,
    key_del,
    key_insert,
    key_home,
    key_end,
    key_pagedown,
    key_pageup,
    key_tab,
    key_contextmenu,
    key_a = 20,  // key_a + n is the (n+1)th letter, up to key_z
    key_b,
    key_c,
    key_d,
    key_e,
    key_f,
    key_g,
    key_h,
    key_i,
    key_j,
    key_k,
    key_l,
    key_m,
    key_n,
    key_o,
    key_p,
    key_q,
    key_r,
    key_s,
    key_t,
    key_u,
    key_v,
    key_w,
    key_x,
    key_y,
    key_z = 45,
    key_0 = 46,  // key_0 + n is the digit n, up to key_9
    key_1,
    key_2,
    key_3,
    key_4,
    key_5,
    key_6,
    key_7,
    key_8,
    key_9 = 55,
    key_star = 56,
    key_hash = 57,
    key_call_make = 58,
    key_call_end = 59,
    key_slide = 60,
    key_soft_left = 61,
    key_soft_right = 62,
    key_volume_up = 63,
    key_volume_down = 64,
    key_count = 65,  // not a key: the number of key codes
};

// The key's name as the log writes it ("SOFT_LEFT", "A", "*"); empty when the
// code has no name.
const char* key_name(KeyCode code);

}  // namespace platform
