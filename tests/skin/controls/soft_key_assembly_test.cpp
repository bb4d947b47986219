/*
 * Tests build_soft_key_left and build_soft_key_right, which take a list of menu providers, a
 * language lookup and a placeholder item, and fill that item as a soft key. Each provider's
 * placement string decides its key: "#smartphone_ok#" goes to the left key, while
 * "#smartphone_menu#", "#smartphone_tab#" and other placements go to the right key. Target stands
 * in for the event sink that fills dynamic items, and Provider hands out a fixed item. The lookup
 * maps a text key to a caption or returns the given default.
 */
#include "skin/controls/soft_key_assembly.h"

#include <gtest/gtest.h>

#include "skin/form/event_sink.h"

namespace skinner {
namespace {

// A target that fills dynamic items: it adds its children and may set a caption.
struct Target : EventSink {
    std::vector<std::u16string> children;
    std::u16string caption;
    // Fills a dynamic item: it appends one child per name, with the name as both id and caption,
    // and replaces the caption only when one is set.
    int on_menu(MenuItem& item) override {
        for (const auto& c : children) item.children.push_back(MenuItem(c, c));
        if (!caption.empty()) item.caption = caption;
        return 0;
    }
};

struct Provider : MenuProvider {
    Provider(std::u16string id, std::u16string where, Target* t = nullptr, bool dyn = false)
        : id_(std::move(id)), where_(std::move(where)), target_(t), dynamic_(dyn) {}
    void get_menu_item(MenuItem& item) override {
        // The caption is "caption " plus the id, so a test can tell which provider supplied a
        // key's caption.
        item = MenuItem(id_, u"caption " + id_);
        item.target = target_;
    }
    bool is_dynamic() override { return dynamic_; }
    std::u16string placement() override { return where_; }
    std::int32_t menu_order() override { return 0; }

    std::u16string id_, where_;
    Target* target_;
    bool dynamic_;
};

// Always returns the default, so a key shows its built-in caption, such as "Action" on the left
// key.
std::u16string no_language(const std::u16string&, const std::u16string& d) {
    return d;
}
// Knows only "menuSoftButtonOk", so only the left key's menu caption changes to "Do".
std::u16string language(const std::u16string& key, const std::u16string& d) {
    return key == u"menuSoftButtonOk" ? u"Do" : d;
}

std::vector<std::u16string> ids(const MenuItem& item) {
    std::vector<std::u16string> out;
    // A child with separator_after gets a trailing "|", so one vector compares order and
    // separators together.
    for (const auto& c : item.children) out.push_back(c.id + (c.separator_after ? u"|" : u""));
    return out;
}

TEST(SoftKeys, OneOkProviderBecomesTheLeftKeyItself) {
    Target t;
    Provider select(u"Select", u"#smartphone_ok#", &t);
    MenuItem left(u"#FakeIdSoft1#", u"");
    // With exactly one OK provider, the left key takes that provider's id, caption and target
    // itself, and gets no submenu.
    build_soft_key_left({&select}, no_language, left);
    EXPECT_EQ(left.id, u"Select");
    EXPECT_EQ(left.caption, u"caption Select");
    EXPECT_EQ(left.target, &t);
    EXPECT_TRUE(left.children.empty());
}

TEST(SoftKeys, SeveralOkProvidersMakeAMenuWithTheLanguageCaption) {
    Provider a(u"A", u"#smartphone_ok#"), b(u"B", u"#smartphone_ok#");
    MenuItem with(u"#FakeIdSoft1#", u""), without(u"#FakeIdSoft1#", u"");
    // With two OK providers, the left key keeps its placeholder id, gets a child per provider, and
    // takes its caption from the "menuSoftButtonOk" lookup.
    build_soft_key_left({&a, &b}, language, with);
    build_soft_key_left({&a, &b}, no_language, without);
    EXPECT_EQ(ids(with), (std::vector<std::u16string>{u"A", u"B"}));
    EXPECT_EQ(with.caption, u"Do");
    EXPECT_EQ(without.caption, u"Action");
    EXPECT_EQ(without.id, u"#FakeIdSoft1#");
}

TEST(SoftKeys, NoProviderLeavesThePlaceholder) {
    Provider other(u"Help", u"Help");
    MenuItem left(u"#FakeIdSoft1#", u"");
    // A provider placed at "Help" is not an OK provider, so the left key keeps its placeholder id,
    // empty caption and no children.
    build_soft_key_left({&other}, no_language, left);
    EXPECT_EQ(left.id, u"#FakeIdSoft1#");
    EXPECT_TRUE(left.caption.empty());
    EXPECT_TRUE(left.children.empty());
}

TEST(SoftKeys, RightKeyOrderAndTabSeparators) {
    Target tab;
    tab.children = {u"x", u"y", u"z"};
    Provider help(u"Help", u"Help"), cancel(u"Cancel", u"#smartphone_menu#"),
        ok(u"Ok", u"#smartphone_ok#"), langs(u"Menu", u"#smartphone_tab#", &tab, true);
    MenuItem right(u"#FakeIdSoft2#", u"");
    // The providers are passed in mixed order; the OK provider never shows up on the right key.
    build_soft_key_right({&langs, &cancel, &ok, &help}, no_language, right);
    // Whole providers first, then the merged menu, then the tab between separators;
    // the trailing separator flag sits on the last child, where no popup draws it.
    EXPECT_EQ(ids(right), (std::vector<std::u16string>{u"Help", u"Cancel|", u"x", u"y", u"z|"}));
    EXPECT_EQ(right.caption, u"caption Menu");  // lent by the tab provider
    // children[2] is "x", the first child the tab provider added, and it carries the tab's Target,
    // so choosing it reaches the sink that filled it.
    EXPECT_EQ(right.children[2].target, &tab);
}

TEST(SoftKeys, ADynamicProviderWithoutChildrenLendsItsCaption) {
    Target t;
    t.caption = u"Options";
    Provider dyn(u"Menu", u"#smartphone_menu#", &t, true);
    MenuItem right(u"#FakeIdSoft2#", u"");
    // The dynamic provider adds no children but sets a caption, and that caption still becomes the
    // key's caption.
    build_soft_key_right({&dyn}, no_language, right);
    EXPECT_TRUE(right.children.empty());
    EXPECT_EQ(right.caption, u"Options");
}

TEST(VBCollectionDeathTest, AnIndexOutsideIsFatal) {
    // With the threadsafe style, the death test re-runs the binary to reach the statement, so the
    // parent process is not forked mid-state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    VBCollection<int> v;
    v.push_back(1);
    EXPECT_EQ(v[0], 1);
    // On a one-element collection, index 1 and index -1 both end the process with exit code 3.
    EXPECT_EXIT(v[1], testing::ExitedWithCode(3), "");
    EXPECT_EXIT(v[-1], testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace skinner
