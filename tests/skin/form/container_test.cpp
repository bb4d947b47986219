// Containers, controls and panels without a window: routing, focus, z-order,
// layout from the skin and the panel's template.
#include <gtest/gtest.h>

#include "form_fixture.h"
#include "skin/form/control_factory.h"
#include "skin/form/control_panel.h"
#include "skin/form/owning_form.h"

namespace form_tests {
namespace {

using skinner::Container;
using skinner::ControlPanel;

// An owner without a window: remembers what was invalidated.
class Owner final : public skinner::OwningForm {
public:
    virtual ~Owner() = default;
    // Grows dirty to cover every invalidated rectangle, so a test can read the union of all
    // repaint requests.
    void invalidate(host::Point o, host::Size s) override { dirty = dirty.unite({o, s}); }
    // Ids count up from 1 with each call. The interval is ignored and nothing ever fires.
    std::uint32_t set_timer(double) override { return ++timers; }
    void kill_timer(std::uint32_t) override {}
    host::Hwnd window() const override { return host::kNoWindow; }
    host::Rect dirty;
    std::uint32_t timers = 0;
};

// Drawn at scale 1. The five anchor probes share position (10, 0) and size 100 x 10, so only their
// anchor differs. a and b sit exactly over under with ZOrder 1. Cycle and Ring name each other as
// templates.
const char* kLayoutSkin = R"({
  "version": "Tunelathe_1.1", "devices": "", "resolutions": [[240, 320]],
  "pictures": ["red"], "fonts": [],
  "forms": {
    "Box": {
      "properties": {"Size": [240, 100]},
      "controls": {
        "both": {"class": "Test.Probe", "properties": {"Position": [10, 0], "Size": [100, 10], "AnchorX": "BOTH_SIDE"}},
        "max": {"class": "Test.Probe", "properties": {"Position": [10, 0], "Size": [100, 10], "AnchorX": "MAX_SIDE"}},
        "ratio": {"class": "Test.Probe", "properties": {"Position": [10, 0], "Size": [100, 10], "AnchorX": "RATIO"}},
        "center": {"class": "Test.Probe", "properties": {"Position": [10, 0], "Size": [100, 10], "AnchorX": "CENTER"}},
        "min": {"class": "Test.Probe", "properties": {"Position": [10, 0], "Size": [100, 10]}},
        "a": {"class": "Test.Probe", "properties": {"Position": [0, 20], "Size": [50, 50], "ZOrder": 1}},
        "b": {"class": "Test.Probe", "properties": {"Position": [0, 20], "Size": [50, 50], "ZOrder": 1}},
        "under": {"class": "Test.Probe", "properties": {"Position": [0, 20], "Size": [50, 50]}},
        "panel": {"class": "Auto.Panel", "properties": {
          "Position": [60, 20], "Size": [100, 60], "FormTemplate": "Inner",
          "Background": {"picture": "red", "rect": [0, 0, 8, 8]}}},
        "unknown": {"class": "Auto.Nothing", "properties": {}}
      }
    },
    "Cycle": {
      "properties": {"Size": [100, 60]},
      "controls": {"again": {"class": "Auto.Panel", "properties": {"Size": [10, 10], "FormTemplate": "Ring"}}}
    },
    "Ring": {
      "properties": {"Size": [100, 60]},
      "controls": {"back": {"class": "Auto.Panel", "properties": {"Size": [10, 10], "FormTemplate": "Cycle"}}}
    },
    "Inner": {
      "properties": {"Size": [100, 60]},
      "controls": {
        "i1": {"class": "Test.Probe", "properties": {"Position": [10, 10], "Size": [20, 20], "TabOrder": 1}},
        "i2": {"class": "Test.Probe", "properties": {"Position": [40, 10], "Size": [20, 20], "TabOrder": 2}}
      }
    }
  },
  "kinds": {}
})";

class ContainerTest : public skin_tests::SkinFixture {
protected:
    void SetUp() override {
        SkinFixture::SetUp();
        // The picture must exist before the skin loads, because the panel's background names red.
        skin_tests::write_bytes(home.root() / "skins" / "red.bmp",
                                skin_tests::solid_bmp(8, 8, 200, 0, 0));
        // Drawn at 240 x 320: scale 1, the numbers are pixels.
        properties = load(kLayoutSkin, {240, 320});
        // A container for form Box that reports its repaints and timers to the windowless owner.
        box = std::make_unique<Container>(owner, properties.get(), u"Box", nullptr);
    }
    // Drops the container at the end of each test, ahead of the properties it reads.
    void TearDown() override { box.reset(); }

    Owner owner;
    std::unique_ptr<skinner::Properties> properties;
    std::unique_ptr<Container> box;
};

TEST_F(ContainerTest, ControlsFollowTheirAnchorsFromTheSkin) {
    Probe both(*box, u"both"), max(*box, u"max"), ratio(*box, u"ratio"), center(*box, u"center"),
        min(*box, u"min");
    // 320 is 80 wider than the design's 240. both keeps its left edge and grows by 80 to 180. max
    // keeps its right margin, so it moves to 90. ratio scales by 320/240, so 10 becomes 13 and 100
    // becomes 133. min keeps its design rectangle.
    box->layout({0, 0}, {320, 100});
    EXPECT_EQ(both.rect(), host::Rect(10, 0, 180, 10));
    EXPECT_EQ(max.rect(), host::Rect(90, 0, 100, 10));
    EXPECT_EQ(ratio.rect(), host::Rect(13, 0, 133, 10));
    EXPECT_EQ(center.rect(), host::Rect(30, 0, 100, 10));
    EXPECT_EQ(min.rect(), host::Rect(10, 0, 100, 10));
    // A both_side control may not shrink below its own minimum.
    EXPECT_EQ(box->minimum_size(), host::Size(240, 100));
    // At width 100, both would need 100 + (100 − 240) = −40 pixels, so its width stops at zero.
    box->layout({0, 0}, {100, 100});
    EXPECT_EQ(both.size().width, 0);
}

TEST_F(ContainerTest, EqualZOrderPaintsAndHitsTheLaterOneOnTop) {
    // a and b share ZOrder 1 above under's default. b, built last, paints its blue at (5, 25) and
    // is the only one to get the press there.
    Probe under(*box, u"under", kGreen), a(*box, u"a", kRed), b(*box, u"b", kBlue);
    host::Surface s(240, 100, host::kBlack);
    host::DeviceContext dc(s);
    box->paint(dc, {0, 0}, {240, 100});
    EXPECT_EQ(s.at(5, 25), kBlue);
    box->on_pointer_down({5, 25}, false);
    box->on_pointer_up({5, 25});
    EXPECT_EQ(b.downs, 1);
    EXPECT_EQ(a.downs + under.downs, 0);
}

TEST_F(ContainerTest, APressOnADisabledControlReachesNothingBelowIt) {
    Probe under(*box, u"under"), a(*box, u"a");
    box->on_pointer_move({5, 25});
    ASSERT_EQ(box->hot(), &a);
    // The hot control becomes disabled under the pointer. The press is swallowed and not handed to
    // under beneath it.
    a.set_enabled(false);
    box->on_pointer_down({5, 25}, false);
    box->on_pointer_up({5, 25});
    EXPECT_EQ(box->hot(), nullptr);
    EXPECT_EQ(a.downs + under.downs + a.ups + under.ups, 0);
}

TEST_F(ContainerTest, DisablingReleasesTheHeldButtonsAndCancellingDoesNot) {
    Probe a(*box, u"a");
    box->on_pointer_down({5, 25}, false);
    box->on_context_down({5, 25}, false);
    // Disabling the container while both buttons are held sends each matching release and drops
    // the capture.
    box->set_enabled(false);
    EXPECT_EQ(a.ups, 1);
    EXPECT_EQ(a.context_ups, 1);
    EXPECT_EQ(box->captured(), nullptr);
    box->set_enabled(true);

    box->on_pointer_down({5, 25}, false);
    // Cancelling sends on_pointer_cancel and drops the capture, with no release.
    box->cancel_pointer();
    EXPECT_EQ(a.cancels, 1);
    EXPECT_EQ(box->captured(), nullptr);
    box->on_pointer_up({5, 25});
    EXPECT_EQ(a.ups, 1);  // no release follows a cancelled press
}

TEST_F(ContainerTest, HidingTheFocusedControlMovesTheFocusOn) {
    Probe a(*box, u"a"), b(*box, u"b"), under(*box, u"under");
    box->activate(true);
    ASSERT_EQ(box->focused(), &under);  // all TabOrder 0: list order, which is by ZOrder
    // Hiding the focused control passes the focus to the next one in the same order.
    under.set_visible(false);
    EXPECT_EQ(box->focused(), &a);
    EXPECT_TRUE(box->has_focus(&a));
    // With under hidden, b refusing focus and a about to be disabled, no focusable control
    // remains.
    b.set_want_focus(false);
    a.set_enabled(false);
    EXPECT_EQ(box->focused(), nullptr);  // nothing left to focus
}

TEST_F(ContainerTest, HidingLeavesNoControlHot) {
    Probe a(*box, u"a");
    box->on_pointer_move({5, 25});
    ASSERT_EQ(box->hot(), &a);
    a.set_visible(false);
    EXPECT_EQ(box->hot(), nullptr);
    a.set_visible(true);
    EXPECT_EQ(box->hot(), nullptr);  // shown again: hot once the pointer moves over it

    // A hidden container (a panel put away) forgets its hot control too.
    box->on_pointer_move({5, 25});
    ASSERT_EQ(box->hot(), &a);
    box->set_visible(false);
    box->set_visible(true);
    EXPECT_EQ(box->hot(), nullptr);
}

TEST_F(ContainerTest, PanelsHoldTheirTemplateAndPassFocusOutwards) {
    // Only the Auto.Panel entry becomes an automatic control; the Test.Probe entries and
    // Auto.Nothing make none.
    box->create_auto_controls();
    ASSERT_EQ(box->auto_control_count(), 1u);  // the panel; unknown classes make nothing
    auto* panel = dynamic_cast<ControlPanel*>(box->controls().back());
    ASSERT_NE(panel, nullptr);
    // A panel refuses focus until the program asks for it.
    EXPECT_FALSE(panel->wants_focus());
    EXPECT_EQ(panel->form_template(), u"Inner");
    {
        // The probes live in this block so they are destroyed before the reload below.
        Probe i1(panel->inner(), u"i1"), i2(panel->inner(), u"i2");
        box->layout({0, 0}, {240, 100});
        EXPECT_EQ(i1.rect(), host::Rect(70, 30, 20, 20));  // inside the panel at (60, 20)

        host::Surface s(240, 100, host::kBlack);
        host::DeviceContext dc(s);
        box->paint(dc, {0, 0}, {240, 100});
        // (61, 21) is in the panel's margin, outside both inner probes, so it shows the panel's
        // red background. (75, 35) falls inside i1.
        EXPECT_EQ(s.at(61, 21), kRed);
        EXPECT_EQ(s.at(75, 35), kBlue);

        // A press inside reaches the inner control and focuses the panel outside.
        panel->set_want_focus(true);
        box->activate(true);
        // (105, 35) is the panel's (45, 15), which lies inside i2 at (40, 10) with size 20 x 20.
        box->on_pointer_down({105, 35}, false);
        box->on_pointer_up({105, 35});
        EXPECT_EQ(i2.ups, 1);
        EXPECT_EQ(box->focused(), panel);
        EXPECT_EQ(panel->inner().focused(), &i2);
        EXPECT_TRUE(panel->inner().has_focus(&i2));
    }

    // A reload builds the automatic controls again; the program's stay.
    box->reload();
    ASSERT_EQ(box->auto_control_count(), 1u);
    // With the probes destroyed, only the panel is left. Its template holds only Test.Probe
    // entries, so its inner container rebuilds empty.
    ASSERT_EQ(box->controls().size(), 1u);
    panel = dynamic_cast<ControlPanel*>(box->controls().back());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->inner().controls().empty());
}

TEST_F(ContainerTest, TemplatesThatHoldThemselvesStopAtTheRepeat) {
    Container loop(owner, properties.get(), u"Cycle", nullptr);
    loop.create_auto_controls();  // Cycle holds Ring, which would hold Cycle again
    ASSERT_EQ(loop.auto_control_count(), 1u);
    auto* inner = dynamic_cast<ControlPanel*>(loop.controls().front());
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->inner().auto_control_count(), 1u);
    auto* back = dynamic_cast<ControlPanel*>(inner->inner().controls().front());
    ASSERT_NE(back, nullptr);
    // The second Cycle is refused: back's inner container gets no controls, and the refusal is
    // logged.
    EXPECT_EQ(back->inner().auto_control_count(), 0u);
    EXPECT_NE(log_text().find("form Cycle holds itself"), std::string::npos);
    loop.reload();  // reading the skin again stops at the same place
    ASSERT_EQ(loop.auto_control_count(), 1u);
    inner = dynamic_cast<ControlPanel*>(loop.controls().front());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->inner().auto_control_count(), 1u);
}

}  // namespace
}  // namespace form_tests
