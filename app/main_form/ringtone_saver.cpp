#include "app/main_form/ringtone_saver.h"

#include "app/dialogs/form_report.h"
#include "app/dialogs/form_save.h"
#include "app/dialogs/form_yes_no.h"
#include "app/main_form/ringtone_messages.h"
#include "app/progress/form_converting.h"
#include "app/ringtone/assign_ringtone.h"
#include "app/ringtone/folder_for_user.h"
#include "app/ringtone/ringtone_folder_check.h"
#include "audio/job/ringtone_name.h"
#include "platform/services/file_system.h"
#include "platform/services/log.h"
#include "platform/services/path_macros.h"
#include "platform/services/shell_services.h"

namespace app {

using platform::path_equal;
}  // namespace app

namespace app {

namespace {

// The proposed name is claimed (created empty) so that no other program takes
// it while the user thinks; it goes again unless it becomes the ringtone.
class ClaimedProposal {
public:
    ClaimedProposal(const std::u16string& folder, const std::u16string& base) {
        claimed_ = audio::claim_ringtone_path(folder, base, u"mp3", path_) == audio::Claim::claimed;
    }
    ~ClaimedProposal() {
        if (claimed_ && !kept_) platform::delete_file(path_);
    }
    ClaimedProposal(const ClaimedProposal&) = delete;
    ClaimedProposal& operator=(const ClaimedProposal&) = delete;

    const std::u16string& path() const { return path_; }
    bool is(const std::u16string& path) const { return claimed_ && path_equal(path, path_); }
    void keep() { kept_ = true; }

private:
    std::u16string path_;
    bool claimed_ = false;
    bool kept_ = false;
};

}  // namespace

RingtoneSaver::RingtoneSaver(skinner::Form& owner, skinner::Properties& properties)
    : owner_(owner), properties_(properties) {}

std::u16string RingtoneSaver::folder() {
    return platform::expand_path_macros(platform::shell_is_smartphone() ? u"%my_documents%"
                                                                        : u"%windows%/Rings");
}

void RingtoneSaver::report(const std::u16string& key, const std::u16string& default_text) {
    FormReport form(&owner_, properties_,
                    default_text.empty() ? properties_.translate(key)
                                         : properties_.translate(key, default_text));
    form.exec();
}

std::u16string RingtoneSaver::ask_name(const std::u16string& folder, const std::u16string& proposed,
                                       bool assign) {
    const std::u16string prompt =
        properties_.translate(assign ? u"Ringtone_will_be_assigned" : u"Ringtone_will_be_saved") +
        u" " + folder_for_user(folder);
    platform::get_log() << "RingtoneSaver::prompt " << prompt << "\n";
    FormSave form(&owner_, properties_, prompt, proposed, folder);
    return form.exec() == DialogResult::ok ? form.name() : std::u16string();
}

bool RingtoneSaver::may_replace(const std::u16string& destination) {
    if (!platform::exists(destination)) return true;
    FormYesNo question(&owner_, properties_, properties_.translate(u"Replace_existing_file"));
    return question.exec() == DialogResult::ok;
}

// The progress form owns the job; only a completed job's file takes the
// destination's place, so an old file of that name survives a Cancel or a
// failure, and its presence afterwards proves nothing.
bool RingtoneSaver::convert(const RingtoneFragment& fragment, const std::u16string& destination) {
    app::FormConverting converting(&owner_, properties_, fragment.source, destination,
                                   fragment.start, fragment.end);
    converting.job().set_options(options_);
    platform::get_log() << "RingtoneSaver::options "
                        << audio::fade_text(options_.fade_in_seconds).c_str() << " "
                        << audio::fade_text(options_.fade_out_seconds).c_str() << " "
                        << audio::level_text(options_.level) << " " << options_.declick << " "
                        << options_.info_frame << "\n";
    // A job without room would fail part-way: that is no ringtone either.
    if (converting.has_room() && converting.run() == 1) return true;
    // Cancelled by the user: nothing more to say.
    if (converting.job().outcome() != audio::JobOutcome::stopped) report(u"Can't_make_ringtone");
    return false;
}

std::u16string RingtoneSaver::save(const RingtoneFragment& fragment, bool assign) {
    if (fragment.source.empty()) return {};
    const std::u16string folder = RingtoneSaver::folder();
    // A folder nobody can save in is named with its reason before any name
    // is asked for.
    if (const FolderProblem problem = check_ringtone_folder(folder); !problem.ok()) {
        const std::u16string text = folder_problem_text(properties_, folder, problem);
        platform::get_log() << "RingtoneSaver::folder " << text << "\n";
        FormReport form(&owner_, properties_, text);
        form.exec();
        return {};
    }
    ClaimedProposal proposal(folder, platform::base_name(fragment.source));
    const std::u16string name = ask_name(folder, platform::base_name(proposal.path()), assign);
    if (name.empty()) return {};
    const std::u16string destination = platform::join(folder, name + u".mp3");
    if (path_equal(destination, fragment.source)) {
        report(u"Same_name");
        return {};
    }
    // Our own empty claim is no file to replace.
    if (!proposal.is(destination) && !may_replace(destination)) return {};
    if (!convert(fragment, destination)) return {};
    if (proposal.is(destination)) proposal.keep();
    if (assign && !assign_ringtone(destination)) {
        report(u"Can't_assign_ringtone",
               u"The ringtone was saved, but it could not be set as the ring tone.");
        return {};
    }
    return destination;
}

}  // namespace app
