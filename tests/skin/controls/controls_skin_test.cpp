// The controls test skin (skins/controls_test) through the real form engine
// on the headless screen: every look of a button, labels, pictures, sliders,
// check boxes and the position bar, at the default 480 x 640 (scale 2).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/position/position_bar.h"
#include "host/display/display.h"
#include "host/window/window.h"
#include "skin/button/control_progress.h"
#include "skin/button/skinned_form_fixture.h"
#include "skin/controls/control_check_box.h"

namespace skinner {
namespace {

namespace fs = std::filesystem;

class ControlsSkinTest : public skin_tests::SkinnedFormFixture {
protected:
    void SetUp() override {
        const fs::path source = fs::path(TL_SOURCE_DIR) / "skins" / "controls_test";
        fs::create_directories(home.root() / "skins");
        for (const auto& e : fs::directory_iterator(source))
            if (e.path().extension() == ".bmp")
                fs::copy_file(e.path(), home.root() / "skins" / e.path().filename());
        std::ifstream in(source / "controls_test.json");
        std::stringstream text;
        text << in.rdbuf();
        load(text.str(), {}, {480, 640});
        std::string reason;
        ASSERT_TRUE(host::open_display(host::DisplayKind::headless, {480, 640}, &reason)) << reason;
    }
    void TearDown() override { host::close_display(); }
};

// The six looks' fill colours in looks.bmp (the Pressed cell is flat).
constexpr host::Pixel state_pressed = host::rgb(52, 84, 156);

TEST_F(ControlsSkinTest, EveryKindOfControlRenders) {
    auto f = form(u"FormControls");
    EXPECT_EQ(f->auto_control_count(), 13u);
    ControlProgress bar(*f, u"prgRight");
    bar.set_value(0.6);
    ControlCheckBox box(*f, u"chkOption");
    box.set_checked(true);
    app::PositionBar position(*f, u"pbPosition");
    position.set(0.25, 0.5);
    host::pump_until_idle();
    const std::string shot = std::string(TL_BINARY_DIR) + "/tests/skin/controls_test_form.png";
    ASSERT_TRUE(host::save_screen_png(shot));
    const host::Surface& screen = host::compose_screen();
    // The form lies below the top bar; the Pressed button (second row, left) is drawn
    // flat in its look's colour at twice the design size.
    const host::Rect form_rect = host::get_window_rect(f->window());
    EXPECT_EQ(screen.at(form_rect.x + 2 * 8 + 12, form_rect.y + 2 * 58 + 6), state_pressed);
    EXPECT_EQ(box.text(), u"Option on");
}

TEST_F(ControlsSkinTest, AButtonWithAllSixLooks) {
    auto f = form(u"FormButton");
    f->activate(true);
    ASSERT_EQ(f->controls().size(), 1u);
    auto* button = dynamic_cast<ControlButton*>(f->controls()[0]);
    ASSERT_NE(button, nullptr);
    button->set_want_focus(true);
    f->set_focus(button);
    button->on_keydown(platform::key_enter);  // shown pressed
    host::pump_until_idle();
    ASSERT_TRUE(host::save_screen_png(std::string(TL_BINARY_DIR) +
                                      "/tests/skin/controls_test_pressed.png"));
    const host::Rect r = host::get_window_rect(f->window());
    EXPECT_EQ(host::compose_screen().at(r.x + 2 * 60 + 12, r.y + 2 * 100 + 6), state_pressed);
}

}  // namespace
}  // namespace skinner
