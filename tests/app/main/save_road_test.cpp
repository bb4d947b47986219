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

// A stand-in for kdeconnect-cli: "--list-available" runs `list`; "--share"
// records its arguments in `record`, then runs the case's `share`.
std::string kde_connect(const std::string& list, const std::string& share, const fs::path& record) {
    return "case \"$1\" in\n"
           "  --list-available) " +
           list +
           ";;\n"
           "  --share) echo \"$@\" >> '" +
           record.string() + "'; " + share +
           ";;\n"
           "esac\n";
}

// A stand-in for the desktop's gio over gvfs's MTP mounts: a location
// mtp://HOST/STORAGE/... is the folder gvfs/mtp:host=HOST/STORAGE/... (the
// test's names escape only their spaces), and every call is recorded.
std::string gio(const fs::path& gvfs, const fs::path& record) {
    return "echo \"$@\" >> '" + record.string() +
           "'\n"
           "path() { echo \"$1\" | sed -e 's|^mtp://|" +
           gvfs.string() +
           "/mtp:host=|' -e 's|%20| |g'; }\n"
           "case \"$1\" in\n"
           "  mkdir) mkdir \"$(path \"$2\")\";;\n"
           "  copy) cp \"$2\" \"$(path \"$3\")\";;\n"
           "  remove) rm -f \"$(path \"$2\")\";;\n"
           "  *) exit 1;;\n"
           "esac\n";
}

// Save as ring tone, then the offer to send it to the phones the desktop
// reaches: stand-ins for kdeconnect-cli and gio say what real ones would, and
// an MTP phone is a folder where gvfs would mount it. One phone is asked
// about; of several, the menu (opened after a key, its first entry lit) says
// which. The ring tone is set and the ringtone stays whatever the phones did.
TEST(SaveRoad, AnAssignedRingtoneIsOfferedToThePhones) {
    constexpr char kAnn[] = "echo '0123456789abcdef_phone Pixel of Ann'";
    constexpr char kTwo[] =
        "echo '0123456789abcdef_phone Pixel of Ann'; echo 'fedcba9876543210_tab Old Tablet'";
    struct Case {
        const char* name;
        const char* list;                 // what "--list-available --id-name-only" prints
        const char* share;                // the shell commands of "--share"
        bool mtp;                         // a phone mounted over MTP too
        const char* answer;               // the keys after the ringtone was made
        std::vector<std::string> logged;  // lines the log holds
        std::vector<std::string> shared;  // kdeconnect-cli's "--share" calls
        bool copied;                      // the ringtone reached the MTP phone
    };
    constexpr char kYesThenOk[] = "key Enter\nwait 1500\nkey Enter\n";
    const Case cases[] = {
        {"one phone, sent",
         kAnn,
         "exit 0",
         false,
         kYesThenOk,
         {"PhoneOffer::sent 0 Pixel of Ann", "PhoneOffer::outcome Sent to Pixel of Ann"},
         {"0123456789abcdef_phone"},
         false},
        {"none found",
         "echo 'No devices found' >&2",
         "exit 0",
         false,
         "key Enter\n",
         {"PhoneOffer::none No phone found. The ringtone is in \\Windows\\Rings"},
         {},
         false},
        {"one phone, refused",
         kAnn,
         "echo 'error: device unreachable' >&2; exit 1",
         false,
         kYesThenOk,
         {"PhoneOffer::failed Could not send: the phone did not take it. "
          "(error: device unreachable)"},
         {"0123456789abcdef_phone"},
         false},
        {"one phone, declined",
         kAnn,
         "exit 0",
         false,
         "key Esc\n",
         {"PhoneOffer::phones 1"},
         {},
         false},
        {"two phones, the second chosen",
         kTwo,
         "exit 0",
         false,
         "key Down\nkey Enter\nwait 1500\nkey Enter\n",
         {"PhoneOffer::chosen Phone1", "PhoneOffer::outcome Sent to Old Tablet"},
         {"fedcba9876543210_tab"},
         false},
        {"a paired and a mounted phone, the mounted one chosen",
         kAnn,
         "exit 0",
         true,
         "key Down\nkey Enter\nwait 1500\nkey Enter\n",
         {"PhoneOffer::phones 2", "PhoneOffer::outcome Sent to Galaxy A52"},
         {},
         true},
        // One phone refuses: the others still get it, and each is named.
        {"every phone, one refusing",
         kTwo,
         "case \"$4\" in fedcba*) echo 'error: not paired' >&2; exit 1;; esac",
         true,
         "key Down\nkey Down\nkey Down\nkey Enter\nwait 2000\nkey Enter\nwait 300\nkey Enter\n",
         {"PhoneOffer::chosen EveryPhone", "PhoneOffer::outcome Sent to Pixel of Ann, Galaxy A52\n",
          "PhoneOffer::outcome Could not send to Old Tablet: the phone did not take it. "
          "(error: not paired)\n"},
         {"0123456789abcdef_phone", "fedcba9876543210_tab"},
         true},
        {"several phones, none chosen",
         kTwo,
         "exit 0",
         true,
         "key Esc\n",
         {"PhoneOffer::chosen \n"},
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Device device;
        const fs::path song = device.music() / "Call.wav";
        write_tune(song, 3);
        const fs::path shared = device.temp() / "shared.txt";
        device.add_tool("kdeconnect-cli", kde_connect(c.list, c.share, shared));
        device.add_tool("gio", gio(device.gvfs(), device.temp() / "gio.txt"));
        const fs::path storage = device.gvfs() / "mtp:host=Galaxy_A52" / "Internal shared storage";
        if (c.mtp) fs::create_directories(storage);
        // Assign (one down from Save), OK in the name form; then the answer.
        const std::string script = std::string(kMarkWholeSong) +
                                   "key Down\nkey Enter\nkey Enter\nwait 2000\n" + c.answer +
                                   "wait 500\nclose\n";
        EXPECT_EQ(device.run(script, quoted(song)), 0);
        const std::string log = device.log();
        for (const std::string& line : c.logged) EXPECT_TRUE(has(log, line)) << line << "\n" << log;
        const fs::path made = device.rings() / "Call_001.mp3";
        ASSERT_GT(fs::exists(made) ? fs::file_size(made) : 0, 1000u) << log;
        EXPECT_TRUE(
            has(testing_support::read_file(device.config() / "registry.reg"), "Call_001.mp3"));
        std::string calls;
        for (const std::string& id : c.shared)
            calls += "--share " + made.string() + " --device " + id + "\n";
        EXPECT_EQ(fs::exists(shared) ? testing_support::read_file(shared) : "", calls);
        const fs::path copy = storage / "Ringtones" / "Call_001.mp3";
        EXPECT_EQ(fs::exists(copy), c.copied);
        if (c.copied) EXPECT_EQ(testing_support::read_file(copy), testing_support::read_file(made));
    }
}

// What the save panel says after a save, and the song's remembered marks on
// the marking panels, are made again from what they stand for when the window
// turns or changes size: each layout shows them where it has room (the compact
// layout in the summary's place, the smallest one in the title bar), never
// the skin's default text.
TEST(SaveRoad, TheSavedNoteAndThePreviousMarksFollowTheLayout) {
    Device device;
    const fs::path song = device.music() / "Song.wav";
    write_tune(song, 3);
    const std::string turns =
        "resize 640 480\nwait 100\nresize 240 240\nwait 100\n"
        "resize 800 176\nwait 100\nresize 480 640\nwait 100\n";
    EXPECT_EQ(device.run(std::string(kMarkWholeSong) + kSave + turns + "close\n", quoted(song)), 0);
    std::string log = device.log();
    // Where the note was each time it was made (a resize may lay the form out
    // more than once), changes of place only.
    std::vector<std::string> places;
    for (const std::string& line : lines_after(log, "FormMain::note "))
        if (places.empty() || places.back() != line) places.push_back(line);
    const std::string note = " Saved Song_001.mp3 in \\Windows\\Rings";
    EXPECT_EQ(places, (std::vector<std::string>{"lblSaved" + note, "lblOptions" + note,
                                                "title" + note, "lblSaved" + note}))
        << log;
    EXPECT_GE(lines_after(log, "FormMain::note ").size(), 5u) << log;

    // Chosen again, the song's marks stay on the start panel as it turns.
    EXPECT_EQ(device.run("wait 300\n" + turns + "close\n", quoted(song)), 0);
    log = device.log();
    const std::vector<std::string> marks = lines_after(log, "FormMain::previous_marks ");
    ASSERT_GE(marks.size(), 5u) << log;
    for (size_t i = marks.size() - 4; i < marks.size(); ++i)
        EXPECT_EQ(marks[i],
                  "Previous marks: 0:00.0\xE2\x80\x93"
                  "0:03.0")
            << log;
    EXPECT_EQ(lines_after(log, "FormMain::show_panel ").back(), "start") << log;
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
    device.set_env("TUNELATHE_ROOT", "/");
    device.set_env("HOME", home.string());
    device.set_env("XDG_CONFIG_HOME", (home / ".config").string());
    EXPECT_EQ(device.run(std::string(kMarkWholeSong) + kSave + "close\n", quoted(song)), 0);
    const std::string log = device.log();
    EXPECT_TRUE(fs::exists(home / "Music" / "Rings" / "Song_001.mp3")) << log;
    EXPECT_EQ(lines_after(log, "RingtoneSaver::prompt "),
              std::vector<std::string>{"The ringtone will be saved in ~/Music/Rings"})
        << log;
    EXPECT_EQ(lines_after(log, "FormMain::saved "),
              std::vector<std::string>{"Saved Song_001.mp3 in ~/Music/Rings"});
}

}  // namespace
