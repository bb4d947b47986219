// The tunelathe-cut executable, run as a person would run it.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "audio/encoder/peer_tools.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Path of the built tool; SetUp skips every test in this file when nothing is there, so an unbuilt
// tool never counts as a failure.
const std::string kCut = std::string(TL_BINARY_DIR) + "/tools/tunelathe_cut/tunelathe-cut";

// One shell run: its exit status and everything it printed. Across these tests status 0 is a
// finished cut, 1 is refused or failed work, and 2 is a bad command line.
struct Result {
    int status;
    std::string out;  // standard output and error together
};

class TunelatheCutTest : public testing::Test {
protected:
    void SetUp() override {
        // Checked before anything is written, so a skipped test leaves its folder untouched.
        if (!fs::exists(kCut)) GTEST_SKIP() << "tunelathe-cut is not built";
        tune_ = dir_.path() / "Tune.wav";
        // Tune.wav is 20.0 s long, the length the refusal cases quote back. Each test gets a fresh
        // folder, so numbered names always start again at 001.
        peers::write_wav(tune_, 2, 44100, 16, peers::sine(2, 44100, 16, 20.0, 440, 0.5));
    }
    // Runs the tool in the test folder; `before` may set limits first.
    Result cut(const std::string& args, const std::string& before = "") {
        // The command is "cd <folder> && <before> <tool> <args> 2>&1", so relative names in args
        // resolve in the test folder. `before` must end in something that chains to the tool:
        // "ulimit -f 8 &&", or an "sh -c '...exec \"$0\" \"$@\"'" whose $0 and "$@" become the
        // quoted tool and its arguments.
        int status = 0;
        std::string out = peers::run("cd " + peers::quote(dir_.path()) + " && " + before + " " +
                                         peers::quote(kCut) + " " + args + " 2>&1",
                                     &status);
        return {status, out};
    }
    // True when any .mp3 is in the folder. Refused runs use it to show they left neither a whole
    // nor a partial output behind.
    bool mp3s_left() const {
        for (const auto& e : fs::directory_iterator(dir_.path()))
            if (e.path().extension() == ".mp3") return true;
        return false;
    }
    testing_support::TempDir dir_;
    fs::path tune_;
};

TEST_F(TunelatheCutTest, CutsARingtoneUnderTheProposedName) {
    // The end is given as minutes:seconds, so 0:12.5 is 12.5 s, and the cut is 12.5 − 2 = 10.5 s
    // long, as the report line says.
    Result first = cut("Tune.wav --start 2 --end 0:12.5");
    ASSERT_EQ(first.status, 0) << first.out;
    // With no -o, the first run claims the input's stem plus _001; the second run below finds that
    // taken and claims _002.
    const fs::path made = dir_.path() / "Tune_001.mp3";
    // The reported gain is consistent with itself: 20·log10(1.50) ≈ 3.52, printed as +3.5 dB.
    EXPECT_EQ(first.out, made.string() +
                             ": 10.5 s, 64 kbit/s, 44100 Hz mono, gain 1.50x (+3.5 dB), "
                             "de-click ramps, Info frame\n");
    ASSERT_TRUE(fs::exists(made));

    Result second = cut("Tune.wav -s 0 -e 1");
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_TRUE(fs::exists(dir_.path() / "Tune_002.mp3")) << second.out;

    // The decoded facts are checked only where both helpers are installed; elsewhere the test
    // rests on the status, the report and the name.
    if (peers::have("ffprobe") && peers::have("mpg123")) {
        const peers::Mp3Facts mp3 = peers::inspect_mp3(made);
        EXPECT_EQ(mp3.channels, 1);
        EXPECT_EQ(mp3.bitrates, std::vector<int>{64});
        EXPECT_NEAR(mp3.duration, 10.5, 0.08);
        // The tone's 0.5 amplitude times the reported 1.50x gain gives 0.75.
        EXPECT_NEAR(mp3.peak, 0.75, 0.04);
    }
}

TEST_F(TunelatheCutTest, WritesWhereToldAndSaysWhatItMade) {
    fs::create_directories(dir_.path() / "rings");
    Result r = cut("Tune.wav -s 1 -e 3 -o rings/short.mp3");
    ASSERT_EQ(r.status, 0) << r.out;
    // Matched as a substring, so the check holds whether the tool prints the path as given or with
    // a folder in front.
    EXPECT_NE(r.out.find("rings/short.mp3: 2.0 s, 64 kbit/s, 44100 Hz mono"), std::string::npos)
        << r.out;
    EXPECT_TRUE(fs::exists(dir_.path() / "rings" / "short.mp3"));
}

TEST_F(TunelatheCutTest, RefusesWhatItCannotDo) {
    // A .wav name over text content, so the refusal must come from reading the bytes, not from the
    // extension.
    testing_support::write_file(dir_.path() / "notes.wav", "not audio\n");
    // Status 2 is kept for command lines that cannot be parsed (a missing --end, a value that is
    // no number). Everything that parses but cannot be done gives 1.
    struct Case {
        std::string args;
        int status;
        const char* says;
    } cases[] = {
        {"missing.wav -s 1 -e 2", 1, "cannot open missing.wav: no such file"},
        {"notes.wav -s 1 -e 2", 1, "cannot read notes.wav: it is not an audio file"},
        {"Tune.wav -s 5 -e 5", 1, "the start (5.0 s) must come before the end (5.0 s)"},
        {"Tune.wav -s 5 -e 21", 1,
         "the end (21.0 s) lies beyond the end of Tune.wav, which is 20.0 s long"},
        {"Tune.wav -s 1 -e 2 -o Tune.wav", 1, "the output would replace the input"},
        {"Tune.wav -s 1 -e 2 -o nofolder/x.mp3", 1, "nofolder/x.mp3: no such folder"},
        {"Tune.wav -s 1", 2, "no --end given"},
        {"Tune.wav -s 1 -e two", 2, "bad value for -e: 'two'"},
    };
    for (const Case& c : cases) {
        Result r = cut(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << ": " << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
        // Checked after every case, so even a case that would have claimed Tune_001.mp3 must leave
        // no file behind.
        EXPECT_FALSE(mp3s_left()) << c.args;
    }
    EXPECT_TRUE(fs::exists(tune_)) << "the input is never touched";
}

TEST_F(TunelatheCutTest, AFailedWriteLeavesNoFile) {
    // bash counts the file size limit in kilobytes: room for 8 kB of the 80 kB.
    Result r = cut("Tune.wav -s 0 -e 10 -o ring.mp3", "ulimit -f 8 &&");
    // The cut outgrows the size limit partway through, so the write fails mid-file. The tool must
    // report it with the full path and remove the part it wrote.
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("writing " + (dir_.path() / "ring.mp3").string() + " failed"),
              std::string::npos)
        << r.out;
    EXPECT_FALSE(fs::exists(dir_.path() / "ring.mp3"));
}

TEST_F(TunelatheCutTest, TooLittleRoomIsRefusedBeforeWriting) {
    // A 64 kB file system of its own, in a mount namespace of its own.
    int status = 0;
    // Probes whether this machine lets the test make a mount namespace; where it cannot, the test
    // is skipped rather than failed.
    peers::run("unshare -m true 2>/dev/null", &status);
    if (status != 0) GTEST_SKIP() << "cannot make a mount namespace here";
    const fs::path small = dir_.path() / "small";
    fs::create_directories(small);
    Result r =
        cut("Tune.wav -s 0 -e 15 -o small/ring.mp3",
            "unshare -m sh -c 'mount -t tmpfs -o size=64k tmpfs small && exec \"$0\" \"$@\"' ");
    // A failed mount prints "mount:", which means the machine does not allow it; the test is
    // skipped rather than blamed on the tool.
    if (r.out.find("mount:") != std::string::npos) GTEST_SKIP() << r.out;
    EXPECT_EQ(r.status, 1) << r.out;
    // Fifteen seconds at 64 kbit/s is 15 × 64000 / 8 = 120 000 bytes, about twice the room. The
    // tool must refuse before writing instead of failing halfway.
    EXPECT_NE(r.out.find("not enough room for"), std::string::npos) << r.out;
}

// Starts a cut of a 3-minute tune into ring.mp3 in the test folder.
pid_t start_long_cut(const fs::path& folder) {
    // A 180 s input keeps the encoder busy long enough for the tests to interrupt it mid-pass.
    peers::write_wav(folder / "Long.wav", 1, 44100, 16, peers::sine(1, 44100, 16, 180.0, 440, 0.5));
    // The tool is forked and exec'd directly, not through a shell, so the returned pid is the
    // tool's own and signals sent to it reach the tool.
    const pid_t child = fork();
    if (child == 0) {
        // _exit with 99 or 98 marks a failed chdir or exec. It skips atexit handlers and stdio
        // flushing inherited from the test process.
        if (chdir(folder.c_str()) != 0) _exit(99);
        execl(kCut.c_str(), kCut.c_str(), "Long.wav", "-s", "0", "-e", "180", "-o", "ring.mp3",
              static_cast<char*>(nullptr));
        _exit(98);
    }
    return child;
}

// Waits up to 20 s until `ready` holds.
template <typename Ready>
void wait_until(Ready ready) {
    // When the deadline passes, the function returns without failing; the caller's later checks
    // report what went wrong.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ready() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TEST_F(TunelatheCutTest, CtrlCCancelsAndLeavesNoFile) {
    const pid_t child = start_long_cut(dir_.path());
    ASSERT_GE(child, 0);
    // Once the ringtone file appears the encoding pass is under way.
    wait_until([&] { return fs::exists(dir_.path() / "ring.mp3"); });
    kill(child, SIGINT);
    int raw = 0;
    ASSERT_EQ(waitpid(child, &raw, 0), child);
    ASSERT_TRUE(WIFEXITED(raw));
    // 130 is 128 + SIGINT (2), the usual status of a program that stops on Ctrl-C. Any other
    // status means the run ended some other way.
    EXPECT_EQ(WEXITSTATUS(raw), 130) << "it finished before the Ctrl-C came";
    EXPECT_FALSE(fs::exists(dir_.path() / "ring.mp3"));
}

// A run killed while it encodes leaves its claimed name empty, never a part of
// a ringtone that looks like a whole one.
TEST_F(TunelatheCutTest, AKilledRunLeavesNoPartialRingtone) {
    const pid_t child = start_long_cut(dir_.path());
    ASSERT_GE(child, 0);
    std::error_code ec;
    // Sums the size of every non-.wav entry, so it counts ring.mp3 together with any file the tool
    // writes under another name. The error_code overloads keep a file that vanishes mid-scan from
    // throwing.
    const auto written = [&] {
        std::uintmax_t bytes = 0;
        for (const auto& e : fs::directory_iterator(dir_.path(), ec))
            if (e.path().extension() != ".wav") bytes += e.file_size(ec);
        return bytes;
    };
    wait_until([&] { return written() > 8192; });
    // SIGKILL cannot be caught, so no cleanup of the tool's runs. Whatever the folder holds
    // afterwards is what the tool had on disk at that moment.
    kill(child, SIGKILL);
    int raw = 0;
    ASSERT_EQ(waitpid(child, &raw, 0), child);
    ASSERT_TRUE(WIFSIGNALED(raw)) << "it finished before it was killed";
    ASSERT_GT(written(), 8192u);
    // With an error code, file_size gives uintmax_t(-1) for a missing file. This therefore demands
    // that ring.mp3 exists and is empty, while the bytes counted above lie in another file.
    EXPECT_EQ(fs::file_size(dir_.path() / "ring.mp3", ec), 0u);
}

std::string contents(const fs::path& p) {
    return testing_support::read_file(p);
}

// Runs started together each claim a name of their own.
TEST_F(TunelatheCutTest, RunsStartedTogetherNeverShareAName) {
    constexpr int kRuns = 4;
    std::string runs;
    // Each run ends in "&", so all four start without waiting for one another.
    for (int i = 0; i < kRuns; ++i) runs += peers::quote(kCut) + " Tune.wav -s 0 -e 1 -q & ";
    int status = 0;
    // The subshell waits on every background job and exits 1 if any of them failed, so the one
    // status speaks for all four runs.
    const std::string out = peers::run("cd " + peers::quote(dir_.path()) + " && (" + runs +
                                           "fails=0; for p in $(jobs -p); do wait $p || fails=1; "
                                           "done; exit $fails) 2>&1",
                                       &status);
    EXPECT_EQ(status, 0) << out;
    for (int i = 1; i <= kRuns; ++i) {
        // "Tune_00" + i forms names 001 to 004; it holds only while kRuns stays a single digit.
        const fs::path made = dir_.path() / ("Tune_00" + std::to_string(i) + ".mp3");
        ASSERT_TRUE(fs::exists(made)) << made;
        // A 1 s cut at 64 kbit/s is about 64000 / 8 = 8000 bytes. Over 4000 rules out a run that
        // only claimed its name.
        EXPECT_GT(fs::file_size(made), 4000u) << made << " holds a whole ringtone";
    }
    EXPECT_FALSE(fs::exists(dir_.path() / ("Tune_00" + std::to_string(kRuns + 1) + ".mp3")));
}

TEST_F(TunelatheCutTest, AllNamesTakenIsRefusedAndOverwritesNothing) {
    // Fills every three-digit name the tool can claim, 001 to 999.
    for (int i = 1; i <= 999; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Tune_%03d.mp3", i);
        testing_support::write_file(dir_.path() / name, "mine");
    }
    const Result r = cut("Tune.wav -s 0 -e 1");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("every name from Tune_001.mp3 to _999.mp3 is taken"), std::string::npos)
        << r.out;
    // The refusal must come before any write, so the last name still holds the test's own bytes.
    EXPECT_EQ(contents(dir_.path() / "Tune_999.mp3"), "mine");
}

// An existing --output is replaced only when asked, and only by a complete
// ringtone: a failed write leaves the old file as it was, and no temporary.
TEST_F(TunelatheCutTest, ExistingOutputIsReplacedOnlyWithForceAndOnlyWhole) {
    const fs::path ring = dir_.path() / "ring.mp3";
    testing_support::write_file(ring, "the old ringtone");
    // Counts the folder's entries. The baseline includes Tune.wav and the old ring.mp3, so any
    // leftover temporary shows up as an extra entry.
    auto files = [this] { return std::distance(fs::directory_iterator(dir_.path()), {}); };
    const auto before = files();

    Result r = cut("Tune.wav -s 0 -e 1 -o ring.mp3");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("ring.mp3 exists already; give --force to replace it"), std::string::npos)
        << r.out;
    EXPECT_EQ(contents(ring), "the old ringtone");

    // Forced, but the 8 kB size limit makes the write fail. The old ringtone must survive, so the
    // new one cannot be written over it in place.
    r = cut("Tune.wav -s 0 -e 10 --force -o ring.mp3", "ulimit -f 8 &&");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(contents(ring), "the old ringtone");
    EXPECT_EQ(files(), before) << "no temporary file is left";

    // -f is accepted as the short form of --force.
    r = cut("Tune.wav -s 0 -e 1 -f -o ring.mp3");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_GT(fs::file_size(ring), 4000u);
    EXPECT_EQ(files(), before);
}

TEST_F(TunelatheCutTest, AnUnwritableDestinationSaysSo) {
    // A target on /proc, where the file cannot be created; the message must say "cannot write" and
    // must not blame a lack of room.
    for (const char* target : {"/proc/x.mp3"}) {
        const Result r = cut(std::string("Tune.wav -s 0 -e 1 -o ") + target);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find("cannot write"), std::string::npos) << target << ": " << r.out;
        EXPECT_EQ(r.out.find("room"), std::string::npos) << r.out;
    }
}

}  // namespace
