// Sending to a phone through stand-ins for the desktop's tools: scripts named
// kdeconnect-cli and gio first on PATH, which record their arguments and act
// as the real tools do on a folder laid out as the desktop's MTP mount.
#include "platform/phone/send_to_phone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/phone/kde_connect.h"
#include "platform/phone/mtp_mount.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using Failure = platform::SendResult::Failure;
using testing_support::read_file;
using testing_support::write_file;

namespace {

// Lists the devices in the file "devices" beside it (none: the message on
// standard error, and exit 0, as the real tool); a share fails while the file
// "share_fails" exists, as for a device that went away.
constexpr char kKdeConnectCli[] = R"(#!/bin/bash
dir=$(dirname "$0")
printf '%s\n' "$@" --- >> "$dir/kdeconnect-cli.log"
case "$1" in
  --list-available)
    if [ -s "$dir/devices" ]; then cat "$dir/devices"; else echo "No devices found" >&2; fi
    exit 0;;
  --share)
    if [ -e "$dir/share_fails" ]; then
      echo "Couldn't find device with id \"$4\"" >&2; exit 1
    fi
    echo "Shared file://$2"; exit 0;;
esac
exit 1
)";

// mtp://HOST/STORAGE/... is the folder mtp:host=HOST/STORAGE/... of the mount.
// "mkdir_fails" and "copy_fails" make those steps fail (a failed copy leaves
// part of the file, as an interrupted transfer may).
constexpr char kGio[] = R"sh(#!/bin/bash
dir=$(dirname "$0")
printf '%s\n' "$@" --- >> "$dir/gio.log"
to_path() {
  local rest=${1#mtp://}
  local host=${rest%%/*} tail=${rest#*/}
  printf '%s/gvfs/mtp:host=%s/%b' "$XDG_RUNTIME_DIR" "$host" "${tail//%/\\x}"
}
case "$1" in
  mkdir)
    if [ -e "$dir/mkdir_fails" ]; then echo "gio: $2: Operation not supported" >&2; exit 1; fi
    mkdir "$(to_path "$2")";;
  copy)
    dest=$(to_path "$3")
    if [ -e "$dir/copy_fails" ]; then
      head -c 10 "$2" > "$dest"; echo "gio: $3: Error writing to file: Connection reset" >&2; exit 1
    fi
    if [ -e "$dest" ]; then echo "gio: $3: Target file exists" >&2; exit 1; fi
    cp "$2" "$dest";;
  remove) rm "$(to_path "$2")";;
  *) exit 2;;
esac
)sh";

// Sets up each phone test in an isolated home: its bin folder is put first on PATH, so scripts
// installed there are run in place of any other kdeconnect-cli or gio, and XDG_RUNTIME_DIR points
// at its run folder, whose gvfs folder holds the phone mounts. Both variables are put back in
// TearDown.
class PhoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_path_ = std::getenv("PATH");
        // An empty old_runtime_ means the variable was unset, and TearDown then unsets it again.
        if (const char* run = std::getenv("XDG_RUNTIME_DIR")) old_runtime_ = run;
        setenv("PATH", (bin().string() + ":" + old_path_).c_str(), 1);
        setenv("XDG_RUNTIME_DIR", run().c_str(), 1);
        // The gvfs folder exists even in tests that mount no phone.
        fs::create_directories(run() / "gvfs");
        // The file behind kToneDevicePath: the share call in the first test passes this host path.
        write_file(home.root() / "Rings" / "My tone.mp3", kTone);
    }
    void TearDown() override {
        setenv("PATH", old_path_.c_str(), 1);
        if (old_runtime_.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", old_runtime_.c_str(), 1);
    }

    fs::path bin() const { return home.root() / "bin"; }
    fs::path run() const { return home.root() / "run"; }
    // owner_all includes execute, so the script can be run from PATH.
    void install(const char* name, const char* script) {
        write_file(bin() / name, script);
        fs::permissions(bin() / name, fs::perms::owner_all);
    }
    // An empty file; while it exists, the script fails the matching step.
    void flag(const char* name) { write_file(bin() / name, ""); }
    // Each call's arguments.
    std::vector<std::vector<std::string>> calls(const char* tool) const {
        // Starts with one open call; each "---" closes the current call and opens another. A log
        // of "a", "b", "---", "c", "---" gives [a b], [c] and one empty entry.
        std::vector<std::vector<std::string>> all(1);
        const fs::path log = bin() / (std::string(tool) + ".log");
        // No log means the tool was never run, so there are no calls.
        if (!fs::exists(log)) return {};
        std::string text = read_file(log);
        for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1) {
            const std::string arg = text.substr(start, end - start);
            if (arg == "---")
                all.emplace_back();
            else
                all.back().push_back(arg);
        }
        // Drops the empty entry opened by the last "---".
        all.pop_back();
        return all;
    }
    void expect_tone_untouched() const {
        EXPECT_EQ(read_file(home.root() / "Rings" / "My tone.mp3"), kTone);
    }
    // A phone mounted by the desktop, with its storages.
    fs::path mount(const std::string& host, std::vector<std::string> storages) {
        const fs::path phone = run() / "gvfs" / ("mtp:host=" + host);
        for (const auto& s : storages) fs::create_directories(phone / s);
        return phone;
    }

    static constexpr char kTone[] = "ID3 not really an mp3, but bytes to carry";
    static constexpr char16_t kToneDevicePath[] = u"\\Rings\\My tone.mp3";
    testing_support::IsolatedHome home;
    std::string old_path_, old_runtime_;
};

TEST_F(PhoneTest, KdeConnectSharesTheFileWithAReachableDevice) {
    install("kdeconnect-cli", kKdeConnectCli);
    // Each line is an id, a space and a name; the second line has an id and a space but no name.
    write_file(bin() / "devices", "0a1b2c3d_4e5f Ann's Pixel\nff00ff00ff00 \n");
    const auto phones = platform::find_phones();
    ASSERT_EQ(phones.size(), 2u);
    EXPECT_EQ(phones[0].kind, platform::PhoneTarget::Kind::kde_connect);
    EXPECT_EQ(phones[0].name, "Ann's Pixel");
    EXPECT_EQ(phones[1].name, "ff00ff00ff00");  // no name: its id

    // Chooses the device that has a name.
    const platform::SendResult sent = platform::send_to_phone(phones[0], kToneDevicePath);
    EXPECT_TRUE(sent.ok()) << sent.detail;
    const auto c = calls("kdeconnect-cli");
    // One listing by find_phones and one share: sending lists nothing again.
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0], (std::vector<std::string>{"--list-available", "--id-name-only"}));
    // The share passes the ringtone's host path and then the device id.
    EXPECT_EQ(c[1],
              (std::vector<std::string>{"--share", (home.root() / "Rings" / "My tone.mp3").string(),
                                        "--device", "0a1b2c3d_4e5f"}));
    // Sending leaves the local ringtone as it was.
    expect_tone_untouched();
}

TEST_F(PhoneTest, AGoneDeviceAndAFailingShareAreReportedAndLoseNothing) {
    install("kdeconnect-cli", kKdeConnectCli);
    EXPECT_TRUE(platform::find_phones().empty());  // "No devices found", exit 0

    write_file(bin() / "devices", "0a1b2c3d_4e5f Ann's Pixel\n");
    const auto phones = platform::find_phones();
    ASSERT_EQ(phones.size(), 1u);
    flag("share_fails");  // the phone left between the offer and the choice
    const platform::SendResult sent = platform::send_to_phone(phones[0], kToneDevicePath);
    // A non-zero exit from the share counts as refused.
    EXPECT_EQ(sent.failure, Failure::refused);
    // The detail is the script's standard error without its final line end.
    EXPECT_EQ(sent.detail, "Couldn't find device with id \"0a1b2c3d_4e5f\"");
    expect_tone_untouched();

    // A ringtone that is not there is not sent.
    EXPECT_EQ(platform::send_to_phone(phones[0], u"\\Rings\\gone.mp3").failure, Failure::no_file);
    // Two listings and the failed share; the missing file was caught before the tool was run.
    EXPECT_EQ(calls("kdeconnect-cli").size(), 3u);
}

TEST_F(PhoneTest, WithoutTheDesktopsToolsThereIsNoPhone) {
    // The bin folder has no scripts installed, so nothing on PATH can be run.
    setenv("PATH", bin().string().c_str(), 1);  // neither kdeconnect-cli nor gio
    EXPECT_TRUE(platform::find_phones().empty());
    platform::PhoneTarget device;
    device.id = "0a1b2c3d_4e5f";
    // A target built by hand with only an id still needs kdeconnect-cli to send.
    EXPECT_EQ(platform::send_to_phone(device, kToneDevicePath).failure, Failure::no_program);
    // A mount is found by listing the gvfs folder, without gio.
    mount("Phone", {"Internal storage"});
    const auto phones = platform::find_phones();
    ASSERT_EQ(phones.size(), 1u);
    // Copying to the mounted phone needs gio, which is not found.
    EXPECT_EQ(platform::send_to_phone(phones[0], kToneDevicePath).failure, Failure::no_program);
    expect_tone_untouched();
}

TEST(KdeConnectList, OnlyLinesWithAValidIdAreDevices) {
    // Only good_id_1 and good-id-2 are kept: the other lines have a first word with a semicolon or
    // hyphen and tab, a first word of five letters, or one of two hundred, or no devices at all.
    const auto devices = platform::parse_kde_connect_devices(
        "No devices found\n"
        "abc;rm -rf ~ name\n"
        "-\tx\n"
        "good_id_1 Phone \x1b[31mred\r\n"
        "\n"
        "short\n"
        "good-id-2\n" +
        std::string(200, 'a') + " too long\n");
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].id, "good_id_1");
    // The escape byte becomes a space and the trailing carriage return is dropped, so "Phone
    // \x1b[31mred\r" gives the name shown.
    EXPECT_EQ(devices[0].name, "Phone  [31mred");  // no terminal escapes reach the user
    // A line with only an id gets the id as its name.
    EXPECT_EQ(devices[1].name, "good-id-2");
}

TEST_F(PhoneTest, AnMtpPhoneGetsTheFileInItsRingtonesFolderThroughGio) {
    install("gio", kGio);
    // Two storages on one phone give two targets.
    const fs::path phone = mount("SAMSUNG_Galaxy_R58N%2F1", {"Internal shared storage", "Card"});
    // A non-MTP mount and a plain file whose name looks like a phone mount are not phones, so only
    // the two storages are found.
    fs::create_directories(run() / "gvfs" / "smb-share:server=nas,share=music" / "x");
    write_file(run() / "gvfs" / "mtp:host=file", "not a mount");

    const auto phones = platform::find_phones();
    ASSERT_EQ(phones.size(), 2u);
    EXPECT_EQ(phones[0].kind, platform::PhoneTarget::Kind::mtp);
    // The shown name has underscores as spaces, %2F as a slash and the storage in parentheses.
    EXPECT_EQ(phones[0].name, "SAMSUNG Galaxy R58N/1 (Card)");
    EXPECT_EQ(phones[1].name, "SAMSUNG Galaxy R58N/1 (Internal shared storage)");

    const platform::SendResult sent = platform::send_to_phone(phones[1], kToneDevicePath);
    ASSERT_TRUE(sent.ok()) << sent.detail;
    EXPECT_EQ(read_file(phone / "Internal shared storage" / "Ringtones" / "My tone.mp3"), kTone);
    const std::string folder =
        "mtp://SAMSUNG_Galaxy_R58N%2F1/Internal%20shared%20storage/Ringtones";
    const auto c = calls("gio");
    // One mkdir for the Ringtones folder, then one copy to the folder plus /My%20tone.mp3.
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0], (std::vector<std::string>{"mkdir", folder}));
    EXPECT_EQ(c[1],
              (std::vector<std::string>{"copy", (home.root() / "Rings" / "My tone.mp3").string(),
                                        folder + "/My%20tone.mp3"}));

    // The folder is there now; a file of the same name on the phone is kept.
    write_file(phone / "Internal shared storage" / "Ringtones" / "My tone.mp3", "the phone's own");
    // The file already on the phone is reported as exists and is not overwritten.
    EXPECT_EQ(platform::send_to_phone(phones[1], kToneDevicePath).failure, Failure::exists);
    EXPECT_EQ(read_file(phone / "Internal shared storage" / "Ringtones" / "My tone.mp3"),
              "the phone's own");
    // No gio call was added, so the existing file was found before gio was run.
    EXPECT_EQ(calls("gio").size(), 2u);
    expect_tone_untouched();
}

TEST_F(PhoneTest, AFailedCopyOrFolderLeavesNothingOnThePhone) {
    install("gio", kGio);
    const fs::path phone = mount("Phone", {"Internal storage"});
    const auto phones = platform::find_phones();
    ASSERT_EQ(phones.size(), 1u);
    // With a single storage the name is only the host, with no storage in parentheses.
    EXPECT_EQ(phones[0].name, "Phone");

    flag("mkdir_fails");
    const platform::SendResult no_folder = platform::send_to_phone(phones[0], kToneDevicePath);
    // A failed mkdir gives no_folder, with gio's standard error as the detail.
    EXPECT_EQ(no_folder.failure, Failure::no_folder);
    EXPECT_EQ(no_folder.detail,
              "gio: mtp://Phone/Internal%20storage/Ringtones: Operation not supported");
    fs::remove(bin() / "mkdir_fails");

    // The gio script then writes the first 10 bytes to the target before failing.
    flag("copy_fails");
    const platform::SendResult failed = platform::send_to_phone(phones[0], kToneDevicePath);
    EXPECT_EQ(failed.failure, Failure::refused);
    EXPECT_NE(failed.detail.find("Connection reset"), std::string::npos) << failed.detail;
    // The Ringtones folder made by the earlier send stays.
    EXPECT_TRUE(fs::is_directory(phone / "Internal storage" / "Ringtones"));
    // The partial file written by the failed copy is gone from the phone.
    EXPECT_FALSE(fs::exists(phone / "Internal storage" / "Ringtones" / "My tone.mp3"));
    expect_tone_untouched();
    // The last gio call removes the partial file.
    EXPECT_EQ(calls("gio").back()[0], "remove");
}

}  // namespace
