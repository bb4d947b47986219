#include "app/main_form/form_main.h"

#include "app/language/language.h"
#include "app/main_form/command_line_path.h"
#include "app/settings/settings.h"
#include "app/settings/settings_path.h"
#include "audio/source/audio_source.h"
#include "audio/source/open_audio_source.h"
#include "host/shell/message_box.h"
#include "host/window/window.h"
#include "platform/services/file_system.h"
#include "platform/services/log.h"
#include "platform/services/registry.h"
#include "skin/controls/menu_item.h"
#include "skin/form/copy_data_text.h"

namespace app {

namespace {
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
      bar_(*this, u"pbPosition"),
      playback_(*this) {
    show_panel(Panel::file);
    tick_timer_ = set_timer(kTickSeconds);
    call_timer_ = set_timer(kCallCheckSeconds);
}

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
    return nullptr;
}

namespace {
const char* panel_name(Panel panel) {
    static const char* const names[] = {"file", "start",       "finish",
                                        "save", "exact-start", "exact-finish"};
    return names[int(panel)];
}
}  // namespace

void FormMain::show_panel(Panel panel) {
    get_log() << "FormMain::show_panel " << panel_name(panel) << "\n";
    const Panel before = panel_;
    panel_ = panel;
    for (Panel p : {Panel::file, Panel::start, Panel::finish, Panel::save, Panel::exact_start,
                    Panel::exact_finish}) {
        panel_control(p)->set_visible(p == panel);
    }
    const bool marking = panel == Panel::start || panel == Panel::finish;
    bar_.set_visible(marking || panel == Panel::exact_start || panel == Panel::exact_finish);
    bar_.set_enabled(marking);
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
            break;
    }
    if (panel == Panel::file) {
        if (before != Panel::file) file_panel_.browser.refresh();
        file_panel_.browser.set_focus();
    }
    invalidate_all();
}

std::optional<Nudge> FormMain::nudge_of(const skinner::Control* sender) const {
    if (sender == &exact_start_panel_.left) return Nudge::start_left;
    if (sender == &exact_start_panel_.right) return Nudge::start_right;
    if (sender == &exact_finish_panel_.left) return Nudge::end_left;
    if (sender == &exact_finish_panel_.right) return Nudge::end_right;
    return std::nullopt;
}

int FormMain::on_click(skinner::Control* sender, std::intptr_t /*argument*/) {
    if (sender == &start_panel_.button) {
        on_start_clicked();
    } else if (sender == &finish_panel_.button) {
        on_finish_clicked();
    } else if (sender == &save_panel_.play) {
        if (save_panel_.play.checked()) {
            playback_.preview_fragment();
        } else {
            playback_.stop_playback();
        }
    } else if (sender == &save_panel_.exact) {
        playback_.preview_start();
        show_panel(Panel::exact_start);
    } else if (sender == &save_panel_.save) {
        make_ringtone(false);
        show_panel(Panel::save);
    } else if (sender == &save_panel_.assign) {
        execute_command(u"Assign");
    } else if (sender == &save_panel_.exit) {
        execute_command(u"Exit");
    } else if (sender == &exact_start_panel_.confirm || sender == &exact_finish_panel_.confirm) {
        execute_command(u"Confirm");
    } else if (const auto nudge = nudge_of(sender)) {
        playback_.nudge(*nudge);
        get_log() << "FormMain::fragment " << double(playback_.start()) << " "
                  << double(playback_.end()) << "\n";
    }
    return 0;
}

void FormMain::on_start_clicked() {
    playback_.mark_start();
    if (!playback_.has_source()) playback_.play_from(playback_.file(), 0);
    if (playback_.fragment_long_enough()) {
        show_panel(Panel::finish);
    } else {
        execute_command(u"Cancel");
    }
}

void FormMain::on_finish_clicked() {
    playback_.mark_end();
    if (playback_.fragment_long_enough()) {
        playback_.stop_playback();
        show_panel(Panel::save);
    } else {
        execute_command(u"Cancel");
    }
}

int FormMain::execute_command(const std::u16string& command) {
    if (command == u"Select") {
        select();
    } else if (command == u"Cancel") {
        playback_.stop_playback();
        const bool exact = panel_ == Panel::exact_start || panel_ == Panel::exact_finish;
        show_panel(exact ? Panel::save : Panel::file);
    } else if (command == u"Start") {
        if (panel_ == Panel::start) start_panel_.button.execute_command(start_panel_.button.name());
    } else if (command == u"Finish") {
        if (panel_ == Panel::finish)
            finish_panel_.button.execute_command(finish_panel_.button.name());
    } else if (command == u"Assign") {
        if (!make_ringtone(true).empty()) {
            close();
        } else {
            show_panel(Panel::save);
        }
    } else if (command == u"PickUp") {
        if (!file_panel_.browser.at_root()) open_folder(file_panel_.browser.item_path(0));
    } else if (command == u"PickFolder") {
        open_folder(file_panel_.browser.selected_path());
    } else if (command == u"Help") {
        execute_file(u"%app_path%/" + properties_.translate(u"Help_link"), u"");
    } else if (command == u"About") {
        about_.show_about(*this, properties_, language_, [this] { save_settings(); });
    } else if (command == u"Exit") {
        close();
    } else if (command == u"Confirm") {
        if (panel_ == Panel::exact_start) {
            playback_.confirm_start();
            show_panel(Panel::exact_finish);
        } else if (panel_ == Panel::exact_finish) {
            playback_.stop_playback();
            show_panel(Panel::save);
        }
    } else if (const std::u16string name = language_of_command(command); !name.empty()) {
        if (load_language_by_name(properties_, name)) language_ = name;
    } else if (command == skinner::kScreenResolutionCommand) {
        properties_.reload(properties_.skin_path(), host::screen_size(), host::Size{0, 0});
    }
    return 0;
}

// The browser's current entry; with none (an empty root) nothing happens.
void FormMain::select() {
    FileBrowser& browser = file_panel_.browser;
    const std::u16string path = browser.selected_path();
    if (path.empty()) return;
    if (!exists(path)) {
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
    browser.open(path);
    browser.select(came_from);
}

void FormMain::load_settings() {
    const Settings settings = ::load_settings(settings_path());
    if (load_language_by_name(properties_, settings.language)) language_ = settings.language;
    FileBrowser& browser = file_panel_.browser;
    browser.open(settings.current_folder.empty() ? FolderListing::first_run_folder()
                                                 : settings.current_folder);
    if (!settings.selected_path.empty()) browser.select(settings.selected_path);
}

void FormMain::save_settings() {
    Settings settings;
    settings.language = language_;
    settings.current_folder = file_panel_.browser.current_folder();
    settings.selected_path = file_panel_.browser.selected_path();
    ::save_settings(settings_path(), settings);
}

bool FormMain::choose_file(const std::u16string& path) {
    std::unique_ptr<AudioSource> source = open_audio_source(path);
    if (!source) {
        host::message_box(window(), properties_.translate(u"Invalid_media_type"),
                          properties_.translate(u"skin_ProgramName", u"Tunelathe"),
                          host::MB_OK | host::MB_ICONEXCLAMATION);
        return false;
    }
    playback_.stop_playback();
    playback_.choose(path, source->reader()->length());
    bar_.set(0, 0);
    show_panel(Panel::start);
    arm_deferred_start();
    return true;
}

void FormMain::open_command_line(const std::u16string& command_line) {
    const std::u16string path = device_path_of_command_line(command_line);
    if (path.empty()) return;
    get_log() << "FormMain::open_command_line " << path << "\n";
    // As if chosen in the browser: its folder, the file current, then chosen.
    open_folder(folder_part(path));
    file_panel_.browser.select(path);
    choose_file(path);
}

void FormMain::on_external_text(const std::u16string& text) {
    Form::on_external_text(text);
    if (text != u"%CommandLineEmpty%") open_command_line(text);
}

int FormMain::on_position_changed(skinner::Control* sender, double value) {
    if (sender == &bar_) playback_.bar_seek(value);
    return 0;
}

int FormMain::on_menu(skinner::MenuItem& item) {
    if (item.id != u"Menu") return 0;
    add_language_menu(item, properties_.translate(u"Menu_Language"), language_);
    if (!item.children.empty()) item.children.back().separator_after = true;
    for (const char16_t* id : {u"Help", u"About", u"Exit"}) {
        item.children.push_back(
            skinner::MenuItem(id, properties_.translate(std::u16string(u"Menu_") + id)));
    }
    return 0;
}

bool FormMain::key_seek_allowed() const {
    return (panel_ == Panel::start || panel_ == Panel::finish) && playback_.has_source();
}

bool FormMain::on_keydown(KeyCode key) {
    get_log() << "FormMain::on_keydown " << key_name(key) << "\n";
    // The exact panel's own keys, wherever the focus is inside it.
    if (ExactPanel* exact = visible_exact_panel(); exact && exact->handles(key)) {
        return exact->on_keydown(key);
    }
    if (Form::on_keydown(key)) return true;
    if ((key == KEY_LEFT || key == KEY_RIGHT) && key_seek_allowed()) {
        playback_.key_seek(key == KEY_RIGHT);
        return true;
    }
    if (key == KEY_RIGHT && panel_ == Panel::start && !playback_.has_source()) {
        if (playback_.play_from(playback_.file(), 0)) {
            playback_.seek_to(playback_.length() / 20);
        } else {
            show_panel(Panel::file);
        }
        return true;
    }
    if (key == KEY_ESC && panel_ != Panel::file) {
        execute_command(u"Cancel");
        return true;
    }
    return false;
}

bool FormMain::on_keyup(KeyCode key) {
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
        playback_.tick(panel_);
    } else if (id == call_timer_) {
        if (playback_.has_source() && is_phone_call_active()) do_cancel();
    } else if (id != 0 && id == start_timer_) {
        cancel_deferred_start();
        if (!playback_.play_from(playback_.file(), 0)) show_panel(Panel::file);
    }
    Form::on_timer(id);
}

void FormMain::do_cancel() {
    get_log() << "do_cancel\n";
    if (panel_ != Panel::file && panel_ != Panel::save) execute_command(u"Cancel");
    if (panel_ == Panel::save && save_panel_.play.checked()) playback_.stop_playback();
}

void FormMain::arm_deferred_start() {
    kill_timer(start_timer_);
    start_timer_ = set_timer(kDeferredStartSeconds);
}

void FormMain::cancel_deferred_start() {
    kill_timer(start_timer_);
    start_timer_ = 0;
}

void FormMain::set_play_checked(bool checked) {
    if (save_panel_.play.checked() != checked) save_panel_.play.set_checked(checked);
}

void FormMain::set_bar(double first, double second) {
    bar_.set(first, second);
}

}  // namespace app
