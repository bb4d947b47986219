// The monkey against the real program (see monkey.h): a seeded run of random
// steps, the findings it once made replayed, and the write trace's reading.
// TL_MONKEY_SECONDS and TL_MONKEY_SEED change the run (scripts/monkey.sh).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/monkey/monkey.h"
#include "app/monkey/write_trace.h"

namespace {

using namespace monkey;
namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr double kSeconds = 60;
#else
constexpr double kSeconds = 20;
#endif

constexpr double kEverywhereSeconds = 300;

double env_number(const char* name, double fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atof(value) : fallback;
}

fs::path program() {
    return fs::path(TL_BINARY_DIR) / "app/main/tunelathe";
}

// Keeps a failing life's script where a person finds it, to replay it.
void keep(const MonkeyReport& report, unsigned seed) {
    if (report.script.empty()) return;
    const fs::path folder = fs::path(TL_BINARY_DIR) / "monkey-findings";
    fs::create_directories(folder);
    const fs::path file = folder / ("seed-" + std::to_string(seed) + ".txt");
    std::ofstream(file) << report.script;
    std::cout << "the failing life's script: " << file.string() << "\n";
}

TEST(Monkey, RandomStepsNeitherCrashNorHangNorWriteOutsideTheDevice) {
    MonkeyOptions options;
    options.program = program();
    options.seconds = env_number("TL_MONKEY_SECONDS", kSeconds);
    options.seed = unsigned(env_number("TL_MONKEY_SEED", 20261212));
    Monkey monkey(options);
    const MonkeyReport report = monkey.run();
    std::cout << "monkey seed " << options.seed << ", " << options.seconds
              << " s: " << report.summary() << std::endl;
    keep(report, options.seed);
    EXPECT_TRUE(report.faults.empty());
    EXPECT_GT(report.steps, 20);
    // A minute under the sanitizers on a busy machine reaches most places; a
    // long run (scripts/monkey.sh) must reach them all.
    if (options.seconds < kEverywhereSeconds) return;
    for (const std::string& place : everything_to_see())
        EXPECT_TRUE(report.seen.count(place)) << "the monkey never reached " << place;
}

// Each finding, once mended, is kept as the script of its life and replayed.
TEST(Monkey, KeptFindingsReplayCleanly) {
    const fs::path folder = fs::path(TL_FIXTURES_DIR) / "monkey";
    if (!fs::exists(folder)) GTEST_SKIP() << "no findings kept";
    for (const auto& entry : fs::directory_iterator(folder)) {
        MonkeyOptions options;
        options.program = program();
        options.random_steps = false;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) options.replay.push_back(line);
        Monkey monkey(options);
        const MonkeyReport report = monkey.run();
        EXPECT_TRUE(report.faults.empty()) << entry.path().filename() << ": " << report.summary();
    }
}

TEST(WriteTrace, FindsWritesOutsideTheDeviceOnly) {
    const std::string trace =
        "10 openat(AT_FDCWD</d>, \"/dev/null\", O_WRONLY) = 1</dev/null>\n"
        "10 openat(AT_FDCWD</d>, \"/etc/passwd\", O_RDONLY|O_CLOEXEC) = 3</etc/passwd>\n"
        "9  openat(AT_FDCWD</d>, \"/etc/ld.so.cache\", O_RDONLY|O_CLOEXEC) = 3\n"
        "10 openat(AT_FDCWD</d>, \"tmp/log.txt\", O_WRONLY|O_CREAT|O_TRUNC, 0666) = 3\n"
        "11 openat(AT_FDCWD</d>, \"../escape.txt\", O_RDWR|O_CREAT, 0600) = 4\n"
        "11 renameat2(5</d/root>, \"a.tmp\", 6</home/ann>, \"a.ini\", 0) = 0\n"
        "12 mkdir(\"/d/root/Windows/Rings\", 0777) = 0\n"
        "12 unlink(\"/tmp/other\\303\\274\") = 0\n"
        "12 bind(3<socket:[99]>, {sa_family=AF_UNIX, sun_path=\"/d/tmp/s.win\"}, 110) = 0\n";
    // "/d" stands for the device folder.
    EXPECT_EQ(writes_outside(trace, "/d", "/d"),
              (std::vector<std::string>{"openat /escape.txt", "renameat2 /home/ann/a.ini",
                                        "unlink /tmp/otherü"}));
}

}  // namespace
