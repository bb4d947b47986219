/*
 * Renders one form of a skin to a PNG. render_form first sets the device variable, then opens a
 * headless display of the requested size. load_skin and form_fits must then succeed. After that it
 * builds the form, brings it forward, activates it, runs the event loop until idle and saves the
 * screen. Each failure writes one "skinc:" line to `err` and returns 1.
 */
#include "tools/skinc/skin_render.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "host/core/text.h"
#include "host/display/display.h"
#include "host/window/window.h"
#include "skin/form/form.h"
#include "skin/properties/properties.h"
#include "tools/skinc/device_file.h"

namespace skinc {
namespace {

std::string utf8(std::u16string_view text) {
    return host::utf16_to_utf8(text);
}

// The skin, checked so that the form engine never meets a fatal fault on it.
std::unique_ptr<skinner::Properties> load_skin(const RenderRequest& r, std::ostream& err) {
    if (!std::filesystem::is_regular_file(r.skin)) {
        err << "skinc: cannot read " << r.skin << "\n";
        return nullptr;
    }
    auto properties =
        std::make_unique<skinner::Properties>(device_path_of(r.skin), r.screen, host::Size{});
    // When the skin is invalid, the name of the picture that failed to load is added to the
    // message if the properties report one.
    if (!properties->impl().valid()) {
        err << "skinc: " << r.skin << ": not a valid skin";
        if (!properties->impl().failed_picture().empty())
            err << " (picture " << utf8(properties->impl().failed_picture()) << " failed to load)";
        err << "\n";
        return nullptr;
    }
    if (!r.language.empty() && !properties->load_language(device_path_of(r.language))) {
        err << "skinc: cannot read the language file " << r.language << "\n";
        return nullptr;
    }
    return properties;
}

bool form_fits(skinner::Properties& properties, const RenderRequest& r, std::ostream& err) {
    // A zero result from choose_form means no variant of the form fits the screen. The selection
    // log is then printed to show which variants were tried.
    if (properties.choose_form(host::utf8_to_utf16(r.form)) != 0) return true;
    err << "skinc: " << r.skin << " has no form " << r.form << " for a " << r.screen.width << "x"
        << r.screen.height << " screen\n"
        << utf8(properties.selection_log());
    return false;
}

}  // namespace

int render_form(const RenderRequest& r, std::ostream& err) {
    // The device class is read once per process, before anything asks for it.
    if (!r.device.empty()) setenv("TUNELATHE_DEVICE", r.device.c_str(), 1);
    std::string reason;
    if (!host::open_display(host::DisplayKind::headless, r.screen, &reason)) {
        err << "skinc: cannot open the headless screen: " << reason << "\n";
        return 1;
    }
    std::unique_ptr<skinner::Properties> properties = load_skin(r, err);
    if (!properties || !form_fits(*properties, r, err)) return 1;
    {
        // The form lives in its own block, so it is destroyed before close_display runs on the
        // success path.
        skinner::Form form(nullptr, *properties, host::utf8_to_utf16(r.form), nullptr);
        host::set_foreground_window(form.window());
        form.activate(true);
        host::pump_until_idle();
        if (!host::save_screen_png(r.output)) {
            err << "skinc: cannot write " << r.output << "\n";
            return 1;
        }
    }
    host::close_display();
    return 0;
}

}  // namespace skinc
