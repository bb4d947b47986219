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

class Device {
public:
    Device() {
        fs::create_directories(root() / "music");
        fs::create_directories(config());
        fs::create_directories(temp());
        // The diagnostic log on.
        std::ofstream(config() / "registry.reg")
            << "[HKEY_CURRENT_USER\\Software\\YELK]\n\"Log\"=dword:00000001\n";
    }
    fs::path root() const { return dir_.path() / "root"; }
    fs::path config() const { return dir_.path() / "config"; }
    fs::path temp() const { return dir_.path() / "tmp"; }
    fs::path music() const { return root() / "music"; }
    fs::path rings() const { return root() / "Windows" / "Rings"; }

    // The command line for `exe` with `script`, in the background when asked.
    std::string command(const std::string& script, const std::string& args = "",
                        const fs::path& exe = program(), double speed = 0) const {
        const fs::path script_path = dir_.path() / ("script" + std::to_string(++scripts_) + ".txt");
        std::ofstream(script_path) << script;
        return "TUNELATHE_ROOT='" + root().string() + "' TUNELATHE_CONFIG_HOME='" +
               config().string() + "' TUNELATHE_TEMP='" + temp().string() +
               "' TUNELATHE_DISPLAY=headless TUNELATHE_AUDIO=headless TUNELATHE_AUDIO_SPEED=" +
               std::to_string(speed) + " TUNELATHE_AUTOMATION='" + script_path.string() +
               "' timeout 60 '" + exe.string() + "' " + args + " >/dev/null 2>&1";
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
    testing_support::TempDir dir_;
    mutable int scripts_ = 0;
};

}  // namespace program_tests
