/*
 * Checks how the host picks its folders: the program's own variables come first, then the usual
 * system ones, then fixed defaults. It also checks that the last-error value belongs to each
 * thread. Env sets or unsets variables for one block and restores the old values in its
 * destructor, so each block leaves the process environment as it found it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/core/environment.h"
#include "host/core/last_error.h"

namespace {

// Sets (or with nullopt unsets) variables for the lifetime of the object.
class Env {
public:
    // Records each old value before changing it, using POSIX setenv and unsetenv; nullopt means
    // unset.
    Env(std::initializer_list<std::pair<const char*, std::optional<std::string>>> values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            value ? setenv(name, value->c_str(), 1) : unsetenv(name);
        }
    }
    // Puts back each recorded value, unsetting the variables that had none.
    ~Env() {
        for (const auto& [name, value] : saved_)
            value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }

private:
    // Holds the names as the caller's pointers, which are string literals here.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

}  // namespace

TEST(Environment, FoldersFallBackInOrder) {
    const std::nullopt_t unset = std::nullopt;
    {
        // With only HOME set, the defaults show: root "/", temp "/tmp", config under
        // HOME/.config/tunelathe, and runtime falling back to the temp folder.
        Env env{{"TUNELATHE_ROOT", unset},        {"TUNELATHE_TEMP", unset},  {"TMPDIR", unset},
                {"TUNELATHE_CONFIG_HOME", unset}, {"XDG_CONFIG_HOME", unset}, {"HOME", "/home/ann"},
                {"XDG_RUNTIME_DIR", unset}};
        EXPECT_EQ(host::device_root(), "/");
        EXPECT_EQ(host::temp_folder(), "/tmp");
        EXPECT_EQ(host::config_home(), "/home/ann/.config/tunelathe");
        EXPECT_EQ(host::runtime_folder(), "/tmp");
    }
    {
        // TMPDIR gives the temp folder and XDG_CONFIG_HOME gets "/tunelathe" appended. The runtime
        // folder takes XDG_RUNTIME_DIR rather than the temp folder "/var/tmp".
        Env env{{"TUNELATHE_TEMP", unset},
                {"TMPDIR", "/var/tmp"},
                {"TUNELATHE_CONFIG_HOME", unset},
                {"XDG_CONFIG_HOME", "/cfg"},
                {"XDG_RUNTIME_DIR", "/tmp"}};
        EXPECT_EQ(host::temp_folder(), "/var/tmp");
        EXPECT_EQ(host::config_home(), "/cfg/tunelathe");
        EXPECT_EQ(host::runtime_folder(), "/tmp");
    }
    {
        // Each program variable wins outright. The runtime folder follows TUNELATHE_TEMP here.
        Env env{{"TUNELATHE_ROOT", "/srv/device"},
                {"TUNELATHE_TEMP", "/srv/t"},
                {"TUNELATHE_CONFIG_HOME", "/srv/c"}};
        EXPECT_EQ(host::device_root(), "/srv/device");
        EXPECT_EQ(host::temp_folder(), "/srv/t");
        EXPECT_EQ(host::config_home(), "/srv/c");
        EXPECT_EQ(host::runtime_folder(), "/srv/t");  // copies of one emulated device meet there
    }
}

TEST(Environment, LastErrorIsPerThread) {
    host::set_last_error(5);
    // A new thread starts at 0, not at the 5 set on this one.
    std::thread([] { EXPECT_EQ(host::get_last_error(), 0u); }).join();
    EXPECT_EQ(host::get_last_error(), 5u);
}
