/*
 * Runs the main form as a table-driven flow. Button clicks, soft-key commands, keys and timers
 * become MainEvents. fire looks up the row for the current panel and event in main_flow, runs its
 * effects in order, then shows the row's next panel. An effect that yields an outcome event ends
 * the row and fires that event instead, so the road can branch. The shared state is panel_, the
 * chosen file and its length, the file's previous marks and the note about the last saved
 * ringtone. main.cpp calls load_settings after construction and save_settings after the modal
 * loop.
 */
#include "app/main_form/form_main.h"

#include "app/dialogs/form_options.h"
#include "app/language/language.h"
#include "app/main_form/command_line_path.h"
#include "app/main_form/phone_offer.h"
#include "app/main_form/refusal_text.h"
#include "app/main_form/ringtone_messages.h"
#include "app/settings/settings.h"
#include "app/settings/settings_path.h"
#include "audio/source/audio_source.h"
#include "audio/source/open_audio_source.h"
#include "host/display/keyboard.h"
#include "host/display/virtual_keys.h"
#include "host/shell/message_box.h"
#include "host/window/window.h"
#include "platform/services/file_system.h"
#include "platform/services/log.h"
#include "platform/services/registry.h"
#include "skin/controls/menu_item.h"
#include "skin/form/copy_data_text.h"

namespace app {

using platform::is_phone_call_active;
}  // namespace app

namespace app {

namespace {
// Playback and the song view advance on every tick. The phone call check and the deferred start
// each use their own timer.
constexpr double kTickSeconds = 0.1;
constexpr double kCallCheckSeconds = 0.5;
constexpr double kDeferredStartSeconds = 1.0;
}  // namespace

FormMain::FormMain(skinner::Properties& properties)
    : Form(nullptr, properties, u"FormMain", nullptr),
      properties_(properties),
      menu_(*this),
      file_panel_(*this),
      start_panel_(*this, u"Start"),
      finish_panel_(*this, u"Finish"),
      save_panel_(*this),
      exact_start_panel_(*this, u"Start"),
      exact_finish_panel_(*this, u"Finish"),
      song_view_(*this, properties),
      playback_(*this),
      saver_(*this, properties) {
    // Wiring comes before the first show_panel. The deferred start timer is armed only later, by
    // arm_deferred_start.
    wire_controls();
    show_panel(Panel::file);
    tick_timer_ = set_timer(kTickSeconds);
    call_timer_ = set_timer(kCallCheckSeconds);
}

// Playback stops first, then the two periodic timers are killed.
FormMain::~FormMain() {
    playback_.stop_playback();
    kill_timer(tick_timer_);
    kill_timer(call_timer_);
}

skinner::ControlPanel* FormMain::panel_control(Panel panel) {
    switch (panel) {
        case Panel::file:
            return &file_panel_;
        case Panel::start:
            return &start_panel_;
        case Panel::finish:
            return &finish_panel_;
        case Panel::save:
            return &save_panel_;
        case Panel::exact_start:
            return &exact_start_panel_;
        case Panel::exact_finish:
            return &exact_finish_panel_;
    }
    // Reached only for a value outside the enum.
    return nullptr;
}

// A button only raises a MainEvent. What it does depends on the main_flow row for the panel shown,
// so the same event can act differently on different panels.
void FormMain::wire_controls() {
    const auto on = [this](skinner::ControlButton& button, MainEvent event) {
        button.on_click = [this, event] { fire(event); };
    };
    on(start_panel_.button, MainEvent::start_pressed);
    on(finish_panel_.button, MainEvent::finish_pressed);
    save_panel_.play.on_click = [this] {
        // The toggle has already changed when the click arrives, so a checked button means
        // play_on.
        fire(save_panel_.play.checked() ? MainEvent::play_on : MainEvent::play_off);
    };
    on(save_panel_.exact, MainEvent::fine_tune);
    on(save_panel_.save, MainEvent::save_pressed);
    on(save_panel_.assign, MainEvent::assign_pressed);
    on(save_panel_.exit, MainEvent::exit);
    on(save_panel_.options, MainEvent::options_pressed);
    on(exact_start_panel_.confirm, MainEvent::confirm);
    on(exact_finish_panel_.confirm, MainEvent::confirm);
    on(exact_start_panel_.left, MainEvent::nudge_start_left);
    on(exact_start_panel_.right, MainEvent::nudge_start_right);
    on(exact_finish_panel_.left, MainEvent::nudge_end_left);
    on(exact_finish_panel_.right, MainEvent::nudge_end_right);
}

void FormMain::show_panel(Panel panel) {
    const PanelView& view = panel_view(panel);
    platform::get_log() << "FormMain::show_panel " << view.name << "\n";
    const Panel before = panel_;
    panel_ = panel;
    // Exactly the chosen panel is made visible. The song view is then set up for it before the
    // focus moves.
    for (Panel p : kPanels) panel_control(p)->set_visible(p == panel);
    show_song_view();
    // Enter takes the road: the panel's next step holds the focus.
    switch (panel) {
        case Panel::start:
            start_panel_.button.set_focus();
            break;
        case Panel::finish:
            finish_panel_.button.set_focus();
            break;
        case Panel::save:
            save_panel_.save.set_focus();
            break;
        case Panel::exact_start:
        case Panel::exact_finish:
            panel_control(panel)->set_focus();
            break;
        case Panel::file:
            // Coming back from another panel re-reads the listing; staying on the file panel does
            // not.
            if (before != Panel::file) file_panel_.browser.refresh();
            file_panel_.browser.set_focus();
            break;
    }
    invalidate_all();
}

bool FormMain::fire(MainEvent event) {
    // Returns false only when there is no row for this panel and event, which lets key handlers
    // report the key as unhandled.
    const FlowRow* row = main_flow(panel_, event);
    if (!row) return false;
    // What was saved is said until the next thing happens.
    if (event != MainEvent::ringtone_saved && note_shown_) {
        note_shown_ = false;
        show_texts();
    }
    for (Effect effect : row->effects) {
        // The first none ends the list of effects.
        if (effect == Effect::none) break;
        // An outcome decides the rest of the road.
        if (const auto outcome = run(effect)) {
            // The outcome's row runs from the same panel_. This row's next is skipped, so the
            // outcome row decides the next panel.
            fire(*outcome);
            return true;
        }
    }
    if (row->next) show_panel(*row->next);
    return true;
}

// Performs one effect. An event is returned only when the outcome must reroute the flow: a failed
// play, a fragment check, a save or assign that worked, or restored marks.
std::optional<MainEvent> FormMain::run(Effect effect) {
    switch (effect) {
        case Effect::none:
            break;
        case Effect::stop_playback:
            playback_.stop_playback();
            break;
        case Effect::take_chosen_file:
            playback_.choose(chosen_path_, chosen_length_);
            song_view_.start_analysis();
            update_song_view();
            break;
        case Effect::arm_deferred_start:
            arm_deferred_start();
            break;
        case Effect::play_from_beginning:
            cancel_deferred_start();
            if (!playback_.play_from(playback_.file(), 0)) return MainEvent::play_failed;
            break;
        case Effect::play_if_stopped:
            // Playback starts at 0 only when nothing is loaded, so a running playback keeps its
            // place. A failure here is not reported.
            if (!playback_.has_source()) playback_.play_from(playback_.file(), 0);
            break;
        case Effect::play_twentieth_in:
            if (!playback_.play_from(playback_.file(), 0)) return MainEvent::play_failed;
            // Playback seeks one twentieth into the song: a length of 2000 units seeks to 100.
            playback_.seek_to(playback_.length() / 20);
            break;
        case Effect::mark_start:
            playback_.mark_start();
            break;
        case Effect::mark_end:
            playback_.mark_end();
            break;
        case Effect::check_fragment:
            return playback_.fragment_long_enough() ? MainEvent::fragment_marked
                                                    : MainEvent::fragment_too_short;
        case Effect::seek_back:
        case Effect::seek_forward:
            playback_.key_seek(effect == Effect::seek_forward);
            break;
        case Effect::preview_fragment:
            playback_.preview_fragment();
            break;
        case Effect::preview_start:
            playback_.preview_start();
            break;
        case Effect::confirm_start:
            playback_.confirm_start();
            break;
        case Effect::nudge_start_left:
        case Effect::nudge_start_right:
        case Effect::nudge_end_left:
        case Effect::nudge_end_right:
            playback_.nudge(effect == Effect::nudge_start_left    ? Nudge::start_left
                            : effect == Effect::nudge_start_right ? Nudge::start_right
                            : effect == Effect::nudge_end_left    ? Nudge::end_left
                                                                  : Nudge::end_right);
            platform::get_log() << "FormMain::fragment " << double(playback_.start()) << " "
                                << double(playback_.end()) << "\n";
            break;
        case Effect::save_ringtone:
            // A failed save returns nothing, so the row goes on with its other effects and its
            // next panel.
            if (save_ringtone(false)) return MainEvent::ringtone_saved;
            break;
        case Effect::assign_ringtone:
            if (save_ringtone(true)) return MainEvent::ringtone_assigned;
            break;
        case Effect::close_form:
            close();
            break;
        case Effect::edit_options:
            edit_options();
            break;
        case Effect::restore_marks:
            // Without remembered marks the row simply goes on. With them the fragment is set and
            // marks_restored takes over the flow.
            if (!previous_marks_) break;
            playback_.set_fragment(previous_marks_->first, previous_marks_->second);
            platform::get_log() << "FormMain::fragment " << double(playback_.start()) << " "
                                << double(playback_.end()) << "\n";
            return MainEvent::marks_restored;
        case Effect::remember_marks:
            remember_marks();
            break;
        case Effect::show_saved:
            show_saved(last_ringtone_);
            break;
        case Effect::offer_phone:
            PhoneOffer(*this, properties_).offer(last_ringtone_);
            break;
    }
    return std::nullopt;
}

void FormMain::edit_options() {
    FormOptions form(this, properties_, saver_.options());
    // Options are taken only when the dialog ends with ok. They are then shown in the summary and
    // written to the settings file at once.
    if (form.exec() != DialogResult::ok) return;
    saver_.set_options(form.options());
    show_texts();
    save_settings();
}

void FormMain::show_saved(const std::u16string& ringtone) {
    // The note stays until fire sees any event other than ringtone_saved.
    last_ringtone_ = ringtone;
    note_shown_ = true;
    platform::get_log() << "FormMain::saved " << saved_text(properties_, ringtone) << "\n";
    show_texts();
}

void FormMain::on_properties_changed() {
    Form::on_properties_changed();
    show_texts();
}

// The summary words are read from the current dictionary each time, so a language switch shows at
// once. The save panel decides where the note fits: its own label, the summary or the title.
void FormMain::show_texts() {
    const auto word = [this](const char16_t* key) { return properties_.translate(key); };
    audio::SaveOptionsWords words{word(u"txtFade"),           word(u"txtSecondsUnit"),
                                  word(u"txtNoFade"),         word(u"txtLouder"),
                                  word(u"txtLevelUnchanged"), word(u"txtDecimalPoint")};
    const std::u16string note = note_shown_ ? saved_text(properties_, last_ringtone_) : u"";
    const SavePanel::NotePlace place =
        save_panel_.show_texts(note, audio::save_options_summary(saver_.options(), words));
    show_title(place == SavePanel::NotePlace::title ? note : u"");
    if (!note.empty()) {
        const char* where = place == SavePanel::NotePlace::note      ? "lblSaved"
                            : place == SavePanel::NotePlace::summary ? "lblOptions"
                                                                     : "title";
        platform::get_log() << "FormMain::note " << where << " " << note << "\n";
    }
    show_previous_marks();
}

// own_title_ holds the window text from before the first note. Notes in a row only replace the
// shown text, and an empty text restores the original once.
void FormMain::show_title(const std::u16string& text) {
    if (text.empty()) {
        if (own_title_) host::set_window_text(window(), *own_title_);
        own_title_.reset();
        return;
    }
    if (!own_title_) own_title_ = host::get_window_text(window());
    host::set_window_text(window(), text);
}

void FormMain::find_previous_marks(const audio::AudioReader& reader) {
    const std::size_t kept = marks_.songs().size();
    const std::optional<Marks> marks = marks_.find(chosen_path_);
    // A song that changed since has lost its marks: the file forgets them too.
    if (marks_.songs().size() != kept) marks_.save();
    previous_marks_.reset();
    previous_marks_seconds_.reset();
    if (marks) {
        // Seconds are turned into the reader's units, and the end is clamped to the song's length.
        // Marks are kept only if 0 <= start < end. With a length of 1000, a stored end of 1500
        // becomes 1000, but a start of 1200 discards the marks.
        const std::int64_t start = reader.units_from_seconds(marks->start);
        const std::int64_t end = std::min(reader.units_from_seconds(marks->end), reader.length());
        if (start >= 0 && start < end) {
            previous_marks_.emplace(start, end);
            previous_marks_seconds_ = marks;
        }
    }
    show_previous_marks();
}

void FormMain::show_previous_marks() {
    const std::u16string line =
        previous_marks_seconds_ ? previous_marks_text(properties_, *previous_marks_seconds_) : u"";
    platform::get_log() << "FormMain::previous_marks " << line << "\n";
    for (OneButtonPanel* panel : {&start_panel_, &finish_panel_}) {
        panel->previous_marks.set_visible(previous_marks_.has_value());
        // The prompt is read from the Text property every time. The marks line is therefore added
        // to the skin's own text and never piles up.
        const std::u16string prompt = panel->frame.text_property(u"Text", u"");
        panel->frame.set_text(line.empty() ? prompt : prompt + u"\n" + line);
    }
}

void FormMain::remember_marks() {
    // The file is opened again only to convert units to seconds, with a negative start clamped to
    // 0. A file that no longer opens stores nothing.
    std::unique_ptr<audio::AudioSource> source = audio::open_audio_source(playback_.file());
    if (!source) return;
    const audio::AudioReader& reader = *source->reader();
    const Marks marks{reader.seconds_from_units(std::max<std::int64_t>(playback_.start(), 0)),
                      reader.seconds_from_units(playback_.end())};
    // The marks file is written only when remember reports a change.
    if (marks_.remember(playback_.file(), marks)) marks_.save();
}

bool FormMain::save_ringtone(bool assign) {
    const std::u16string made =
        saver_.save({playback_.file(), playback_.start(), playback_.end()}, assign);
    // An empty path from the saver means failure, and last_ringtone_ then keeps its earlier value.
    if (made.empty()) return false;
    last_ringtone_ = made;
    return true;
}

// Always returns 0; commands it does not know are ignored.
int FormMain::execute_command(const std::u16string& command) {
    if (command == u"Select") {
        select();
    } else if (command == u"Cancel") {
        fire(MainEvent::cancel);
    } else if (command == u"Start") {
        // The soft key presses the button, which then clicks as a tap would.
        if (main_flow(panel_, MainEvent::start_pressed))
            start_panel_.button.execute_command(start_panel_.button.name());
    } else if (command == u"Finish") {
        // As with Start, the button is pressed only when the flow has a row for its event on this
        // panel.
        if (main_flow(panel_, MainEvent::finish_pressed))
            finish_panel_.button.execute_command(finish_panel_.button.name());
    } else if (command == u"PickUp") {
        if (!file_panel_.browser.at_root()) open_folder(file_panel_.browser.item_path(0));
    } else if (command == u"PickFolder") {
        open_folder(file_panel_.browser.selected_path());
    } else if (command == u"Help") {
        platform::execute_file(u"%app_path%/" + properties_.translate(u"Help_link"), u"");
    } else if (command == u"About") {
        about_.show_about(*this, properties_, language_, [this] { save_settings(); });
    } else if (command == u"Assign") {
        fire(MainEvent::assign_pressed);
    } else if (command == u"Exit") {
        fire(MainEvent::exit);
    } else if (command == u"Confirm") {
        fire(MainEvent::confirm);
    } else if (command == u"Options") {
        fire(MainEvent::options_pressed);
    } else if (command == u"Previous_marks") {
        fire(MainEvent::previous_marks);
    } else if (const std::u16string name = language_of_command(command); !name.empty()) {
        // A failed load keeps both the old dictionary and language_.
        if (load_language_by_name(properties_, name)) language_ = name;
    } else if (command == skinner::kScreenResolutionCommand) {
        // The same skin is reloaded for the current screen size.
        properties_.reload(properties_.skin_path(), host::screen_size(), host::Size{0, 0});
    }
    return 0;
}

// The browser's current entry; with none (an empty root) nothing happens.
void FormMain::select() {
    // A vanished entry only refreshes the listing. An audio file is chosen only when its command
    // is Select; every other entry is opened as a folder.
    FileBrowser& browser = file_panel_.browser;
    const std::u16string path = browser.selected_path();
    if (path.empty()) return;
    if (!platform::exists(path)) {
        browser.refresh();
    } else if (FolderListing::is_audio_file(path) && browser.selected_command() == u"Select") {
        choose_file(path);
    } else {
        open_folder(path);
    }
}

void FormMain::open_folder(const std::u16string& path) {
    FileBrowser& browser = file_panel_.browser;
    const std::u16string came_from = browser.current_folder();
    // The folder just left is selected afterwards, so going up lands on the folder the user came
    // from.
    browser.open(path);
    browser.select(came_from);
}

void FormMain::load_settings() {
    // The language loads before show_texts so the summary uses its words. An empty saved folder
    // falls back to first_run_folder, and the marks file is read last.
    const Settings settings = app::load_settings(settings_path());
    if (load_language_by_name(properties_, settings.language)) language_ = settings.language;
    FileBrowser& browser = file_panel_.browser;
    browser.open(settings.current_folder.empty() ? FolderListing::first_run_folder()
                                                 : settings.current_folder);
    if (!settings.selected_path.empty()) browser.select(settings.selected_path);
    saver_.set_options(settings.save);
    show_texts();
    marks_.load();
}

void FormMain::save_settings() {
    Settings settings;
    settings.language = language_;
    settings.current_folder = file_panel_.browser.current_folder();
    settings.selected_path = file_panel_.browser.selected_path();
    settings.save = saver_.options();
    // Writes back exactly the fields load_settings reads.
    app::save_settings(settings_path(), settings);
}

bool FormMain::choose_file(const std::u16string& path) {
    audio::OpenFailure why = audio::OpenFailure::none;
    std::unique_ptr<audio::AudioSource> source = audio::open_audio_source(path, &why);
    // On failure the reason goes to a message box and the chosen file stays as it was.
    if (!source) {
        host::message_box(window(), refusal_text(properties_, why),
                          properties_.translate(u"skin_ProgramName", u"Tunelathe"),
                          host::MB_OK | host::MB_ICONEXCLAMATION);
        return false;
    }
    // The path must be stored before find_previous_marks, which looks it up. The song view gets
    // the source and marks before file_chosen moves the flow.
    chosen_path_ = path;
    chosen_length_ = source->reader()->length();
    find_previous_marks(*source->reader());
    song_view_.prepare(path, std::move(source), previous_marks_);
    fire(MainEvent::file_chosen);
    return true;
}

void FormMain::open_command_line(const std::u16string& command_line) {
    const std::u16string path = device_path_of_command_line(command_line);
    // A command line that names nothing, or a path outside the device, is ignored.
    if (path.empty()) return;
    platform::get_log() << "FormMain::open_command_line " << path << "\n";
    // As if chosen in the browser: its folder, the file current, then chosen.
    open_folder(platform::folder_part(path));
    file_panel_.browser.select(path);
    choose_file(path);
}

void FormMain::on_external_text(const std::u16string& text) {
    Form::on_external_text(text);
    // The marker for an empty command line is not a path, so it is skipped.
    if (text != u"%CommandLineEmpty%") open_command_line(text);
}

int FormMain::on_position_changed(skinner::Control* sender, double value) {
    // The wave's position is mapped to song units and seeked by fraction: unit 500 of a length of
    // 2000 seeks to 0.25. A zero length skips the seek.
    if (sender == &song_view_.wave && chosen_length_ > 0)
        playback_.bar_seek(double(song_view_.units_at(value)) / double(chosen_length_));
    return 0;
}

int FormMain::on_menu(skinner::MenuItem& item) {
    // Only the item "Menu" is filled. The last child before Help, About and Exit gets a separator
    // after it.
    if (item.id != u"Menu") return 0;
    add_language_menu(item, properties_.translate(u"Menu_Language"), language_);
    if (!item.children.empty()) item.children.back().separator_after = true;
    for (const char16_t* id : {u"Help", u"About", u"Exit"}) {
        item.children.push_back(
            skinner::MenuItem(id, properties_.translate(std::u16string(u"Menu_") + id)));
    }
    return 0;
}

bool FormMain::on_keydown(platform::KeyCode key) {
    platform::get_log() << "FormMain::on_keydown " << platform::key_name(key) << "\n";
    // The exact panel's own keys, wherever the focus is inside it.
    if (ExactPanel* exact = visible_exact_panel(); exact && exact->handles(key)) {
        return exact->on_keydown(key);
    }
    if (Form::on_keydown(key)) return true;
    if (key == platform::key_p && host::key_down(host::VK_CONTROL))
        return fire(MainEvent::previous_marks);
    if (key == platform::key_left || key == platform::key_right) {
        if (playback_.has_source())
            return fire(key == platform::key_right ? MainEvent::seek_forward
                                                   : MainEvent::seek_back);
        // With nothing loaded, the right arrow becomes skip_in and the left arrow stays unhandled.
        if (key == platform::key_right) return fire(MainEvent::skip_in);
        return false;
    }
    // Esc counts as handled only when the flow has a cancel row for this panel.
    return key == platform::key_esc && fire(MainEvent::cancel);
}

bool FormMain::on_keyup(platform::KeyCode key) {
    if (ExactPanel* exact = visible_exact_panel(); exact && exact->handles(key)) {
        return exact->on_keyup(key);
    }
    return Form::on_keyup(key);
}

ExactPanel* FormMain::visible_exact_panel() {
    if (panel_ == Panel::exact_start) return &exact_start_panel_;
    if (panel_ == Panel::exact_finish) return &exact_finish_panel_;
    return nullptr;
}

void FormMain::on_timer(std::uint32_t id) {
    if (id == tick_timer_) {
        // A true tick routes the end of playback through the flow. The song view is redrawn on
        // every tick either way.
        if (playback_.tick(panel_view(panel_).playback)) fire(MainEvent::playback_ended);
        update_song_view();
    } else if (id == call_timer_) {
        // During a phone call, a loaded source is cancelled through the phone_call event.
        if (playback_.has_source() && is_phone_call_active()) do_cancel();
    } else if (id != 0 && id == start_timer_) {
        fire(MainEvent::deferred_start);
    }
    Form::on_timer(id);
}

void FormMain::do_cancel() {
    platform::get_log() << "do_cancel\n";
    fire(MainEvent::phone_call);
}

void FormMain::arm_deferred_start() {
    // Re-arming replaces the running wait, so the one second restarts and no second timer is left
    // behind.
    kill_timer(start_timer_);
    start_timer_ = set_timer(kDeferredStartSeconds);
}

void FormMain::cancel_deferred_start() {
    kill_timer(start_timer_);
    // Zero marks the deferred start as disarmed for on_timer.
    start_timer_ = 0;
}

void FormMain::set_play_checked(bool checked) {
    if (save_panel_.play.checked() != checked) save_panel_.play.set_checked(checked);
}

void FormMain::set_bar(double, double) {
    // The song view reads the bounds and the head itself on every tick.
}

void FormMain::show_song_view() {
    const PanelView& view = panel_view(panel_);
    SongView::Show show;
    // The save panel shows the wave even without bar_visible. The fragment is drawn on the finish,
    // save and both exact panels.
    show.wave = view.bar_visible || panel_ == Panel::save;
    show.seek = view.bar_enabled;
    show.song = panel_ != Panel::file;
    show.times = view.bar_visible;
    show.fragment = panel_ == Panel::finish || panel_ == Panel::save ||
                    panel_ == Panel::exact_start || panel_ == Panel::exact_finish;
    show.zoom = panel_ == Panel::exact_start    ? SongView::Zoom::start
                : panel_ == Panel::exact_finish ? SongView::Zoom::end
                                                : SongView::Zoom::none;
    // The save panel fills the form on the smaller screens: the view then stays behind it.
    song_view_.show(show, panel_ == Panel::save ? &save_panel_ : nullptr);
    update_song_view();
}

void FormMain::update_song_view() {
    // A position of -1 is passed when no source is loaded.
    song_view_.update(playback_.start(), playback_.end(),
                      playback_.has_source() ? playback_.play_position() : -1);
}

}  // namespace app
