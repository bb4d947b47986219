/*
 * All single-instance state sits in one static InstanceState. show_running_instance_open_bracket
 * fills it, takes the named mutex and walks the top-level windows with enum_proc, which sets found
 * and stops at the first match. release_instance_mutex unlocks and drops the mutex. It is called
 * here after a match and by the Application destructor otherwise.
 */
#include "app/startup/single_instance.h"

#include <memory>

#include "host/threads/named_mutex.h"
#include "host/window/message.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"
#include "platform/services/log.h"

namespace app {

namespace {

struct InstanceState {
    std::u16string name;
    std::u16string class_name;
    std::u16string command_line;
    bool found = false;
    std::unique_ptr<host::NamedMutex> mutex;  // null when none is held
};

InstanceState& state() {
    static InstanceState s;
    return s;
}

// One top-level window of any process: true to go on looking.
bool enum_proc(host::Hwnd window) {
    InstanceState& s = state();
    // Child windows are skipped.
    if (host::get_parent(window) != host::kNoWindow) return true;
    // Only the first 39 characters of both class names are compared.
    const std::u16string class_name = host::get_class_name(window).substr(0, 39);
    if (class_name == s.class_name.substr(0, 39)) {
        platform::get_log() << "Application::EnumProc window found hwnd="
                            << std::to_string(uint32_t(window)) << " 1\n";
        s.found = true;
        // An empty command line is sent as kCommandLineEmpty, so the receiver always gets some
        // text.
        const std::u16string text = s.command_line.empty() ? kCommandLineEmpty : s.command_line;
        host::CopyData data;
        data.data_type = 0;
        // The size is in bytes, two per UTF-16 unit, with no terminator. The text string stays
        // alive for the whole send.
        data.size = uint32_t(text.size() * 2);
        data.data = text.data();
        host::send_message(window, host::WM_COPYDATA, 0, host::LParam(&data));
        platform::get_log() << "Application::EnumProc window found 2\n";
        return false;
    }
    // "#32770" is the dialog class. A dialog whose title, cut to 260 characters, equals the name
    // is brought to the front, and no command line is sent to it.
    if (class_name == u"#32770" && host::get_window_text(window).substr(0, 260) == s.name) {
        platform::get_log() << "Application::EnumProc window found 2\n";
        s.found = true;
        host::set_foreground_window(window);
        return false;
    }
    return true;
}

}  // namespace

bool show_running_instance_open_bracket(const std::u16string& command_line,
                                        const std::u16string& name) {
    platform::get_log() << "Application::show_running_instance_open_bracket cmd_line="
                        << command_line << "\n";
    InstanceState& s = state();
    s.name = name;
    s.class_name = u"SkinnerClass_" + name;
    s.command_line = command_line;
    s.found = false;
    auto mutex = std::make_unique<host::NamedMutex>(s.class_name);
    // When the mutex cannot be made or locked, the search is skipped and this copy starts holding
    // no mutex.
    if (!mutex->is_valid() || !mutex->lock()) {
        platform::get_log() << "Application::show_running_instance_open_bracket mutex==0\n";
        return false;
    }
    s.mutex = std::move(mutex);
    host::enum_windows(enum_proc);
    // After a match the mutex is released at once; otherwise it stays held until
    // release_instance_mutex.
    if (s.found) release_instance_mutex();  // the process ends now anyway
    return s.found;
}

void release_instance_mutex() {
    InstanceState& s = state();
    if (!s.mutex) return;
    s.mutex->unlock();
    s.mutex.reset();
}

}  // namespace app
