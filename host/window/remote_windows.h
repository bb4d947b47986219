#pragma once
// Windows of the other processes on the same device, as this process sees
// them: every process with a top-level window answers on a Unix socket
// "tunelathe-<pid>.win" in the folder where the device's processes meet
// (meeting_folder.h); only processes of the same user are answered or
// believed. Listing, class names, titles, sending (WM_COPYDATA carries its
// data along) and bringing a window to the front reach across through it.
// Remote windows get handles of their own in this process (the high bit
// set), never reused.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/window/message.h"

namespace host::remote {

inline bool is_remote(Hwnd hwnd) {
    return (static_cast<uint32_t>(hwnd) & 0x80000000u) != 0;
}

// Starts answering other processes (once per process; cheap after the first call).
void start_listening();

// The top-level windows of every other live process, as handles of this process.
std::vector<Hwnd> list();

struct Info {
    std::u16string class_name;
    std::u16string title;
};
// What the last listing said about a remote window.
std::optional<Info> info(Hwnd hwnd);

// Sends a message to a remote window and waits for its answer; 0 when the
// process is gone. For WM_COPYDATA, lparam points to a CopyData record whose
// bytes travel along; other messages carry their two parameters as numbers, and
// those whose parameters point to memory (WM_SETTEXT, WM_GETTEXT, WM_NOTIFY ...)
// are refused by the receiver with 0.
LResult send(Hwnd hwnd, uint32_t message, WParam wparam, LParam lparam);

// How WM_COPYDATA from another process reaches a window here: its bytes are
// untrusted, so only data type 0 (a UTF-16 text) is taken, as the whole
// UTF-16 units that fit its byte count; no data is an empty text. 0 for
// anything refused, else the window's answer.
LResult deliver_copy_data(Hwnd hwnd, WParam wparam, uint64_t data_type, std::string_view bytes);
bool set_foreground(Hwnd hwnd);

}  // namespace host::remote
