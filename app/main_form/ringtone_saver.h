#pragma once
// The save road: from a marked fragment to a ringtone in the ringtone folder.
// It proposes a free name (claimed at once, so no other program takes it
// while the user thinks), asks for the name, asks before replacing another
// file, runs the conversion under the progress form and, when asked, makes
// the result the phone's ring tone. Every refusal and failure is told to the
// user in a message form; a Cancel is not. User-interface thread only: the
// forms it shows are modal over its owner.
#include <cstdint>
#include <string>

#include "audio/job/save_options.h"

namespace skinner {
class Form;
class Properties;
}  // namespace skinner

namespace app {

// What to make the ringtone of: a file and its bounds in the file reader's
// units (START from 0, END past START).
struct RingtoneFragment {
    std::u16string source;
    std::int64_t start = 0;
    std::int64_t end = 0;
};

class RingtoneSaver {
public:
    RingtoneSaver(skinner::Form& owner, skinner::Properties& properties);

    // Makes the ringtone (and assigns it when `assign`): the path of the
    // ringtone made, or empty when none was (no source, a name refused or
    // cancelled, a ringtone folder that cannot be used, a replacement
    // declined, a failed or cancelled conversion, or a made ringtone that
    // could not be assigned).
    std::u16string save(const RingtoneFragment& fragment, bool assign);

    // The folder ringtones go to, on this kind of device.
    static std::u16string folder();

    // How the ringtones are shaped (the user's save options).
    void set_options(const audio::SaveOptions& options) { options_ = options; }
    const audio::SaveOptions& options() const { return options_; }

private:
    void report(const std::u16string& key, const std::u16string& default_text = {});
    // The name the user accepts for the ringtone, empty when none.
    std::u16string ask_name(const std::u16string& folder, const std::u16string& proposed,
                            bool assign);
    bool may_replace(const std::u16string& destination);
    bool convert(const RingtoneFragment& fragment, const std::u16string& destination);

    skinner::Form& owner_;
    skinner::Properties& properties_;
    audio::SaveOptions options_;
};

}  // namespace app
