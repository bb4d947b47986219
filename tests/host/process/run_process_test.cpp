/*
 * Tests run_process, which runs a program directly from an argument vector and returns a result
 * holding how it ended (exited, killed, timed out, not found or not started) along with its
 * separate stdout and stderr text. The limits cap the size of each stream and the time allowed.
 * find_program's PATH search is checked by changing PATH and restoring it afterwards. The tests
 * rely on sh, printf, cat, head, sleep and touch being on PATH.
 */
#include "host/process/run_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "host/process/find_program.h"
#include "support/temp_dir.h"

namespace {

using Outcome = host::ProcessResult::Outcome;

TEST(RunProcess, ArgumentsReachTheProgramAsTheyAreWithoutAShell) {
    // Each argument is one printf operand printed before a bar, so getting $HOME, the quotes, the
    // semicolon and * back unchanged shows that no shell expanded them.
    const auto r =
        host::run_process({"printf", "%s|", "two words", "$HOME", "a'b\"c", "; echo hacked", "*"});
    ASSERT_EQ(r.outcome, Outcome::exited);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "two words|$HOME|a'b\"c|; echo hacked|*|");
    EXPECT_TRUE(r.err.empty());
}

TEST(RunProcess, ExitCodesStreamsAndMissingPrograms) {
    const auto failed = host::run_process({"sh", "-c", "echo out; echo err >&2; exit 3"});
    EXPECT_EQ(failed.outcome, Outcome::exited);
    EXPECT_EQ(failed.exit_code, 3);
    EXPECT_FALSE(failed.succeeded());
    EXPECT_EQ(failed.out, "out\n");
    EXPECT_EQ(failed.err, "err\n");

    // Standard input is empty, so a program that reads it does not wait.
    EXPECT_TRUE(host::run_process({"cat"}).succeeded());

    // A bare name missing from PATH and a missing absolute path both report not_found, while an
    // empty argument vector reports not_started.
    EXPECT_EQ(host::run_process({"tunelathe-no-such-program"}).outcome, Outcome::not_found);
    EXPECT_EQ(host::run_process({"/nonexistent/program"}).outcome, Outcome::not_found);
    EXPECT_EQ(host::run_process({}).outcome, Outcome::not_started);

    const auto signalled = host::run_process({"sh", "-c", "kill -9 $$"});
    EXPECT_EQ(signalled.outcome, Outcome::killed);
    // A program ended by a signal reports killed, with the signal number in error.
    EXPECT_EQ(signalled.error, 9);
}

TEST(RunProcess, OutputIsBoundedAndTheProgramStillRunsToItsEnd) {
    host::ProcessLimits limits;
    limits.max_output = 1000;
    // Each stream writes 3,000,000 bytes against a cap of 1000; both come back cut to exactly
    // 1000, yet the exit code 7 still arrives, so the program is not stopped when the cap is
    // reached.
    const auto r = host::run_process(
        {"sh", "-c", "head -c 3000000 /dev/zero; head -c 3000000 /dev/zero >&2; exit 7"}, limits);
    ASSERT_EQ(r.outcome, Outcome::exited);
    EXPECT_EQ(r.exit_code, 7);
    EXPECT_EQ(r.out.size(), 1000u);
    EXPECT_EQ(r.err.size(), 1000u);
}

// The time limit kills the program and what it started, and returns soon.
TEST(RunProcess, ATimeLimitKillsTheProgramAndItsChildren) {
    testing_support::TempDir dir;
    const std::string marker = (dir.path() / "late").string();
    host::ProcessLimits limits;
    limits.timeout_ms = 300;
    const auto begin = std::chrono::steady_clock::now();
    const auto r = host::run_process(
        {"sh", "-c", "(sleep 1; touch '" + marker + "') & echo started; sleep 30"}, limits);
    const auto took = std::chrono::steady_clock::now() - begin;
    EXPECT_EQ(r.outcome, Outcome::timed_out);
    EXPECT_LT(took, std::chrono::seconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_FALSE(std::filesystem::exists(marker)) << "the child outlived the time limit";

    // A program that leaves a child holding its output open is not waited for.
    limits.timeout_ms = 10000;
    const auto begin2 = std::chrono::steady_clock::now();
    // The background sleep keeps the output pipe open for 5 seconds, yet run_process must return
    // sooner than that once sh has exited.
    const auto left = host::run_process({"sh", "-c", "sleep 5 & echo done"}, limits);
    EXPECT_TRUE(left.succeeded());
    EXPECT_EQ(left.out, "done\n");
    EXPECT_LT(std::chrono::steady_clock::now() - begin2, std::chrono::seconds(5));
}

TEST(FindProgram, SearchesPathInOrderAndSkipsWhatCannotRun) {
    testing_support::TempDir dir;
    const auto first = dir.path() / "first", second = dir.path() / "second";
    testing_support::write_file(first / "tool", "#!/bin/sh\n");  // not executable
    testing_support::write_file(second / "tool", "#!/bin/sh\n");
    std::filesystem::permissions(second / "tool", std::filesystem::perms::owner_all);
    std::filesystem::create_directories(first / "dir.d");
    const std::string old_path = std::getenv("PATH");
    // The empty entry between the two colons must be tolerated; first/tool lacks execute
    // permission and first/dir.d is a directory, so only second/tool qualifies.
    setenv("PATH", (first.string() + "::" + second.string()).c_str(), 1);
    EXPECT_EQ(host::find_program("tool"), (second / "tool").string());
    EXPECT_EQ(host::find_program("dir.d"), "");
    EXPECT_EQ(host::find_program(""), "");
    // An absolute path to an executable is returned exactly as given.
    EXPECT_EQ(host::find_program((second / "tool").string()), (second / "tool").string());
    // PATH is restored so that later tests in the same process search the usual directories.
    setenv("PATH", old_path.c_str(), 1);
}

}  // namespace
