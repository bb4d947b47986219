/*
 * Turns a binary skin image back into a SkinSource. read_skin checks the header, copies the
 * version, device letters, design resolutions and the picture and font name list, then walks the
 * form tree and the kind tree in preorder. read_set turns each node into a PropertySet by scanning
 * one record array per record kind, and read_record decodes a single record. Forms and kinds are
 * sorted by plain code-unit order of their names at the end, so the output does not depend on tree
 * shape.
 */
#include "tools/skinc/skin_reader.h"

#include <algorithm>
#include <set>

#include "skin/file/skin_image.h"

namespace skinc {

namespace fmt = skinner::format;
using fmt::RecordKind;
using skinner::SkinImage;

namespace {

// Every record starts with a 16-bit offset of its name text, and the value sits at a kind-specific
// offset. Integers and font indexes are at +4, points are two signed 16-bit values at +2 and +4,
// and a colour is 4 raw bytes at +2. For a picture, four corner pairs fill +2..+17, then the
// picture index byte and the stretch flag follow. Unreadable texts become empty strings.
Property read_record(const SkinImage& image, RecordKind kind, std::uint32_t at) {
    Property p;
    p.kind = kind;
    p.name = image.text(image.u16(at)).value_or(u"");
    switch (kind) {
        case RecordKind::integer:
        case RecordKind::font:
            p.integer = static_cast<std::int32_t>(image.u32(at + 4));
            break;
        case RecordKind::point:
            p.point = {static_cast<std::int16_t>(image.u16(at + 2)),
                       static_cast<std::int16_t>(image.u16(at + 4))};
            break;
        case RecordKind::color:
            for (std::uint32_t i = 0; i < 4; ++i) p.color[i] = image.bytes()[at + 2 + i];
            break;
        case RecordKind::string:
            p.text = image.text(image.u16(at + 2)).value_or(u"");
            break;
        case RecordKind::picture:
            for (std::uint32_t i = 0; i < 4; ++i)
                p.picture.corners[i] = {image.u16(at + 2 + 4 * i), image.u16(at + 4 + 4 * i)};
            p.picture.picture = image.bytes()[at + 18];
            p.picture.stretch = image.bytes()[at + 19] != 0;
            break;
    }
    return p;
}

// A record array whose begin is 0, whose end is below its begin or whose end lies past the image
// is skipped whole. A trailing partial record is dropped. For example, begin 100, end 130 and size
// 8 give records at 100, 108 and 116.
PropertySet read_set(const SkinImage& image, std::uint32_t node) {
    PropertySet set{image.node_name(node), {}};
    for (std::size_t k = 0; k < fmt::record_kind_count; ++k) {
        const RecordKind kind = static_cast<RecordKind>(k);
        const std::uint32_t begin = image.u32(node + fmt::array_at(kind));
        const std::uint32_t end = image.u32(node + fmt::array_at(kind) + 4);
        const std::uint32_t size = fmt::record_size(kind);
        if (begin == 0 || end < begin || end > image.bytes().size()) continue;
        for (std::uint32_t at = begin; at + size <= end; at += size)
            set.properties.push_back(read_record(image, kind, at));
    }
    return set;
}

std::vector<std::uint32_t> nodes_of(const SkinImage& image, std::uint32_t root) {
    std::vector<std::uint32_t> nodes;
    image.visit_preorder(root, [&](std::uint32_t node) { nodes.push_back(node); });
    return nodes;
}

// Listed controls come first in control-list order, and a repeated name is kept only once. A
// listed name with no node in the control tree gets an empty property set. Tree nodes whose names
// are not listed follow with listed=false and no class, sorted by name.
FormSource read_form(const SkinImage& image, std::uint32_t node) {
    FormSource form{read_set(image, node), {}};
    const std::uint32_t root = image.control_root(node);
    std::set<std::u16string> listed;
    for (std::uint32_t i = 0; i < image.control_count(node); ++i) {
        const std::optional<skinner::ControlEntry> entry = image.control(node, i);
        if (!entry || !listed.insert(entry->name).second) continue;
        const std::uint32_t control = image.find_node(root, entry->name);
        ControlSource c{control ? read_set(image, control) : PropertySet{entry->name, {}},
                        entry->class_name, true};
        form.controls.push_back(std::move(c));
    }
    std::vector<ControlSource> unlisted;
    for (std::uint32_t control : nodes_of(image, root)) {
        ControlSource c{read_set(image, control), u"", false};
        if (!listed.count(c.set.name)) unlisted.push_back(std::move(c));
    }
    std::sort(unlisted.begin(), unlisted.end(),
              [](auto& a, auto& b) { return a.set.name < b.set.name; });
    for (ControlSource& c : unlisted) form.controls.push_back(std::move(c));
    return form;
}

}  // namespace

bool read_skin(const std::vector<std::uint8_t>& bytes, SkinSource& skin, std::string& error) {
    skin = SkinSource();
    const SkinImage image(bytes);
    if (!image.valid()) return error = "not a skin: the header is missing or damaged", false;
    skin.version = image.version_tag();
    skin.devices = image.device_letters();
    std::uint32_t used = 0;
    // Resolutions are kept up to the last non-zero entry, so zero gaps before it stay. For
    // example, entries 0 and 2 set and entry 1 zero give used = 3.
    for (std::uint32_t i = 0; i < fmt::resolution_count; ++i)
        if (image.design_resolution(i) != host::Point{}) used = i + 1;
    for (std::uint32_t i = 0; i < used; ++i) skin.resolutions.push_back(image.design_resolution(i));
    if (!image.read_name_list(skin.pictures, skin.fonts))
        return error = "the name list of pictures and fonts runs past the end of the skin", false;
    for (std::uint32_t node : nodes_of(image, image.form_root()))
        skin.forms.push_back(read_form(image, node));
    for (std::uint32_t node : nodes_of(image, image.kind_root()))
        skin.kinds.push_back(read_set(image, node));
    std::sort(skin.forms.begin(), skin.forms.end(),
              [](auto& a, auto& b) { return a.set.name < b.set.name; });
    std::sort(skin.kinds.begin(), skin.kinds.end(),
              [](auto& a, auto& b) { return a.name < b.name; });
    return true;
}

}  // namespace skinc
