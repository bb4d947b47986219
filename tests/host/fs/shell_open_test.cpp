/*
 * Tests that shell_open starts the system opener with the host path of a device file, or with a
 * URL with its backslashes turned into slashes, plus any extra argument, and does not wait for it
 * to finish. The opener found on PATH writes its arguments to a record file, which the test polls
 * for and reads. With no opener on PATH, shell_open reports failure.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "host/fs/shell_open.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::read_file;

// A stand-in opener on PATH that records its arguments.
TEST(ShellOpen, RunsTheOpenerWithTheHostPathAndDoesNotWait) {
    testing_support::IsolatedHome home;
    testing_support::TempDir bin;
    const fs::path record = bin.path() / "args.txt";
    // The script sleeps one second and then writes its arguments to a ".part" file and renames it,
    // so the record appears whole and only after the delay.
    testing_support::write_file(bin.path() / "xdg-open",
                                "#!/bin/sh\n/bin/sleep 1\nprintf '%s|' \"$@\" > '" +
                                    record.string() + ".part'\n/bin/mv '" + record.string() +
                                    ".part' '" + record.string() + "'\n");
    chmod((bin.path() / "xdg-open").c_str(), 0755);
    const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // PATH holds only the test folder, so this opener is the one that is found.
    setenv("PATH", bin.str().c_str(), 1);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(host::shell_open(u"\\Docs\\help.htm", u""));
    // Returning in under 900 ms while the opener sleeps for one second shows the call did not wait
    // for the opener.
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(900));  // not waited for
    // The test polls for up to 100 rounds of 50 ms, about five seconds, for the record to appear.
    for (int i = 0; i < 100 && !fs::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(read_file(record), (home.root() / "Docs" / "help.htm").string() + "|");

    fs::remove(record);
    EXPECT_TRUE(host::shell_open(u"https:\\\\example.org\\a", u"x"));
    for (int i = 0; i < 100 && !fs::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The URL is not mapped under the root; its backslashes become slashes, and "x" arrives as a
    // second argument.
    EXPECT_EQ(read_file(record), "https://example.org/a|x|");

    // A PATH naming a folder that does not exist leaves no opener to run.
    setenv("PATH", (bin.path() / "empty").c_str(), 1);
    EXPECT_FALSE(host::shell_open(u"\\a", u""));
    setenv("PATH", old_path.c_str(), 1);
}
