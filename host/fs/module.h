#pragma once
// Where the running program lies, as the device sees it.
#include <filesystem>
#include <string>

namespace host {

// The host path of the running executable (/proc/self/exe).
std::filesystem::path module_host_path();

// The device path of the running executable. When its folder lies outside the
// device root (say, a build tree while the root is a test folder), that folder
// is mounted as "\Program Files\<program name>" so the program still finds the
// files beside it.
std::u16string module_file_name();

}  // namespace host
