#include "app/settings/settings_file.h"

#include <unistd.h>

#include "host/core/text.h"
#include "host/fs/file_attributes.h"
#include "platform/services/file_stream.h"
#include "platform/services/file_system.h"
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
    if (!reader_) reader_ = std::make_unique<platform::KeyValueFile>(path_);
    std::u16string value = reader_->get(key, default_value);
    return value.empty() ? default_value : value;
}

void SettingsFile::set(const std::u16string& key, const std::u16string& value) {
    if (value.empty() || value == u" " || holds_line_break(value) || holds_line_break(key)) return;
    reader_.reset();
    pending_ += key + u" " + value + u"\n";
    dirty_ = true;
}

std::string SettingsFile::bytes() const {
    std::string out = "\xFF\xFE";
    out.reserve(2 + pending_.size() * 2);
    for (char16_t c : pending_) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

bool SettingsFile::write() {
    if (!dirty_) return true;
    dirty_ = false;
    const std::string data = bytes();
    const std::u16string target = platform::expand_path_macros(path_);
    const std::u16string temporary =
        target + u"." + host::ansi_to_wide(std::to_string(getpid())) + u".tmp";
    platform::FileStream out(temporary, platform::FileStream::mode_create);
    bool ok = out.is_open() &&
              out.write(data.data(), static_cast<uint32_t>(data.size())) == data.size() &&
              out.flush();
    out.close();
    ok = ok && host::replace_file(temporary, target);
    if (!ok) host::delete_file(temporary);
    return ok;
}

}  // namespace app
