/*
 * Table tests for the functions that pick a button's or check box's action from its skin Action
 * value and an ActionContext describing the device, and for the name lookup and the key-list
 * membership of those values. Each device test starts from one context, varies only
 * skinned_and_wants_focus per row and compares the whole ActionChoice.
 */
#include "skin/controls/button_action_choice.h"

#include <gtest/gtest.h>

namespace skinner {
namespace {

using K = ActionKind;

// One row: an action value, the focus flag to put into the context, and the choice expected for
// the two together.
struct Case {
    std::int32_t value;
    bool skinned_and_wants_focus;
    ActionChoice expected;
};

// Copies the device context for each row, so one row's focus flag never carries into the next; the
// streamed value names the failing row.
void check(const ActionContext& device, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        ActionContext context = device;
        context.skinned_and_wants_focus = c.skinned_and_wants_focus;
        EXPECT_EQ(choose_button_action(c.value, context), c.expected) << "value " << c.value;
    }
}

// A value with no named action, such as 42, is handled like nothing: with the focus flag set, both
// give a soft-key entry with empty text.
TEST(ButtonActionChoice, Smartphone) {
    check({true, 5, false},
          {{nothing, true, {K::soft_key_entry, false, false, u"", false}},
           {nothing, false, {K::plain, true, false, {}, false}},
           {42, true, {K::soft_key_entry, false, false, u"", false}},
           {caption, false, {K::caption_smartphone, false, false, {}, false}},
           {button_close, false, {K::soft_key_close, false, false, u"", false}},
           {button_sysmenu, false, {K::none, false, false, {}, false}},
           {button_ok, false, {K::soft_key_entry, false, false, u"#smartphone_ok#", false}},
           {button_yes, false, {K::soft_key_entry, false, false, u"#smartphone_ok#", false}},
           {button_cancel, false, {K::soft_key_entry, false, false, u"#smartphone_menu#", false}},
           {button_no_menu, false, {K::plain, true, true, {}, false}},
           {border_top, false, {K::plain, false, false, {}, false}},
           {button_simple_ok, false, {K::plain, false, false, {}, false}}});
}

// Differs from the smartphone context only in its first field; here button_yes and button_cancel
// also set the second and third flags, while button_ok does not.
TEST(ButtonActionChoice, PocketPcWithSoftKeys) {
    check({false, 5, false},
          {{caption, false, {K::caption_pocket, false, false, {}, false}},
           {corner_top_right, false, {K::plain, false, false, {}, false}},
           {button_close, false, {K::close_pocket, true, true, {}, false}},
           {button_sysmenu, false, {K::none, false, false, {}, false}},
           {button_ok, false, {K::soft_key_ok, false, false, u"#smartphone_ok#", false}},
           {button_yes, false, {K::soft_key_ok, true, true, u"#smartphone_ok#", true}},
           {button_cancel, false, {K::soft_key_entry, true, true, u"#smartphone_menu#", false}},
           {button_simple_ok, false, {K::ok_title_bar, false, false, u"", false}},
           {nothing, true, {K::plain, true, true, {}, false}},
           {button_maximize, false, {K::plain, true, true, {}, false}}});
}

// Changing only the second field from 5 to 4 moves OK and Yes to the title bar with empty text,
// and Cancel becomes plain.
TEST(ButtonActionChoice, OlderPocketPcUsesTheTitleBar) {
    check({false, 4, false}, {{button_ok, false, {K::ok_title_bar, false, false, u"", false}},
                              {button_yes, false, {K::ok_title_bar, true, true, u"", true}},
                              {button_cancel, false, {K::plain, true, true, {}, false}}});
}

// The check-box entry appears only when the first and third context fields are both true and the
// value is nothing; button_no_menu stays plain even then.
TEST(ButtonActionChoice, CheckBox) {
    const ActionChoice entry{K::check_box_entry, false, false, u"", false};
    EXPECT_EQ(choose_check_box_action(nothing, {true, 5, true}), entry);
    EXPECT_EQ(choose_check_box_action(nothing, {true, 5, false}),
              (ActionChoice{K::plain, true, false, {}, false}));
    EXPECT_EQ(choose_check_box_action(button_no_menu, {true, 5, true}),
              (ActionChoice{K::plain, true, true, {}, false}));
    EXPECT_EQ(choose_check_box_action(nothing, {false, 5, true}),
              (ActionChoice{K::plain, true, true, {}, false}));
}

TEST(ButtonActionChoice, NamesAndKeyLists) {
    EXPECT_EQ(button_action_value(u"BUTTON_SIMPLE_OK", 0), button_simple_ok);
    // A known name wins over the fallback; only an unmatched name returns the second argument.
    EXPECT_EQ(button_action_value(u"CAPTION", 5), caption);
    EXPECT_EQ(button_action_value(u"button_ok", 7), 7);  // names are matched exactly
    // Walks every value from nothing to button_simple_ok, checking each against both lists: ok,
    // yes and simple OK join the defaults, cancel and close join the cancel list.
    for (std::int32_t v = nothing; v <= button_simple_ok; ++v) {
        const bool def = v == button_ok || v == button_yes || v == button_simple_ok;
        const bool cancel = v == button_cancel || v == button_close;
        EXPECT_EQ(joins_default_buttons(v), def) << v;
        EXPECT_EQ(joins_cancel_buttons(v), cancel) << v;
    }
}

}  // namespace
}  // namespace skinner
