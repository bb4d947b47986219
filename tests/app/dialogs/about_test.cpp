/*
 * Tests for the About box, driven through a modal show_about call while posted steps or a helper
 * thread act on the screen. The first two tests put a shell script named xdg-open at the front of
 * PATH so link taps leave a trace in the file "opened", and put PATH back once show_about returns.
 * The third test moves the dialogs skin aside and expects a message box each time instead of the
 * form.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <thread>

#include "app/dialogs/about_box.h"
#include "dialogs_fixture.h"
#include "host/fs/module.h"
#include "host/shell/message_box.h"
#include "host/window/window.h"

using dialogs_tests::DialogsFixture;

namespace {

// The About form from the dialogs skin the build put beside this program.
class About : public DialogsFixture {
protected:
    // Found beside the test executable; the first test asserts it exists and the third renames it
    // aside.
    std::filesystem::path skin =
        host::module_host_path().parent_path() / "skins" / "settings" / "dialogs.skin";
};

}  // namespace

TEST_F(About, TheAboutFormShowsTheProductAndItsLinksOpenThroughTheOpener) {
    ASSERT_TRUE(std::filesystem::exists(skin));
    // A stand-in opener records its arguments.
    const std::filesystem::path bin = home.root() / "bin";
    // Each argument is appended with a trailing "|", so two taps leave both links joined in one
    // file, in whichever order they finish.
    testing_support::write_file(bin / "xdg-open", "#!/bin/sh\nprintf '%s|' \"$@\" >> \"" +
                                                      (home.root() / "opened").string() + "\"\n");
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const std::string path = getenv("PATH") ? getenv("PATH") : "";
    // Put first on PATH so this script is found ahead of any installed opener.
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);

    app::AboutBox box;
    int saved = 0;
    steps.post([&] {
        host::pump_until_idle();
        shot("form_about");
        const host::Rect r = host::get_window_rect(skinner::Form::current()->window());
        // btnLOGO at (20, 124) 200 x 26, btnYELK at (20, 158): skin units doubled.
        automate("tap " + std::to_string(r.x + 240) + " " + std::to_string(r.y + 274));
        // Both taps use x = 20·2 + 400/2 = 240; the second is btnYELK's middle, y = 158·2 + 52/2 =
        // 342.
        automate("tap " + std::to_string(r.x + 240) + " " + std::to_string(r.y + 342));
        EXPECT_NE(skinner::Form::current(), main.get());  // the links leave it open
        automate("key Esc");
    });
    // Blocks until the form closes; the posted step runs inside its loop, and the callback is
    // counted once on close.
    box.show_about(*main, *properties, u"English", [&] { ++saved; });
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(app::product_line(), u"Tunelathe 0.1");
    // The opener runs detached: give it a moment.
    std::string opened;
    // Polls for up to 200 × 10 ms = 2 s; 40 characters is more than the first link alone (28), so
    // the loop waits until both have been written.
    for (int i = 0; i < 200 && opened.size() < 40; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        opened = testing_support::read_file(home.root() / "opened");
    }
    // The two openers run side by side: either may write first.
    EXPECT_EQ(opened.size(),
              std::string("https://tunelathe.org/help/|https://tunelathe.org/|").size());
    EXPECT_NE(opened.find("https://tunelathe.org/help/|"), std::string::npos);
    EXPECT_NE(opened.find("https://tunelathe.org/|"), std::string::npos);
}

TEST_F(About, EnterClosesItWithoutOpeningALink) {
    const std::filesystem::path bin = home.root() / "bin";
    testing_support::write_file(bin / "xdg-open",
                                "#!/bin/sh\ntouch \"" + (home.root() / "opened").string() + "\"\n");
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const std::string path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    app::AboutBox box;
    int saved = 0;
    bool still_open = false;
    steps.post([&] {
        automate("key Enter");
        // Still up after Enter: a fault; Esc ends it.
        steps.post([&] {
            // Runs after Enter has been handled; Esc keeps show_about from blocking forever.
            still_open = skinner::Form::current() != main.get();
            if (still_open) automate("key Esc");
        });
    });
    box.show_about(*main, *properties, u"English", [&] { ++saved; });
    // Gives a detached opener, had one been started, time to create the file.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    setenv("PATH", path.c_str(), 1);
    EXPECT_FALSE(still_open);
    EXPECT_EQ(saved, 1);
    EXPECT_FALSE(std::filesystem::exists(home.root() / "opened"));
}

TEST_F(About, WithoutTheDialogsSkinEveryAboutShowsTheSkinMessage) {
    const std::filesystem::path aside = skin.string() + ".aside";
    std::filesystem::rename(skin, aside);
    app::AboutBox box;
    int saved = 0, boxes = 0;
    for (int i = 0; i < 2; ++i) {
        // Polls for up to 2000 × 2 ms = 4 s for the message box, then posts Enter (0x0D) to
        // dismiss it and unblock show_about.
        std::thread answer([&] {
            for (int t = 0; t < 2000; ++t) {
                const host::Hwnd h = host::find_window(host::kMessageBoxClass);
                if (!host::is_null(h)) {
                    ++boxes;
                    host::post_message(h, host::WM_KEYDOWN, 0x0D, 0);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        box.show_about(*main, *properties, u"English", [&] { ++saved; });
        answer.join();
    }
    // Put back before the checks so later tests still find the skin.
    std::filesystem::rename(aside, skin);
    EXPECT_EQ(boxes, 2);
    // The callback never runs when the message box shows in place of the form.
    EXPECT_EQ(saved, 0);
}
