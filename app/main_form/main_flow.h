#pragma once
// The main form's road as data. One table says, for each panel and each
// thing that happens on it (an event), which effects run, in order, and which
// panel shows next; the form only turns controls, keys and timers into
// events and effects into calls on the player and the save road.
//
//   file --chosen--> start --Start--> finish --Finish--> save
//   save --Fine-tune--> exact-start --Confirm--> exact-finish --Confirm--> save
//   start, finish, save --Cancel/Esc--> file; exact panels --Cancel/Esc--> save
//   start, finish --Previous marks--> save (when the song has remembered marks)
//
// An effect may have an outcome, itself an event (check_fragment gives
// fragment_marked or fragment_too_short): the form then handles the outcome
// as the next event and the rest of the row (its later effects and its
// panel) is dropped. A pair the table lacks does nothing, which is how a key
// or a control that means nothing on a panel is ignored.
//
// Pure and constant: no skin, no audio, no state.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "app/playback/playback_mode.h"

namespace app {

// The six panels of the main form, exactly one visible at a time.
enum class Panel { file, start, finish, save, exact_start, exact_finish };
inline constexpr Panel kPanels[] = {Panel::file, Panel::start,       Panel::finish,
                                    Panel::save, Panel::exact_start, Panel::exact_finish};

enum class MainEvent {
    file_chosen,         // an audio file that opens was chosen (browser or command line)
    deferred_start,      // a second after the choice, or after Left at the file's start
    play_failed,         // the file no longer opens or plays
    start_pressed,       // "Start" (its button, soft key or Enter)
    finish_pressed,      // "Finish"
    fragment_marked,     // outcome: the fragment is long enough
    fragment_too_short,  // outcome: it is not, or nothing plays
    playback_ended,      // the file played out while a bound was being marked
    seek_back,           // Left while the file plays
    seek_forward,        // Right while the file plays
    skip_in,             // Right before the file plays
    play_on,             // the save panel's play box checked
    play_off,            // and cleared
    fine_tune,           // the save panel's fine-tune button
    confirm,             // an exact panel's Confirm
    nudge_start_left,    // the exact panels' repeat buttons and arrows
    nudge_start_right,
    nudge_end_left,
    nudge_end_right,
    save_pressed,
    assign_pressed,
    ringtone_saved,     // outcome of save_ringtone: a ringtone was made
    ringtone_assigned,  // outcome of assign_ringtone: made and assigned
    options_pressed,    // the save panel's "Options"
    previous_marks,     // "Previous marks" (its entry, F3 or Ctrl+P)
    marks_restored,     // outcome of restore_marks: the song's remembered marks are set
    cancel,             // "Cancel" or Esc
    phone_call,         // a call came in while something was open to play
    exit,
};

enum class Effect : std::uint8_t {
    none,                 // fills the rest of a row
    stop_playback,        // stops and closes the source
    take_chosen_file,     // the chosen file: START unset, END its length, the bar empty
    arm_deferred_start,   // plays from the beginning a second from now
    play_from_beginning,  // outcome play_failed when it cannot
    play_if_stopped,      // plays from the beginning unless something plays
    play_twentieth_in,    // plays from a twentieth of the file; outcome play_failed
    mark_start,           // START is what is heard now
    mark_end,             // END is what is heard now
    check_fragment,       // outcome fragment_marked or fragment_too_short
    seek_back,            // a twentieth back, never before START
    seek_forward,         // a twentieth on
    preview_fragment,     // the fragment once
    preview_start,        // the looped 4 s from START
    confirm_start,        // the looped 4 s before END
    nudge_start_left,     // a bound 0.1 s further, within the limits
    nudge_start_right,
    nudge_end_left,
    nudge_end_right,
    save_ringtone,    // outcome ringtone_saved
    assign_ringtone,  // outcome ringtone_assigned
    edit_options,     // the save options form; the choices are kept
    restore_marks,    // START and END from the song's remembered marks; outcome marks_restored
    remember_marks,   // the song's START and END remembered for the next time
    show_saved,       // the save panel says which file was saved where
    offer_phone,      // offers to send the ringtone made to the phone
    close_form,
};

inline constexpr std::size_t kMaxEffects = 5;
using Effects = std::array<Effect, kMaxEffects>;

// A row of the table. `on` empty: any panel (a panel's own row wins); `next`
// empty: the panel stays as it is.
struct FlowRow {
    std::optional<Panel> on;
    MainEvent event;
    std::optional<Panel> next;
    Effects effects;
};

inline constexpr std::optional<Panel> any_panel = std::nullopt;
inline constexpr std::optional<Panel> stay = std::nullopt;

std::span<const FlowRow> main_flow_rows();
// The row that handles `event` on `panel`, or null: nothing happens.
const FlowRow* main_flow(Panel panel, MainEvent event);
// The events an effect may end in (none for most).
std::span<const MainEvent> outcomes_of(Effect effect);

// How a panel looks beyond its own controls: its name in the log, what the
// player does while it shows, and the position bar.
struct PanelView {
    const char* name;
    PlaybackMode playback;
    bool bar_visible;
    bool bar_enabled;  // the stylus may seek
};
const PanelView& panel_view(Panel panel);

}  // namespace app
