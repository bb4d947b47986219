/*
 * Drives a FileBrowser on a test form built from an inline skin, over a temporary home whose Music
 * folder holds two audio files, a text file and a subfolder. The first test checks that keys and a
 * tap send the selected entry's command and move the selection. The second checks that Esc at the
 * root is left unconsumed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/browser/file_browser.h"
#include "platform/scheduler/active_scheduler.h"
#include "skin/form/form_fixture.h"

namespace {

// A single form with a single FileBrowser control filling it. The pictures are plain colours that
// SetUp supplies.
const char* kBrowserSkin = R"({
  "version": "Tunelathe_1.1", "devices": "", "resolutions": [[240, 320]],
  "pictures": ["grey", "white", "blue", "icons"], "fonts": ["9 0 0 0 Tahoma"],
  "forms": {
    "FormFiles": {
      "properties": {"Size": [240, 250], "StartPosition": 3,
                     "Background": {"picture": "grey", "rect": [0, 0, 8, 8]}},
      "controls": {
        "lstFiles": {"class": "FileBrowser", "properties": {
          "Position": [0, 0], "Size": [240, 250], "ItemHeight": 16, "IconWidth": 16,
          "IndentWidth": 2, "BorderMin": [2, 0],
          "ItemNormal": {"font": 0},
          "ItemSelection": {"picture": "blue", "rect": [0, 0, 8, 8], "stretch": true},
          "IconUp": {"picture": "icons", "rect": [0, 0, 6, 6]},
          "IconFolder": {"picture": "icons", "rect": [0, 0, 6, 6]},
          "IconAudioFile": {"picture": "white", "rect": [0, 0, 6, 6]}}}
      }
    }
  },
  "kinds": {}
})";

class Browser : public form_tests::FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        colour_picture("white", 255, 255, 255);
        colour_picture("blue", 0, 84, 166);
        colour_picture("icons", 230, 180, 40);
        properties = load(kBrowserSkin);
        // The listing comes out as the up entry, zz, A.wav and b.MP3, with the text file left out.
        for (const char* f : {"Music/b.MP3", "Music/A.wav", "Music/notes.txt"})
            testing_support::write_file(home.root() / f, "x");
        std::filesystem::create_directories(home.root() / "Music" / "zz");
        form = std::make_unique<form_tests::TestForm>(nullptr, *properties, u"FormFiles");
        browser = std::make_unique<app::FileBrowser>(*form);
        show(*form);
        browser->set_focus();
    }
    void TearDown() override {
        // The browser goes first, because it was built on the form.
        browser.reset();
        form.reset();
        FormFixture::TearDown();
    }
    platform::ActiveScheduler scheduler;  // the grid's long press on Enter
    std::unique_ptr<form_tests::TestForm> form;
    std::unique_ptr<app::FileBrowser> browser;
};

}  // namespace

TEST_F(Browser, KeysAndTapsSendTheEntrysCommand) {
    browser->open(u"\\Music");
    host::pump_until_idle();
    // A failed screenshot save stops the test here.
    ASSERT_TRUE(host::save_screen_png(TL_BINARY_DIR "/tests/app/browser/file_browser.png"));
    EXPECT_EQ(browser->selected_path(), u"");  // the up entry: the root
    automate("key Down");
    EXPECT_EQ(browser->selected_path(), u"\\Music\\zz");
    // Enter on zz sends PickFolder and Esc sends PickUp; the tap then adds Select.
    automate("key Enter");
    automate("key Esc");
    // Row 3 (b.MP3): rows are 32 pixels high on this screen, below the top bar.
    const host::Rect r = host::get_window_rect(form->window());
    // The y is the middle of row 3, 16 pixels into its 32.
    automate("tap 200 " + std::to_string(r.y + 3 * 32 + 16));
    EXPECT_EQ(form->commands, (std::vector<std::u16string>{u"PickFolder", u"PickUp", u"Select"}));
    EXPECT_EQ(browser->selected_path(), u"\\Music\\b.MP3");
}

TEST_F(Browser, EscAtTheRootIsNotConsumed) {
    browser->open(u"\\");
    EXPECT_TRUE(browser->at_root());
    EXPECT_FALSE(browser->on_keydown(platform::key_esc));
    EXPECT_TRUE(form->commands.empty());
}
