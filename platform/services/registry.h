#pragma once
// Registry access by full key path ("HKEY_CURRENT_USER\Software\YELK"), and the
// phone state. Keys are created when missing, even by a read; a path whose root
// is not HKEY_CLASSES_ROOT, HKEY_LOCAL_MACHINE, HKEY_USERS or HKEY_CURRENT_USER
// fails without touching the registry. Nothing is logged or raised: false reads
// as an absent value.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The root key of a path and the sub-key after the root name and one separator;
// false for an unknown root.
bool split_registry_path(std::u16string_view path, uint32_t& root, std::u16string& sub_key);

// A DWORD value; a value of any other type fails and leaves out unchanged.
bool registry_read_dword(std::u16string_view path, std::u16string_view name, uint32_t& out);
// A string value; a value of 0 or 1 bytes reads as an empty text.
bool registry_read_string(std::u16string_view path, std::u16string_view name, std::u16string& out);
bool registry_write_string(std::u16string_view path, std::u16string_view name,
                           const std::u16string& text);
// Not in the handheld's program, but the tests and tools need to set switches.
bool registry_write_dword(std::u16string_view path, std::u16string_view name, uint32_t value);

// True while the phone system counts an active call.
bool is_phone_call_active();

}  // namespace platform
