/*
 * Checks how choose_form picks among form variants whose names begin with the asked name. A
 * variant must suit the device and fit the work area, or the screen when it is full-screen. Among
 * those that fit, the widest wins, then the tallest, then the one visited later. Each case
 * compiles a forms snippet, loads it at a given screen and work area, and compares the chosen
 * node's name. The log test also checks the per-variant selection log and the fatal report when a
 * form query finds nothing.
 */
#include <gtest/gtest.h>

#include "skin_fixture.h"

namespace {

using skin_tests::SkinFixture;

class FormChoiceTest : public SkinFixture {
protected:
    // Maps choose_form's node number to its name in the skin image; 0 means no variant was chosen
    // and yields an empty string, which the cases use as their expected value.
    std::string chosen(skinner::Properties& p, const std::u16string& form) {
        const std::uint32_t node = p.choose_form(form);
        return node ? host::utf16_to_utf8(p.impl().image().node_name(node)) : "";
    }
};

// Traced against the 240 x 268 work area: in the first case FormA is 320 tall and FormB 320 wide,
// so neither fits; FormB's width of 220 beats FormA's 200 although FormA is taller; with equal
// widths of 200, a height of 260 beats 100.
TEST_F(FormChoiceTest, WidestFittingVariantThenTallestThenLaterVisited) {
    struct Case {
        const char* what;
        const char* forms;
        host::Size screen;
        host::Size workarea;
        const char* expected;
    } cases[] = {
        {"neither of two fits the work area",
         R"("FormA": {"properties": {"Size": [240, 320]}}, "FormB": {"properties": {"Size": [320, 240]}})",
         {240, 320},
         {240, 268},
         ""},
        {"a full-screen variant measures against the screen",
         R"("FormA": {"properties": {"Size": [240, 320], "Fullscreen": 1}}, "FormB": {"properties": {"Size": [320, 240]}})",
         {240, 320},
         {240, 268},
         "FormA"},
        {"a variant without Size fits when no sized one does",
         R"("FormA": {"properties": {"Size": [300, 300]}}, "FormB": {})",
         {240, 320},
         {240, 268},
         "FormB"},
        {"a sized variant that fits beats one without Size",
         R"("FormA": {"properties": {"Size": [200, 100]}}, "FormB": {})",
         {240, 320},
         {240, 268},
         "FormA"},
        {"the widest wins over the tallest",
         R"("FormA": {"properties": {"Size": [200, 260]}}, "FormB": {"properties": {"Size": [220, 100]}})",
         {240, 320},
         {240, 268},
         "FormB"},
        {"equal widths: the tallest",
         R"("FormA": {"properties": {"Size": [200, 260]}}, "FormB": {"properties": {"Size": [200, 100]}})",
         {240, 320},
         {240, 268},
         "FormA"},
        {"a full tie: the later visited (pre-order: root FormB, then FormA, then FormC)",
         R"("FormA": {"properties": {"Size": [200, 200]}}, "FormB": {"properties": {"Size": [200, 200]}},
            "FormC": {"properties": {"Size": [200, 200]}})",
         {240, 320},
         {240, 268},
         "FormC"},
        {"devices that do not suit are skipped",
         R"("FormA": {"properties": {"Size": [200, 200], "Devices": "S"}}, "FormB": {"properties": {"Size": [100, 100]}})",
         {240, 320},
         {240, 268},
         "FormB"},
        {"only names that begin with the form's name count",
         R"("Form": {"properties": {"Size": [10, 10]}}, "FormAWide": {"properties": {"Size": [240, 200]}}, "Other": {"properties": {"Size": [240, 260]}})",
         {240, 320},
         {240, 268},
         "FormAWide"},
    };
    for (const Case& c : cases) {
        auto p = load(std::string("{\"forms\": {") + c.forms + "}}", c.screen, c.workarea);
        // Only the last case asks for FormA, which leaves out Form (its name is shorter than
        // FormA) and the larger Other; every other case asks for Form.
        const std::u16string name = std::string(c.expected) == "FormAWide" ? u"FormA" : u"Form";
        EXPECT_EQ(chosen(*p, name), c.expected) << c.what;
    }
}

// With a 240 x 268 work area FormA is too tall and FormB too wide, so 0 comes back. The log gets
// one line per visited form: '+' with size, devices and good_for_device for a matching name, '-'
// for the rest.
TEST_F(FormChoiceTest, SelectionLogAndTheNoFormReport) {
    auto p = load(
        R"({"forms": {"FormA": {"properties": {"Size": [240, 320]}}, "FormB": {"properties": {"Size": [320, 240]}},
                    "Other": {"properties": {"Size": [1, 1], "Devices": "S"}}}})",
        {240, 320}, {240, 268});
    EXPECT_EQ(p->choose_form(u"Form"), 0u);
    EXPECT_EQ(host::utf16_to_utf8(p->selection_log()),
              "+FormB Size=320 240 Devices= good_for_device\n"
              "+FormA Size=240 320 Devices= good_for_device\n"
              "-Other\n");
    EXPECT_EXIT(p->form_integer(u"Form", u"X", 0),
                ::testing::ExitedWithCode(platform::kFatalErrorExitCode), "");
    const std::string report =
        "Gluck: Skin file {/skins/t.skin} has no form {Form} for workarea_size=240 268. list of "
        "all forms:\n"
        "+FormB Size=320 240 Devices= good_for_device\n"
        "+FormA Size=240 320 Devices= good_for_device\n"
        "-Other\n"
        " @ report_no_form\n";
    const std::string log = log_text();
    // Only the tail is compared because earlier load lines come before the report; min keeps
    // substr in range when the log is shorter.
    EXPECT_EQ(log.substr(log.size() - std::min(log.size(), report.size())), report);

    // A device that does not suit is logged without " good_for_device".
    EXPECT_EQ(p->choose_form(u"Other"), 0u);
    EXPECT_EQ(host::utf16_to_utf8(p->selection_log()),
              "-FormB\n-FormA\n+Other Size=1 1 Devices=S\n");
}

TEST_F(FormChoiceTest, SizesAreScaledBeforeTheyAreCompared) {
    // A 240 x 320 design at scale 2 on a 480 x 640 screen: the variant's size
    // becomes 480 x 640, which only a full-screen form can have.
    auto p = load(
        R"({"resolutions": [[240, 320]], "forms": {"FormA": {"properties": {"Size": [240, 268]}},
                    "FormAFull": {"properties": {"Size": [240, 320], "Fullscreen": 1}}}})");
    // FormA's 240 x 268 scales to 480 x 536 and FormAFull's 480 x 640 is measured against the
    // screen; both are 480 wide, so the taller FormAFull wins and FormA's Size reads from it.
    EXPECT_EQ(chosen(*p, u"FormA"), "FormAFull");
    EXPECT_EQ(p->form_point(u"FormA", u"Size", {}), (host::Point{480, 640}));
}

}  // namespace
