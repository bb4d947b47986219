/*
 * Builds a loaded skin in two steps. A constructor stores the path, screen and effective work area
 * and obtains the image. load() then picks the scale and fills the picture and font tables that
 * the image lists. The readers look pictures and fonts up in those tables by index and scale
 * positions by the chosen scale.
 */
#include "skin/properties/properties_impl.h"

#include "platform/services/log.h"
#include "skin/file/font_spec.h"
#include "skin/file/skin_file.h"
#include "skin/file/skin_image_reader.h"
#include "skin/picture/font_description.h"
#include "skin/properties/scale_choice.h"
#include "skin/properties/work_area.h"

namespace skinner {

namespace {

// Any nonzero dimension keeps the caller's work area unchanged; only (0, 0) asks the shell for
// one.
host::Size effective_workarea(host::Size screen, host::Size workarea) {
    if (workarea.width != 0 || workarea.height != 0) return workarea;
    return skin_work_area(screen).size();
}

}  // namespace

PropertiesImpl::PropertiesImpl(const std::u16string& path, host::Size screen, host::Size workarea)
    : path_(path), screen_(screen), workarea_(effective_workarea(screen, workarea)) {
    log_node_sizes();
    // Held for the whole load: the image and every picture come from one
    // read of the file.
    const std::shared_ptr<const SkinFile> file = SkinFile::open(path);
    image_ = SkinImage(read_skin_image(path));
    load();
}

PropertiesImpl::PropertiesImpl(std::vector<std::uint8_t> image, const std::u16string& path,
                               host::Size screen, host::Size workarea)
    : path_(path), screen_(screen), workarea_(effective_workarea(screen, workarea)) {
    log_node_sizes();
    image_ = SkinImage(std::move(image));
    load();
}

void PropertiesImpl::load() {
    // An invalid image leaves both tables empty and the scale at 1.
    if (!image_.valid()) return;
    // When no design resolution fits, the choice keeps its default scale of 1.
    scale_ = choose_scale(image_, screen_).scale;
    std::vector<std::u16string> picture_names, font_specs;
    // A name list that runs past the image is damage, not an empty list.
    if (!image_.read_name_list(picture_names, font_specs)) {
        image_.invalidate();
        return;
    }
    pictures_.reserve(picture_names.size());
    for (const std::u16string& name : picture_names) {
        pictures_.emplace_back(path_, name, scale_);
        // The first picture without a bitmap stops the load: its name is kept for
        // failed_picture(), the image is invalidated and no fonts are built. Pictures loaded
        // before it stay in the table.
        if (!pictures_.back().has_bitmap()) {
            platform::get_log() << "PropertiesImpl::PropertiesImpl picture failed to load {" << name
                                << "}\n";
            failed_picture_ = name;
            image_.invalidate();
            return;
        }
    }
    fonts_.reserve(font_specs.size());
    for (const std::u16string& spec : font_specs)
        fonts_.emplace_back(FontDescription::from_spec(parse_font_spec(spec), scale_));
}

std::optional<host::Point> PropertiesImpl::point(std::uint32_t node,
                                                 std::u16string_view name) const {
    const std::optional<host::Point> p = image_.point(node, name);
    if (!p) return std::nullopt;
    return host::Point{scaled(p->x), scaled(p->y)};
}

std::optional<Picture> PropertiesImpl::picture(std::uint32_t node, std::u16string_view name) const {
    const std::optional<PictureRecord> record = image_.picture(node, name);
    if (!record || record->picture >= pictures_.size()) return std::nullopt;
    // The local copy gets this node's scaled corners and stretch; the entry in pictures_ itself is
    // left unchanged.
    Picture picture = pictures_[record->picture];
    std::array<host::Point, 4> corners;
    for (std::size_t i = 0; i < corners.size(); ++i)
        corners[i] = {scaled(record->corners[i].x), scaled(record->corners[i].y)};
    picture.set_corners(corners);
    picture.set_stretch(record->stretch);
    return picture;
}

std::optional<Font> PropertiesImpl::font(std::uint32_t node, std::u16string_view name) const {
    const std::optional<std::uint32_t> index = image_.font_index(node, name);
    // An index outside the font table counts as no font.
    if (!index || *index >= fonts_.size()) return std::nullopt;
    return fonts_[*index];
}

}  // namespace skinner
