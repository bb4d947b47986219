#pragma once
// The bar listens to its owner form's window: the soft keys (F1, F2), the
// Back key (Backspace, when the bar overrides it), the owner's activation
// (the bar comes to the front with it) and its end (the bar goes with it).
// The owner's procedure is chained: the bar takes what is its own and hands
// on everything else. Internal to host/menubar. UI thread.
#include "host/window/message.h"

namespace host::detail {

void subclass_owner(Hwnd owner, Hwnd bar);
// Puts the owner's procedure back when it is still ours.
void unsubclass_owner(Hwnd owner);

// The bar's handling of a message of its owner; true when the bar took it.
bool menu_bar_owner_message(Hwnd bar, uint32_t message, WParam wparam, LParam lparam);

}  // namespace host::detail
