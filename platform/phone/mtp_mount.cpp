#include "platform/phone/mtp_mount.h"

#include <algorithm>
#include <system_error>

#include "host/core/environment.h"
#include "host/process/run_process.h"
#include "platform/phone/tool_result.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr char kTool[] = "gio";
constexpr std::string_view kMountPrefix = "mtp:host=";
constexpr char kRingtones[] = "Ringtones";
constexpr int kFolderTimeoutMs = 20000;
constexpr int kCopyTimeoutMs = 120000;
constexpr std::size_t kMaxPhones = 16, kMaxStorages = 8;

// -1 marks a character that is not a hex digit; callers check for it before decoding.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The phone's name from the mount's host: the device's serial, %-escaped,
// words joined by '_' ("SAMSUNG_SAMSUNG_Android_R58N...").
std::string phone_name(std::string_view host) {
    std::string name;
    for (std::size_t i = 0; i < host.size(); ++i) {
        // A '%' needs two hex digits after it to be decoded; a trailing "%4" is kept as written.
        // For "A%20B_C" the escape gives a space and '_' gives another, so the result is "A B C".
        if (host[i] == '%' && i + 2 < host.size() && hex_value(host[i + 1]) >= 0 &&
            hex_value(host[i + 2]) >= 0) {
            name += static_cast<char>(hex_value(host[i + 1]) << 4 | hex_value(host[i + 2]));
            i += 2;
        } else {
            name += host[i] == '_' ? ' ' : host[i];
        }
    }
    return last_line(name);
}

// A path segment of a location: everything but the unreserved characters
// %-escaped. `keep_escapes` keeps the %XX a mount's host already holds.
std::string escape_segment(std::string_view text, bool keep_escapes = false) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        // Bytes are unsigned, so each byte of a UTF-8 character is escaped on its own. For "My
        // Tone.mp3" the space (0x20) becomes "%20". With keep_escapes "a%2Fb" stays as it is;
        // without it the '%' (0x25) becomes "%25", giving "a%252Fb".
        if (unreserved || (keep_escapes && c == '%' && i + 2 < text.size() &&
                           hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

bool is_folder(const fs::path& p) {
    std::error_code ec;
    // An error counts as not a folder.
    return fs::is_directory(p, ec);
}

bool occupied(const fs::path& p) {
    std::error_code ec;
    // symlink_status makes a dangling link count as occupied; a failed query counts as free.
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

std::vector<fs::path> sorted_folders(const fs::path& parent, std::size_t limit) {
    std::vector<fs::path> folders;
    std::error_code ec;
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        if (is_folder(it->path())) folders.push_back(it->path());
        // With a limit of 8, reading stops after 32 folders, which are then sorted and cut down to
        // the first 8.
        if (folders.size() >= 4 * limit) break;  // a mount is no place for thousands
    }
    std::sort(folders.begin(), folders.end());
    if (folders.size() > limit) folders.resize(limit);
    return folders;
}

SendResult run_gio(std::vector<std::string> args, int timeout_ms) {
    // The arguments are taken by value, so prepending "gio" leaves the caller's list untouched.
    args.insert(args.begin(), kTool);
    host::ProcessLimits limits;
    limits.timeout_ms = timeout_ms;
    return tool_result(host::run_process(args, limits));
}

}  // namespace

fs::path gvfs_folder() {
    const std::string runtime = host::environment("XDG_RUNTIME_DIR");
    if (!runtime.empty()) return fs::path(runtime) / "gvfs";
    return host::home_folder() / ".gvfs";
}

std::vector<PhoneTarget> mtp_storages(const fs::path& gvfs) {
    std::vector<PhoneTarget> storages;
    std::vector<fs::path> phones;
    for (const fs::path& mount : sorted_folders(gvfs, 64)) {
        const std::string name = mount.filename().string();
        // A starts-with test that also demands a non-empty host after the prefix.
        if (name.rfind(kMountPrefix, 0) == 0 && name.size() > kMountPrefix.size())
            phones.push_back(mount);
        if (phones.size() >= kMaxPhones) break;
    }
    for (const fs::path& mount : phones) {
        const std::string host = mount.filename().string().substr(kMountPrefix.size());
        const std::vector<fs::path> folders = sorted_folders(mount, kMaxStorages);
        for (const fs::path& folder : folders) {
            const std::string storage = folder.filename().string();
            PhoneTarget target;
            target.kind = PhoneTarget::Kind::mtp;
            target.name = phone_name(host);
            // The storage is named only when the phone has several, so a single-storage phone
            // shows just its name.
            if (folders.size() > 1) target.name += " (" + last_line(storage) + ")";
            target.folder = folder;
            target.uri = "mtp://" + escape_segment(host, true) + "/" + escape_segment(storage);
            storages.push_back(std::move(target));
        }
    }
    return storages;
}

SendResult mtp_copy(const PhoneTarget& storage, const std::string& host_file) {
    const std::string name = fs::path(host_file).filename().string();
    const fs::path folder = storage.folder / kRingtones;
    const std::string folder_uri = storage.uri + "/" + kRingtones;
    if (!is_folder(folder)) {
        SendResult made = run_gio({"mkdir", folder_uri}, kFolderTimeoutMs);
        // The tool fails too when the folder appeared meanwhile; that is no failure.
        if (!made.ok() && !is_folder(folder)) {
            // Only a failure the tool reported becomes no_folder; a timeout or missing program
            // passes through unchanged.
            if (made.failure == SendResult::Failure::refused)
                made.failure = SendResult::Failure::no_folder;
            return made;
        }
    }
    const fs::path target = folder / name;
    // An existing name is reported as exists with no detail, and nothing is written.
    if (occupied(target)) return {SendResult::Failure::exists, ""};
    const std::string target_uri = folder_uri + "/" + escape_segment(name);
    SendResult copied = run_gio({"copy", host_file, target_uri}, kCopyTimeoutMs);
    // A copy that failed midway may leave part of the file on the phone.
    if (!copied.ok() && occupied(target)) run_gio({"remove", target_uri}, kFolderTimeoutMs);
    return copied;
}

}  // namespace platform
