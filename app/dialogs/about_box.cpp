/*
 * Shows the About form on the dialogs skin. The skin is loaded on first use and reused by later
 * calls.
 */
#include "app/dialogs/about_box.h"

#include "app/dialogs/form_about.h"
#include "app/language/language.h"
#include "host/core/text.h"
#include "host/shell/message_box.h"
#include "host/window/window.h"
#include "platform/services/path_macros.h"
#include "skin/properties/properties.h"

namespace app {

std::u16string product_line() {
    return u"Tunelathe " + host::ansi_to_wide(TL_VERSION);
}

AboutBox::AboutBox() = default;
AboutBox::~AboutBox() = default;

void AboutBox::show_about(skinner::Form& main, skinner::Properties& main_properties,
                          const std::u16string& language, const std::function<void()>& saved) {
    if (!dialogs_)
        dialogs_ = std::make_unique<skinner::Properties>(
            platform::expand_path_macros(u"%app_path%/skins/settings/dialogs.skin"),
            host::screen_size(), host::Size{0, 0});
    // The skin is kept even when this check fails, so a later call checks it again rather than
    // reloading it.
    if (!dialogs_->check_version(u"", {0, 0})) {
        host::message_box(main.window(), u"Skin failed to load, because memory is low",
                          main_properties.translate(u"skin_ProgramName", u"Tunelathe"),
                          host::MB_OK | host::MB_ICONEXCLAMATION);
        return;
    }
    // The language is loaded on each show, so a change since the last show is picked up.
    load_language_by_name(*dialogs_, language);
    {
        FormAbout about(&main, *dialogs_);
        about.set_product(product_line());
        about.exec();
    }
    if (saved) saved();
}

}  // namespace app
