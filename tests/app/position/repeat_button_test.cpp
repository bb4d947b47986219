#include "app/position/repeat_button.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "host/core/tick_count.h"
#include "host/window/message_queue.h"
#include "platform/scheduler/active_scheduler.h"
#include "skin/button/skinned_form_fixture.h"

namespace {

const char* const kSkin = R"({
  "version": "Tunelathe_1.1", "resolutions": [[240, 320]],
  "forms": {"FormMain": {"properties": {"Size": [240, 268]}, "controls": {
    "btnLeftStart": {"class": "Button", "properties": {"Position": [10, 10], "Size": [40, 20]}}
  }}}
})";

class RepeatButtonTest : public skin_tests::SkinnedFormFixture {
protected:
    void SetUp() override {
        load(kSkin);
        form_ = form(u"FormMain");
        button = std::make_unique<app::RepeatButton>(*form_, u"btnLeftStart");
        button->set_timing(0.5, 0.1, 0);  // as the exact panels set it
    }

    // Runs the thread's messages (the scheduler's timer among them) for `ms`,
    // or until `clicks` clicks came, noting when each click arrives, in
    // milliseconds after `start`.
    void run_for(std::uint32_t ms, std::size_t clicks = SIZE_MAX) {
        const std::uint32_t end = host::get_tick_count() + ms;
        while (static_cast<std::int32_t>(end - host::get_tick_count()) > 0 &&
               recorder.clicks.size() < clicks) {
            host::Message msg;
            while (host::peek_message(msg, host::kNoWindow, 0, 0, host::PM_REMOVE))
                host::dispatch_message(msg);
            note_clicks();
            host::wait_message(static_cast<int>(end - host::get_tick_count()));
        }
        note_clicks();
    }
    void note_clicks() {
        while (times.size() < recorder.clicks.size())
            times.push_back(host::get_tick_count() - start);
    }

    platform::ActiveScheduler scheduler;
    std::unique_ptr<skinner::Form> form_;
    std::unique_ptr<app::RepeatButton> button;
    std::uint32_t start = 0;
    std::vector<std::uint32_t> times;
};

TEST_F(RepeatButtonTest, HoldingRepeatsAtHalfASecondThenEveryTenth) {
    start = host::get_tick_count();
    form_->on_pointer_down({20, 20}, false);
    run_for(3000, 6);
    // Repeats at 0.5, 0.6, 0.7, 0.8, 0.9 and 1.0 s; never early, and late only
    // as much as a loaded machine makes them.
    ASSERT_EQ(times.size(), 6u);
    EXPECT_GE(times[0], 500u);
    EXPECT_LT(times[0], 800u);
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 95u) << i;
        EXPECT_LT(times[i] - times[i - 1], 300u) << i;
    }
    // The release: one click of its own, then the ordinary click over the button.
    form_->on_pointer_up({20, 20});
    EXPECT_EQ(recorder.clicks.size(), 8u);
    EXPECT_FALSE(button->fired());
    run_for(300);
    EXPECT_EQ(recorder.clicks.size(), 8u);  // the timer stopped
}

TEST_F(RepeatButtonTest, AShortTapGivesOnlyTheOrdinaryClick) {
    form_->on_pointer_down({20, 20}, false);
    run_for(200);
    form_->on_pointer_up({20, 20});
    run_for(500);
    EXPECT_EQ(recorder.clicks.size(), 1u);
}

TEST_F(RepeatButtonTest, TheKeyListRepeatsAndAStolenPointerNeverClicks) {
    button->press_by_key_list(true);
    run_for(3000, 1);
    button->press_by_key_list(false);
    EXPECT_EQ(recorder.clicks.size(), 3u);  // one repeat, the release's, the ordinary one

    recorder.clicks.clear();
    form_->on_pointer_down({20, 20}, false);
    run_for(3000, 1);
    ASSERT_EQ(recorder.clicks.size(), 1u);
    button->on_pointer_cancel();
    run_for(300);
    EXPECT_EQ(recorder.clicks.size(), 1u);
}

TEST_F(RepeatButtonTest, TheIntervalShrinksByTheFactorDownToTheMinimum) {
    button->set_timing(0.4, 0.1, 0.5);
    start = host::get_tick_count();
    button->press_by_key_list(true);
    run_for(3000, 3);
    button->press_by_key_list(false);
    // 0.4, then +0.2, then +0.1: 0.4, 0.6, 0.7 s.
    ASSERT_GE(times.size(), 3u);
    EXPECT_GE(times[0], 400u);
    EXPECT_GE(times[1] - times[0], 195u);
    EXPECT_GE(times[2] - times[1], 95u);
}

}  // namespace
