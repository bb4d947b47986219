/*
 * Tests the log stream and the text output under it. Insertions format like printf with one write
 * each, and the registry "Log" DWORD turns the log file on and empties it when turned on again. A
 * missing log folder causes no error. report_fatal_error appends its line and ends the process
 * with kFatalErrorExitCode without running destructors. The log file is UTF-16LE with a byte-order
 * mark and is named app_name() plus ".txt".
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>

#include "host/core/text.h"
#include "host/fs/device_path.h"
#include "platform/services/log.h"
#include "platform/services/path_macros.h"
#include "platform/services/registry.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::read_file;

namespace {

// Collects all written text and counts the calls to write(), so a test can check that each
// insertion makes exactly one write.
class StringOutput : public platform::TextOutput {
public:
    std::u16string text;
    int writes = 0;
    void write(const char16_t* first, const char16_t* last) override {
        text.append(first, last);
        ++writes;
    }
    void flush() override {}
};

void switch_log(uint32_t on) {
    platform::registry_write_dword(u"HKEY_CURRENT_USER\\Software\\YELK", u"Log", on);
}

fs::path log_file() {
    return host::to_host_path(platform::log_file_path());
}

// Widens ASCII into UTF-16LE bytes by appending a zero byte after each character; no byte-order
// mark is added.
std::string utf16le(const std::string& ascii) {
    std::string out;
    for (char c : ascii) out += c, out += '\0';
    return out;
}

}  // namespace

TEST(Log, InsertionsFormatLikePrintf) {
    // Each case holds insertions and the exact text they must produce. Doubles use six decimals
    // like "%f", even for 1e20, and bools print as words. Named key codes print their names, while
    // 65 and -1 print nothing. Narrow strings are read as UTF-8, so "caf\xC3\xA9" becomes "café".
    struct Case {
        std::function<void(platform::TextOutput&)> insert;
        std::u16string text;
    } cases[] = {
        {[](platform::TextOutput& o) { o << -5; }, u"-5"},
        {[](platform::TextOutput& o) { o << 1.5; }, u"1.500000"},
        {[](platform::TextOutput& o) { o << true << false; }, u"truefalse"},
        {[](platform::TextOutput& o) { o << platform::key_soft_left; }, u"SOFT_LEFT"},
        {[](platform::TextOutput& o) { o << static_cast<platform::KeyCode>(65); }, u""},
        {[](platform::TextOutput& o) { o << static_cast<platform::KeyCode>(-1); }, u""},
        {[](platform::TextOutput& o) {
             o << platform::key_a << platform::key_9 << platform::key_star;
         },
         u"A9*"},
        {[](platform::TextOutput& o) { o << LLONG_MIN; }, u"-9223372036854775808"},
        {[](platform::TextOutput& o) { o << 4294967295u << static_cast<uint8_t>(200); },
         u"4294967295200"},
        {[](platform::TextOutput& o) {
             o << "caf\xC3\xA9 " << std::string("x") << u"\u20ac" << std::u16string(u"!");
         },
         u"caf\u00e9 x\u20ac!"},
        {[](platform::TextOutput& o) { o << 1e20; }, u"100000000000000000000.000000"},
    };
    for (const auto& c : cases) {
        StringOutput out;
        c.insert(out);
        EXPECT_EQ(out.text, c.text) << host::utf16_to_utf8(c.text);
    }
    StringOutput out;
    out << "FormMain::on_keydown " << platform::key_left << "\n";
    // Three insertions make three writes: a line is not gathered into one call.
    EXPECT_EQ(out.writes, 3);  // one write per insertion
}

TEST(Log, TheRegistrySwitchStartsAFreshFile) {
    testing_support::IsolatedHome home;
    platform::get_log() << "nothing\n";
    // With no "Log" value the log is off and no file is created.
    EXPECT_FALSE(fs::exists(log_file()));  // "Log" absent: off

    switch_log(1);
    platform::get_log() << "one " << 1 << "\n";
    EXPECT_EQ(read_file(log_file()), "\xFF\xFE" + utf16le("one 1\n"));
    EXPECT_EQ(log_file().filename().string(), host::utf16_to_utf8(platform::app_name()) + ".txt");

    switch_log(0);
    // Text inserted while the switch is off is dropped. Switching on again restarts the file, so
    // afterwards only "two\n" follows the byte-order mark.
    platform::get_log() << "lost\n";
    switch_log(1);
    platform::get_log() << "two\n";
    EXPECT_EQ(read_file(log_file()), "\xFF\xFE" + utf16le("two\n"));  // emptied by the switch
    switch_log(0);
    // Like every test here, this one ends by switching off and calling get_log(), so the closed
    // log is in effect before the next test.
    platform::get_log();
}

TEST(Log, AnUnwritableLogFolderIsNoError) {
    testing_support::IsolatedHome home;
    // Points the temp folder at a folder that does not exist. Logging then writes nothing and the
    // test goes on without failing.
    setenv("TUNELATHE_TEMP", (home.temp() / "missing").c_str(), 1);
    switch_log(1);
    platform::get_log() << "into nowhere\n";
    EXPECT_FALSE(fs::exists(log_file()));
    switch_log(0);
    platform::get_log();
}

TEST(Log, FatalReportLeavesItsLineAndEndsTheProcessWithFailure) {
    testing_support::IsolatedHome home;
    switch_log(1);
    const fs::path witness = home.root() / "destructor-ran";
    // The fatal report ends the process, so it runs in a forked child. The parent checks the
    // child's exit status and the log file.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct Witness {
            fs::path path;
            // The destructor writes a file. The file's absence proves that report_fatal_error
            // exits without unwinding the child's stack.
            ~Witness() { testing_support::write_file(path, "ran"); }
        } w{witness};
        platform::get_log() << "before\n";
        platform::report_fatal_error(u"X", u"Y");
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), platform::kFatalErrorExitCode);
    EXPECT_NE(WEXITSTATUS(status), 0);
    // The fatal line follows the earlier text as "Gluck: " plus the second argument, " @ ", then
    // the first argument.
    EXPECT_EQ(read_file(log_file()), "\xFF\xFE" + utf16le("before\nGluck: Y @ X\n"));
    EXPECT_FALSE(fs::exists(witness));
    switch_log(0);
    platform::get_log();
}
