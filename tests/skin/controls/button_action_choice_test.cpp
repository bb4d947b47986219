#include "skin/controls/button_action_choice.h"

#include <gtest/gtest.h>

namespace skinner {
namespace {

using K = ActionKind;

struct Case {
    std::int32_t value;
    bool skinned_and_wants_focus;
    ActionChoice expected;
};

void check(const ActionContext& device, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        ActionContext context = device;
        context.skinned_and_wants_focus = c.skinned_and_wants_focus;
        EXPECT_EQ(choose_button_action(c.value, context), c.expected) << "value " << c.value;
    }
}

TEST(ButtonActionChoice, Smartphone) {
    check({true, 5, false},
          {{NOTHING, true, {K::soft_key_entry, false, false, u"", false}},
           {NOTHING, false, {K::plain, true, false, {}, false}},
           {42, true, {K::soft_key_entry, false, false, u"", false}},
           {CAPTION, false, {K::caption_smartphone, false, false, {}, false}},
           {BUTTON_CLOSE, false, {K::soft_key_close, false, false, u"", false}},
           {BUTTON_SYSMENU, false, {K::none, false, false, {}, false}},
           {BUTTON_OK, false, {K::soft_key_entry, false, false, u"#smartphone_ok#", false}},
           {BUTTON_YES, false, {K::soft_key_entry, false, false, u"#smartphone_ok#", false}},
           {BUTTON_CANCEL, false, {K::soft_key_entry, false, false, u"#smartphone_menu#", false}},
           {BUTTON_NO_MENU, false, {K::plain, true, true, {}, false}},
           {BORDER_TOP, false, {K::plain, false, false, {}, false}},
           {BUTTON_SIMPLE_OK, false, {K::plain, false, false, {}, false}}});
}

TEST(ButtonActionChoice, PocketPcWithSoftKeys) {
    check({false, 5, false},
          {{CAPTION, false, {K::caption_pocket, false, false, {}, false}},
           {CORNER_TOP_RIGHT, false, {K::plain, false, false, {}, false}},
           {BUTTON_CLOSE, false, {K::close_pocket, true, true, {}, false}},
           {BUTTON_SYSMENU, false, {K::none, false, false, {}, false}},
           {BUTTON_OK, false, {K::soft_key_ok, false, false, u"#smartphone_ok#", false}},
           {BUTTON_YES, false, {K::soft_key_ok, true, true, u"#smartphone_ok#", true}},
           {BUTTON_CANCEL, false, {K::soft_key_entry, true, true, u"#smartphone_menu#", false}},
           {BUTTON_SIMPLE_OK, false, {K::ok_title_bar, false, false, u"", false}},
           {NOTHING, true, {K::plain, true, true, {}, false}},
           {BUTTON_MAXIMIZE, false, {K::plain, true, true, {}, false}}});
}

TEST(ButtonActionChoice, OlderPocketPcUsesTheTitleBar) {
    check({false, 4, false}, {{BUTTON_OK, false, {K::ok_title_bar, false, false, u"", false}},
                              {BUTTON_YES, false, {K::ok_title_bar, true, true, u"", true}},
                              {BUTTON_CANCEL, false, {K::plain, true, true, {}, false}}});
}

TEST(ButtonActionChoice, CheckBox) {
    const ActionChoice entry{K::check_box_entry, false, false, u"", false};
    EXPECT_EQ(choose_check_box_action(NOTHING, {true, 5, true}), entry);
    EXPECT_EQ(choose_check_box_action(NOTHING, {true, 5, false}),
              (ActionChoice{K::plain, true, false, {}, false}));
    EXPECT_EQ(choose_check_box_action(BUTTON_NO_MENU, {true, 5, true}),
              (ActionChoice{K::plain, true, true, {}, false}));
    EXPECT_EQ(choose_check_box_action(NOTHING, {false, 5, true}),
              (ActionChoice{K::plain, true, true, {}, false}));
}

TEST(ButtonActionChoice, NamesAndKeyLists) {
    EXPECT_EQ(button_action_value(u"BUTTON_SIMPLE_OK", 0), BUTTON_SIMPLE_OK);
    EXPECT_EQ(button_action_value(u"CAPTION", 5), CAPTION);
    EXPECT_EQ(button_action_value(u"button_ok", 7), 7);  // names are matched exactly
    for (std::int32_t v = NOTHING; v <= BUTTON_SIMPLE_OK; ++v) {
        const bool def = v == BUTTON_OK || v == BUTTON_YES || v == BUTTON_SIMPLE_OK;
        const bool cancel = v == BUTTON_CANCEL || v == BUTTON_CLOSE;
        EXPECT_EQ(joins_default_buttons(v), def) << v;
        EXPECT_EQ(joins_cancel_buttons(v), cancel) << v;
    }
}

}  // namespace
}  // namespace skinner
