/*
 * Implements RegistryKey over the hive held by HiveFile's single instance: a key keeps only its
 * root, full path, access mask and open flag, and every call looks the path up afresh. Queries run
 * a callback through HiveFile::read; changes run one through HiveFile::modify, whose callback
 * reports whether it changed the hive. Because the file may change between calls, set_value
 * re-creates its key when missing and query_value treats a missing key as a missing value.
 */
#include "host/registry/registry.h"

#include <cstring>

#include "host/registry/hive_file.h"

namespace host {

using reg::Hive;
using reg::HiveFile;

int32_t RegistryKey::create(uint32_t root, std::u16string_view sub_key, uint32_t access) {
    // Cleared first so that a failed create leaves the key closed.
    open_ = false;
    const std::u16string_view name = reg::root_name(root);
    if (name.empty()) return ERROR_INVALID_HANDLE;
    while (!sub_key.empty() && sub_key.front() == u'\\') sub_key.remove_prefix(1);
    while (!sub_key.empty() && sub_key.back() == u'\\') sub_key.remove_suffix(1);
    // Outer backslashes are dropped first, so "\Software\" and "Software" name the same key and an
    // empty sub_key opens the root itself.
    std::u16string path(name);
    if (!sub_key.empty()) path += u"\\" + std::u16string(sub_key);

    // The read comes first so that opening an existing key needs no modify; the modify callback
    // checks again, since the file may have gained the key in between.
    const bool exists = HiveFile::instance().read([&](Hive& h) { return h.find(path) != nullptr; });
    if (!exists && !HiveFile::instance().modify([&](Hive& h) {
            if (h.find(path)) return false;
            h.create(path);
            return true;
        }))
        return ERROR_ACCESS_DENIED;
    root_ = root;
    path_ = std::move(path);
    access_ = access;
    open_ = true;
    return ERROR_SUCCESS;
}

int32_t RegistryKey::query_value(std::u16string_view name, uint32_t* type, void* data,
                                 uint32_t* size) const {
    if (!open_) return ERROR_INVALID_HANDLE;
    if (!(access_ & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    // Without size only the type is reported; without data the size needed is written; with a
    // 4-byte buffer for a 6-byte value, *size becomes 6 and ERROR_MORE_DATA returns with nothing
    // copied.
    if (data && !size) return ERROR_INVALID_PARAMETER;
    return HiveFile::instance().read([&](Hive& h) -> int32_t {
        reg::Key* key = h.find(path_);
        reg::Value* value = key ? key->find(name) : nullptr;
        if (!value) return ERROR_FILE_NOT_FOUND;
        if (type) *type = value->type;
        const auto needed = static_cast<uint32_t>(value->data.size());
        if (!size) return ERROR_SUCCESS;
        const uint32_t room = *size;
        *size = needed;
        if (!data) return ERROR_SUCCESS;
        if (room < needed) return ERROR_MORE_DATA;
        if (needed) std::memcpy(data, value->data.data(), needed);
        return ERROR_SUCCESS;
    });
}

int32_t RegistryKey::set_value(std::u16string_view name, uint32_t type, const void* data,
                               uint32_t size) {
    if (!open_) return ERROR_INVALID_HANDLE;
    if (!(access_ & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    if (size && !data) return ERROR_INVALID_PARAMETER;
    const auto* bytes = static_cast<const uint8_t*>(data);
    reg::Value value{std::u16string(name), type, std::vector<uint8_t>(bytes, bytes + size)};
    const bool ok = HiveFile::instance().modify([&](Hive& h) {
        // create rather than find, so a key removed from the file by hand comes back with the
        // value.
        reg::Key& key = h.create(path_);
        if (reg::Value* old = key.find(name)) {
            // An identical value changes nothing; an existing value keeps its name's spelling.
            if (old->type == value.type && old->data == value.data) return false;
            old->type = value.type;
            old->data = value.data;
        } else {
            key.values.push_back(value);
        }
        return true;
    });
    return ok ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

int32_t RegistryKey::delete_value(std::u16string_view name) {
    if (!open_) return ERROR_INVALID_HANDLE;
    if (!(access_ & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    bool found = false;
    const bool ok = HiveFile::instance().modify([&](Hive& h) {
        reg::Key* key = h.find(path_);
        if (!key) return false;
        found = key->erase(name);
        return found;
    });
    if (!ok) return ERROR_WRITE_FAULT;
    return found ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

}  // namespace host
