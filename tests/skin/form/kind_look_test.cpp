// A form's control that names a "Kind" takes the kind's values for what its
// own node does not give, so variants of a form carry only places and sizes.
#include <gtest/gtest.h>

#include "form_fixture.h"
#include "platform/services/log.h"
#include "skin/form/owning_form.h"

namespace form_tests {
namespace {

class Owner final : public skinner::OwningForm {
public:
    void invalidate(host::Point, host::Size) override {}
    std::uint32_t set_timer(double) override { return 1; }
    void kill_timer(std::uint32_t) override {}
    host::Hwnd window() const override { return host::kNoWindow; }
};

// Of the four probes, "plain" names kind Look and gives only its size, "own" also sets TextColor
// and Margin itself, "bare" names no kind, and "lost" names a kind that "kinds" does not hold.
const char* kKindSkin = R"({
  "version": "Tunelathe_1.1", "devices": "", "resolutions": [[240, 320]],
  "pictures": ["red"], "fonts": [],
  "forms": {
    "Box": {
      "properties": {"Size": [240, 100]},
      "controls": {
        "plain": {"class": "Test.Probe", "properties": {"Kind": "Look", "Size": [40, 10]}},
        "own": {"class": "Test.Probe", "properties": {"Kind": "Look", "Size": [40, 10],
                "TextColor": {"color": "#0000FF"}, "Margin": 3}},
        "bare": {"class": "Test.Probe", "properties": {"Size": [40, 10]}},
        "lost": {"class": "Test.Probe", "properties": {"Kind": "Nowhere"}}
      }
    }
  },
  "kinds": {
    "Look": {"properties": {"TextColor": {"color": "#FF0000"}, "Margin": 10, "Label": "Hi",
             "Normal": {"picture": "red", "rect": [0, 0, 4, 4]}}}
  }
})";

class KindLookTest : public skin_tests::SkinFixture {
protected:
    void SetUp() override {
        SkinFixture::SetUp();
        // The 8x8 red picture must exist before the skin loads, so that the kind's "Normal"
        // picture resolves to a bitmap of natural size 8x8.
        skin_tests::write_bytes(home.root() / "skins" / "red.bmp",
                                skin_tests::solid_bmp(8, 8, 200, 0, 0));
        // Scale 2: a scaled number from the kind is scaled once, not twice.
        properties = load(kKindSkin, {480, 640});
        // The container for form "Box" has the stub owner and no parent; the properties it is
        // given must outlive it.
        box = std::make_unique<skinner::Container>(owner, properties.get(), u"Box", nullptr);
    }
    // Releases the container while the properties it was built from still live.
    void TearDown() override { box.reset(); }

    Owner owner;
    std::unique_ptr<skinner::Properties> properties;
    std::unique_ptr<skinner::Container> box;
};

// Traced for "plain": TextColor comes from the kind's #FF0000, so byte 0 is 0xFF. Margin 10 from
// the kind is scaled by 2 to 20, and its own Size 40x10 becomes 80x20.
TEST_F(KindLookTest, TheNodeWinsAndTheKindFillsTheRest) {
    const skinner::Color none{};
    Probe plain(*box, u"plain"), own(*box, u"own"), bare(*box, u"bare");
    EXPECT_EQ(plain.color_property(u"TextColor", none)[0], 0xFF);
    EXPECT_EQ(plain.scaled_integer_property(u"Margin", 0), 20);
    EXPECT_EQ(plain.text_property(u"Label", u""), u"Hi");
    EXPECT_EQ(plain.picture_property(u"Normal", {}).natural_size(), host::Size(8, 8));
    EXPECT_EQ(plain.design_size(), host::Size(80, 20));  // its own

    // For "own", its blue #0000FF gives byte 2 = 0xFF and byte 0 = 0. Its Margin 3 scales to 6,
    // not the kind's 10, while Label, which it lacks, still comes from the kind.
    EXPECT_EQ(own.color_property(u"TextColor", none)[2], 0xFF);
    EXPECT_EQ(own.color_property(u"TextColor", none)[0], 0x00);
    EXPECT_EQ(own.scaled_integer_property(u"Margin", 0), 6);
    EXPECT_EQ(own.text_property(u"Label", u""), u"Hi");

    // With no kind, each read falls back to the caller's default: -1, and a picture without a
    // bitmap.
    EXPECT_EQ(bare.integer_property(u"Margin", -1), -1);
    EXPECT_FALSE(bare.picture_property(u"Normal", {}).has_bitmap());

    // A kind made from the kind tree itself reads it as before.
    skinner::Control from_kind(*box, u"Look", skinner::Control::mode_kind);
    // In mode_kind the control reads the "Look" node itself, and the unscaled integer read gives
    // the stored 10.
    EXPECT_EQ(from_kind.integer_property(u"Margin", 0), 10);
}

TEST_F(KindLookTest, AKindTheSkinLacksIsReported) {
    // Building a probe whose kind is missing ends the process with the platform's fatal exit code,
    // and the log line names both the skin file and the missing kind.
    EXPECT_EXIT(Probe(*box, u"lost"), ::testing::ExitedWithCode(platform::kFatalErrorExitCode), "");
    EXPECT_NE(log_text().find("Skin file {/skins/t.skin} has no kind {Nowhere} @ report_no_form\n"),
              std::string::npos);
}

}  // namespace
}  // namespace form_tests
