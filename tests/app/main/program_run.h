#pragma once
// Runs the tunelathe program as a user would, on the headless screen and the
// headless sound output, in a device of its own (a fresh root, configuration
// and temporary folder), driven by an automation script.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "host/core/text.h"
#include "support/temp_dir.h"

namespace program_tests {

namespace fs = std::filesystem;

// A stereo 44.1 kHz tone of the given length.
inline void write_tune(const fs::path& path, double seconds) {
    const uint32_t frames = uint32_t(seconds * 44100), bytes = frames * 4;
    auto u32 = [](uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    std::string out = "RIFF" + u32(36 + bytes) + "WAVEfmt " + u32(16) + std::string("\1\0\2\0", 4) +
                      u32(44100) + u32(176400) + std::string("\4\0\x10\0", 4) + "data" + u32(bytes);
    for (uint32_t i = 0; i < frames; ++i) {
        const auto v = int16_t(8000 * std::sin(i * 2 * M_PI * 440 / 44100));
        for (int c = 0; c < 2; ++c) out += {char(v & 0xFF), char((v >> 8) & 0xFF)};
    }
    testing_support::write_file(path, out);
}

inline fs::path program() {
    return fs::path(TL_BINARY_DIR) / "app/main/tunelathe";
}

// A device of its own for each run: a fresh root, configuration and temporary
// folder, and an environment made from nothing but what the device sets, so
// that nothing of the machine the tests run on (a paired phone's tool on PATH,
// its gvfs mounts, the user's home, configuration or cache) reaches the
// program. The desktop's tools are stand-ins a test writes into bin(), the
// only folder on PATH; gvfs mounts are folders it makes under gvfs().
class Device {
public:
    Device() {
        for (const fs::path& folder : {music(), config(), temp(), bin(), home(), runtime()})
            fs::create_directories(folder);
        fs::permissions(runtime(), fs::perms::owner_all);
        // The diagnostic log on.
        std::ofstream(config() / "registry.reg")
            << "[HKEY_CURRENT_USER\\Software\\YELK]\n\"Log\"=dword:00000001\n";
        set_env("HOME", home().string());
        set_env("XDG_CONFIG_HOME", (home() / ".config").string());
        set_env("XDG_CACHE_HOME", (home() / ".cache").string());
        set_env("XDG_DATA_HOME", (home() / ".local/share").string());
        set_env("XDG_RUNTIME_DIR", runtime().string());
        set_env("PATH", bin().string());
        set_env("TUNELATHE_ROOT", root().string());
        set_env("TUNELATHE_CONFIG_HOME", config().string());
        set_env("TUNELATHE_TEMP", temp().string());
        set_env("TUNELATHE_DISPLAY", "headless");
        set_env("TUNELATHE_AUDIO", "headless");
        // What the test run itself needs to pass on: the sanitizers' settings
        // and where the libraries are.
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "LD_LIBRARY_PATH",
                                 "LLVM_PROFILE_FILE"})
            if (const char* value = std::getenv(name)) set_env(name, value);
    }
    fs::path root() const { return dir_.path() / "root"; }
    fs::path config() const { return dir_.path() / "config"; }
    fs::path temp() const { return dir_.path() / "tmp"; }
    fs::path music() const { return root() / "music"; }
    fs::path rings() const { return root() / "Windows" / "Rings"; }
    // The only folder on the program's PATH: stand-ins for the desktop's tools.
    fs::path bin() const { return dir_.path() / "bin"; }
    fs::path home() const { return dir_.path() / "home"; }
    // XDG_RUNTIME_DIR, and the gvfs mounts in it.
    fs::path runtime() const { return dir_.path() / "run"; }
    fs::path gvfs() const { return runtime() / "gvfs"; }

    // Sets (or replaces) a variable of the program's environment.
    void set_env(const std::string& name, const std::string& value) {
        for (auto& [n, v] : environment_)
            if (n == name) {
                v = value;
                return;
            }
        environment_.emplace_back(name, value);
    }
    // A stand-in for a desktop tool: an executable shell script in bin(),
    // which itself may use the machine's own commands.
    void add_tool(const std::string& name, const std::string& script) const {
        testing_support::write_file(bin() / name, "#!/bin/sh\nPATH=/usr/bin:/bin\n" + script);
        fs::permissions(bin() / name, fs::perms::owner_all);
    }

    // The command line for `exe` with `script`, in the background when asked.
    std::string command(const std::string& script, const std::string& args = "",
                        const fs::path& exe = program(), double speed = 0) const {
        const fs::path script_path = dir_.path() / ("script" + std::to_string(++scripts_) + ".txt");
        std::ofstream(script_path) << script;
        // `timeout` is found on the test's own PATH; the program sees only its device's.
        std::string line = "timeout 60 env -i";
        for (const auto& [name, value] : environment_) line += " " + name + "=" + quoted(value);
        line += " TUNELATHE_AUDIO_SPEED=" + std::to_string(speed) +
                " TUNELATHE_AUTOMATION=" + quoted(script_path.string()) + " " +
                quoted(exe.string()) + " " + args + " >/dev/null 2>&1";
        return line;
    }
    int run(const std::string& script, const std::string& args = "",
            const fs::path& exe = program(), double speed = 0) const {
        const int status = std::system(command(script, args, exe, speed).c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The diagnostic log so far, as UTF-8.
    std::string log(const std::string& exe_name = "tunelathe") const {
        const std::string bytes = testing_support::read_file(temp() / (exe_name + ".txt"));
        std::u16string text;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            text += char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
        return host::utf16_to_utf8(text);
    }

private:
    // A shell word that stands for `text` whatever it holds.
    static std::string quoted(const std::string& text) {
        std::string out = "'";
        for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    }

    testing_support::TempDir dir_;
    std::vector<std::pair<std::string, std::string>> environment_;
    mutable int scripts_ = 0;
};

}  // namespace program_tests
