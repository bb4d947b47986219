// The save panel's workflow: name the ringtone, make it, and assign it.
#include "app/dialogs/form_report.h"
#include "app/dialogs/form_save.h"
#include "app/dialogs/form_yes_no.h"
#include "app/main_form/form_main.h"
#include "app/ringtone/assign_ringtone.h"
#include "audio/job/ringtone_name.h"
#include "app/progress/form_converting.h"
#include "platform/services/file_system.h"
#include "platform/services/path_macros.h"
#include "platform/services/shell_services.h"

namespace app {

namespace {

std::u16string ringtone_folder() {
    return expand_path_macros(shell_is_smartphone() ? u"%my_documents%" : u"%windows%/Rings");
}

void report(skinner::Form* owner, skinner::Properties& properties, const std::u16string& key,
            const std::u16string& default_text = {}) {
    FormReport form(
        owner, properties,
        default_text.empty() ? properties.translate(key) : properties.translate(key, default_text));
    form.do_modal();
}

// The proposed name is claimed (created empty) so that no other program takes
// it while the user thinks; it goes again unless it becomes the ringtone.
class ClaimedProposal {
public:
    ClaimedProposal(const std::u16string& folder, const std::u16string& base) {
        claimed_ = claim_ringtone_path(folder, base, u"mp3", path_) == Claim::claimed;
    }
    ~ClaimedProposal() {
        if (claimed_ && !kept_) delete_file(path_);
    }
    const std::u16string& path() const { return path_; }
    bool is(const std::u16string& path) const { return claimed_ && path_equal(path, path_); }
    void keep() { kept_ = true; }

private:
    std::u16string path_;
    bool claimed_ = false;
    bool kept_ = false;
};

}  // namespace

std::u16string FormMain::make_ringtone(bool assign) {
    playback_.stop_playback();
    const std::u16string source = playback_.file();
    if (source.empty()) return {};
    const std::u16string folder = ringtone_folder();
    create_folders(folder);
    ClaimedProposal proposal(folder, base_name(source));
    const std::u16string prompt =
        properties_.translate(assign ? u"Ringtone_will_be_assigned" : u"Ringtone_will_be_saved") +
        u" " + folder;

    std::u16string name;
    {
        FormSave form(this, properties_, prompt, base_name(proposal.path()), folder);
        form.do_modal();
        name = form.name();
    }
    if (name.empty()) return {};
    const std::u16string destination = join(folder, name + u".mp3");
    if (path_equal(destination, source)) {
        report(this, properties_, u"Same_name");
        return {};
    }
    // Our own empty claim is no file to replace.
    if (!proposal.is(destination) && exists(destination)) {
        FormYesNo question(this, properties_, properties_.translate(u"Replace_existing_file"));
        question.do_modal();
        if (question.answer() == 0) return {};
    }

    {
        // The progress form owns the job; only a completed job's file takes
        // the destination's place, so an old file of that name survives a
        // Cancel or a failure, and its presence afterwards proves nothing.
        skinner::FormConverting converting(this, properties_, source, destination,
                                           playback_.start(), playback_.end());
        // A job without room would fail part-way: that is no ringtone either.
        const bool made = converting.has_room() && converting.run() == 1;
        if (!made) {
            // Cancelled by the user: nothing more to say.
            if (converting.job().outcome() == JobOutcome::stopped) return {};
            report(this, properties_, u"Can't_make_ringtone");
            return {};
        }
    }
    if (proposal.is(destination)) proposal.keep();
    if (assign && !assign_ringtone(destination)) {
        report(this, properties_, u"Can't_assign_ringtone",
               u"The ringtone was saved, but it could not be set as the ring tone.");
        return {};
    }
    return destination;
}

}  // namespace app
