#pragma once
// The save options form: how the next ringtones are shaped. Each choice is a
// button that steps through its values when pressed (a tap, or Enter while
// it has the focus) and shows "<what>: <value>":
//   "btnFadeIn", "btnFadeOut"  Off, 0.5, 1, 2, 3 s
//   "btnLevel"                 Normal, Louder, Unchanged
//   "btnDeclick"               the 10 ms de-click ramps, On or Off
//   "btnExactLength"           the Info frame that keeps the exact length, On or Off
// "btnOk" ends it with ok and options() holds the choices; "btnCancel", Esc
// or any other close ends it with cancel and options() is what it was given.
// It opens with the focus on the fade in. User-interface thread only.
#include <string>

#include "app/dialogs/dialog.h"
#include "audio/job/save_options.h"
#include "skin/button/control_button.h"

namespace app {

class FormOptions : public Dialog {
public:
    FormOptions(skinner::Form* owner, skinner::Properties& properties,
                const audio::SaveOptions& options);

    const audio::SaveOptions& options() const {
        return result() == DialogResult::ok ? chosen_ : given_;
    }

    // The choice a press steps to: the next fade of kFadeChoices after
    // `seconds` (after 3 s comes Off; a value that is none of them goes to
    // Off), the next level (after Unchanged comes Normal).
    static double next_fade(double seconds);
    static audio::SaveOptions::Level next_level(audio::SaveOptions::Level level);
    // A fade's value as the form shows it ("Off", "0.5 s", "2 s"), in the
    // language's words.
    static std::u16string fade_caption(skinner::Properties& properties, double seconds);

private:
    // The buttons' captions for the choices now.
    void show_choices();

    skinner::Properties& properties_;
    audio::SaveOptions given_;
    audio::SaveOptions chosen_;
    skinner::ControlButton fade_in_{*this, u"btnFadeIn"};
    skinner::ControlButton fade_out_{*this, u"btnFadeOut"};
    skinner::ControlButton level_{*this, u"btnLevel"};
    skinner::ControlButton declick_{*this, u"btnDeclick"};
    skinner::ControlButton exact_length_{*this, u"btnExactLength"};
    skinner::ControlButton ok_{*this, u"btnOk"};
    skinner::ControlButton cancel_{*this, u"btnCancel"};
};

}  // namespace app
