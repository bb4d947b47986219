/*
 * Prints a SkinSource as indented JSON-style source text. The order is version, devices,
 * resolutions, the picture and font lists, then forms with their properties and controls, then
 * kinds. All output is gathered in out_ through line(), which indents two spaces per depth. Each
 * caller passes whether an item is last, so commas appear only between items.
 */
#include "tools/skinc/source_printer.h"

#include <algorithm>
#include <cstdio>

#include "tools/skinc/json.h"

namespace skinc {

using skinner::format::RecordKind;

namespace {

std::string point(host::Point p) {
    return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]";
}

// A list entry by its text when that text is unique in the list, else by index.
std::string entry(const std::vector<std::u16string>& list, std::size_t index) {
    // An index past the end, or a text that occurs more than once, is printed as a number. For
    // example, with ["a","b","a"], index 1 prints "b" and index 0 prints 0.
    if (index < list.size() && std::count(list.begin(), list.end(), list[index]) == 1)
        return json_quote(list[index]);
    return std::to_string(index);
}

class Printer {
public:
    explicit Printer(const SkinSource& skin) : skin_(skin) {}

    std::string print() {
        out_ = "{\n";
        line(1, "\"version\": " + json_quote(skin_.version) + ",");
        line(1, "\"devices\": " + json_quote(skin_.devices) + ",");
        std::string resolutions;
        for (const host::Point& r : skin_.resolutions)
            resolutions += (resolutions.empty() ? "" : ", ") + point(r);
        line(1, "\"resolutions\": [" + resolutions + "],");
        texts("pictures", skin_.pictures);
        texts("fonts", skin_.fonts);
        line(1, "\"forms\": {");
        for (std::size_t i = 0; i < skin_.forms.size(); ++i)
            form(skin_.forms[i], i + 1 == skin_.forms.size());
        line(1, "},");
        line(1, "\"kinds\": {");
        for (std::size_t i = 0; i < skin_.kinds.size(); ++i) {
            line(2, json_quote(skin_.kinds[i].name) + ": {");
            properties(3, skin_.kinds[i], true);
            line(2, i + 1 == skin_.kinds.size() ? "}" : "},");
        }
        line(1, "}");
        return out_ + "}\n";
    }

private:
    void line(int depth, const std::string& text) {
        out_ += std::string(2 * depth, ' ') + text + "\n";
    }

    void texts(const char* name, const std::vector<std::u16string>& list) {
        line(1, "\"" + std::string(name) + "\": [");
        for (std::size_t i = 0; i < list.size(); ++i)
            line(2, json_quote(list[i]) + (i + 1 == list.size() ? "" : ","));
        line(1, "],");
    }

    std::string value(const Property& p) {
        switch (p.kind) {
            case RecordKind::integer:
                return std::to_string(p.integer);
            case RecordKind::point:
                return point(p.point);
            case RecordKind::string:
                return json_quote(p.text);
            case RecordKind::font:
                return "{\"font\": " + entry(skin_.fonts, static_cast<std::size_t>(p.integer)) +
                       "}";
            case RecordKind::color: {
                char hex[16];
                // Colours print as #RRGGBB, and the fourth byte is appended only when non-zero.
                // For example, bytes 12 34 56 00 give "#123456" and 12 34 56 80 give "#12345680".
                std::snprintf(hex, sizeof hex, "#%02X%02X%02X", p.color[0], p.color[1], p.color[2]);
                std::string text = hex;
                if (p.color[3] != 0) {
                    std::snprintf(hex, sizeof hex, "%02X", p.color[3]);
                    text += hex;
                }
                return "{\"color\": \"" + text + "\"}";
            }
            case RecordKind::picture: {
                std::string corners;
                for (const host::Point& c : p.picture.corners)
                    corners += (corners.empty() ? "" : ", ") + point(c);
                return "{\"picture\": " + entry(skin_.pictures, p.picture.picture) +
                       ", \"corners\": [" + corners +
                       "], \"stretch\": " + (p.picture.stretch ? "true" : "false") + "}";
            }
        }
        return "null";
    }

    // Pass last = false when more keys follow in the same object, as a form's "controls" does.
    void properties(int depth, const PropertySet& set, bool last) {
        line(depth, "\"properties\": {");
        for (std::size_t i = 0; i < set.properties.size(); ++i)
            line(depth + 1, json_quote(set.properties[i].name) + ": " + value(set.properties[i]) +
                                (i + 1 == set.properties.size() ? "" : ","));
        line(depth, last ? "}" : "},");
    }

    void form(const FormSource& f, bool last) {
        line(2, json_quote(f.set.name) + ": {");
        properties(3, f.set, false);
        line(3, "\"controls\": {");
        for (std::size_t i = 0; i < f.controls.size(); ++i) {
            const ControlSource& c = f.controls[i];
            line(4, json_quote(c.set.name) + ": {");
            // A listed control shows its class. An unlisted one is marked "listed": false instead,
            // so its class is not printed.
            if (c.listed)
                line(5, "\"class\": " + json_quote(c.class_name) + ",");
            else
                line(5, "\"listed\": false,");
            properties(5, c.set, true);
            line(4, i + 1 == f.controls.size() ? "}" : "},");
        }
        line(3, "}");
        line(2, last ? "}" : "},");
    }

    const SkinSource& skin_;
    std::string out_;
};

}  // namespace

std::string print_source(const SkinSource& skin) {
    return Printer(skin).print();
}

}  // namespace skinc
