#include "app/dialogs/form_save.h"

#include "app/dialogs/form_report.h"
#include "platform/services/path_macros.h"
#include "skin/properties/properties.h"

namespace app {

namespace {

constexpr size_t kPathLimit = 255;  // a full path must stay shorter
constexpr std::u16string_view kBadCharacters = u"*+/:<>?\\";

}  // namespace

FormSave::FormSave(skinner::Form* owner, skinner::Properties& properties,
                   const std::u16string& prompt, const std::u16string& proposed_name,
                   const std::u16string& folder)
    : Dialog(owner, properties, u"FormSave"), properties_(properties), folder_(folder) {
    prompt_.set_text(prompt);
    edit_.set_text(proposed_name);
    edit_.set_selection(0, static_cast<int>(proposed_name.size()));
    // A hold on the name (or the desktop's right button) opens its clipboard menu.
    edit_.set_gestures(true);
    edit_.set_focus();
    ok_.on_click = [this] { accept(); };
    cancel_.on_click = [this] { finish(DialogResult::cancel); };
}

std::u16string FormSave::refusal(const std::u16string& folder, const std::u16string& name) {
    if (name.empty()) return u"Empty_name";
    if (platform::expand_path_macros(folder).size() + 1 + name.size() + 4 >= kPathLimit)
        return u"Too_long_name";
    if (name.find_first_of(kBadCharacters) != std::u16string::npos) return u"Bad_name";
    return {};
}

const std::u16string& FormSave::name() const {
    static const std::u16string none;
    return result() == DialogResult::ok ? name_ : none;
}

void FormSave::accept() {
    const std::u16string name = edit_.text();
    const std::u16string key = refusal(folder_, name);
    if (!key.empty()) {
        name_.clear();
        FormReport report(this, properties_, properties_.translate(key));
        report.exec();
        finish(DialogResult::cancel);
        return;
    }
    name_ = name;
    finish(DialogResult::ok);
}

}  // namespace app
