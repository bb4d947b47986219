// The whole program on the headless screen and sound output, driven through
// the automation interface as a user would drive it: the road of one ringtone
// by keys and by stylus, assigning, the hand-over to a running copy, and the
// start-up's failures and log.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <regex>
#include <thread>

#include "audio/source/open_audio_source.h"
#include "host/fs/device_path.h"
#include "program_run.h"

namespace {

using program_tests::Device;
using program_tests::write_tune;
namespace fs = std::filesystem;

struct Ringtone {
    int32_t channels = 0, bitrate = 0;
    double seconds = 0;
    std::string format;
};

Ringtone inspect(const fs::path& file) {
    host::mount(u"\\Made", file.parent_path());
    auto source =
        audio::open_audio_source(u"\\Made\\" + host::utf8_to_utf16(file.filename().string()));
    if (!source) return {};
    return {source->reader()->channels(), source->reader()->bitrate(),
            source->reader()->duration_seconds(), host::utf16_to_utf8(source->format_name())};
}

// Start before the deferred start (START = 0); at speed 0 the file plays to
// its end at once, which takes the finish panel on to the save panel with END
// at the length.
constexpr char kMarkWholeSong[] = "key Enter\nwait 400\n";

TEST(Program, TheRoadByKeysMakesAMonoRingtoneOfTheFragment) {
    Device device;
    write_tune(device.music() / "Song.wav", 6);
    const std::string script = std::string(kMarkWholeSong) +
                               "key Enter\n"  // Save has the focus
                               "key Enter\n"  // OK in the name form
                               "wait 1500\nkey Esc\nkey Esc\nclose\n";
    EXPECT_EQ(device.run(script, "'" + (device.music() / "Song.wav").string() + "'"), 0);
    const fs::path made = device.rings() / "Song_001.mp3";
    ASSERT_TRUE(fs::exists(made)) << device.log();
    const Ringtone ringtone = inspect(made);
    EXPECT_EQ(ringtone.format, "mp3");
    EXPECT_EQ(ringtone.channels, 1);
    EXPECT_EQ(ringtone.bitrate, 64000);
    EXPECT_NEAR(ringtone.seconds, 6.0, 0.1);
    // Nothing else was left in the folder (no claim, no temporary file).
    EXPECT_EQ(std::distance(fs::directory_iterator(device.rings()), fs::directory_iterator()), 1);

    // Exactly four start-up lines, in their order.
    const std::string log = device.log();
    std::regex line("==== ([a-zA-Z_:]+( [a-z]+)?) [0-9]+\\.[0-9]+\n");
    std::vector<std::string> steps;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator();
         ++it)
        steps.push_back((*it)[1]);
    EXPECT_EQ(steps, (std::vector<std::string>{"skinner::Properties properties", "load lang",
                                               "FormMain", "load_settings"}));
}

// The same road by stylus taps on the 480x640 screen (a 240x320 design at
// scale 2 under a 52-pixel top bar); Assign writes the ring tone and ends.
TEST(Program, AssignByTapsWritesTheRingToneAndEnds) {
    Device device;
    write_tune(device.music() / "Tap.wav", 3);
    const std::string script =
        "tap 240 314\n"  // btnStart
        "wait 400\n"
        "tap 240 262\n"  // btnAssign
        "key Enter\n"    // OK in the name form
        "wait 3000\n"
        "key Esc\n"  // the phone offer (a question, or that no phone was found)
        "wait 500\nclose\n";
    EXPECT_EQ(device.run(script, "'" + (device.music() / "Tap.wav").string() + "'"), 0);
    EXPECT_TRUE(fs::exists(device.rings() / "Tap_001.mp3")) << device.log();
    const std::string registry = testing_support::read_file(device.config() / "registry.reg");
    EXPECT_NE(registry.find("RingTone0"), std::string::npos) << registry;
    EXPECT_NE(registry.find("Tap_001.mp3"), std::string::npos) << registry;
    EXPECT_NE(device.log().find("assign \\Windows\\Rings\\Tap_001.mp3"), std::string::npos);
}

// The ringtone is made under the progress form; Esc there cancels it. An
// existing file of the chosen name, whose replacing was accepted, stays as
// it was, and nothing new is left in the folder.
TEST(Program, CancellingTheConversionKeepsTheOldFileAndLeavesNoNewOne) {
    Device device;
    write_tune(device.music() / "Long.wav", 120);
    fs::create_directories(device.rings());
    testing_support::write_file(device.rings() / "Old.mp3", "the old ringtone");
    const std::string script = std::string(kMarkWholeSong) +
                               "key Enter\n"  // Save
                               "type Old\n"   // the proposal is selected: replaced
                               "key Enter\n"  // OK in the name form
                               "key Enter\n"  // Yes, replace it
                               "key Esc\n"    // Cancel on the progress form
                               "wait 200\nkey Esc\nclose\n";
    EXPECT_EQ(device.run(script, "'" + (device.music() / "Long.wav").string() + "'"), 0);
    const std::string log = device.log();
    EXPECT_NE(log.find("FormConverting::cancel"), std::string::npos) << log;
    EXPECT_EQ(testing_support::read_file(device.rings() / "Old.mp3"), "the old ringtone");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(device.rings()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"Old.mp3"});
}

// Browsing by keys alone: into the folder, down the list to the second song,
// and Enter chooses the row the keys moved to.
TEST(Program, EnterChoosesTheSongTheKeysMovedTo) {
    Device device;
    write_tune(device.music() / "A.wav", 3);
    write_tune(device.music() / "B.wav", 3);
    const std::string script =
        "key Enter\n"                                   // the root lists only the music folder
        "key Up\nkey Up\nkey Up\nkey Down\nkey Down\n"  // the up entry, A.wav, B.wav
        "key Enter\nwait 200\nkey Esc\nclose\n";
    EXPECT_EQ(device.run(script), 0);
    const std::string log = device.log();
    EXPECT_NE(log.find("FormMain::show_panel start"), std::string::npos) << log;
}

TEST(Program, AFileThatIsNoAudioStaysOnTheFilePanel) {
    Device device;
    testing_support::write_file(device.music() / "notes.wav", "just some text");
    // "Invalid_media_type" takes the first Enter; nothing was chosen, so
    // "Select" (the second Enter) and Esc change nothing.
    EXPECT_EQ(device.run("key Enter\nkey Enter\nkey Esc\nclose\n",
                         "'" + (device.music() / "notes.wav").string() + "'"),
              0);
    EXPECT_FALSE(fs::exists(device.rings()));
    const std::string log = device.log();
    EXPECT_NE(log.find("FormMain::show_panel file"), std::string::npos);
    EXPECT_EQ(log.find("FormMain::show_panel start"), std::string::npos) << log;
}

TEST(Program, ASecondCopyHandsOverItsCommandLineAndEnds) {
    Device device;
    write_tune(device.music() / "Later.wav", 3);
    std::thread first([&] { device.run("wait 2500\nclose\n"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(device.run("close\n", "'" + (device.music() / "Later.wav").string() + "'"), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    first.join();
    const std::string log = device.log();
    EXPECT_NE(log.find("Application::EnumProc window found"), std::string::npos) << log;
    EXPECT_NE(log.find("FormMain::open_command_line \\music\\Later.wav"), std::string::npos) << log;
}

TEST(Program, ASkinOfAnotherVersionShowsItsMessageAndEnds) {
    Device device;
    const fs::path folder = device.root() / "opt";
    fs::create_directories(folder / "skins/default");
    fs::copy_file(program_tests::program(), folder / "tunelathe");
    const fs::path source = folder / "old.json";
    testing_support::write_file(source, R"({"version": "Tunelathe_1.0", "devices": "",
        "resolutions": [[240, 320]], "pictures": [], "fonts": [],
        "forms": {"FormMain": {"properties": {"Size": [240, 268]}, "controls": {}}}})");
    const std::string skinc = (fs::path(TL_BINARY_DIR) / "tools/skinc/skinc").string();
    ASSERT_EQ(std::system((skinc + " '" + source.string() + "' -o '" +
                           (folder / "skins/default/default.skin").string() + "'")
                              .c_str()),
              0);
    EXPECT_EQ(device.run("shot " + (folder / "message.png").string() + "\nkey Enter\n", "",
                         folder / "tunelathe"),
              0);
    EXPECT_TRUE(fs::exists(folder / "message.png"));
    EXPECT_EQ(device.log().find("==== "), std::string::npos);
}

}  // namespace

namespace {

std::vector<std::string> lines_after(const std::string& log, const std::string& prefix) {
    std::vector<std::string> found;
    for (size_t at = log.find(prefix); at != std::string::npos; at = log.find(prefix, at + 1))
        found.push_back(log.substr(at + prefix.size(), log.find('\n', at) - at - prefix.size()));
    return found;
}

// Esc and Cancel go back from every panel; the exact panels nudge by 0.1 s
// with Left and Right.
TEST(Program, EscGoesBackAndTheExactPanelsNudge) {
    Device device;
    write_tune(device.music() / "Back.wav", 6);
    const std::string script =
        "key Esc\n"              // start -> file
        "key Enter\n"            // Select -> start
        "key Enter\nwait 400\n"  // Start -> finish -> save
        "tap 240 322\n"          // Fine-tune -> exact-start
        "key Right\nkey Right\nkey Left\n"
        "key Esc\n"  // -> save
        "tap 240 322\n"
        "key Enter\n"  // Confirm -> exact-finish
        "key Left\n"
        "key Enter\n"  // Confirm -> save
        "key Esc\n"    // -> file
        "close\n";
    EXPECT_EQ(device.run(script, "'" + (device.music() / "Back.wav").string() + "'"), 0);
    const std::string log = device.log();
    EXPECT_EQ(
        lines_after(log, "FormMain::show_panel "),
        (std::vector<std::string>{"file", "start", "file", "start", "finish", "save", "exact-start",
                                  "save", "exact-start", "exact-finish", "save", "file"}))
        << log;
    // 0.1 s of 44.1 kHz stereo PCM is 17640 bytes; END is the length.
    EXPECT_EQ(
        lines_after(log, "FormMain::fragment "),
        (std::vector<std::string>{"17640.000000 1058400.000000", "35280.000000 1058400.000000",
                                  "17640.000000 1058400.000000", "17640.000000 1040760.000000"}))
        << log;
}

// An incoming call (the phone state's active call count) stops playback and
// leaves the marking panels.
TEST(Program, AnIncomingCallStopsPlayback) {
    Device device;
    write_tune(device.music() / "Ring.wav", 20);
    std::thread program([&] {
        device.run("wait 2500\nclose\n", "'" + (device.music() / "Ring.wav").string() + "'",
                   program_tests::program(), 1);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    std::ofstream(device.config() / "registry.reg", std::ios::app)
        << "\n[HKEY_LOCAL_MACHINE\\System\\State\\Phone]\n\"Active Call Count\"=dword:00000001\n";
    program.join();
    const std::string log = device.log();
    EXPECT_NE(log.find("do_cancel"), std::string::npos) << log;
    EXPECT_EQ(lines_after(log, "FormMain::show_panel "),
              (std::vector<std::string>{"file", "start", "file"}));
}

}  // namespace
