// The road of one ringtone in the other layouts: a Pocket PC held sideways
// (640x480) by keys and by taps on the landscape buttons, a window turned
// between portrait and landscape on the way, and both Smartphone screens by
// their soft keys and keys alone. Each ends with a mono ringtone of the
// fragment's length.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "audio/source/open_audio_source.h"
#include "host/fs/device_path.h"
#include "tests/app/main/program_run.h"

namespace {

using program_tests::Device;
using program_tests::write_tune;
namespace fs = std::filesystem;

// Runs the program on `screen` ("WxH") of `device_type` with `script`.
int run_on(Device& device, const std::string& screen, const std::string& device_type,
           const std::string& script, const std::string& args) {
    device.set_env("TUNELATHE_SCREEN", screen);
    device.set_env("TUNELATHE_DEVICE", device_type);
    return device.run(script, args);
}

// The channels and seconds of a made ringtone; 0 channels when it is no audio.
std::pair<int32_t, double> inspect(const fs::path& file) {
    host::mount(u"\\Made", file.parent_path());
    auto source =
        audio::open_audio_source(u"\\Made\\" + host::utf8_to_utf16(file.filename().string()));
    if (!source) return {0, 0};
    return {source->reader()->channels(), source->reader()->duration_seconds()};
}

std::vector<std::string> panels(const std::string& log) {
    std::vector<std::string> found;
    const std::regex line("FormMain::show_panel ([a-z-]+)\n");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator();
         ++it)
        found.push_back((*it)[1]);
    return found;
}

// Start before the deferred start (START = 0); at speed 0 the song plays to
// its end at once, which takes the finish panel on to the save panel with END
// at the length.
constexpr char kMarkWholeSong[] = "key Enter\nwait 400\n";

TEST(LandscapeRoad, KeysMakeAMonoRingtoneOfTheWholeSong) {
    Device device;
    write_tune(device.music() / "Song.wav", 4);
    const std::string script = std::string(kMarkWholeSong) +
                               "key Enter\n"  // Save has the focus
                               "key Enter\n"  // OK in the name form
                               "wait 1500\nkey Esc\nclose\n";
    EXPECT_EQ(run_on(device, "640x480", "PocketPC", script,
                     "'" + (device.music() / "Song.wav").string() + "'"),
              0);
    const auto [channels, seconds] = inspect(device.rings() / "Song_001.mp3");
    EXPECT_EQ(channels, 1) << device.log();
    EXPECT_NEAR(seconds, 4.0, 0.1);
}

// Taps land on the landscape buttons (a 320x240 design at scale 2 under a
// 52-pixel top bar): Start, then Fine-tune and Assign of the save panel's
// second column; neither lies under the portrait buttons at those points.
TEST(LandscapeRoad, TapsOnTheLandscapeButtonsAssignTheRingtone) {
    Device device;
    write_tune(device.music() / "Tap.wav", 3);
    const std::string script =
        "tap 320 264\n"  // btnStart
        "wait 400\n"
        "tap 40 276\n"   // btnExact
        "key Esc\n"      // back to the save panel
        "tap 600 196\n"  // btnAssign
        "key Enter\n"    // OK in the name form
        "wait 3000\n"
        "key Esc\n"  // the phone offer (a question, or that no phone was found)
        "wait 500\nclose\n";
    EXPECT_EQ(run_on(device, "640x480", "PocketPC", script,
                     "'" + (device.music() / "Tap.wav").string() + "'"),
              0);
    const std::string log = device.log();
    EXPECT_EQ(panels(log),
              (std::vector<std::string>{"file", "start", "finish", "save", "exact-start", "save"}))
        << log;
    EXPECT_EQ(inspect(device.rings() / "Tap_001.mp3").first, 1) << log;
    EXPECT_NE(log.find("assign \\Windows\\Rings\\Tap_001.mp3"), std::string::npos) << log;
}

// Turning the window changes the layout under the user's stylus at once: a
// tap where only the landscape save panel has Fine-tune, then, turned back,
// where only the portrait one has Assign.
TEST(LandscapeRoad, TurningTheWindowSwitchesTheLayoutLive) {
    Device device;
    write_tune(device.music() / "Turn.wav", 3);
    const std::string script = std::string(kMarkWholeSong) +
                               "resize 640 480\n"
                               "tap 40 276\n"  // landscape btnExact
                               "key Esc\n"
                               "resize 480 640\n"
                               "tap 240 322\n"  // portrait btnExact
                               "key Esc\n"
                               "tap 240 262\n"  // portrait btnAssign
                               "key Enter\n"
                               "wait 3000\nkey Esc\nwait 500\nclose\n";
    EXPECT_EQ(run_on(device, "480x640", "PocketPC", script,
                     "'" + (device.music() / "Turn.wav").string() + "'"),
              0);
    const std::string log = device.log();
    EXPECT_EQ(panels(log), (std::vector<std::string>{"file", "start", "finish", "save",
                                                     "exact-start", "save", "exact-start", "save"}))
        << log;
    EXPECT_TRUE(fs::exists(device.rings() / "Turn_001.mp3")) << log;
}

// The whole road on a phone without touching the screen: the soft keys
// choose the song and mark it, the arrow keys move the focus to Fine-tune and
// nudge both ends by 0.5 s, Enter saves and confirms the name.
void phone_road(const std::string& screen) {
    Device device;
    write_tune(device.music() / "Phone.wav", 6);
    const std::string script =
        "key F1\n"    // Select: the root lists only the music folder
        "key Down\n"  // from the up entry to Phone.wav
        "key F1\n"    // Select the song
        "key F1\n"    // Start before the deferred start; the song plays to its end
        "wait 400\n"
        "key Down\nkey Down\n"  // from Save past Assign to Fine-tune
        "key Enter\n"           // the exact-start panel
        "key Right\nkey Right\nkey Right\nkey Right\nkey Right\n"
        "key F1\n"  // Confirm: the exact-finish panel
        "key Left\nkey Left\nkey Left\nkey Left\nkey Left\n"
        "key F1\n"     // Confirm: back to the save panel, Save focused
        "key Enter\n"  // Save
        "key Enter\n"  // OK in the name form
        "wait 1500\nkey Esc\nclose\n";
    EXPECT_EQ(run_on(device, screen, "Smartphone", script, ""), 0);
    const std::string log = device.log();
    EXPECT_EQ(panels(log),
              (std::vector<std::string>{"file", "start", "finish", "save", "exact-start",
                                        "exact-finish", "save", "save", "file"}))
        << log;
    // A Smartphone keeps its ringtones in the documents folder.
    const auto [channels, seconds] = inspect(device.root() / "My Documents" / "Phone_001.mp3");
    EXPECT_EQ(channels, 1) << log;
    EXPECT_NEAR(seconds, 5.0, 0.1) << log;
}

TEST(PhoneRoad, SoftKeysAndKeysAloneOnA240x320Screen) {
    phone_road("240x320");
}

TEST(PhoneRoad, SoftKeysAndKeysAloneOnA176x220Screen) {
    phone_road("176x220");
}

}  // namespace
