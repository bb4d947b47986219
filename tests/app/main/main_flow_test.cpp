// The main form's flow table: the road a user takes, what each step does, and
// that whatever the table does not name does nothing.
#include "app/main_form/main_flow.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

using app::Effect;
using app::Effects;
using app::main_flow;
using app::MainEvent;
using app::Panel;
using E = app::MainEvent;
using F = app::Effect;
using P = app::Panel;

// Every event there is, and then some: a new event's rows must be listed here.
std::vector<app::MainEvent> all_events() {
    std::vector<app::MainEvent> events;
    for (int e = 0; e < 64; ++e) events.push_back(app::MainEvent(e));
    return events;
}

std::vector<app::Effect> effects_of(const app::Effects& effects) {
    std::vector<app::Effect> out;
    for (app::Effect e : effects) {
        if (e == F::none) break;
        out.push_back(e);
    }
    return out;
}

struct Case {
    app::Panel on;
    app::MainEvent event;
    std::optional<app::Panel> next;  // empty: the panel stays
    std::vector<app::Effect> effects;
};

// Events that mean the same on every panel.
const std::vector<std::pair<app::MainEvent, Case>> kEverywhere = {
    {E::file_chosen,
     {P::file,
      E::file_chosen,
      P::start,
      {F::stop_playback, F::take_chosen_file, F::arm_deferred_start}}},
    {E::deferred_start, {P::file, E::deferred_start, {}, {F::play_from_beginning}}},
    {E::play_failed, {P::file, E::play_failed, P::file, {}}},
    {E::nudge_start_left, {P::file, E::nudge_start_left, {}, {F::nudge_start_left}}},
    {E::nudge_start_right, {P::file, E::nudge_start_right, {}, {F::nudge_start_right}}},
    {E::nudge_end_left, {P::file, E::nudge_end_left, {}, {F::nudge_end_left}}},
    {E::nudge_end_right, {P::file, E::nudge_end_right, {}, {F::nudge_end_right}}},
    {E::exit, {P::file, E::exit, {}, {F::close_form}}},
};

// The panels' own rows.
const std::vector<Case> kOwn = {
    {P::start, E::start_pressed, {}, {F::mark_start, F::play_if_stopped, F::check_fragment}},
    {P::start, E::fragment_marked, P::finish, {}},
    {P::start, E::fragment_too_short, P::file, {F::stop_playback}},
    {P::start, E::playback_ended, P::file, {}},
    {P::start, E::seek_back, {}, {F::seek_back}},
    {P::start, E::seek_forward, {}, {F::seek_forward}},
    {P::start, E::skip_in, {}, {F::play_twentieth_in}},
    {P::start, E::cancel, P::file, {F::stop_playback}},
    {P::start, E::phone_call, P::file, {F::stop_playback}},
    {P::start, E::previous_marks, {}, {F::restore_marks}},
    {P::start, E::marks_restored, P::save, {F::stop_playback}},
    {P::finish, E::finish_pressed, {}, {F::mark_end, F::check_fragment}},
    {P::finish, E::fragment_marked, P::save, {F::stop_playback}},
    {P::finish, E::fragment_too_short, P::file, {F::stop_playback}},
    {P::finish, E::playback_ended, P::save, {}},
    {P::finish, E::seek_back, {}, {F::seek_back}},
    {P::finish, E::seek_forward, {}, {F::seek_forward}},
    {P::finish, E::cancel, P::file, {F::stop_playback}},
    {P::finish, E::phone_call, P::file, {F::stop_playback}},
    {P::finish, E::previous_marks, {}, {F::restore_marks}},
    {P::finish, E::marks_restored, P::save, {F::stop_playback}},
    {P::save, E::play_on, {}, {F::preview_fragment}},
    {P::save, E::play_off, {}, {F::stop_playback}},
    {P::save, E::fine_tune, P::exact_start, {F::preview_start}},
    {P::save, E::save_pressed, P::save, {F::stop_playback, F::save_ringtone}},
    {P::save, E::ringtone_saved, P::save, {F::remember_marks, F::show_saved}},
    {P::save, E::assign_pressed, P::save, {F::stop_playback, F::assign_ringtone}},
    {P::save, E::ringtone_assigned, {}, {F::remember_marks, F::offer_phone, F::close_form}},
    {P::save, E::options_pressed, {}, {F::edit_options}},
    {P::save, E::cancel, P::file, {F::stop_playback}},
    {P::save, E::phone_call, {}, {F::stop_playback}},
    {P::exact_start, E::confirm, P::exact_finish, {F::confirm_start}},
    {P::exact_start, E::cancel, P::save, {F::stop_playback}},
    {P::exact_start, E::phone_call, P::save, {F::stop_playback}},
    {P::exact_finish, E::confirm, P::save, {F::stop_playback}},
    {P::exact_finish, E::cancel, P::save, {F::stop_playback}},
    {P::exact_finish, E::phone_call, P::save, {F::stop_playback}},
};

void expect_case(const Case& c) {
    const app::FlowRow* row = main_flow(c.on, c.event);
    const std::string where =
        std::string(app::panel_view(c.on).name) + " event " + std::to_string(int(c.event));
    ASSERT_NE(row, nullptr) << where;
    EXPECT_EQ(row->next, c.next) << where;
    EXPECT_EQ(effects_of(row->effects), c.effects) << where;
}

TEST(MainFlow, EveryRowAndNothingElse) {
    std::set<std::pair<app::Panel, app::MainEvent>> handled;
    for (const Case& c : kOwn) {
        expect_case(c);
        handled.insert({c.on, c.event});
    }
    for (const auto& [event, c] : kEverywhere) {
        for (app::Panel p : app::kPanels) {
            Case here = c;
            here.on = p;
            expect_case(here);
            handled.insert({p, event});
        }
    }
    // Esc on the file panel, Start on the save panel, a stray Confirm ...:
    // every pair the road does not name is ignored.
    for (app::Panel p : app::kPanels) {
        for (app::MainEvent e : all_events()) {
            if (handled.count({p, e})) continue;
            EXPECT_EQ(main_flow(p, e), nullptr) << app::panel_view(p).name << " event " << int(e);
        }
    }
}

// An effect's outcome is handled as the next event on the same panel: one
// the table drops there would strand the user (a Start press that neither
// moves on nor goes back). A row after a two-way outcome is never reached.
TEST(MainFlow, EveryOutcomeHasItsRow) {
    for (const app::FlowRow& row : app::main_flow_rows()) {
        const std::vector<app::Panel> panels =
            row.on ? std::vector<app::Panel>{*row.on}
                   : std::vector<app::Panel>(std::begin(app::kPanels), std::end(app::kPanels));
        for (app::Effect effect : effects_of(row.effects)) {
            for (app::MainEvent outcome : app::outcomes_of(effect)) {
                for (app::Panel p : panels) {
                    EXPECT_NE(main_flow(p, outcome), nullptr)
                        << app::panel_view(p).name << " outcome " << int(outcome);
                }
            }
        }
    }
    // One row per pair: a second would never be reached.
    std::set<std::pair<int, app::MainEvent>> seen;
    for (const app::FlowRow& row : app::main_flow_rows())
        EXPECT_TRUE(seen.insert({row.on ? int(*row.on) : -1, row.event}).second) << int(row.event);
}

}  // namespace
