#pragma once
// FormMain: the program's one long-lived window ("FormMain"). It leads the
// user through the making of a ringtone as a sequence of panels, one visible
// at a time; which panel follows which, and what happens on the way, is the
// table of main_flow.h. The form turns its controls, keys and timers into the
// table's events and carries out the effects on the fragment playback and the
// save road.
//
// The chosen file plays (one second after it was chosen) while the user marks
// the start and the end; the exact panels loop 4 s previews while the bounds
// move in 0.1 s steps; the save panel makes the ringtone (and may assign it,
// which ends the program). User-interface thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/dialogs/about_box.h"
#include "app/main_form/main_flow.h"
#include "app/main_form/main_panels.h"
#include "app/main_form/ringtone_saver.h"
#include "app/marks/marks_store.h"
#include "app/playback/fragment_playback.h"
#include "app/playback/playback_host.h"
#include "app/position/position_bar.h"
#include "app/waveform/song_view.h"
#include "skin/form/form.h"
#include "skin/menubar/control_menu_main_impl.h"

namespace audio {
class AudioReader;
}  // namespace audio

namespace app {

class FormMain : public skinner::Form, public PlaybackHost {
public:
    explicit FormMain(skinner::Properties& properties);
    // Stops playback before the panels and the player go.
    ~FormMain() override;

    int execute_command(const std::u16string& command) override;
    int on_position_changed(skinner::Control* sender, double value) override;
    int on_menu(skinner::MenuItem& item) override;
    bool on_keydown(platform::KeyCode key) override;
    bool on_keyup(platform::KeyCode key) override;
    void on_timer(std::uint32_t id) override;
    // A second copy's command line: a file it names is opened.
    void on_external_text(const std::u16string& text) override;

    // Shows one panel: its controls, the position bar and the focus.
    void show_panel(Panel panel);
    Panel visible_panel() const { return panel_; }
    // Handles an event as the flow table says on the visible panel; false
    // when the table has nothing for it there.
    bool fire(MainEvent event);
    // Opens the audio file at a device path as "Select" would: false, after
    // the "Invalid_media_type" message, when it cannot be played.
    bool choose_file(const std::u16string& path);
    // A command line naming a file (a host path, or a device path) opens it.
    void open_command_line(const std::u16string& command_line);
    void do_cancel();
    // Opens a folder in the browser, keeping the folder one came from current.
    void open_folder(const std::u16string& path);
    FileBrowser& browser() { return file_panel_.browser; }

    // The ringtone the save road made last, empty before the first.
    const std::u16string& last_ringtone() const { return last_ringtone_; }
    // The save panel says where `ringtone` (a device path) was saved, until
    // the next event; the note follows language and layout changes.
    void show_saved(const std::u16string& ringtone);
    // How ringtones are saved (the options form's choices, kept in Settings.ini).
    const audio::SaveOptions& save_options() const { return saver_.options(); }

    // The language, folder and selection of the last run (Settings.ini).
    void load_settings();
    void save_settings();
    const std::u16string& language() const { return language_; }
    void set_language(const std::u16string& language) { language_ = language; }
    FragmentPlayback& playback() { return playback_; }
    skinner::Properties& properties() { return properties_; }

    // A new language or layout: the skin's texts are back, so the ones made
    // from the form's state are made again.
    void on_properties_changed() override;

    // PlaybackHost
    void arm_deferred_start() override;
    void cancel_deferred_start() override;
    void set_play_checked(bool checked) override;
    void set_bar(double first, double second) override;

private:
    // Carries out one effect; an outcome is the event that follows.
    std::optional<MainEvent> run(Effect effect);
    // The save road on the marked fragment; true when a ringtone was made.
    bool save_ringtone(bool assign);
    void select();
    // Each button and check box fires its event.
    void wire_controls();
    ExactPanel* visible_exact_panel();
    // The save options: chosen in their form, summed up on the save panel.
    void edit_options();
    // The texts made from state, in the language and layout now: the save
    // options' summary, the saved note (wherever the layout has room for it)
    // and the remembered marks on the marking panels.
    void show_texts();
    void show_previous_marks();
    // The form's title: `text`, or the skin's own again when it is empty.
    void show_title(const std::u16string& text);
    // The chosen song's remembered marks, offered on the marking panels.
    void find_previous_marks(const audio::AudioReader& reader);
    void remember_marks();
    skinner::ControlPanel* panel_control(Panel panel);
    // The song view shows what the visible panel asks for, with the bounds and the head.
    void show_song_view();
    void update_song_view();

    skinner::Properties& properties_;
    skinner::ControlMenuMainImpl menu_;
    FilePanel file_panel_;
    OneButtonPanel start_panel_;
    OneButtonPanel finish_panel_;
    SavePanel save_panel_;
    ExactPanel exact_start_panel_;
    ExactPanel exact_finish_panel_;
    SongView song_view_;  // the waveform in the position bar's place, the times and the title
    std::u16string language_;
    AboutBox about_;
    Panel panel_ = Panel::save;  // anything but file: the first show_panel re-reads
    FragmentPlayback playback_;
    RingtoneSaver saver_;
    std::u16string last_ringtone_;
    MarksStore marks_;
    // The chosen song's remembered START and END in its reader's units.
    std::optional<std::pair<std::int64_t, std::int64_t>> previous_marks_;
    // The same marks in seconds, for the line that shows them.
    std::optional<Marks> previous_marks_seconds_;
    // The save panel says where last_ringtone_ went.
    bool note_shown_ = false;
    // The skin's title while the note stands in its place.
    std::optional<std::u16string> own_title_;
    std::uint32_t tick_timer_ = 0;
    std::uint32_t call_timer_ = 0;
    std::uint32_t start_timer_ = 0;  // the deferred start; 0 while not armed
    // The file choose_file opened, until take_chosen_file takes it.
    std::u16string chosen_path_;
    std::int64_t chosen_length_ = 0;
};

}  // namespace app
