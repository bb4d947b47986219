/*
 * Answers the user interface's skin queries in two steps: resolve a node, then read a typed value
 * from it through PropertiesImpl. Control and form getters resolve through control_node or
 * form_node, which call choose_form and keep one-entry caches inside PropertiesImpl. A missing
 * skin, form, control or kind goes to a report_ method, which does not return. Strings pass
 * through the language dictionary. reload and load_language both end by telling the registered
 * listeners.
 */
#include "skin/properties/properties.h"

#include <algorithm>

#include "host/core/text.h"
#include "platform/services/log.h"
#include "skin/properties/device_class.h"
#include "skin/properties/scale_choice.h"

namespace skinner {

namespace {

// Formats a number for the UTF-16 log and error texts through std::to_string, e.g. -5 becomes
// "-5".
std::u16string number(std::int64_t n) {
    return host::utf8_to_utf16(std::to_string(n));
}

}  // namespace

// Linear search of a fixed table with exact, case-sensitive matching, so "arrow" gives 0 and the
// caller falls back to its default.
std::int32_t cursor_id(std::u16string_view name) {
    static constexpr struct {
        std::u16string_view name;
        std::int32_t id;
    } cursors[] = {{u"ARROW", 32512},    {u"IBEAM", 32513},       {u"WAIT", 32514},
                   {u"SIZENWSE", 32642}, {u"SIZENESW", 32643},    {u"SIZEWE", 32644},
                   {u"SIZENS", 32645},   {u"SIZEALL", 32646},     {u"NO", 32648},
                   {u"HAND", 32649},     {u"APPSTARTING", 32650}, {u"HELP", 32651}};
    for (const auto& c : cursors)
        if (c.name == name) return c.id;
    return 0;
}

Properties::Properties(const std::u16string& skin_path, host::Size screen, host::Size workarea)
    : impl_(std::make_unique<PropertiesImpl>(skin_path, screen, workarea)) {}

Properties::Properties(std::unique_ptr<PropertiesImpl> impl) : impl_(std::move(impl)) {}

Properties::~Properties() = default;

void Properties::reload(const std::u16string& skin_path, host::Size screen, host::Size workarea) {
    // Built before the old one goes, so pictures and fonts with the same keys
    // are shared rather than loaded again.
    auto fresh = std::make_unique<PropertiesImpl>(skin_path, screen, workarea);
    // The query caches and selection log live in the impl, so they start empty with the new load
    // and no node number from the old image survives.
    impl_ = std::move(fresh);
    notify();
}

bool Properties::check_version(std::u16string_view tag, host::Size screen) const {
    const SkinImage& image = impl_->image();
    if (!image.valid() || !good_for_device(image.device_letters())) return false;
    if (!tag.empty() && tag != image.version_tag()) return false;
    // A (0, 0) screen skips choose_scale; otherwise the skin passes only if some design resolution
    // at scale 1 or 2 fits inside the screen.
    return (screen.width == 0 && screen.height == 0) || choose_scale(image, screen).found;
}

bool Properties::load_language(const std::u16string& path) {
    if (!dictionary_.reload(path)) return false;
    notify();
    return true;
}

std::u16string Properties::translate(const std::u16string& key) const {
    return dictionary_.get(key);
}

std::u16string Properties::translate(const std::u16string& key,
                                     const std::u16string& default_value) const {
    return dictionary_.get(key, default_value);
}

void Properties::add_listener(PropertiesListener* listener) {
    listeners_.push_back(listener);
}

void Properties::remove_listener(PropertiesListener* listener) {
    // Erases every occurrence, so one call removes a listener that was added twice.
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void Properties::notify() {
    // A listener may remove itself (or another) while being told.
    const std::vector<PropertiesListener*> listeners = listeners_;
    // Iterates a copy but calls only listeners still registered, so one removed earlier in this
    // round is skipped; one added during the round is not told until the next notify.
    for (PropertiesListener* l : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end())
            l->on_properties_changed();
}

// The cached form name returns the cached variant at once and keeps the selection log of the
// earlier search.
std::uint32_t Properties::choose_form(std::u16string_view name) {
    PropertiesImpl& s = *impl_;
    if (name == s.form_name) return s.form_node;
    // A new name also resets the control cache, because control_node keys that cache by control
    // name alone. A failed search leaves form_name empty, so the next call searches again.
    s.form_name.clear();
    s.form_node = 0;
    s.control_name.clear();
    s.control_node = 0;
    s.selection_log.clear();
    if (name.empty() || !s.valid()) return 0;

    const SkinImage& image = s.image();
    host::Size best;
    std::uint32_t chosen = 0;
    // A node is a candidate when its name starts with `name`: for "Main", both "Main" and
    // "MainWide" qualify. Rejected nodes are logged with "-", candidates with "+" plus their Size
    // and Devices.
    image.visit_preorder(image.form_root(), [&](std::uint32_t node) {
        const std::u16string node_name = image.node_name(node);
        if (node_name.compare(0, name.size(), name) != 0 || node_name.size() < name.size()) {
            s.selection_log += u"-" + node_name + u"\n";
            return;
        }
        const host::Point size = s.point(node, u"Size").value_or(host::Point{});
        const std::u16string devices = image.string(node, u"Devices").value_or(u"");
        const bool fullscreen = image.integer(node, u"Fullscreen").value_or(0) != 0;
        s.selection_log += u"+" + node_name + u" Size=" + number(size.x) + u" " + number(size.y) +
                           u" Devices=" + devices;
        if (good_for_device(devices)) {
            s.selection_log += u" good_for_device";
            const host::Size area = fullscreen ? s.screen_size() : s.workarea_size();
            // Among fitting variants the widest wins, then the taller; an exact tie goes to the
            // later node in preorder. E.g. area 240x294 with 176x220, 240x294 and 240x320: 240x320
            // does not fit, and 240x294 beats 176x220 on width. Because best starts at 0x0, a
            // variant without Size is taken when nothing larger fits.
            if (area.width >= size.x && area.height >= size.y &&
                (best.width < size.x || (size.x == best.width && size.y >= best.height))) {
                chosen = node;
                best = {size.x, size.y};
            }
        }
        s.selection_log += u"\n";
    });
    if (chosen != 0) {
        s.form_name = name;
        s.form_node = chosen;
    }
    return chosen;
}

// An empty form makes `control` a kind looked up under the kind root, with its own cache;
// otherwise the variant is chosen first and the control is found under its control root.
std::uint32_t Properties::control_node(std::u16string_view form, std::u16string_view control) {
    PropertiesImpl& s = *impl_;
    // report_no_skin does not return, so the lookups below always see a valid image.
    if (!s.valid()) report_no_skin();
    if (form.empty()) {
        if (control.empty()) return 0;
        // Looked up again when the name differs or the cached node is 0.
        if (control != s.kind_name || s.kind_node == 0) {
            s.kind_name = control;
            s.kind_node = s.image().find_node(s.image().kind_root(), control);
        }
        if (s.kind_node == 0) report_no_kind(control);
        return s.kind_node;
    }
    const std::uint32_t variant = choose_form(form);
    if (variant == 0) report_no_control(form, control);
    // This cache stays correct only because choose_form clears control_name whenever the chosen
    // form changes.
    if (control != s.control_name || s.control_node == 0) {
        s.control_name = control;
        s.control_node = s.image().find_node(s.image().control_root(variant), control);
    }
    if (s.control_node == 0) report_no_control(form, control);
    return s.control_node;
}

std::uint32_t Properties::form_node(std::u16string_view form) {
    if (!impl_->valid()) report_no_skin();
    const std::uint32_t variant = choose_form(form);
    if (variant == 0) report_no_form(form);
    return variant;
}

Color Properties::color(std::u16string_view form, std::u16string_view control,
                        std::u16string_view property, const Color& default_value) {
    const std::uint32_t node = control_node(form, control);
    return impl_->image().color(node, property).value_or(default_value);
}

std::u16string Properties::text(std::u16string_view form, std::u16string_view control,
                                std::u16string_view property, const std::u16string& default_value) {
    const std::uint32_t node = control_node(form, control);
    const std::optional<std::u16string> value = impl_->image().string(node, property);
    if (!value) return default_value;
    // The stored string is a dictionary key with itself as fallback, so a value that is no key
    // comes back unchanged.
    return translate(*value, *value);
}

std::int32_t Properties::scaled_integer(std::u16string_view form, std::u16string_view control,
                                        std::u16string_view property, std::int32_t default_value) {
    const std::uint32_t node = control_node(form, control);
    const std::optional<std::int32_t> value = impl_->image().integer(node, property);
    // The product is taken in 64 bits before narrowing: a stored 12 at scale 2 gives 24. A missing
    // value returns default_value unscaled.
    return value ? static_cast<std::int32_t>(static_cast<std::int64_t>(*value) * impl_->scale())
                 : default_value;
}

std::int32_t Properties::integer(std::u16string_view form, std::u16string_view control,
                                 std::u16string_view property, std::int32_t default_value) {
    const std::uint32_t node = control_node(form, control);
    return impl_->image().integer(node, property).value_or(default_value);
}

host::Point Properties::point(std::u16string_view form, std::u16string_view control,
                              std::u16string_view property, host::Point default_value) {
    const std::uint32_t node = control_node(form, control);
    return impl_->point(node, property).value_or(default_value);
}

std::int32_t Properties::cursor(std::u16string_view form, std::u16string_view control,
                                std::u16string_view property, std::int32_t default_value) {
    const std::uint32_t node = control_node(form, control);
    const std::optional<std::u16string> name = impl_->image().string(node, property);
    const std::int32_t id = name ? cursor_id(*name) : 0;
    // A missing property and an unknown cursor name both give default_value, since cursor_id
    // returns 0 for unknown names.
    return id != 0 ? id : default_value;
}

Picture Properties::picture(std::u16string_view form, std::u16string_view control,
                            std::u16string_view property, const Picture& default_value) {
    const std::uint32_t node = control_node(form, control);
    return impl_->picture(node, property).value_or(default_value);
}

Font Properties::font(std::u16string_view form, std::u16string_view control,
                      std::u16string_view property, const Font& default_value) {
    const std::uint32_t node = control_node(form, control);
    return impl_->font(node, property).value_or(default_value);
}

std::int32_t Properties::form_integer(std::u16string_view form, std::u16string_view property,
                                      std::int32_t default_value) {
    // form_node ends the process when no variant fits, so the default covers only a missing
    // property.
    return impl_->image().integer(form_node(form), property).value_or(default_value);
}

host::Point Properties::form_point(std::u16string_view form, std::u16string_view property,
                                   host::Point default_value) {
    return impl_->point(form_node(form), property).value_or(default_value);
}

Picture Properties::form_picture(std::u16string_view form, std::u16string_view property,
                                 const Picture& default_value) {
    return impl_->picture(form_node(form), property).value_or(default_value);
}

std::uint32_t Properties::control_count(std::u16string_view form) {
    return impl_->image().control_count(form_node(form));
}

ControlEntry Properties::control(std::u16string_view form, std::uint32_t index) {
    return impl_->image().control(form_node(form), index).value_or(ControlEntry{});
}

void Properties::report_no_skin() const {
    platform::report_fatal_error(
        u"report_no_skin",
        u"Skin file {" + skin_path() + u"} was invalid, but no check_version performed");
}

void Properties::report_no_kind(std::u16string_view kind) const {
    platform::report_fatal_error(
        u"report_no_form",
        u"Skin file {" + skin_path() + u"} has no kind {" + std::u16string(kind) + u"}");
}

void Properties::report_no_control(std::u16string_view form, std::u16string_view control) const {
    platform::report_fatal_error(u"report_no_control",
                                 u"Skin file {" + skin_path() + u"} form {" + std::u16string(form) +
                                     u"} has no control {" + std::u16string(control) + u"}");
}

// The appended log is the one choose_form built for this form name just before, listing every node
// it accepted or rejected.
void Properties::report_no_form(std::u16string_view form) const {
    const host::Size area = impl_->workarea_size();
    platform::report_fatal_error(
        u"report_no_form", u"Skin file {" + skin_path() + u"} has no form {" +
                               std::u16string(form) + u"} for workarea_size=" + number(area.width) +
                               u" " + number(area.height) + u". list of all forms:\n" +
                               selection_log());
}

}  // namespace skinner
