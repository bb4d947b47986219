#include "platform/phone/kde_connect.h"

#include "host/process/run_process.h"
#include "platform/phone/tool_result.h"

namespace platform {

namespace {

constexpr char kTool[] = "kdeconnect-cli";
// The first call may start the desktop's service; a share waits for it to accept.
constexpr int kListTimeoutMs = 15000;
constexpr int kShareTimeoutMs = 30000;
constexpr std::size_t kMaxDevices = 32;
constexpr std::size_t kMinIdBytes = 8, kMaxIdBytes = 128;

// Ids are long (a UUID with '_' for its punctuation, or 32 hex digits) and made
// of letters, digits, '_' and '-'; anything else is not a line of the list (a
// message such as "No devices found", or damage) and is never passed on.
bool valid_id(std::string_view id) {
    if (id.size() < kMinIdBytes || id.size() > kMaxIdBytes) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-'))
            return false;
    return true;
}

}  // namespace

std::vector<PhoneTarget> parse_kde_connect_devices(std::string_view listing) {
    std::vector<PhoneTarget> devices;
    while (!listing.empty() && devices.size() < kMaxDevices) {
        const std::size_t newline = listing.find('\n');
        std::string_view line = listing.substr(0, newline);
        listing.remove_prefix(newline == std::string_view::npos ? listing.size() : newline + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t space = line.find(' ');
        const std::string_view id = line.substr(0, space);
        if (!valid_id(id)) continue;
        PhoneTarget device;
        device.kind = PhoneTarget::Kind::kde_connect;
        device.id = std::string(id);
        device.name = space == std::string_view::npos ? "" : last_line(line.substr(space + 1));
        if (device.name.empty()) device.name = device.id;
        devices.push_back(std::move(device));
    }
    return devices;
}

std::vector<PhoneTarget> kde_connect_devices() {
    host::ProcessLimits limits;
    limits.timeout_ms = kListTimeoutMs;
    const host::ProcessResult run =
        host::run_process({kTool, "--list-available", "--id-name-only"}, limits);
    if (!run.succeeded()) return {};
    return parse_kde_connect_devices(run.out);
}

SendResult kde_connect_share(const PhoneTarget& device, const std::string& host_file) {
    if (!valid_id(device.id)) return {SendResult::Failure::refused, ""};
    host::ProcessLimits limits;
    limits.timeout_ms = kShareTimeoutMs;
    return tool_result(
        host::run_process({kTool, "--share", host_file, "--device", device.id}, limits));
}

}  // namespace platform
