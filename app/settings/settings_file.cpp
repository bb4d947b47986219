/*
 * Keeps the read side, a KeyValueFile opened on the first get, apart from the write side, a UTF-16
 * buffer of "key value" lines. write encodes that buffer and replaces the file atomically.
 */
#include "app/settings/settings_file.h"

#include "host/fs/atomic_file.h"
#include "host/fs/device_path.h"
#include "platform/services/path_macros.h"

namespace app {

namespace {

bool holds_line_break(const std::u16string& text) {
    return text.find_first_of(u"\r\n") != std::u16string::npos;
}

}  // namespace

SettingsFile::~SettingsFile() {
    if (dirty_) write();
}

std::u16string SettingsFile::get(const std::u16string& key, const std::u16string& default_value) {
    // The reader is reused across gets. set discards it, so a later get rereads the file on disk,
    // not the pending lines.
    if (!reader_) reader_ = std::make_unique<platform::KeyValueFile>(path_);
    std::u16string value = reader_->get(key, default_value);
    return value.empty() ? default_value : value;
}

void SettingsFile::set(const std::u16string& key, const std::u16string& value) {
    // A rejected pair is dropped silently and does not mark the object dirty.
    if (value.empty() || value == u" " || holds_line_break(value) || holds_line_break(key)) return;
    reader_.reset();
    pending_ += key + u" " + value + u"\n";
    dirty_ = true;
}

std::string SettingsFile::bytes() const {
    std::string out = "\xFF\xFE";
    out.reserve(2 + pending_.size() * 2);
    for (char16_t c : pending_) {
        // Low byte first, giving UTF-16LE after the FF FE byte-order mark.
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

bool SettingsFile::write() {
    if (!dirty_) return true;
    // dirty_ is cleared before the attempt, so the destructor does not retry a failed write.
    dirty_ = false;
    // Path macros are expanded first, then the device path is mapped to a host path.
    return host::write_file_atomically(host::to_host_path(platform::expand_path_macros(path_)),
                                       bytes());
}

}  // namespace app
