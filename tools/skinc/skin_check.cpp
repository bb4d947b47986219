/*
 * Loads a skin through the program's own Properties loader and prints a report to the given
 * stream. The header is also read separately from the loaded bytes, so a skin that failed
 * validation still shows its version, devices, design resolutions, scale choice, picture and font
 * counts, and forms with their controls, sorted by name.
 */
#include "tools/skinc/skin_check.h"

#include <algorithm>
#include <filesystem>

#include "host/core/text.h"
#include "host/fs/device_path.h"
#include "skin/properties/properties.h"
#include "skin/properties/scale_choice.h"
#include "tools/skinc/device_file.h"

namespace skinc {

namespace {

std::string utf8(std::u16string_view text) {
    return host::utf16_to_utf8(text);
}

}  // namespace

int check_skin(const std::string& host_path, host::Size screen, std::ostream& out) {
    const std::filesystem::path file = std::filesystem::absolute(host_path);
    // The loader works with device paths, so the host file is first given one through
    // device_path_of.
    skinner::Properties properties(device_path_of(file), screen, {0, 0});
    const skinner::PropertiesImpl& skin = properties.impl();
    // The header read on its own: a skin made invalid by a picture still
    // shows what it holds.
    const skinner::SkinImage image(skin.image().bytes());

    out << "skin: " << file.string() << "\n";
    out << "valid: " << (skin.valid() ? "yes" : "no") << "\n";
    if (!skin.failed_picture().empty())
        out << "failed picture: " << utf8(skin.failed_picture()) << "\n";
    // Without a readable header nothing further can be read, so the report ends here with failure.
    if (!image.valid()) {
        out << "header: missing or damaged\n";
        return 1;
    }
    out << "version: " << utf8(image.version_tag()) << "\n";
    out << "devices: " << (image.device_letters().empty() ? "any" : utf8(image.device_letters()))
        << "\n";
    out << "design resolutions:";
    for (std::uint32_t i = 0; i < skinner::format::resolution_count; ++i) {
        const host::Point r = image.design_resolution(i);
        // Slots holding the zero point are left out of the list.
        if (r != host::Point{}) out << " " << r.x << "x" << r.y;
    }
    out << "\n";
    const skinner::ScaleChoice choice = skinner::choose_scale(image, screen);
    out << "screen " << screen.width << "x" << screen.height << ": scale " << choice.scale
        << (choice.found ? "" : ", no design resolution fits") << "\n";
    // The answer of the loader's own version check for this screen size is printed as passes or
    // fails.
    out << "check_version: " << (properties.check_version(u"", screen) ? "passes" : "fails")
        << "\n";
    out << "pictures: " << skin.pictures().size() << " of " << image.picture_count() << " loaded\n";
    out << "fonts: " << skin.fonts().size() << " of " << image.font_count() << " loaded\n";

    std::vector<std::uint32_t> forms;
    // Collects every node under the form root, then sorts them by the skin's name comparison so
    // the listing does not depend on storage order.
    image.visit_preorder(image.form_root(), [&](std::uint32_t node) { forms.push_back(node); });
    std::sort(forms.begin(), forms.end(), [&](auto a, auto b) {
        return skinner::compare_names(image.node_name(a), image.node_name(b)) < 0;
    });
    out << "forms: " << forms.size() << "\n";
    for (std::uint32_t form : forms) {
        out << "  " << utf8(image.node_name(form)) << "\n";
        for (std::uint32_t i = 0; i < image.control_count(form); ++i) {
            const auto control = image.control(form, i);
            // Controls the image cannot return are skipped rather than printed.
            if (control)
                out << "    " << utf8(control->name) << " (" << utf8(control->class_name) << ")\n";
        }
    }
    // The exit code follows the loader's verdict only, not whether the header read.
    return skin.valid() ? 0 : 1;
}

}  // namespace skinc
