#pragma once
// A dictionary of key-value lines, as the language files and the settings file
// hold them. Each line is a key, then "=" or white space, then the value up to
// the end of the line; 8-bit or UTF-16 text (read_text), LF or CR LF line ends.
// A later line with the same key wins; keys compare exactly.
#include <map>
#include <string>

namespace platform {

class KeyValueFile {
public:
    KeyValueFile() = default;
    // Loads the file; a missing or unreadable one leaves the dictionary empty.
    explicit KeyValueFile(const std::u16string& path);

    // Loads into a fresh dictionary, which replaces the current one only when
    // the file could be read; then the path is remembered.
    bool reload(const std::u16string& path);

    // The value of the key, or default_value when there is none.
    std::u16string get(const std::u16string& key, const std::u16string& default_value) const;
    // The value of the key, or the key itself when there is none (text lookup).
    std::u16string get(const std::u16string& key) const;
    bool contains(const std::u16string& key) const { return map_.count(key) != 0; }

    void set(const std::u16string& key, const std::u16string& value);
    void erase(const std::u16string& key) { map_.erase(key); }

    // Writes the dictionary as UTF-16LE with its byte-order mark, one
    // "key value" line per entry ended by a line feed, in key order. The file is
    // replaced atomically (a temporary file beside it, then a rename), so a
    // failed save (false) leaves the old file as it was. Without a path, the
    // path last loaded is used.
    bool save(const std::u16string& path) const;
    bool save() const { return save(path_); }

    const std::map<std::u16string, std::u16string>& entries() const { return map_; }
    const std::u16string& path() const { return path_; }

    // The dictionary of a text, as a file holding it would give.
    static std::map<std::u16string, std::u16string> parse(const std::u16string& text);

private:
    std::map<std::u16string, std::u16string> map_;
    std::u16string path_;
};

}  // namespace platform
