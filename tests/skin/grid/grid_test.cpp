/*
 * Tests ControlGrid through a subclass that records painted cells, clicks and context presses over
 * a list model that counts pointer events. The fixture loads a skin at scale 2 with a grid of
 * 40-high rows and a "flat" grid whose item height is 0, then builds the form. Its at() turns form
 * points into screen points for automated taps and wheel turns. The tests trace column widths, row
 * hit tests and paging, key movement, the current row across inserts and removals, wheel
 * scrolling, and tap versus long-press Enter.
 */
#include "skin/grid/control_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scheduler/active_scheduler.h"
#include "skin/form/form_fixture.h"
#include "skin/grid/grid_list_model.h"

namespace form_tests {
namespace {

using skinner::ControlGrid;
using skinner::GridCell;

// At 480x640 (scale 2) the grid is 240 x 200 at the form's (0, 0), rows 40 high.
const char* kGridSkin = R"({
  "version": "Tunelathe_1.1", "devices": "", "resolutions": [[240, 320]],
  "pictures": ["grey"], "fonts": [],
  "forms": {
    "FormGrid": {
      "properties": {"Size": [240, 266], "StartPosition": 3,
                     "Background": {"picture": "grey", "rect": [0, 0, 8, 8]}},
      "controls": {
        "grid": {"class": "Grid", "properties": {"Position": [0, 0], "Size": [120, 100],
                 "ItemHeight": 20, "BorderMin": [2, 1]}},
        "flat": {"class": "Grid", "properties": {"Position": [0, 110], "Size": [120, 100],
                 "ItemHeight": 0}}
      }
    }
  },
  "kinds": {}
})";

// Row and column counts come from public fields the grid sets. pointer_down is counted, then
// passed to the base, which in the tap test leaves row 1 current. pointer_up is only counted and
// does not reach the base.
class ListModel : public skinner::GridListModel {
public:
    using GridListModel::GridListModel;
    int rows() const override { return row_count; }
    int columns() const override { return static_cast<int>(widths.size()); }
    void pointer_down(const GridCell& cell) override {
        ++downs;
        GridListModel::pointer_down(cell);
    }
    void pointer_up(const GridCell&) override { ++ups; }
    int row_count = 0;
    std::vector<int> widths;
    int downs = 0, ups = 0;
};

class TestGrid : public ControlGrid {
public:
    // relayout runs after the row count and widths are stored, so the column offsets and the
    // scroll bar range use them.
    TestGrid(skinner::Container& c, std::u16string name, int rows, std::vector<int> widths)
        : ControlGrid(c, std::move(name)), list(*this) {
        list.row_count = rows;
        list.widths = std::move(widths);
        relayout();
    }
    skinner::GridModel& model() override { return list; }
    // Selected cells are filled red and others green, and each painted (column, row) pair is
    // recorded so tests can tell which rows were drawn.
    void paint_cell(int column, int row, host::DeviceContext& dc, host::Point origin,
                    host::Size size, bool selected, bool) override {
        painted.push_back({column, row});
        dc.fill_rect({origin, size}, selected ? kRed : kGreen);
    }
    // Returns the test's raw widths: a positive value is fixed, 0 takes nothing, and a negative
    // value is a weight on the free width.
    int column_width(int column) override { return list.widths[column]; }
    void cell_clicked(const GridCell& cell) override { clicks.push_back(cell); }
    void cell_context(const GridCell& cell) override { contexts.push_back(cell); }

    ListModel list;
    std::vector<std::pair<int, int>> painted;
    std::vector<GridCell> clicks, contexts;
};

class GridFixture : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        skin = load(kGridSkin, {480, 640}, {0, 0}, "grid.skin");
        form = std::make_unique<TestForm>(nullptr, *skin, u"FormGrid");
    }
    // The form is destroyed before the base fixture tears down what it set up.
    void TearDown() override {
        form.reset();
        FormFixture::TearDown();
    }
    // A screen point at a form point.
    std::string at(const char* command, host::Point p) const {
        // Adding the window's top-left corner turns a form point into the screen point that
        // automate commands take.
        const host::Rect w = host::get_window_rect(form->window());
        return std::string(command) + " " + std::to_string(w.x + p.x) + " " +
               std::to_string(w.y + p.y);
    }
    platform::ActiveScheduler scheduler;  // the long press's timer
    std::unique_ptr<skinner::Properties> skin;
    std::unique_ptr<TestForm> form;
};

// For {24, 0, -1}, 24 is fixed, the 0 column is empty at offset 24, and the -1 weight takes the
// remaining 216 up to 240. For 300, which exceeds the 240 width, offsets stay at 300 and no column
// shrinks.
TEST_F(GridFixture, ColumnsShareTheFreeWidthByWeightAndTheLastTakesTheRest) {
    struct Case {
        std::vector<int> widths;
        std::vector<int> offsets;
    } cases[] = {
        {{24, 0, -1}, {0, 24, 24, 240}},
        {{150, -1, -2}, {0, 150, 180, 240}},  // 90 free: 30 and 60
        {{149, -1, -2}, {0, 149, 179, 240}},  // 91 free: 30 and 61
        {{300, -1}, {0, 300, 300}},           // nothing free
    };
    for (const Case& c : cases) {
        TestGrid grid(*form, u"grid", 3, c.widths);
        EXPECT_EQ(grid.column_offsets(), c.offsets);
    }
}

// At 200 high with 40-high rows, a page is 5 rows: y 199 is row 4 and y 200 lies outside. Once
// scrolled to 3, y 45 is row 3 + 45/40 = 4, and painting covers rows 3 through 7.
TEST_F(GridFixture, RowsPageAndTheRowAtAPoint) {
    TestGrid grid(*form, u"grid", 20, {-1});
    EXPECT_EQ(grid.cell_area(), host::Rect(0, 0, 240, 200));
    EXPECT_EQ(grid.vertical_bar().page(), 5);
    EXPECT_EQ(grid.row_at({10, 0}), 0);
    EXPECT_EQ(grid.row_at({10, 199}), 4);
    EXPECT_EQ(grid.row_at({10, 200}), -1);
    grid.vertical_bar().set_position(3);
    EXPECT_EQ(grid.row_at({10, 45}), 4);
    show(*form);
    grid.painted.clear();
    grid.invalidate();
    host::pump_until_idle();
    ASSERT_FALSE(grid.painted.empty());
    EXPECT_EQ(grid.painted.front().second, 3);
    EXPECT_EQ(grid.painted.back().second, 7) << "rows 3-7 show";
    // A short list: rows past its end are not rows.
    TestGrid few(*form, u"grid", 2, {-1});
    EXPECT_EQ(few.row_at({10, 100}), -1);
}

// The "flat" grid sits at (0, 220) at scale 2, so y 250 and the tap at 240 land inside it. Yet
// with item height 0 no row is hit, no row is painted, no click is made, and Enter is not
// consumed.
TEST_F(GridFixture, AZeroItemHeightHitsPagesAndPaintsNoRow) {
    TestGrid grid(*form, u"flat", 10, {-1});
    EXPECT_EQ(grid.row_at({10, 250}), -1);
    show(*form);
    host::pump_until_idle();
    EXPECT_TRUE(grid.painted.empty());
    automate(at("tap", {20, 240}));
    EXPECT_TRUE(grid.clicks.empty());
    EXPECT_FALSE(grid.on_keydown(platform::key_enter));
}

// A key that cannot move the row returns false: up at row 0, down at the last row, and any key
// such as 'a' that is not a movement key.
TEST_F(GridFixture, KeysMoveTheCurrentRowWithinTheList) {
    TestGrid grid(*form, u"grid", 8, {-1});
    struct Step {
        platform::KeyCode key;
        bool consumed;
        int row;
    } steps[] = {
        {platform::key_up, true, 0},       {platform::key_up, false, 0},
        {platform::key_down, true, 1},     {platform::key_end, true, 7},
        {platform::key_down, false, 7},    {platform::key_home, true, 0},
        {platform::key_pagedown, true, 1}, {platform::key_a, false, 1},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(grid.on_keydown(s.key), s.consumed) << s.key;
        EXPECT_EQ(grid.list.current(), s.row) << s.key;
    }
    grid.on_keydown(platform::key_end);
    // End moves to row 7, and scrolling it into view with a 5-row page makes 7 - 5 + 1 = 3 the
    // first visible row.
    EXPECT_EQ(grid.first_visible_row(), 3) << "the current row scrolled into view";
    TestGrid empty(*form, u"grid", 0, {-1});
    EXPECT_FALSE(empty.on_keydown(platform::key_down));
}

// Traced with current row 5: inserting 3 rows at 2 shifts it to 8, but inserting at 5 itself
// leaves it at 5. Removing 2 rows at 0 moves it to 3, removing 4..6 drops it to -1, and removing
// rows after it leaves it unchanged.
TEST_F(GridFixture, RowsInsertedAndRemovedKeepTheCurrentRow) {
    TestGrid grid(*form, u"grid", 10, {-1});
    struct Case {
        bool insert;
        int position, count, current, want;
    } cases[] = {
        {true, 2, 3, 5, 8},   {true, 5, 3, 5, 5},  {false, 0, 2, 5, 3},
        {false, 4, 3, 5, -1}, {false, 6, 2, 5, 5},
    };
    for (const Case& c : cases) {
        grid.list.set_current(c.current);
        if (c.insert)
            grid.list.rows_inserted(c.position, c.count);
        else
            grid.list.rows_removed(c.position, c.count);
        EXPECT_EQ(grid.list.current(), c.want) << c.position << " " << c.count;
    }
}

// Each notch moves 3 rows, and the sign picks the direction: -1 gives 3, -2 gives 9, and +1 gives
// 6. With 30 rows and a 5-row page, the first visible row is clamped between 0 and 25. A wheel
// turn at form y 300 lies below the 200-high grid and is ignored.
TEST_F(GridFixture, TheWheelScrollsThreeRowsANotch) {
    TestGrid grid(*form, u"grid", 30, {-1});
    show(*form);
    automate(at("wheel", {100, 100}) + " -1");  // towards the user: down the list
    EXPECT_EQ(grid.first_visible_row(), 3);
    automate(at("wheel", {100, 100}) + " -2");
    EXPECT_EQ(grid.first_visible_row(), 9);
    automate(at("wheel", {100, 100}) + " 1");
    EXPECT_EQ(grid.first_visible_row(), 6);
    automate(at("wheel", {100, 100}) + " -100");
    EXPECT_EQ(grid.first_visible_row(), 25) << "stops at the last page";
    automate(at("wheel", {100, 100}) + " 100");
    EXPECT_EQ(grid.first_visible_row(), 0);
    automate(at("wheel", {100, 300}) + " -1");  // off the grid
    EXPECT_EQ(grid.first_visible_row(), 0);
    // A fine wheel's half notches add up to a whole one.
    const host::LParam point = host::make_lparam(100, 100);
    // The delta of -60 goes in the high word of the wheel message's WPARAM with no key flags. It
    // is half of the standard 120 notch, so two of these messages scroll once.
    const auto half_towards = static_cast<host::WParam>(static_cast<uint16_t>(-60)) << 16;
    host::send_message(form->window(), host::WM_MOUSEWHEEL, half_towards, point);
    EXPECT_EQ(grid.first_visible_row(), 0);
    host::send_message(form->window(), host::WM_MOUSEWHEEL, half_towards, point);
    EXPECT_EQ(grid.first_visible_row(), 3);
}

// With widths {100, -1}, x 150 falls in column 1 at 50 into the cell, and y 50 falls in row 1 at
// 10 into it. Enter held for 200 ms makes no context press; held for 700 ms it makes one, placed
// at y 20, the middle of a 40-high row.
TEST_F(GridFixture, ATapIsOneCellClickAndHeldEnterIsAContextPress) {
    TestGrid grid(*form, u"grid", 10, {100, -1});
    show(*form);
    automate(at("tap", {150, 50}));
    EXPECT_EQ(grid.list.downs, 1);
    EXPECT_EQ(grid.list.ups, 1);
    ASSERT_EQ(grid.clicks.size(), 1u);
    EXPECT_EQ(grid.clicks[0].column, 1);
    EXPECT_EQ(grid.clicks[0].row, 1);
    EXPECT_EQ(grid.clicks[0].point, host::Point(50, 10));
    EXPECT_EQ(grid.list.current(), 1);
    grid.set_focus();
    automate("keydown Enter");
    automate("wait 200");
    automate("keyup Enter");
    automate("wait 500");
    EXPECT_TRUE(grid.contexts.empty()) << "released within 0.5 s";
    automate("keydown Enter");
    automate("wait 700");
    automate("keyup Enter");
    ASSERT_EQ(grid.contexts.size(), 1u);
    EXPECT_EQ(grid.contexts[0].row, 1);
    EXPECT_EQ(grid.contexts[0].point.y, 20) << "at the middle of the current row";
}

}  // namespace
}  // namespace form_tests
