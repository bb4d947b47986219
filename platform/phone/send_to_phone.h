#pragma once
// Sending a made ringtone where the desktop can reach a phone: KDE Connect's
// paired devices first, then phones mounted over MTP. The local file is only
// read, never moved or changed, whatever happens. Any thread; both calls
// block while the desktop's tools run (each within its time limit), so the
// user-interface thread shows a wait cursor or hands them to a worker.
#include <string_view>
#include <vector>

#include "platform/phone/phone_target.h"

namespace platform {

// Every phone reachable now; empty when there is none (or no tool to ask).
std::vector<PhoneTarget> find_phones();
// Sends the file (a device path); the result says why it failed.
SendResult send_to_phone(const PhoneTarget& target, std::u16string_view file);

}  // namespace platform
