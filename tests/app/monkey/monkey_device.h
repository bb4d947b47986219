#pragma once
// The monkey's device: one scratch folder that holds everything the program
// may touch (the device root with songs and oddities to browse, the
// configuration and temporary folders, a home, caches and a stand-in for the
// desktop's opener that only writes down what it was asked to open).
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace monkey {

namespace fs = std::filesystem;

class MonkeyDevice {
public:
    MonkeyDevice();

    const fs::path& folder() const { return dir_.path(); }
    fs::path root() const { return folder() / "root"; }
    fs::path temp() const { return folder() / "tmp"; }
    fs::path log_file() const { return temp() / "tunelathe.txt"; }
    fs::path opened_file() const { return folder() / "opened.txt"; }

    // The host paths a life may start with on its command line: a song, a
    // ringtone in the ringtone folder, a file that is no audio; empty for none.
    const std::vector<std::string>& command_lines() const { return command_lines_; }
    // The program's environment: the device's folders and nothing of the user's.
    std::vector<std::string> environment(double audio_speed, bool leak_check) const;
    // The diagnostic log as UTF-8 (empty when there is none yet).
    std::string log() const;

private:
    void add_files();

    testing_support::TempDir dir_;
    std::vector<std::string> command_lines_;
};

}  // namespace monkey
