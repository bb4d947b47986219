#pragma once
// The program's settings file: a UTF-16LE text with its byte-order mark and one
// "key value" line per setting, each ended by a single line feed, in the order
// the values were set. Reading goes through the key-value reader, which also
// takes 8-bit text and "key=value" lines written by hand.
//
// An object is used in one direction: get() reads the whole file on its first
// call; set() collects lines, and write() (or the destructor) replaces the file
// with them in one step: the bytes go to a temporary file beside it, which is
// renamed over the old one, so a failed write or a kill midway keeps the old
// settings. An object on which nothing was set writes nothing.
// User-interface thread only.
#include <memory>
#include <string>

#include "platform/services/key_value_file.h"

namespace app {

class SettingsFile {
public:
    explicit SettingsFile(std::u16string path) : path_(std::move(path)) {}
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    // The key's value; the default when the key is missing, or when its value
    // is empty and the default is not. A missing file reads as empty.
    std::u16string get(const std::u16string& key, const std::u16string& default_value);

    // Adds the line "key value". An empty value, a single space and a value
    // holding a line break are not stored (they would not read back, and a
    // line break could forge another key).
    void set(const std::u16string& key, const std::u16string& value);

    // Replaces the file with the lines set so far; true when they are stored
    // (or nothing was set). The destructor calls it for lines not yet written.
    bool write();

    // The exact bytes write() stores for the lines set so far.
    std::string bytes() const;

private:
    std::u16string path_;
    std::u16string pending_;
    bool dirty_ = false;
    std::unique_ptr<platform::KeyValueFile> reader_;
};

}  // namespace app
