/*
 * Reads key-value text into an ordered map and writes it back as UTF-16LE. parse scans the text
 * once, token by token and line by line. reload feeds it the whole file through read_text and
 * keeps the result only on success. save serialises map_ as "key value" lines and replaces the
 * file through the host's atomic write.
 */
#include "platform/services/key_value_file.h"

#include <unistd.h>

#include <string>

#include "host/core/text.h"
#include "host/fs/atomic_file.h"
#include "host/fs/device_path.h"
#include "host/fs/file_attributes.h"
#include "platform/services/file_stream.h"
#include "platform/services/path_macros.h"

namespace platform {

namespace {

// The system's space test, Unicode spaces included.
bool is_space(char16_t c) {
    // The range from tab to carriage return makes line ends count as space too, so the leading
    // skip in parse passes over blank lines and the key scan stops at a line end.
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool is_line_end(char16_t c) {
    return c == u'\n' || c == u'\r';
}

}  // namespace

std::map<std::u16string, std::u16string> KeyValueFile::parse(const std::u16string& t) {
    std::map<std::u16string, std::u16string> map;
    size_t i = 0;
    const size_t n = t.size();
    while (i < n) {
        while (i < n && is_space(t[i])) ++i;
        if (i >= n) break;
        const size_t key_start = i;
        while (i < n && !is_space(t[i]) && t[i] != u'=') ++i;
        std::u16string key = t.substr(key_start, i - key_start);
        // With "=", everything after it up to the line end is the value, leading spaces included.
        // Without it, spaces but not a line end are skipped, so "a   b" maps a to b and a lone "a"
        // maps a to an empty value.
        if (i < n && t[i] == u'=') {
            ++i;
        } else {
            while (i < n && is_space(t[i]) && !is_line_end(t[i])) ++i;
        }
        const size_t value_start = i;
        while (i < n && !is_line_end(t[i])) ++i;
        // A key is empty only when "=" starts the token, as in "=x", and such a line is dropped; a
        // repeated key is overwritten, so the last line wins.
        if (!key.empty()) map[std::move(key)] = t.substr(value_start, i - value_start);
    }
    return map;
}

KeyValueFile::KeyValueFile(const std::u16string& path) {
    reload(path);
}

bool KeyValueFile::reload(const std::u16string& path) {
    FileStream stream;
    if (!stream.open(path, FileStream::mode_read)) return false;
    // The limit lets read_text take the whole file; map_ and path_ change only after the open
    // succeeded.
    map_ = parse(read_text(stream, 0x7FFFFFFF));
    path_ = path;
    return true;
}

std::u16string KeyValueFile::get(const std::u16string& key,
                                 const std::u16string& default_value) const {
    auto it = map_.find(key);
    return it == map_.end() ? default_value : it->second;
}

std::u16string KeyValueFile::get(const std::u16string& key) const {
    auto it = map_.find(key);
    return it == map_.end() ? key : it->second;
}

void KeyValueFile::set(const std::u16string& key, const std::u16string& value) {
    map_[key] = value;
}

bool KeyValueFile::save(const std::u16string& path) const {
    if (path.empty()) return false;
    std::u16string text;
    // Map iteration gives key order; each character is then stored low byte first after the
    // byte-order mark.
    for (const auto& [key, value] : map_) text += key + u" " + value + u"\n";
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text)
        bytes.push_back(static_cast<char>(c & 0xFF)), bytes.push_back(static_cast<char>(c >> 8));

    const std::u16string target = expand_path_macros(path);
    return host::write_file_atomically(host::to_host_path(target), bytes);
}

}  // namespace platform
