#pragma once
// Drives a skin image through everything the loader and the property
// queries do with it: header, name list, font specs, every tree, record and
// control list, the scale choice, and the form-variant choice with the typed
// getters on every control and kind that exists (a missing one would end the
// process by design, so only names found in the image are asked for).
#include <cstdint>
#include <memory>
#include <vector>

#include "skin/file/font_spec.h"
#include "skin/file/skin_image.h"
#include "skin/properties/properties.h"
#include "skin/properties/scale_choice.h"

inline void exercise_node(const skinner::SkinImage& image, std::uint32_t node) {
    namespace fmt = skinner::format;
    for (std::size_t k = 0; k < fmt::record_kind_count; ++k) {
        const auto kind = static_cast<fmt::RecordKind>(k);
        const std::uint32_t begin = image.u32(node + fmt::array_at(kind));
        const std::uint32_t end = image.u32(node + fmt::array_at(kind) + 4);
        for (std::uint32_t i = 0, at = begin; i < 8 && at != 0 && at < end;
             ++i, at += fmt::record_size(kind)) {
            const std::u16string name = image.text(image.u16(at)).value_or(u"");
            image.integer(node, name);
            image.point(node, name);
            image.color(node, name);
            image.string(node, name);
            image.font_index(node, name);
            image.picture(node, name);
        }
    }
}

inline void exercise_properties(skinner::Properties& properties, const skinner::SkinImage& image,
                                const std::u16string& form, const std::u16string& control) {
    properties.color(form, control, u"Color", {});
    properties.text(form, control, u"Text", u"");
    properties.scaled_integer(form, control, u"Width", 0);
    properties.integer(form, control, u"ZOrder", 0);
    properties.point(form, control, u"Position", {});
    properties.cursor(form, control, u"Cursor", 0);
    properties.picture(form, control, u"Background", {});
    properties.font(form, control, u"Font", {});
    (void)image;
}

inline void exercise_skin(std::vector<std::uint8_t> bytes) {
    const skinner::SkinImage image(bytes);
    std::vector<std::u16string> pictures, fonts;
    if (image.read_name_list(pictures, fonts))
        for (const std::u16string& spec : fonts) skinner::parse_font_spec(spec);
    skinner::choose_scale(image, {480, 640});
    std::vector<std::uint32_t> forms;
    image.visit_preorder(image.form_root(), [&](std::uint32_t node) { forms.push_back(node); });
    image.visit_preorder(image.kind_root(),
                         [&](std::uint32_t node) { exercise_node(image, node); });
    for (std::uint32_t form : forms) {
        exercise_node(image, form);
        image.visit_preorder(image.control_root(form),
                             [&](std::uint32_t node) { exercise_node(image, node); });
        for (std::uint32_t i = 0; i < image.control_count(form) && i < 64; ++i)
            image.control(form, i);
    }

    // The property queries, over the same image without pictures and fonts
    // (they come from files and the font system, not from these bytes).
    if (!image.valid()) return;
    for (std::uint32_t at : {skinner::format::picture_count_at, skinner::format::font_count_at})
        for (std::uint32_t i = 0; i < 4; ++i) bytes[at + i] = 0;
    skinner::Properties properties(std::make_unique<skinner::PropertiesImpl>(
        std::move(bytes), u"/fuzz/fuzz.skin", host::Size{480, 640}, host::Size{480, 536}));
    properties.check_version(u"Tunelathe_1.1", {480, 640});
    const skinner::SkinImage& loaded = properties.impl().image();
    for (std::size_t f = 0; f < forms.size() && f < 16; ++f) {
        const std::u16string name = loaded.node_name(forms[f]);
        if (name.empty()) continue;
        const std::uint32_t variant = properties.choose_form(name);
        if (variant == 0) continue;
        properties.form_integer(name, u"Fullscreen", 0);
        properties.form_point(name, u"Size", {});
        properties.form_picture(name, u"Background", {});
        for (std::uint32_t i = 0; i < properties.control_count(name) && i < 16; ++i) {
            const skinner::ControlEntry entry = properties.control(name, i);
            if (!entry.name.empty() &&
                loaded.find_node(loaded.control_root(variant), entry.name) != 0)
                exercise_properties(properties, loaded, name, entry.name);
        }
    }
    loaded.visit_preorder(loaded.kind_root(), [&](std::uint32_t node) {
        const std::u16string kind = loaded.node_name(node);
        if (!kind.empty() && loaded.find_node(loaded.kind_root(), kind) != 0)
            exercise_properties(properties, loaded, u"", kind);
    });
}
