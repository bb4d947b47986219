#include "app/monkey/monkey_device.h"

#include <cmath>
#include <cstdint>

#include "host/core/text.h"

namespace monkey {

namespace {

// A 44.1 kHz 16-bit PCM tone of the given length and channel count.
std::string tune(double seconds, int channels) {
    const auto frames = uint32_t(seconds * 44100);
    const uint32_t bytes = frames * 2 * uint32_t(channels);
    auto u32 = [](uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    auto u16 = [](uint32_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string out = "RIFF" + u32(36 + bytes) + "WAVEfmt " + u32(16) + u16(1) + u16(channels) +
                      u32(44100) + u32(44100 * 2 * uint32_t(channels)) + u16(2 * channels) +
                      u16(16) + "data" + u32(bytes);
    for (uint32_t i = 0; i < frames; ++i) {
        const auto v = int16_t(8000 * std::sin(i * 2 * M_PI * 440 / 44100));
        for (int c = 0; c < channels; ++c) out += u16(uint16_t(v));
    }
    return out;
}

}  // namespace

MonkeyDevice::MonkeyDevice() {
    for (const char* sub : {"root/music/Empty folder", "root/Windows/Rings", "config", "tmp",
                            "home", "cache", "data", "bin"})
        fs::create_directories(folder() / sub);
    // The diagnostic log on: it names the panels and forms the monkey reached.
    testing_support::write_file(folder() / "config/registry.reg",
                                "[HKEY_CURRENT_USER\\Software\\YELK]\n\"Log\"=dword:00000001\n");
    testing_support::write_file(folder() / "bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$*\" >>'" +
                                                               opened_file().string() + "'\n");
    fs::permissions(folder() / "bin/xdg-open", fs::perms::owner_all);
    add_files();
}

void MonkeyDevice::add_files() {
    const fs::path music = root() / "music";
    testing_support::write_file(music / "Monkey.wav", tune(4, 2));
    testing_support::write_file(music / "Mono short.wav", tune(0.6, 1));
    testing_support::write_file(music / "notes.wav", "just some text");
    testing_support::write_file(music / "empty.mp3", "");
    testing_support::write_file(music / "Ünïcødé тон" / "Long.wav", tune(30, 1));
    // A song in the ringtone folder: saving it under its own name is refused.
    const fs::path tone = root() / "Windows/Rings/Tone.mp3";
    fs::copy_file(fs::path(TL_TESTDATA_DIR) / "tinytag/vbr44.mp3", tone);
    // An old ringtone under the name the monkey likes to type: its replacing
    // is asked.
    testing_support::write_file(root() / "Windows/Rings/Monkey.mp3", "an old ringtone");
    command_lines_ = {(music / "Monkey.wav").string(), (music / "notes.wav").string(),
                      tone.string(), ""};
}

std::vector<std::string> MonkeyDevice::environment(double audio_speed, bool leak_check) const {
    const std::string f = folder().string();
    return {
        // Only the device's own stand-ins: no desktop tool of the machine (a
        // paired phone's kdeconnect-cli, gio) is ever reached by a monkey.
        "PATH=" + f + "/bin",
        "HOME=" + f + "/home",
        "XDG_CONFIG_HOME=" + f + "/config",
        "XDG_CACHE_HOME=" + f + "/cache",
        "XDG_DATA_HOME=" + f + "/data",
        "XDG_RUNTIME_DIR=" + f + "/tmp",
        "TMPDIR=" + f + "/tmp",
        "TUNELATHE_ROOT=" + root().string(),
        "TUNELATHE_CONFIG_HOME=" + f + "/config",
        "TUNELATHE_TEMP=" + temp().string(),
        "TUNELATHE_DISPLAY=headless",
        "TUNELATHE_AUDIO=headless",
        "TUNELATHE_AUDIO_SPEED=" + std::to_string(audio_speed),
        "TUNELATHE_AUTOMATION=-",
        // A hang is ended with SIGABRT: the sanitizer prints where it was.
        std::string("ASAN_OPTIONS=handle_abort=1:detect_leaks=") + (leak_check ? "1" : "0"),
        "LSAN_OPTIONS=exitcode=23",
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1",
    };
}

std::string MonkeyDevice::log() const {
    std::error_code ec;
    if (!fs::exists(log_file(), ec)) return {};
    const std::string bytes = testing_support::read_file(log_file());
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
    return host::utf16_to_utf8(text);
}

}  // namespace monkey
