// The save road's surroundings on the headless program, driven by keys: the
// save options chosen in their form, kept across a restart and given to the
// job; the previous marks of a song across a restart, forgotten once the song
// changed; the offer to send an assigned ringtone to a phone, with a stand-in
// kdeconnect-cli on PATH; and what the save panel says (where it saved, a
// ringtone folder that cannot be used).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/core/text.h"
#include "program_run.h"

namespace {

using program_tests::Device;
using program_tests::write_tune;
namespace fs = std::filesystem;

std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// The settings file as UTF-8 (it is UTF-16LE with a byte-order mark).
std::string settings_text(const Device& device) {
    const std::string bytes = testing_support::read_file(device.config() / "Settings.ini");
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
    return host::utf16_to_utf8(text);
}

std::vector<std::string> lines_after(const std::string& log, const std::string& prefix) {
    std::vector<std::string> found;
    for (size_t at = log.find(prefix); at != std::string::npos; at = log.find(prefix, at + 1))
        found.push_back(log.substr(at + prefix.size(), log.find('\n', at) - at - prefix.size()));
    return found;
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Runs the program with more of the environment set (or replaced) first.
int run_with(const Device& device, const std::string& environment, const std::string& script,
             const std::string& args) {
    const int status = std::system((environment + " " + device.command(script, args)).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Start at once (START = 0); at speed 0 the song plays out, which takes the
// finish panel on to the save panel with END at the length.
constexpr char kMarkWholeSong[] = "key Enter\nwait 400\n";
// Save, then OK in the name form.
constexpr char kSave[] = "key Enter\nkey Enter\nwait 1500\n";

TEST(SaveRoad, OptionsAreKeptAcrossARestartAndReachTheJob) {
    Device device;
    const fs::path song = device.music() / "Song.wav";
    write_tune(song, 6);
    // F1 (the Options soft key); the fade in steps Off -> 0.5 -> 1 s, the level
    // to Louder, the de-click ramps off, then OK.
    const std::string choose = std::string(kMarkWholeSong) +
                               "key F1\nkey Enter\nkey Enter\n"
                               "key Tab\nkey Tab\nkey Enter\n"
                               "key Tab\nkey Enter\n"
                               "key Tab\nkey Tab\nkey Enter\nclose\n";
    EXPECT_EQ(device.run(choose, quoted(song)), 0);
    const std::string settings = settings_text(device);
    EXPECT_TRUE(has(settings, "FadeIn 1\n")) << settings;
    EXPECT_TRUE(has(settings, "Level louder\n")) << settings;
    EXPECT_TRUE(has(settings, "Declick 0\n")) << settings;
    EXPECT_FALSE(has(settings, "FadeOut")) << settings;  // still the default

    // After a restart: a change cancelled with Esc is dropped, and the save
    // passes the kept options to the job.
    const std::string save =
        std::string(kMarkWholeSong) + "key F1\nkey Enter\nkey Esc\n" + kSave + "close\n";
    EXPECT_EQ(device.run(save, quoted(song)), 0);
    const std::string log = device.log();
    EXPECT_EQ(lines_after(log, "RingtoneSaver::options "),
              std::vector<std::string>{"1 0 louder false true"})
        << log;
    EXPECT_TRUE(fs::exists(device.rings() / "Song_001.mp3")) << log;
    EXPECT_TRUE(has(settings_text(device), "FadeIn 1\n"));
}

TEST(SaveRoad, PreviousMarksSurviveARestartAndAChangedSongForgetsThem) {
    Device device;
    const fs::path song = device.music() / "Marked.wav";
    write_tune(song, 6);
    // Fine-tune (two steps down from Save): START 0.2 s on, END 0.1 s back.
    const std::string mark = std::string(kMarkWholeSong) +
                             "key Down\nkey Down\nkey Enter\n"
                             "key Right\nkey Right\nkey Enter\n"
                             "key Left\nkey Enter\n" +
                             kSave + "close\n";
    EXPECT_EQ(device.run(mark, quoted(song)), 0);
    ASSERT_TRUE(fs::exists(device.rings() / "Marked_001.mp3")) << device.log();
    const std::string marks = testing_support::read_file(device.config() / "Marks.txt");
    EXPECT_TRUE(has(marks, "\t0.2\t5.9\t")) << marks;

    // Chosen again: the marks are shown, and Ctrl+P takes them to the save panel.
    const std::string again = "wait 300\nkey ctrl+p\nwait 200\nclose\n";
    EXPECT_EQ(device.run(again, quoted(song)), 0);
    std::string log = device.log();
    EXPECT_EQ(lines_after(log, "FormMain::previous_marks ").back(),
              "Previous marks: 0:00.2\xE2\x80\x93"
              "0:05.9");
    // 0.2 s and 5.9 s of 44.1 kHz stereo PCM.
    EXPECT_EQ(lines_after(log, "FormMain::fragment ").back(), "35280.000000 1040760.000000");
    EXPECT_EQ(lines_after(log, "FormMain::show_panel ").back(), "save") << log;

    // Another version of the song (its size changed) has no marks, and the
    // file forgets them.
    write_tune(song, 5);
    EXPECT_EQ(device.run(again, quoted(song)), 0);
    log = device.log();
    EXPECT_EQ(lines_after(log, "FormMain::previous_marks ").back(), "");
    EXPECT_EQ(lines_after(log, "FormMain::show_panel ").back(), "start") << log;
    EXPECT_FALSE(has(testing_support::read_file(device.config() / "Marks.txt"), "Marked.wav"));
}

// Save as ring tone, then the offer to send it: kdeconnect-cli stands in for
// the desktop's tool and says what a real one would.
TEST(SaveRoad, AnAssignedRingtoneIsOfferedToThePhone) {
    struct Case {
        const char* name;
        const char* list;   // what "--list-available --id-name-only" prints
        const char* share;  // the shell commands of "--share"
        const char* log;    // the offer's line in the log
    };
    const Case cases[] = {
        {"sent", "echo '0123456789abcdef_phone Pixel of Ann'", "exit 0", "PhoneOffer::sent 0"},
        {"none found", "echo 'No devices found' >&2", "exit 0",
         "PhoneOffer::none No phone found. The ringtone is in \\Windows\\Rings"},
        {"refused", "echo '0123456789abcdef_phone Pixel of Ann'",
         "echo 'error: device unreachable' >&2; exit 1",
         "PhoneOffer::failed Could not send: the phone did not take it. "
         "(error: device unreachable)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Device device;
        const fs::path song = device.music() / "Call.wav";
        write_tune(song, 3);
        const fs::path bin = device.temp() / "bin";
        fs::create_directories(bin);
        testing_support::write_file(bin / "kdeconnect-cli",
                                    "#!/bin/sh\n"
                                    "case \"$1\" in\n"
                                    "  --list-available) " +
                                        std::string(c.list) +
                                        ";;\n"
                                        "  --share) echo \"$2\" >> '" +
                                        (device.temp() / "shared.txt").string() + "'; " + c.share +
                                        ";;\n"
                                        "esac\n");
        fs::permissions(bin / "kdeconnect-cli", fs::perms::owner_all);
        // Assign (one down from Save), OK in the name form; then Yes to the
        // offer and OK to what came of it.
        const std::string script = std::string(kMarkWholeSong) +
                                   "key Down\nkey Enter\nkey Enter\nwait 2000\n"
                                   "key Enter\nwait 1500\nkey Enter\nwait 500\nclose\n";
        const std::string environment = "PATH='" + bin.string() + ":'\"$PATH\" XDG_RUNTIME_DIR='" +
                                        device.temp().string() + "'";
        EXPECT_EQ(run_with(device, environment, script, quoted(song)), 0);
        const std::string log = device.log();
        EXPECT_TRUE(has(log, c.log)) << log;
        // The ring tone is set and the file stays whatever the phone did.
        const fs::path made = device.rings() / "Call_001.mp3";
        EXPECT_GT(fs::exists(made) ? fs::file_size(made) : 0, 1000u);
        EXPECT_TRUE(
            has(testing_support::read_file(device.config() / "registry.reg"), "Call_001.mp3"));
        const fs::path shared = device.temp() / "shared.txt";
        if (std::string(c.name) == "none found") {
            EXPECT_FALSE(fs::exists(shared));
        } else {
            EXPECT_EQ(testing_support::read_file(shared), made.string() + "\n");
        }
    }
}

// A ringtone folder nobody can save in is named with its reason, before any
// name is asked for, and the save panel stays.
TEST(SaveRoad, ARingtoneFolderThatCannotBeUsedIsNamedWithItsReason) {
    Device device;
    const fs::path song = device.music() / "Song.wav";
    write_tune(song, 3);
    fs::create_directories(device.rings().parent_path());
    testing_support::write_file(device.rings(), "a file where the folder should be");
    EXPECT_EQ(device.run(std::string(kMarkWholeSong) + "key Enter\nwait 200\nkey Enter\nclose\n",
                         quoted(song)),
              0);
    const std::string log = device.log();
    EXPECT_EQ(lines_after(log, "RingtoneSaver::folder "),
              std::vector<std::string>{
                  "\\Windows\\Rings cannot be used: a file of that name is in its place."})
        << log;
    EXPECT_FALSE(has(log, "Form::do_modal FormSave")) << log;
    EXPECT_EQ(lines_after(log, "FormMain::show_panel ").back(), "save");
    EXPECT_EQ(testing_support::read_file(device.rings()), "a file where the folder should be");
}

// On the desktop's own root the folder reads as a Linux user writes it, in the
// name form and in what the save panel says afterwards.
TEST(SaveRoad, OnTheRealRootTheFolderReadsAsTheUserWritesIt) {
    Device device;
    const fs::path home = device.temp() / "home";
    fs::create_directories(home);
    const fs::path song = home / "Song.wav";
    write_tune(song, 3);
    // The device root is "/" and the home a scratch one.
    std::string command =
        device.command(std::string(kMarkWholeSong) + kSave + "close\n", quoted(song));
    const size_t root = command.find("TUNELATHE_ROOT='") + 15;
    command.replace(root, command.find('\'', root + 1) + 1 - root, "/");
    const std::string environment = "HOME='" + home.string() + "' XDG_CONFIG_HOME='" +
                                    (home / ".config").string() + "' XDG_MUSIC_DIR= ";
    const int status = std::system((environment + command).c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string log = device.log();
    EXPECT_TRUE(fs::exists(home / "Music" / "Rings" / "Song_001.mp3")) << log;
    EXPECT_EQ(lines_after(log, "RingtoneSaver::prompt "),
              std::vector<std::string>{"The ringtone will be saved in ~/Music/Rings"})
        << log;
    EXPECT_EQ(lines_after(log, "FormMain::saved "),
              std::vector<std::string>{"Saved Song_001.mp3 in ~/Music/Rings"});
}

}  // namespace
