#pragma once
// The folders of the emulated device, taken from the environment on every call
// so that tests (and a person) can point them elsewhere:
//   TUNELATHE_ROOT         the host folder that stands for the device root "\" (default "/")
//   TUNELATHE_TEMP         the device's "\Temp" (default $TMPDIR, else /tmp)
//   TUNELATHE_CONFIG_HOME  where the registry file lives
//                          (default $XDG_CONFIG_HOME/tunelathe, else ~/.config/tunelathe)
// plus the folder where the device's processes meet (lock files, window sockets):
// TUNELATHE_TEMP when set (an emulated device), else $XDG_RUNTIME_DIR, else the
// temporary folder.
#include <filesystem>
#include <string>

namespace host {

std::filesystem::path device_root();
std::filesystem::path temp_folder();
std::filesystem::path config_home();
std::filesystem::path runtime_folder();
// The user's home folder ($HOME, else the password database, else "/").
std::filesystem::path home_folder();

// An environment variable's value, or empty when it is unset.
std::string environment(const char* name);

}  // namespace host
