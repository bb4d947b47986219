/*
 * Converts between the in-memory hive and its .reg text. parse decodes the bytes to UTF-16, joins
 * continued hex lines, then walks the lines holding a pointer to the key of the current section,
 * and sends each other line through parse_value. serialize writes the header, then every key in
 * the order of Hive::keys, each value as a quoted string, a dword: number or a hex list that
 * hex_text wraps the way logical_lines joins it back. Hive::create adds missing parents before a
 * child, so parents come before their children in keys.
 */
#include "host/registry/reg_format.h"

#include <cstdio>
#include <optional>

#include "host/core/text.h"
#include "host/registry/registry.h"

namespace host::reg {
namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";

// The size check rejects names of different lengths before either is lowered.
bool same(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && to_lower(a) == to_lower(b);
}

// UTF-16LE when the bytes start with FF FE, pairing bytes low first and ignoring a final odd byte;
// otherwise a UTF-8 byte-order mark is dropped and the rest goes through ansi_to_wide.
std::u16string decode(std::string_view bytes) {
    if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF &&
        static_cast<uint8_t>(bytes[1]) == 0xFE) {
        std::u16string text;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            text.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                                 static_cast<uint8_t>(bytes[i + 1]) << 8));
        return text;
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return ansi_to_wide(bytes);
}

// Strips spaces and tabs at both ends and a carriage return at the end, so CRLF files read like LF
// ones.
std::u16string_view trim(std::u16string_view s) {
    while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\t' || s.back() == u'\r'))
        s.remove_suffix(1);
    return s;
}

// Logical lines: a line ending in "\" continues on the next one.
std::vector<std::u16string> logical_lines(std::u16string_view text) {
    std::vector<std::u16string> lines;
    std::u16string current;
    bool continued = false;
    size_t start = 0;
    // The <= lets a text without a final newline yield its last line; a text ending in a newline
    // yields one more empty line, which the non-empty checks drop.
    while (start <= text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos) end = text.size();
        std::u16string_view line = trim(text.substr(start, end - start));
        if (continued) {
            current += line;
        } else {
            if (!current.empty()) lines.push_back(current);
            current = line;
        }
        // Only lines holding "=hex" continue, as hex_text writes them; a backslash ending any
        // other line stays part of it. The backslash is removed and the next trimmed line is
        // appended.
        continued = !current.empty() && current.back() == u'\\' &&
                    current.find(u"=hex") != std::u16string::npos;
        if (continued) current.pop_back();
        start = end + 1;
    }
    if (!current.empty()) lines.push_back(current);
    return lines;
}

// A quoted string at s[pos] ("..." with \\ and \" escapes); pos moves past it.
std::optional<std::u16string> quoted(std::u16string_view s, size_t& pos) {
    if (pos >= s.size() || s[pos] != u'"') return std::nullopt;
    std::u16string out;
    for (size_t i = pos + 1; i < s.size(); ++i) {
        if (s[i] == u'\\' && i + 1 < s.size()) {
            out.push_back(s[++i]);
        } else if (s[i] == u'"') {
            pos = i + 1;
            return out;
        } else {
            out.push_back(s[i]);
        }
    }
    return std::nullopt;
}

int hex_digit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Each byte is exactly two hex digits, separated by commas, spaces or tabs: "de, ad" gives DE AD,
// while "abc" or "a,b" fail; an empty or separator-only text gives no bytes.
std::optional<std::vector<uint8_t>> hex_bytes(std::u16string_view s) {
    std::vector<uint8_t> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == u' ' || s[i] == u'\t' || s[i] == u',')) ++i;
        if (i >= s.size()) break;
        if (i + 1 >= s.size()) return std::nullopt;
        int hi = hex_digit(s[i]), lo = hex_digit(s[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<uint8_t>(hi << 4 | lo));
        i += 2;
        if (i < s.size() && s[i] != u',' && s[i] != u' ' && s[i] != u'\t') return std::nullopt;
    }
    return out;
}

// Little-endian UTF-16 with a two-byte terminator: "Hi" gives 48 00 69 00 00 00, the layout
// plain_string accepts back.
std::vector<uint8_t> utf16_bytes(std::u16string_view text) {
    std::vector<uint8_t> out;
    for (char16_t c : text)
        out.push_back(static_cast<uint8_t>(c)), out.push_back(static_cast<uint8_t>(c >> 8));
    out.push_back(0), out.push_back(0);
    return out;
}

// A line is @ or a quoted name, optional blanks, =, then a quoted string (REG_SZ), dword: with one
// to eight hex digits, or hex: or hex(t): bytes.
std::optional<Value> parse_value(std::u16string_view line) {
    Value value;
    size_t pos = 0;
    if (line.substr(0, 1) == u"@") {
        pos = 1;
    } else {
        auto name = quoted(line, pos);
        if (!name) return std::nullopt;
        value.name = *name;
    }
    while (pos < line.size() && (line[pos] == u' ' || line[pos] == u'\t')) ++pos;
    if (pos >= line.size() || line[pos] != u'=') return std::nullopt;
    std::u16string_view data = trim(line.substr(pos + 1));
    if (!data.empty() && data.front() == u'"') {
        size_t p = 0;
        auto text = quoted(data, p);
        // Nothing but blanks may follow the closing quote.
        if (!text || !trim(data.substr(p)).empty()) return std::nullopt;
        value.type = REG_SZ;
        value.data = utf16_bytes(*text);
    } else if (data.substr(0, 6) == u"dword:") {
        std::u16string_view digits = data.substr(6);
        if (digits.empty() || digits.size() > 8) return std::nullopt;
        uint32_t n = 0;
        for (char16_t c : digits) {
            int d = hex_digit(c);
            if (d < 0) return std::nullopt;
            n = n << 4 | static_cast<uint32_t>(d);
        }
        value.type = REG_DWORD;
        // Stored little-endian: dword:00000102 gives 02 01 00 00.
        for (int i = 0; i < 4; ++i) value.data.push_back(static_cast<uint8_t>(n >> (8 * i)));
    } else if (data.substr(0, 4) == u"hex:" || data.substr(0, 4) == u"hex(") {
        size_t colon = data.find(u':');
        value.type = REG_BINARY;
        // hex(t) needs at least one hex digit in the parentheses and the colon right after them:
        // hex(7): gives type 7, while hex():, hex(7)x: or an unclosed parenthesis fail.
        if (data[3] == u'(') {
            size_t close = data.find(u')');
            if (close == std::u16string_view::npos || close + 1 != colon || close == 4)
                return std::nullopt;
            uint32_t t = 0;
            for (char16_t c : data.substr(4, close - 4)) {
                int d = hex_digit(c);
                // A digit is refused once t already fills 28 bits, so the type never overflows 32
                // bits; leading zeros still pass.
                if (d < 0 || t > 0x0FFFFFFF) return std::nullopt;
                t = t << 4 | static_cast<uint32_t>(d);
            }
            value.type = t;
        }
        auto bytes = hex_bytes(data.substr(colon + 1));
        if (!bytes) return std::nullopt;
        value.data = std::move(*bytes);
    } else {
        return std::nullopt;  // "-" (delete) and anything unknown
    }
    return value;
}

// True when the path starts with one of the four root names, case ignored, followed by its end or
// a backslash: HKEY_USERS\S passes, HKEY_USERSX does not.
bool known_root(std::u16string_view path) {
    for (uint32_t root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS}) {
        std::u16string_view name = root_name(root);
        if (same(path.substr(0, name.size()), name) &&
            (path.size() == name.size() || path[name.size()] == u'\\'))
            return true;
    }
    return false;
}

std::string escape(std::u16string_view text) {
    std::u16string out;
    for (char16_t c : text) {
        if (c == u'\\' || c == u'"') out.push_back(u'\\');
        out.push_back(c);
    }
    return utf16_to_utf8(out);
}

// A string value that reads back unchanged from the quoted form.
std::optional<std::u16string> plain_string(const std::vector<uint8_t>& data) {
    // Needs an even size, a final 00 00 and no character below 0x20 or surrogate half; otherwise
    // serialize writes the REG_SZ as hex(1): bytes, which keeps embedded zeros, line breaks and
    // odd lengths intact.
    if (data.size() < 2 || data.size() % 2 != 0) return std::nullopt;
    std::u16string text;
    for (size_t i = 0; i + 2 < data.size(); i += 2) {
        char16_t c = static_cast<char16_t>(data[i] | data[i + 1] << 8);
        if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        text.push_back(c);
    }
    if (data[data.size() - 2] != 0 || data.back() != 0) return std::nullopt;
    return text;
}

// Writes two-digit lowercase bytes joined by commas; column starts at the length of the text
// already on the line, and once it passes 75 after a comma the line breaks with a backslash and a
// two-space indent, which logical_lines joins and trim removes.
std::string hex_text(const std::vector<uint8_t>& data, size_t prefix_length) {
    std::string out;
    size_t column = prefix_length;
    for (size_t i = 0; i < data.size(); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02x", data[i]);
        out += byte;
        column += 2;
        if (i + 1 < data.size()) {
            out += ',';
            ++column;
            if (column > 75) out += "\\\n  ", column = 2;
        }
    }
    return out;
}

}  // namespace

Value* Key::find(std::u16string_view name) {
    for (Value& v : values)
        if (same(v.name, name)) return &v;
    return nullptr;
}

bool Key::erase(std::u16string_view name) {
    // Removes every value whose name matches, case ignored.
    return std::erase_if(values, [&](const Value& v) { return same(v.name, name); }) > 0;
}

Key* Hive::find(std::u16string_view path) {
    for (Key& k : keys)
        if (same(k.path, path)) return &k;
    return nullptr;
}

// Parents are made first by cutting at the last backslash down to the root name:
// HKEY_CURRENT_USER\A\B adds the root, then its A, then the key itself. Each push_back may move
// keys, so references and pointers from earlier find or create calls must not be kept across it.
Key& Hive::create(std::u16string_view path) {
    if (Key* k = find(path)) return *k;
    const size_t cut = path.rfind(u'\\');
    if (cut != std::u16string_view::npos) create(path.substr(0, cut));
    keys.push_back(Key{std::u16string(path), {}});
    return keys.back();
}

Hive parse(std::string_view bytes) {
    Hive hive;
    Key* current = nullptr;
    for (const std::u16string& line : logical_lines(decode(bytes))) {
        if (line.empty() || line[0] == u';') continue;
        if (line[0] == u'[') {
            // Every section header ends the previous section, so values after a deletion section,
            // a malformed header or an unknown root are dropped until the next usable one.
            current = nullptr;
            // A header must end with ] and hold at least one character; [-...] deletion sections
            // are skipped.
            if (line.back() != u']' || line.size() < 3 || line[1] == u'-') continue;
            std::u16string path = line.substr(1, line.size() - 2);
            while (!path.empty() && path.back() == u'\\') path.pop_back();
            if (known_root(path)) current = &hive.create(path);
            continue;
        }
        if (!current) continue;
        if (auto value = parse_value(line)) {
            // A repeated name replaces the earlier value in place, taking the later spelling and
            // keeping the earlier position.
            if (Value* old = current->find(value->name)) {
                *old = std::move(*value);
            } else {
                current->values.push_back(std::move(*value));
            }
        }
    }
    return hive;
}

// Every key is written, values or not, after a blank line; a REG_DWORD of other than four bytes
// and a REG_SZ that plain_string refuses fall back to hex(t): bytes.
std::string serialize(const Hive& hive) {
    std::string out(kHeader);
    out += "\n";
    for (const Key& key : hive.keys) {
        out += "\n[" + utf16_to_utf8(key.path) + "]\n";
        for (const Value& v : key.values) {
            std::string line = v.name.empty() ? "@=" : "\"" + escape(v.name) + "\"=";
            if (v.type == REG_SZ && plain_string(v.data)) {
                line += "\"" + escape(*plain_string(v.data)) + "\"";
            } else if (v.type == REG_DWORD && v.data.size() == 4) {
                char digits[16];
                std::snprintf(digits, sizeof digits, "dword:%08x",
                              v.data[0] | v.data[1] << 8 | v.data[2] << 16 |
                                  static_cast<uint32_t>(v.data[3]) << 24);
                line += digits;
            } else {
                char prefix[24];
                if (v.type == REG_BINARY) {
                    std::snprintf(prefix, sizeof prefix, "hex:");
                } else {
                    std::snprintf(prefix, sizeof prefix, "hex(%x):", v.type);
                }
                line += prefix;
                // Passing the line's length lets hex_text wrap by the full width, name and prefix
                // included.
                line += hex_text(v.data, line.size());
            }
            out += line + "\n";
        }
    }
    return out;
}

// Empty for anything but the four roots, which makes RegistryKey::create refuse the root.
std::u16string_view root_name(uint32_t root) {
    switch (root) {
        case HKEY_CLASSES_ROOT:
            return u"HKEY_CLASSES_ROOT";
        case HKEY_CURRENT_USER:
            return u"HKEY_CURRENT_USER";
        case HKEY_LOCAL_MACHINE:
            return u"HKEY_LOCAL_MACHINE";
        case HKEY_USERS:
            return u"HKEY_USERS";
        default:
            return {};
    }
}

}  // namespace host::reg
