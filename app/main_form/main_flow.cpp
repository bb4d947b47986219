/*
 * Holds the main form's flow as constant arrays and answers lookups on them. main_flow scans kRows
 * for an event and prefers a row tied to the visible panel over a row for any panel. outcomes_of
 * says which events an effect may turn into, so the form knows which to expect. panel_view reads a
 * panel's look from kViews by the panel's enum value. Nothing here changes at run time, so the
 * lookups need no order of calls.
 */
#include "app/main_form/main_flow.h"

namespace app {
namespace {

using E = MainEvent;
using F = Effect;
using P = Panel;

// Effects run before the panel changes. The end of the file while marking
// has already stopped the player (FragmentPlayback::tick).
constexpr FlowRow kRows[] = {
    // Choosing a file, from any panel (a second copy's command line too).
    {any_panel,
     E::file_chosen,
     P::start,
     {F::stop_playback, F::take_chosen_file, F::arm_deferred_start}},
    {any_panel, E::deferred_start, stay, {F::play_from_beginning}},
    {any_panel, E::play_failed, P::file, {}},

    // Marking START while the file plays.
    {P::start, E::start_pressed, stay, {F::mark_start, F::play_if_stopped, F::check_fragment}},
    {P::start, E::fragment_marked, P::finish, {}},
    {P::start, E::fragment_too_short, P::file, {F::stop_playback}},
    {P::start, E::playback_ended, P::file, {}},
    {P::start, E::seek_back, stay, {F::seek_back}},
    {P::start, E::seek_forward, stay, {F::seek_forward}},
    {P::start, E::skip_in, stay, {F::play_twentieth_in}},
    {P::start, E::cancel, P::file, {F::stop_playback}},
    {P::start, E::phone_call, P::file, {F::stop_playback}},
    {P::start, E::previous_marks, stay, {F::restore_marks}},
    {P::start, E::marks_restored, P::save, {F::stop_playback}},

    // Marking END.
    {P::finish, E::finish_pressed, stay, {F::mark_end, F::check_fragment}},
    {P::finish, E::fragment_marked, P::save, {F::stop_playback}},
    {P::finish, E::fragment_too_short, P::file, {F::stop_playback}},
    {P::finish, E::playback_ended, P::save, {}},
    {P::finish, E::seek_back, stay, {F::seek_back}},
    {P::finish, E::seek_forward, stay, {F::seek_forward}},
    {P::finish, E::cancel, P::file, {F::stop_playback}},
    {P::finish, E::phone_call, P::file, {F::stop_playback}},
    {P::finish, E::previous_marks, stay, {F::restore_marks}},
    {P::finish, E::marks_restored, P::save, {F::stop_playback}},

    // The save panel.
    {P::save, E::play_on, stay, {F::preview_fragment}},
    {P::save, E::play_off, stay, {F::stop_playback}},
    {P::save, E::fine_tune, P::exact_start, {F::preview_start}},
    {P::save, E::save_pressed, P::save, {F::stop_playback, F::save_ringtone}},
    {P::save, E::ringtone_saved, P::save, {F::remember_marks, F::show_saved}},
    {P::save, E::assign_pressed, P::save, {F::stop_playback, F::assign_ringtone}},
    // The registry holds the ring tone; the phone may take it too.
    {P::save, E::ringtone_assigned, stay, {F::remember_marks, F::offer_phone, F::close_form}},
    {P::save, E::options_pressed, stay, {F::edit_options}},
    {P::save, E::cancel, P::file, {F::stop_playback}},
    {P::save, E::phone_call, stay, {F::stop_playback}},

    // Fine-tuning START, then END, with looped previews.
    {P::exact_start, E::confirm, P::exact_finish, {F::confirm_start}},
    {P::exact_start, E::cancel, P::save, {F::stop_playback}},
    {P::exact_start, E::phone_call, P::save, {F::stop_playback}},
    {P::exact_finish, E::confirm, P::save, {F::stop_playback}},
    {P::exact_finish, E::cancel, P::save, {F::stop_playback}},
    {P::exact_finish, E::phone_call, P::save, {F::stop_playback}},
    // A held repeat button keeps nudging its bound even once its panel has gone.
    {any_panel, E::nudge_start_left, stay, {F::nudge_start_left}},
    {any_panel, E::nudge_start_right, stay, {F::nudge_start_right}},
    {any_panel, E::nudge_end_left, stay, {F::nudge_end_left}},
    {any_panel, E::nudge_end_right, stay, {F::nudge_end_right}},

    {any_panel, E::exit, stay, {F::close_form}},
};

// Outcome lists are static arrays, so the spans that outcomes_of returns stay valid for the whole
// run.
constexpr MainEvent kPlayOutcomes[] = {E::play_failed};
constexpr MainEvent kFragmentOutcomes[] = {E::fragment_marked, E::fragment_too_short};
constexpr MainEvent kSaveOutcomes[] = {E::ringtone_saved};
constexpr MainEvent kAssignOutcomes[] = {E::ringtone_assigned};
constexpr MainEvent kMarksOutcomes[] = {E::marks_restored};

// There is one entry per Panel, in the enum's order (file, start, finish, save, exact_start,
// exact_finish), because panel_view indexes by the enum's value. Adding or reordering a panel
// means editing both together. Only the two marking panels let the stylus seek the bar; the exact
// panels show the bar without seeking.
constexpr PanelView kViews[] = {
    {"file", PlaybackMode::idle, false, false},
    {"start", PlaybackMode::marking_start, true, true},
    {"finish", PlaybackMode::marking_end, true, true},
    {"save", PlaybackMode::fragment, false, false},
    {"exact-start", PlaybackMode::preview_start, true, false},
    {"exact-finish", PlaybackMode::preview_end, true, false},
};

}  // namespace

std::span<const FlowRow> main_flow_rows() {
    return kRows;
}

// A linear scan over every row. A row whose `on` names the panel returns at once. The first
// any-panel row for the event is kept as a fallback, so a panel's own row wins even when an
// any-panel row for the same event stands earlier. For example, cancel on start finds {start,
// cancel} and goes to file, while cancel on file matches no row and returns null.
const FlowRow* main_flow(Panel panel, MainEvent event) {
    const FlowRow* any = nullptr;
    for (const FlowRow& row : kRows) {
        if (row.event != event) continue;
        if (row.on == panel) return &row;
        // Only the first any-panel row counts; a later one for the same event is ignored.
        if (!row.on && !any) any = &row;
    }
    return any;
}

// Effects not named here have no outcome and give an empty span. Both play effects share the
// play_failed list.
std::span<const MainEvent> outcomes_of(Effect effect) {
    switch (effect) {
        case F::play_from_beginning:
        case F::play_twentieth_in:
            return kPlayOutcomes;
        case F::check_fragment:
            return kFragmentOutcomes;
        case F::save_ringtone:
            return kSaveOutcomes;
        case F::assign_ringtone:
            return kAssignOutcomes;
        case F::restore_marks:
            return kMarksOutcomes;
        default:
            return {};
    }
}

// There is no bounds check, so the value must be one of the six enumerators.
const PanelView& panel_view(Panel panel) {
    return kViews[static_cast<int>(panel)];
}

}  // namespace app
