/*
 * Carries a finished ringtone to the phones. offer asks the find tool for phones, then choose
 * picks targets through a yes/no question or the phone menu. The send tool runs for each chosen
 * phone in turn, and the outcome is reported in message forms. Both tool calls go through
 * off_ui_thread, which runs them on a Worker while this thread keeps pumping messages with the
 * owner disabled.
 */
#include "app/main_form/phone_offer.h"

#include "app/dialogs/form_report.h"
#include "app/dialogs/form_yes_no.h"
#include "app/main_form/phone_menu.h"
#include "app/main_form/ringtone_messages.h"
#include "app/ringtone/folder_for_user.h"
#include "app/startup/wait_cursor.h"
#include "host/core/text.h"
#include "host/display/keyboard.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"
#include "platform/phone/send_to_phone.h"
#include "platform/scheduler/thread.h"
#include "platform/services/log.h"
#include "skin/form/form.h"
#include "skin/properties/properties.h"

namespace app {
namespace {

// Runs the borrowed work once on its own thread. It keeps only a reference, so the function must
// outlive it. The destructor waits for the thread, so the thread always ends before the Worker
// local in off_ui_thread goes out of scope.
class Worker : public platform::Thread {
public:
    explicit Worker(const std::function<void()>& work) : work_(work) {}
    ~Worker() override { wait_for_end(); }

protected:
    void run() override { work_(); }

private:
    const std::function<void()>& work_;
};

// Everything before the last backslash. With no backslash the whole path comes back, because npos
// is clamped to the size: "a.mp3" stays "a.mp3".
std::u16string_view folder_of(std::u16string_view path) {
    return path.substr(0, std::min(path.size(), path.find_last_of(u'\\')));
}

std::u16string_view name_of(std::u16string_view path) {
    const size_t slash = path.find_last_of(u'\\');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

PhoneOffer::Tools PhoneOffer::desktop_tools() {
    return {platform::find_phones, platform::send_to_phone};
}

PhoneOffer::PhoneOffer(skinner::Form& owner, skinner::Properties& properties, Tools tools)
    : owner_(owner), properties_(properties), tools_(std::move(tools)) {}

void PhoneOffer::report(const std::u16string& text) {
    FormReport form(&owner_, properties_, text);
    form.exec();
}

void PhoneOffer::off_ui_thread(const std::function<void()>& work) {
    Worker worker(work);
    if (!worker.start()) {
        work();  // no thread to be had: the tools' own time limits bound the wait
        return;
    }
    // Reached only once the thread has started. The owner is disabled, so input to it is refused
    // while the loop below keeps dispatching painting and timer messages.
    WaitCursor wait;
    const bool was_enabled = host::is_enabled(owner_.window());
    host::enable_window(owner_.window(), false);
    bool quit = false;
    int quit_code = 0;
    host::Message m;
    while (worker.is_running()) {
        // Polls rather than blocking on the worker: with nothing queued it waits up to 50 ms for a
        // message, then checks is_running again.
        if (!host::peek_message(m, host::kNoWindow, 0, 0, host::PM_REMOVE)) {
            host::wait_message(50);
            continue;
        }
        // A quit is kept for the loop that owns it, once the work is done.
        if (m.message == host::WM_QUIT) {
            quit = true;
            quit_code = static_cast<int>(m.wparam);
            continue;
        }
        host::translate_message(m);
        host::dispatch_message(m);
    }
    worker.wait_for_end();
    // The window is re-enabled only if it was enabled before, so a caller that had disabled it
    // finds it as it was. The held quit is posted last, after the worker has ended.
    if (was_enabled) host::enable_window(owner_.window(), true);
    if (quit) host::post_quit_message(quit_code);
}

bool PhoneOffer::offer(const std::u16string& ringtone) {
    std::vector<platform::PhoneTarget> phones;
    off_ui_thread([&] { phones = tools_.find(); });
    platform::get_log() << "PhoneOffer::phones " << static_cast<int>(phones.size()) << "\n";
    // With no phone found, the user is told instead which folder the ringtone lies in, written as
    // the user writes it.
    if (phones.empty()) {
        const std::u16string text = fill_in(properties_.translate(u"No_phone_found"),
                                            {folder_for_user(folder_of(ringtone))});
        platform::get_log() << "PhoneOffer::none " << text << "\n";
        report(text);
        return false;
    }
    const std::vector<platform::PhoneTarget> chosen = choose(phones, ringtone);
    if (chosen.empty()) return false;
    std::vector<platform::SendResult> results(chosen.size());
    // One after another, each whatever became of the one before.
    off_ui_thread([&] {
        for (std::size_t i = 0; i < chosen.size(); ++i)
            results[i] = tools_.send(chosen[i], ringtone);
    });
    std::vector<std::u16string> names;
    bool any_sent = false;
    // results lines up with chosen by index. any_sent becomes true once any send succeeds, and
    // offer returns it.
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        names.push_back(host::utf8_to_utf16(chosen[i].name));
        any_sent = any_sent || results[i].ok();
        platform::get_log() << "PhoneOffer::sent " << static_cast<int>(results[i].failure) << " "
                            << names.back() << "\n";
    }
    std::vector<std::u16string> texts;
    // Several phones give one Sent_to line plus one line per failure. A single phone gives exactly
    // one text, either its success or its failure.
    if (chosen.size() > 1) {
        texts = send_outcome_texts(properties_, names, results);
    } else if (results.front().ok()) {
        texts.push_back(fill_in(properties_.translate(u"Sent_to"), {names.front()}));
    } else {
        texts.push_back(send_failure_text(properties_, results.front()));
        platform::get_log() << "PhoneOffer::failed " << texts.back() << "\n";
    }
    for (const std::u16string& text : texts) {
        platform::get_log() << "PhoneOffer::outcome " << text << "\n";
        report(text);
    }
    return any_sent;
}

std::vector<platform::PhoneTarget> PhoneOffer::choose(
    const std::vector<platform::PhoneTarget>& phones, const std::u16string& ringtone) {
    if (phones.size() == 1) {
        FormYesNo question(&owner_, properties_,
                           fill_in(properties_.translate(u"Send_question", u"Send %s to %s?"),
                                   {name_of(ringtone), host::utf8_to_utf16(phones.front().name)}));
        return question.exec() == DialogResult::ok ? phones : std::vector<platform::PhoneTarget>();
    }
    std::vector<platform::PhoneTarget> chosen;
    // choose_phones returns indexes into phones, so only those entries are copied, in the order
    // the menu gives them.
    for (std::size_t index : choose_phones(owner_, properties_, phones))
        chosen.push_back(phones[index]);
    return chosen;
}

}  // namespace app
