#include "app/dialogs/form_save.h"

#include "app/dialogs/form_report.h"
#include "host/window/window.h"
#include "platform/services/path_macros.h"
#include "platform/services/shell_services.h"
#include "skin/properties/properties.h"

namespace app {

namespace {

constexpr size_t kPathLimit = 255;  // a full path must stay shorter
constexpr std::u16string_view kBadCharacters = u"*+/:<>?\\";

// True while the raised input panel leaves less than the form's own layout
// needs (a Smartphone has no panel).
bool cramped_by_input_panel(skinner::Properties& properties) {
    platform::SipInfo sip;
    if (platform::shell_is_smartphone() || !platform::shell_sip_info(sip) || !sip.up) return false;
    const host::Point own = properties.form_point(FormSave::kOwnLayout, u"Size", {0, 0});
    return own.x > sip.visible_desktop.width || own.y > sip.visible_desktop.height;
}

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
    alive_ = true;
    // The panel may be up already: the form's first placement could not ask.
    place_window();
}

FormSave::~FormSave() {
    alive_ = false;
}

void FormSave::place_window() {
    if (alive_ && captured() != nullptr) {
        placement_waits_ = true;
        return;
    }
    placement_waits_ = false;
    const std::u16string_view wanted =
        cramped_by_input_panel(properties_) ? kAboveKeyboard : kOwnLayout;
    if (!alive_ || Container::name() == wanted) {
        Dialog::place_window();
        return;
    }
    set_name(std::u16string(wanted));
    reload();  // reads the other layout and places the window again
    // A layout without a place for the prompt leaves it out.
    const host::Size place = prompt_.design_size();
    prompt_.set_visible(place.width > 0 && place.height > 0);
}

void FormSave::on_pointer_up(host::Point point) {
    Dialog::on_pointer_up(point);
    if (placement_waits_ && host::is_window(window())) place_window();
}

void FormSave::on_context_up(host::Point point) {
    Dialog::on_context_up(point);
    if (placement_waits_ && host::is_window(window())) place_window();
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
