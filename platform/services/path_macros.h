#pragma once
// Path macros: a leading "%app_path%", "%my_documents%", "%windows%" ... is
// replaced by its folder and every slash after it becomes a backslash, giving a
// device path (host/fs/device_path.h says where device paths land).
#include <string>
#include <string_view>

namespace platform {

// The full device path of the running executable, its folder (without the
// separator) and its file name (extension included). Computed once, on first
// use, and never changed after.
const std::u16string& app_full_name();
const std::u16string& app_path();
const std::u16string& app_name();

// The folder part (before the last "\" or "/", without it; empty when there is
// none) and the file name part (after it; the whole text when there is none).
void split_app_full_name(std::u16string_view full_name, std::u16string& path, std::u16string& name);

// The running executable's device path; a path of 1024 characters or more is a
// fatal error.
std::u16string get_app_path();

// The device path of a shell special folder by CSIDL number (5 documents,
// 0x24 Windows, 7 startup, 2 programs, 0x0B start menu, 0x26 program files);
// empty when there is none. Looked up on every call.
std::u16string get_special_folder(int csidl);

// Expands a macro at the very start of the path and converts "/" to "\".
std::u16string expand_path_macros(std::u16string_view path);

}  // namespace platform
