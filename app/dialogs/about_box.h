#pragma once
// The main form's "About": the dialogs skin "%app_path%/skins/settings/
// dialogs.skin", loaded on first use and kept (valid or not) until the main
// form goes, and the About form shown on it in the current language.
#include <functional>
#include <memory>
#include <string>

namespace skinner {
class Form;
class Properties;
}  // namespace skinner
namespace app {

// namespace skinner

// The product line the About form shows: "Tunelathe" and the version.
std::u16string product_line();

class AboutBox {
public:
    AboutBox();
    ~AboutBox();

    // Shows the About form owned by `main` (modal). Without a valid dialogs
    // skin: the message box "Skin failed to load, because memory is low",
    // captioned by the main dictionary's "skin_ProgramName". After the form
    // closed, `saved` runs (the main form writes its settings).
    void show_about(skinner::Form& main, skinner::Properties& main_properties,
                    const std::u16string& language, const std::function<void()>& saved);

    // The dialogs skin once loaded (for tests); null before the first show.
    skinner::Properties* dialogs() const { return dialogs_.get(); }

private:
    std::unique_ptr<skinner::Properties> dialogs_;
};

}  // namespace app
