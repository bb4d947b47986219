#pragma once
// Phones paired over KDE Connect, reached through its command-line tool
// (kdeconnect-cli on PATH). The tool exits 0 when it finds no device (it says
// so on standard error only), so the list is what it prints on standard
// output: one "ID NAME" line per paired, reachable device. A share is a
// request the desktop's service accepts; the transfer then goes on without us.
// Any thread; each call blocks while the tool runs (at most its time limit).
#include <string_view>
#include <vector>

#include "platform/phone/phone_target.h"

namespace platform {

// The reachable devices; none when the tool is missing or fails.
std::vector<PhoneTarget> kde_connect_devices();
// The devices in the tool's list output; lines that hold no valid id are
// skipped, and a line without a name is named by its id.
std::vector<PhoneTarget> parse_kde_connect_devices(std::string_view listing);

SendResult kde_connect_share(const PhoneTarget& device, const std::string& host_file);

}  // namespace platform
