/*
 * Runs the progress form of the default skin over a generated sine WAV. A finished run must write
 * the MP3 ringtone through both passes. A cancel tap in either pass, or a desktop close, must
 * return 0, leave any older ringtone unchanged and leave no .tmp file. The fixture copies the
 * built pictures next to the skin, loads the form source and posts one step, so the test can act
 * while run() blocks.
 */
#include "app/progress/form_converting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "audio/encoder/peer_tools.h"
#include "skin/form/form_fixture.h"

namespace form_tests {
namespace {

namespace fs = std::filesystem;
using app::FormConverting;

// The progress form of the default skin, from its source and pictures.
const fs::path kSkinFolder = fs::path(TL_SOURCE_DIR) / "skins" / "progress";

class ProgressFixture : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        // The pictures are drawn from SVG sources by the build.
        for (const fs::directory_entry& picture : fs::directory_iterator(TL_PROGRESS_PICTURES))
            fs::copy_file(picture.path(), home.root() / "skins" / picture.path().filename(),
                          fs::copy_options::overwrite_existing);
        std::ifstream in(kSkinFolder / "progress_forms.json");
        const std::string source{std::istreambuf_iterator<char>(in), {}};
        skin = load(source, {480, 640}, {0, 0}, "progress.skin");
    }
    void TearDown() override {
        skin.reset();
        FormFixture::TearDown();
    }
    // A stereo 44.1 kHz sine of the given length, at the device's root.
    std::u16string tune(double seconds) {
        peers::write_wav(home.root() / "tune.wav", 2, 44100, 16,
                         peers::sine(2, 44100, 16, seconds, 440, 0.3));
        return u"\\tune.wav";
    }
    fs::path ring() const { return home.root() / "ring.mp3"; }
    std::string read(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Files other than the source and the ringtone: temporary files left behind.
    int strays() const {
        int n = 0;
        // Only .tmp files at the device's root are counted, so the source WAV and the ringtone
        // never count.
        for (const auto& e : fs::directory_iterator(home.root()))
            if (e.path().extension() == ".tmp") ++n;
        return n;
    }
    // Runs the form over [0, seconds) with `step` performed inside its loop.
    std::uint8_t run(app::FormConverting& form, std::function<void()> step = nullptr) {
        Steps steps;
        // The step is posted before run() begins; without one, nothing interrupts the form and it
        // runs to its own end.
        if (step) steps.post(std::move(step));
        return form.run();
    }
    // A stylus tap in the middle of "btnCancel" (96 x 26 at 64, 74 of a
    // 224 x 110 form; scale 2).
    static void tap_cancel(app::FormConverting& form) {
        const host::Rect w = host::get_window_rect(form.window());
        automate("tap " + std::to_string(w.x + 220) + " " +
                 std::to_string(w.y + w.height - 20 - 24));
    }
    static void wait_until(const std::function<bool()>& ready) {
        // The wait is at most 20000 sleeps of 1 ms, about 20 s or more, after which the caller
        // goes on whether or not `ready` held.
        for (int i = 0; i < 20000 && !ready(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::unique_ptr<skinner::Properties> skin;
};

TEST_F(ProgressFixture, ARingtoneIsMadeUnderTheFormAndTheBarRunsTwice) {
    const std::u16string source = tune(4);
    // 4 * 44100 * 4 is the tune's byte size: 4 s of 44100 frames, each frame two 16-bit samples.
    app::FormConverting form(nullptr, *skin, source, u"\\ring.mp3", 0, 4 * 44100 * 4);
    EXPECT_EQ(form.label_text(), u"Converting1");
    EXPECT_TRUE(form.has_room());
    EXPECT_EQ(run(form), 1);
    EXPECT_EQ(form.job().outcome(), audio::JobOutcome::completed);
    EXPECT_EQ(form.label_text(), u"Converting2");
    ASSERT_TRUE(fs::exists(ring()));
    EXPECT_GT(fs::file_size(ring()), 1000u);
    EXPECT_EQ(strays(), 0);
}

TEST_F(ProgressFixture, CancelInEitherPassKeepsAnExistingRingtoneAndLeavesNoFile) {
    const std::u16string source = tune(120);
    for (int pass : {1, 2}) {
        // Each pass first rewrites an old ringtone, so the cancel must leave these exact bytes in
        // place.
        std::ofstream(ring(), std::ios::binary) << "OLD RINGTONE";
        app::FormConverting form(nullptr, *skin, source, u"\\ring.mp3", 0, 120 * 44100 * 4);
        int seen = 0;
        const std::uint8_t result = run(form, [&] {
            wait_until([&] {
                // In pass 2 the cancel waits until more than 5% is done, so it lands in the middle
                // of the second pass rather than at its start.
                return form.job().pass() == pass && (pass == 1 || form.job().progress() > 0.05);
            });
            seen = form.job().pass();
            if (pass == 2) {
                automate("wait 50");  // lets the form paint
                automate("shot " + ::testing::TempDir() + "form_converting.png");
            }
            tap_cancel(form);
        });
        EXPECT_EQ(seen, pass);
        EXPECT_EQ(result, 0) << "pass " << pass;
        EXPECT_TRUE(read(ring()) == "OLD RINGTONE") << "pass " << pass;
        EXPECT_EQ(strays(), 0) << "pass " << pass;
    }
}

TEST_F(ProgressFixture, TheDesktopsCloseDuringTheRunActsAsCancel) {
    const std::u16string source = tune(120);
    app::FormConverting form(nullptr, *skin, source, u"\\ring.mp3", 0, 120 * 44100 * 4);
    const std::uint8_t result = run(form, [&] {
        wait_until([&] { return form.job().pass() == 2; });
        automate("close");
    });
    EXPECT_EQ(result, 0);
    EXPECT_NE(form.job().outcome(), audio::JobOutcome::completed);
    // No ringtone existed before this run, so none may exist after the close.
    EXPECT_FALSE(fs::exists(ring()));
    EXPECT_EQ(strays(), 0);
}

}  // namespace
}  // namespace form_tests
