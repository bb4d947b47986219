// tunelathe: the ringtone maker. One copy runs; a second one hands its command
// line (a file to open) to the first and ends. The start-up steps are timed
// into the diagnostic log.
#include <cstdio>
#include <memory>
#include <string>

#include "app/main_form/form_main.h"
#include "app/startup/app_icon.h"
#include "app/startup/application.h"
#include "app/startup/single_instance.h"
#include "app/startup/stopwatch.h"
#include "app/startup/wait_cursor.h"
#include "host/core/text.h"
#include "host/display/display.h"
#include "host/gfx/font_library_start.h"
#include "host/sdl/compose_cache.h"
#include "host/shell/message_box.h"
#include "host/window/window.h"
#include "platform/services/log.h"
#include "platform/services/path_macros.h"
#include "skin/controls/standard_controls.h"
#include "skin/menubar/menu_managers.h"
#include "skin/properties/properties.h"

namespace {

constexpr char16_t kName[] = u"Tunelathe";

// The arguments joined as one line, as the handheld handed it to a program.
std::u16string command_line_of(int argc, char** argv) {
    std::u16string line;
    for (int i = 1; i < argc; ++i) {
        if (!line.empty()) line += u' ';
        line += host::utf8_to_utf16(argv[i]);
    }
    return line;
}

void log_lap(const char* step, app::Stopwatch& watch) {
    platform::get_log() << "==== " << step << " " << watch.lap() << "\n";
}

// Waits for the desktop window that opens while the program starts; false
// (and said why) when it could not open.
bool window_opened() {
    std::string reason;
    if (host::finish_open_display(&reason)) return true;
    std::fprintf(stderr, "tunelathe: no screen: %s\n", reason.c_str());
    return false;
}

int run(const std::u16string& command_line, app::Stopwatch& watch) {
    auto cursor = std::make_unique<app::WaitCursor>();
    app::Application application(kName);
    auto properties = std::make_unique<skinner::Properties>(
        platform::expand_path_macros(u"%app_path%/skins/default/default.skin"), host::screen_size(),
        host::Size{0, 0});
    if (!properties->check_version(u"Tunelathe_1.1", host::screen_size())) {
        cursor.reset();
        app::release_instance_mutex();
        if (!window_opened()) return 1;
        host::message_box(host::kNoWindow, u"Skin failed to load, because memory is low", kName,
                          host::MB_OK | host::MB_ICONEXCLAMATION);
        return 0;
    }
    log_lap("skinner::Properties properties", watch);
    properties->load_language(platform::expand_path_macros(u"%app_path%/English.lng"));
    log_lap("load lang", watch);
    auto form = std::make_unique<app::FormMain>(*properties);
    log_lap("FormMain", watch);
    form->load_settings();
    log_lap("load_settings", watch);
    cursor.reset();
    app::release_instance_mutex();
    form->open_command_line(command_line);
    // The form paints its first frame while the window may still be opening;
    // showing it waits for the window. A window that could not open closed
    // the form unseen: nothing of this run is kept.
    form->do_modal();
    if (!window_opened()) return 1;
    form->save_settings();
    form.reset();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The desktop's libraries load and connect from here on, on a thread of
    // their own while the skin loads and the main form is built; the window
    // opens once this is the copy that runs, just before the first frame
    // (run()). Without a compose cache (root) Xlib reads its whole compose
    // table with stdio, which is quicker before any other thread exists, so
    // that part runs here first.
    const bool compose_cached = host::sdl::use_compose_cache();  // before any thread starts
    host::prepare_display(compose_cached);
    app::Stopwatch watch;
    const std::u16string command_line = command_line_of(argc, argv);
    if (app::show_running_instance_open_bracket(command_line, kName)) {
        host::close_display();  // nothing to show: what was prepared is undone
        return 0;
    }
    std::string reason;
    if (!host::start_open_display(&reason)) {
        host::close_display();
        app::release_instance_mutex();
        std::fprintf(stderr, "tunelathe: no screen: %s\n", reason.c_str());
        return 1;
    }
    skinner::register_standard_controls();
    skinner::install_menu_managers();
    // The fonts' configuration is read meanwhile too.
    const host::FontLibraryStart fonts;
    app::install_window_icon();
    const int status = run(command_line, watch);
    host::close_display();
    return status;
}
