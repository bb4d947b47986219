#include "skin/scroll/control_scroll_bar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "skin/form/form_fixture.h"
#include "skin/scroll/control_scroll_view.h"

namespace form_tests {
namespace {

using skinner::ControlScrollBar;
using skinner::ControlScrollView;
using Role = skinner::ScrollButton::Role;

// Drawn at 480x640 (scale 2): the bar is 40 x 400 at (400, 20) of the form,
// its arrows 40 long.
const char* kScrollSkin = R"({
  "version": "Tunelathe_1.1", "devices": "", "resolutions": [[240, 320]],
  "pictures": ["grey", "red", "green"], "fonts": [],
  "forms": {
    "FormScroll": {
      "properties": {"Size": [240, 266], "StartPosition": 3,
                     "Background": {"picture": "grey", "rect": [0, 0, 8, 8]}},
      "controls": {
        "sbV": {"class": "ScrollBar", "properties": {"Position": [200, 10], "Size": [20, 200],
          "Vertical": 1, "MinButtonSize": 20, "MaxButtonSize": 20, "KindMin": "SbArrow",
          "KindMax": "SbArrow", "KindSpace": "SbSpace", "KindTrack": "SbThumb"}},
        "view": {"class": "ScrollView", "properties": {"Position": [0, 0], "Size": [100, 100],
          "BorderMin": [2, 3], "ScrollWidth": 10, "ScrollBorderMin": [1, 1],
          "KindScroll": "SbView", "KindHScroll": "SbView"}}
      }
    }
  },
  "kinds": {
    "SbArrow": {"properties": {"Normal": {"picture": "red", "rect": [0, 0, 8, 8]}}},
    "SbSpace": {"properties": {"Normal": {"picture": "green", "rect": [0, 0, 8, 8]}}},
    "SbThumb": {"properties": {"Normal": {"picture": "red", "rect": [0, 0, 8, 8], "border": [0, 2, 0, 2]}}},
    "SbView": {"properties": {}}
  }
})";

class ScrollFixture : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        skin = load(kScrollSkin, {480, 640}, {0, 0}, "scroll.skin");
        form = std::make_unique<TestForm>(nullptr, *skin, u"FormScroll");
        bar = std::make_unique<ControlScrollBar>(*form, u"sbV");
        show(*form);
    }
    void TearDown() override {
        bar.reset();
        form.reset();
        FormFixture::TearDown();
    }
    // The screen point at the middle of a part of the bar.
    host::Point middle(Role role) const {
        const host::Rect r = bar->button(role).rect();
        const host::Rect w = host::get_window_rect(form->window());
        return {w.x + r.x + r.width / 2, w.y + r.y + r.height / 2};
    }
    static std::string at(const char* command, host::Point p) {
        return std::string(command) + " " + std::to_string(p.x) + " " + std::to_string(p.y);
    }

    std::unique_ptr<skinner::Properties> skin;
    std::unique_ptr<TestForm> form;
    std::unique_ptr<ControlScrollBar> bar;
};

TEST_F(ScrollFixture, RangePageAndPositionKeepTheirInvariants) {
    struct Case {
        int min, max, page, position;
        int want_max, want_page, want_position;
    } cases[] = {
        {0, 100, 10, 95, 100, 10, 90},  // never beyond max - page
        {0, 100, 10, -5, 100, 10, 0},
        {0, 0, 10, 7, 0, 0, 0},    // an empty range: no page, position 0
        {0, 5, 10, 3, 5, 5, 0},    // a page larger than the range is cut to it
        {10, 4, 1, 0, 10, 0, 10},  // max below min becomes min
    };
    for (const Case& c : cases) {
        bar->set_range(c.min, c.max);
        bar->set_page(c.page);
        bar->set_position(c.position);
        EXPECT_EQ(bar->max(), c.want_max) << c.min << ".." << c.max;
        EXPECT_EQ(bar->page(), c.want_page) << c.min << ".." << c.max;
        EXPECT_EQ(bar->scroll_position(), c.want_position) << c.min << ".." << c.max;
        bar->set_range(0, 1);  // so the next case's range is a change
        bar->set_page(1);
    }
}

TEST_F(ScrollFixture, PartsFollowThePosition) {
    bar->set_range(0, 0);
    // The thumb fills the whole free length between the arrows.
    EXPECT_EQ(bar->button(Role::min).rect().height, 40);
    EXPECT_EQ(bar->button(Role::thumb).rect().height, 400 - 80);
    EXPECT_EQ(bar->button(Role::space_before).rect().height, 0);
    bar->set_range(0, 100);
    bar->set_page(50);
    bar->set_position(50);
    EXPECT_EQ(bar->button(Role::space_after).rect().height, 0);
    EXPECT_GT(bar->button(Role::space_before).rect().height, 100);
}

TEST_F(ScrollFixture, PageTapsAndArrowsStepAndTheThumbDragsToTheEnd) {
    bar->set_range(0, 100);
    bar->set_page(10);
    automate(at("tap", middle(Role::space_after)));
    EXPECT_EQ(bar->scroll_position(), 10);
    automate(at("tap", middle(Role::max)));
    EXPECT_EQ(bar->scroll_position(), 11);
    automate(at("tap", middle(Role::space_before)));
    EXPECT_EQ(bar->scroll_position(), 1);
    // Dragging the thumb far past the bar's end stops at max - page.
    const host::Point thumb = middle(Role::thumb);
    automate(at("press", thumb));
    automate(at("move", {thumb.x, thumb.y + 150}));
    automate(at("move", {thumb.x, 639}));
    automate(at("release", {thumb.x, 639}));
    EXPECT_EQ(bar->scroll_position(), 90);
}

TEST_F(ScrollFixture, AHeldArrowStepsAtOnceThenAfterSixTenthsThenEveryTenth) {
    bar->set_range(0, 1000);
    bar->set_page(10);
    automate(at("press", middle(Role::max)));
    EXPECT_EQ(bar->scroll_position(), 1) << "one step at once";
    automate("wait 500");  // the timer is never early
    EXPECT_EQ(bar->scroll_position(), 1);
    automate("wait 600");  // at 1.1 s: the repeats have begun
    const int held = bar->scroll_position();
    EXPECT_GE(held, 2);
    EXPECT_LE(held, 7);  // at most one step per 0.1 s after 0.6 s
    automate(at("release", middle(Role::max)));
    automate("wait 300");
    EXPECT_EQ(bar->scroll_position(), held) << "released: no more steps";
}

// The content control of the view.
class Content : public skinner::Control {
public:
    explicit Content(skinner::Container& c) : Control(c, u"content", mode_not_skinned) {}
};

TEST_F(ScrollFixture, AViewShowsOnlyTheBarsItsContentNeeds) {
    ControlScrollView view(*form, u"view");
    Content content(view.inner());
    host::pump_until_idle();
    const host::Point o = view.position();
    struct Case {
        host::Size content;
        bool vertical, horizontal;
        host::Rect area;
    } cases[] = {
        // Margins 4,6 before and after: a 192 x 188 area.
        {{100, 100}, false, false, {o.x + 4, o.y + 6, 192, 188}},
        {{100, 400}, true, false, {o.x + 4, o.y + 6, 192 - 24, 188}},
        // Only too wide: the horizontal bar; 188 - 24 leaves it too short, so both.
        {{300, 180}, true, true, {o.x + 4, o.y + 6, 192 - 24, 188 - 24}},
        {{300, 100}, false, true, {o.x + 4, o.y + 6, 192, 188 - 24}},
    };
    for (const Case& c : cases) {
        view.layout_content(content, c.content);
        view.place_bars();
        EXPECT_EQ(view.vertical_bar().own_visible(), c.vertical);
        EXPECT_EQ(view.horizontal_bar().own_visible(), c.horizontal);
        EXPECT_EQ(view.content_rect(), c.area);
        EXPECT_EQ(content.rect(), c.area);
    }
    // The vertical bar stands right of the area, inside its own margins.
    view.layout_content(content, {300, 180});
    view.place_bars();
    EXPECT_EQ(view.vertical_bar().rect(), host::Rect(o.x + 4 + 168 + 2, o.y + 6 + 2, 20, 164 - 4));
}

}  // namespace
}  // namespace form_tests

namespace form_tests {
namespace {

// The scroll-bar kinds of skins/scroll, from their source and picture.
class SkinScrollFixture : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        const std::filesystem::path folder =
            std::filesystem::path(TL_SOURCE_DIR) / "skins" / "scroll";
        std::filesystem::copy_file(folder / "scroll.bmp", home.root() / "skins" / "scroll.bmp",
                                   std::filesystem::copy_options::overwrite_existing);
        std::ifstream in(folder / "scroll.json");
        skin = load(std::string{std::istreambuf_iterator<char>(in), {}}, {480, 640}, {0, 0},
                    "scroll.skin");
    }
    std::unique_ptr<skinner::Properties> skin;
};

TEST_F(SkinScrollFixture, TheSkinsKindsDrawAScrollBar) {
    TestForm form(nullptr, *skin, u"FormScroll");
    ControlScrollBar bar(form, u"sbList");
    bar.set_range(0, 100);
    bar.set_page(25);
    bar.set_position(50);
    show(form);
    automate("shot " + ::testing::TempDir() + "scroll_kinds.png");
    const host::Rect w = host::get_window_rect(form.window());
    const host::Rect thumb = bar.button(Role::thumb).rect();
    EXPECT_EQ(bar.button(Role::min).rect().height, 28);
    // The thumb's fill colour in its middle, the page area's colour above it.
    EXPECT_EQ(screen_at(w.x + thumb.x + thumb.width / 2, w.y + thumb.y + thumb.height / 2),
              host::rgb(0x6A, 0x8C, 0xD8));
    EXPECT_EQ(screen_at(w.x + thumb.x + thumb.width / 2, w.y + thumb.y - 4),
              host::rgb(0xD0, 0xD6, 0xE2));
}

}  // namespace
}  // namespace form_tests
