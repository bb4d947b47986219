#pragma once
// A skin as skinc reads it from a source and writes it in the binary format,
// or reads it back from a binary skin to print it as source.
#include <cstdint>
#include <string>
#include <vector>

#include "host/gfx/geometry.h"
#include "skin/file/skin_format.h"
#include "skin/file/skin_image.h"

namespace skinc {

struct Property {
    std::u16string name;
    skinner::format::RecordKind kind = skinner::format::RecordKind::integer;
    std::int32_t integer = 0;        // integer value, or font index
    host::Point point;               // point value
    skinner::ColorBytes color{};     // colour value
    std::u16string text;             // string value
    skinner::PictureRecord picture;  // picture region
};

struct PropertySet {
    std::u16string name;
    std::vector<Property> properties;
};

struct ControlSource {
    PropertySet set;
    std::u16string class_name;
    bool listed = true;  // in the form's control list (not only in its tree)
};

struct FormSource {
    PropertySet set;
    std::vector<ControlSource> controls;  // list order
};

struct SkinSource {
    std::u16string version;
    std::u16string devices;
    std::vector<host::Point> resolutions;  // design resolutions, table order
    std::vector<std::u16string> pictures;
    std::vector<std::u16string> fonts;  // font specs
    std::vector<FormSource> forms;
    std::vector<PropertySet> kinds;
};

}  // namespace skinc
