#pragma once
// Reads a skin source (JSON) into a SkinSource. The source is one object:
//   "version": text, "devices": text ("", "P", "S" or "PS"),
//   "resolutions": [[width, height], ...], "pictures": [file name, ...],
//   "fonts": ["height bold italic underline face", ...],
//   "forms": {name: {"properties": {...}, "controls": {name: {"class": text,
//             "properties": {...}}, ...}}, ...},
//   "kinds": {name: {"properties": {...}}, ...}.
// A property's JSON value gives its kind: a number is an integer, a text a
// string, [x, y] a point, {"color": "#RRGGBB" or "#RRGGBBAA"} a colour,
// {"font": index or spec} a font, and {"picture": index or name, "corners":
// [[x, y] x 4], "stretch": bool} or {"picture": ..., "rect": [x, y, w, h],
// "border": [left, top, right, bottom]} a picture region. A control with
// "listed": false is in the form's control tree but not in its control list.
#include <string>
#include <string_view>

#include "tools/skinc/skin_source.h"

namespace skinc {

// On failure returns false and sets `error` to "file: line N: where: reason",
// where names the form, control or kind and the property.
bool read_source(std::string_view text, const std::string& file_name, SkinSource& skin,
                 std::string& error);

}  // namespace skinc
