/*
 * Reads and writes DWORD and string registry values addressed by a full key path. Each call splits
 * the path into a root handle and a sub-key, then opens the key with RegistryKey::create. Reads
 * work in two steps: a one-byte probe learns the value's type and size, then a second query fills
 * storage of that size.
 */
#include "platform/services/registry.h"

#include <vector>

#include "host/registry/registry.h"

namespace platform {

using namespace host;

bool split_registry_path(std::u16string_view path, uint32_t& root, std::u16string& sub_key) {
    static const struct {
        std::u16string_view name;
        uint32_t key;
    } roots[] = {
        {u"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
        {u"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
        {u"HKEY_USERS", HKEY_USERS},
        {u"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    };
    for (const auto& r : roots) {
        // Roots are matched by prefix in table order. The character after the root name is taken
        // as the separator and dropped, so "HKEY_USERS\x" gives sub-key "x" and a bare
        // "HKEY_USERS" gives an empty one.
        if (path.substr(0, r.name.size()) != r.name) continue;
        root = r.key;
        sub_key =
            path.size() > r.name.size() ? std::u16string(path.substr(r.name.size() + 1)) : u"";
        return true;
    }
    return false;
}

namespace {

bool open_key(std::u16string_view path, uint32_t access, RegistryKey& key) {
    uint32_t root = 0;
    std::u16string sub_key;
    return split_registry_path(path, root, sub_key) &&
           key.create(root, sub_key, access) == ERROR_SUCCESS;
}

}  // namespace

bool registry_read_dword(std::u16string_view path, std::u16string_view name, uint32_t& out) {
    RegistryKey key;
    if (!open_key(path, KEY_READ, key)) return false;
    uint8_t probe = 0;
    uint32_t type = 0, size = 1;
    // Against a one-byte buffer, a four-byte DWORD answers ERROR_MORE_DATA with its type and size
    // filled in; any other result means a missing value, another type or an error.
    if (key.query_value(name, &type, &probe, &size) != ERROR_MORE_DATA || type != REG_DWORD)
        return false;
    // The value is exactly four bytes by its type; never read more into out.
    if (size != sizeof out) return false;
    // out is written only by this query, so each earlier return leaves it unchanged.
    return key.query_value(name, &type, &out, &size) == ERROR_SUCCESS;
}

bool registry_read_string(std::u16string_view path, std::u16string_view name, std::u16string& out) {
    RegistryKey key;
    if (!open_key(path, KEY_READ, key)) return false;
    uint8_t probe = 0;
    uint32_t type = 0, size = 1;
    const int32_t first = key.query_value(name, &type, &probe, &size);
    // Success with a one-byte buffer means the value takes 0 or 1 bytes and holds no whole
    // character, so it reads as empty.
    if (first == ERROR_SUCCESS) {
        out.clear();
        return true;
    }
    if (first != ERROR_MORE_DATA || type != REG_SZ) return false;
    // Room for an odd last byte; a value without a terminator (a hand-edited file)
    // is cut at the end of the buffer, never read past it.
    std::vector<char16_t> buffer(size / 2 + 1, u'\0');
    uint32_t room = size;
    if (key.query_value(name, &type, buffer.data(), &room) != ERROR_SUCCESS) return false;
    // The view spans the whole buffer; when find sees no zero character it returns npos and substr
    // keeps all of it.
    const std::u16string_view text(buffer.data(), buffer.size());
    out.assign(text.substr(0, text.find(u'\0')));  // up to the first zero character
    return true;
}

bool registry_write_string(std::u16string_view path, std::u16string_view name,
                           const std::u16string& text) {
    RegistryKey key;
    if (!open_key(path, KEY_ALL_ACCESS, key)) return false;
    // The byte count includes the terminating zero, so "ab" is written as 6 bytes.
    return key.set_value(name, REG_SZ, text.c_str(),
                         static_cast<uint32_t>((text.size() + 1) * 2)) == ERROR_SUCCESS;
}

bool registry_write_dword(std::u16string_view path, std::u16string_view name, uint32_t value) {
    RegistryKey key;
    if (!open_key(path, KEY_ALL_ACCESS, key)) return false;
    return key.set_value(name, REG_DWORD, &value, sizeof value) == ERROR_SUCCESS;
}

bool is_phone_call_active() {
    uint32_t calls = 0;
    // A missing value or a failed read counts as no active call.
    return registry_read_dword(u"HKEY_LOCAL_MACHINE\\System\\State\\Phone", u"Active Call Count",
                               calls) &&
           calls != 0;
}

}  // namespace platform
