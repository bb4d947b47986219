// The waveform on the real program: tapping and dragging on it seek the song
// as the position bar did, so START lands where the stylus left the view.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/source/open_audio_source.h"
#include "host/fs/device_path.h"
#include "program_run.h"

namespace {

using program_tests::Device;
using program_tests::write_tune;
namespace fs = std::filesystem;

double seconds_of(const fs::path& file) {
    host::mount(u"\\Made", file.parent_path());
    auto source =
        audio::open_audio_source(u"\\Made\\" + host::utf8_to_utf16(file.filename().string()));
    return source ? source->reader()->duration_seconds() : -1;
}

// On the 480x640 screen (the 240x320 design at scale 2 under a 52-pixel top
// bar) the view's inner part runs from x 16 to 464 at y 536. The song plays
// in real time: once it plays, the stylus seeks to three
// quarters (15 s of 20), START is pressed there, and the song plays out to
// its end, which ends the fragment.
struct Case {
    const char* what;
    const char* gesture;
};

TEST(SongViewProgram, ATapOrADragOnTheWaveformSeeks) {
    const Case cases[] = {
        {"tap", "tap 352 536\n"},
        {"drag", "press 100 536\nmove 200 536\nmove 352 536\nrelease 352 536\n"},
    };
    for (const Case& c : cases) {
        Device device;
        write_tune(device.music() / "Song.wav", 20);
        const std::string script = std::string("wait 2500\n") + c.gesture +
                                   "key Enter\n"  // Start, at 15 s
                                   "wait 8000\n"  // the rest plays out: the save panel
                                   "key Enter\n"  // Save
                                   "key Enter\n"  // OK in the name form
                                   "wait 2500\nclose\n";
        EXPECT_EQ(device.run(script, "'" + (device.music() / "Song.wav").string() + "'",
                             program_tests::program(), 1),
                  0);
        const fs::path made = device.rings() / "Song_001.mp3";
        ASSERT_TRUE(fs::exists(made)) << c.what << "\n" << device.log();
        // Without the seek the ringtone would hold the song from 2.5 s on. What
        // is heard just after a seek still lags it by up to a second.
        const double seconds = seconds_of(made);
        EXPECT_GT(seconds, 4.0) << c.what;
        EXPECT_LT(seconds, 6.6) << c.what;
    }
}

}  // namespace
