#pragma once
// A loaded skin: the image, the pictures and fonts it lists, the screen it was
// loaded for and the scale it is drawn at, plus the query state of
// Properties (one-entry caches, the last form-selection log). Built once per
// load; a reload builds a new one. Usable whether or not the skin is valid.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/gfx/geometry.h"
#include "skin/file/skin_image.h"
#include "skin/picture/font.h"
#include "skin/picture/picture.h"

namespace skinner {

class PropertiesImpl {
public:
    // Reads the skin at `path` (a device path with macros; plain or the first
    // ".skin" entry of a stored archive) and loads its pictures and fonts. A
    // work area of (0, 0) is computed from the screen.
    PropertiesImpl(const std::u16string& path, host::Size screen, host::Size workarea);
    // The same over an image already in memory (tools and fuzzing); pictures
    // are looked for beside `path`.
    PropertiesImpl(std::vector<std::uint8_t> image, const std::u16string& path, host::Size screen,
                   host::Size workarea);

    PropertiesImpl(const PropertiesImpl&) = delete;
    PropertiesImpl& operator=(const PropertiesImpl&) = delete;

    bool valid() const { return image_.valid(); }
    const SkinImage& image() const { return image_; }
    const std::u16string& path() const { return path_; }
    host::Size screen_size() const { return screen_; }
    host::Size workarea_size() const { return workarea_; }
    std::int32_t scale() const { return scale_; }
    const std::vector<Picture>& pictures() const { return pictures_; }
    const std::vector<Font>& fonts() const { return fonts_; }
    // The name of the picture that made the skin invalid, if one did.
    const std::u16string& failed_picture() const { return failed_picture_; }

    // Readers over a node, scaled where the value is a position or size.
    std::optional<host::Point> point(std::uint32_t node, std::u16string_view name) const;
    std::optional<Picture> picture(std::uint32_t node, std::u16string_view name) const;
    std::optional<Font> font(std::uint32_t node, std::u16string_view name) const;

    // Query state, kept by Properties.
    std::u16string form_name;
    std::uint32_t form_node = 0;
    std::u16string control_name;
    std::uint32_t control_node = 0;
    std::u16string kind_name;
    std::uint32_t kind_node = 0;
    std::u16string selection_log;

private:
    void load();
    std::int32_t scaled(std::int32_t v) const {
        return static_cast<std::int32_t>(static_cast<double>(v) * scale_);
    }

    SkinImage image_;
    std::u16string path_;
    host::Size screen_;
    host::Size workarea_;
    std::int32_t scale_ = 1;
    std::vector<Picture> pictures_;
    std::vector<Font> fonts_;
    std::u16string failed_picture_;
};

}  // namespace skinner
