/*
 * Turns a parsed JSON skin source into a SkinSource and reports the first problem as one message.
 * read_source resets the skin, parses the text and hands the root to a SourceReader. Its read
 * method fills the plain members and lists first, then reads forms and kinds, because their
 * picture and font properties can name entries of those lists. Every check goes through fail,
 * which builds the message from the value's line and the where_ context and returns false, so
 * reader functions can end with return fail(...). Reading stops at the first failure and keeps
 * whatever it already stored in the skin.
 */
#include "tools/skinc/source_reader.h"

#include <algorithm>
#include <limits>

#include "host/core/text.h"
#include "tools/skinc/json.h"

namespace skinc {

namespace {

using Type = JsonValue::Type;
using skinner::format::RecordKind;

std::string utf8(std::u16string_view text) {
    return host::utf16_to_utf8(text);
}

class SourceReader {
public:
    // Holds only references, so it must not outlive the file name, skin and error string it was
    // built from; read_source uses it as a temporary.
    SourceReader(const std::string& file, SkinSource& skin, std::string& error)
        : file_(file), skin_(skin), error_(error) {}

    bool read(const JsonValue& root) {
        if (!root.is(Type::object)) return fail(root, "the skin source must be a JSON object");
        // Members are taken in the object's order. A second "pictures" or "fonts" member appends
        // to the list already read, because text_list only adds entries, while "version" and
        // "devices" are overwritten.
        for (const auto& [key, value] : root.object) {
            bool ok = true;
            if (key == u"version")
                ok = text(value, skin_.version);
            else if (key == u"devices")
                ok = text(value, skin_.devices);
            else if (key == u"resolutions")
                ok = resolutions(value);
            else if (key == u"pictures")
                ok = text_list(value, skin_.pictures);
            else if (key == u"fonts")
                ok = text_list(value, skin_.fonts);
            else if (key == u"forms")
                continue;  // after pictures and fonts, which they name
            else if (key == u"kinds")
                continue;
            else
                ok = fail(value, "unknown member \"" + utf8(key) + "\"");
            if (!ok) return false;
        }
        // Reading forms and kinds here, after the loop, resolves their names against complete
        // lists wherever those members sit in the file. Any unknown top-level member has already
        // stopped the read by this point.
        if (const JsonValue* forms = root.member(u"forms"); forms && !read_forms(*forms))
            return false;
        if (const JsonValue* kinds = root.member(u"kinds"); kinds && !read_kinds(*kinds))
            return false;
        return true;
    }

private:
    bool fail(const JsonValue& at, const std::string& why) {
        error_ = file_ + ": line " + std::to_string(at.line) + ": " +
                 (where_.empty() ? "" : where_ + ": ") + why;
        return false;
    }

    bool text(const JsonValue& v, std::u16string& out) {
        if (!v.is(Type::string)) return fail(v, "expected a text");
        out = v.string;
        return true;
    }

    // Adds one entry per array element, so an empty array adds nothing. When an element is not a
    // text, the empty entry added for it stays in the list.
    bool text_list(const JsonValue& v, std::vector<std::u16string>& out) {
        if (!v.is(Type::array)) return fail(v, "expected a list of texts");
        for (const JsonValue& e : v.array) {
            out.emplace_back();
            if (!text(e, out.back())) return false;
        }
        return true;
    }

    // Only numbers the parser marked integral pass, within lo..hi inclusive. Every caller keeps
    // that range inside int32, so the cast keeps the value.
    bool integer(const JsonValue& v, std::int64_t lo, std::int64_t hi, std::int32_t& out) {
        if (!v.is(Type::number) || !v.integral) return fail(v, "expected a whole number");
        if (v.integer < lo || v.integer > hi)
            return fail(v, "number " + std::to_string(v.integer) + " is outside " +
                               std::to_string(lo) + ".." + std::to_string(hi));
        out = static_cast<std::int32_t>(v.integer);
        return true;
    }

    bool pair(const JsonValue& v, std::int64_t lo, std::int64_t hi, host::Point& out) {
        if (!v.is(Type::array) || v.array.size() != 2) return fail(v, "expected [x, y]");
        return integer(v.array[0], lo, hi, out.x) && integer(v.array[1], lo, hi, out.y);
    }

    // The only bound is the int32 range, so zero and negative sizes pass here.
    bool resolutions(const JsonValue& v) {
        if (!v.is(Type::array)) return fail(v, "expected a list of [width, height]");
        for (const JsonValue& e : v.array) {
            skin_.resolutions.emplace_back();
            if (!pair(e, std::numeric_limits<std::int32_t>::min(),
                      std::numeric_limits<std::int32_t>::max(), skin_.resolutions.back()))
                return false;
        }
        return true;
    }

    // An index into a list, or a name (the first entry equal to it).
    bool list_index(const JsonValue& v, const std::vector<std::u16string>& list, const char* what,
                    std::int64_t limit, std::int32_t& out) {
        // A name resolves to its first match, and that position must still fit under limit. With
        // limit 256, the 300th picture can't be named. With pictures ["a.png", "b.png"], the name
        // "b.png" gives 1.
        if (v.is(Type::string)) {
            const auto it = std::find(list.begin(), list.end(), v.string);
            if (it == list.end())
                return fail(v,
                            std::string("no ") + what + " \"" + utf8(v.string) + "\" in the list");
            const std::size_t i = static_cast<std::size_t>(it - list.begin());
            if (i >= static_cast<std::size_t>(limit))
                return fail(v, std::string(what) + " index " + std::to_string(i) +
                                   " is too large for a record");
            out = static_cast<std::int32_t>(i);
            return true;
        }
        // A number is checked against 0..limit-1 first and then against the list. With two
        // pictures, 2 fails with "no picture with index 2".
        if (!integer(v, 0, limit - 1, out)) return false;
        if (static_cast<std::size_t>(out) >= list.size())
            return fail(v, std::string("no ") + what + " with index " + std::to_string(out));
        return true;
    }

    // Two hex digits fill each byte, high nibble first, in either letter case. out is zeroed
    // first, so "#1A2B3C" gives 0x1A, 0x2B, 0x3C and leaves the fourth byte at 0.
    bool color(const JsonValue& v, skinner::ColorBytes& out) {
        if (!v.is(Type::string) || (v.string.size() != 7 && v.string.size() != 9) ||
            v.string[0] != u'#')
            return fail(v, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        out = {};
        for (std::size_t i = 1; i < v.string.size(); ++i) {
            const char16_t c = host::to_lower(v.string[i]);
            const int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                              : c >= u'a' && c <= u'f' ? c - u'a' + 10
                                                       : -1;
            if (digit < 0) return fail(v, "bad hexadecimal digit in colour");
            out[(i - 1) / 2] = static_cast<std::uint8_t>(out[(i - 1) / 2] << 4 | digit);
        }
        return true;
    }

    // The only caller checks that "picture" exists before calling, which makes the unchecked
    // dereference valid. The limit is 256 because the record keeps the picture in one byte.
    bool picture(const JsonValue& v, skinner::PictureRecord& out) {
        std::int32_t index = 0;
        if (!list_index(*v.member(u"picture"), skin_.pictures, "picture", 256, index)) return false;
        out.picture = static_cast<std::uint8_t>(index);
        const JsonValue* corners = v.member(u"corners");
        const JsonValue* rect = v.member(u"rect");
        // This loop reads only "stretch". It rejects any member other than picture, corners, rect
        // and border before the shape checks below run.
        for (const auto& [key, value] : v.object) {
            if (key == u"stretch") {
                if (!value.is(Type::boolean)) return fail(value, "expected true or false");
                out.stretch = value.boolean;
            } else if (key != u"picture" && key != u"corners" && key != u"rect" &&
                       key != u"border") {
                return fail(value, "unknown member \"" + utf8(key) + "\" of a picture");
            }
        }
        if (corners && rect) return fail(v, "give either \"corners\" or \"rect\"");
        if (corners) {
            if (!corners->is(Type::array) || corners->array.size() != 4)
                return fail(*corners, "expected four corners [[x, y], [x, y], [x, y], [x, y]]");
            for (std::size_t i = 0; i < 4; ++i)
                if (!pair(corners->array[i], 0, 0xFFFF, out.corners[i])) return false;
            return true;
        }
        if (!rect) return fail(v, "a picture needs \"corners\" or \"rect\"");
        std::int32_t r[4] = {};
        std::int32_t b[4] = {};
        if (!numbers(*rect, "[x, y, width, height]", r)) return false;
        if (const JsonValue* border = v.member(u"border");
            border && !numbers(*border, "[left, top, right, bottom]", b))
            return false;
        // The rect becomes outer top-left, inner top-left, inner bottom-right and outer
        // bottom-right. A missing border leaves b at zero, so the inner corners equal the outer
        // ones. The rect [10, 20, 100, 50] with border [4, 4, 4, 4] gives (10, 20), (14, 24),
        // (106, 66), (110, 70).
        out.corners = {host::Point{r[0], r[1]}, host::Point{r[0] + b[0], r[1] + b[1]},
                       host::Point{r[0] + r[2] - b[2], r[1] + r[3] - b[3]},
                       host::Point{r[0] + r[2], r[1] + r[3]}};
        // Each part is in 0..65535 on its own, but their sums may not be. x 65000 with width 1000
        // gives 66000, and width 2 with right border 5 gives -3; both fail here.
        for (const host::Point& p : out.corners)
            if (p.x < 0 || p.y < 0 || p.x > 0xFFFF || p.y > 0xFFFF)
                return fail(*rect, "picture corners outside 0..65535");
        return true;
    }

    bool numbers(const JsonValue& v, const char* shape, std::int32_t (&out)[4]) {
        if (!v.is(Type::array) || v.array.size() != 4)
            return fail(v, std::string("expected ") + shape);
        for (std::size_t i = 0; i < 4; ++i)
            if (!integer(v.array[i], 0, 0xFFFF, out[i])) return false;
        return true;
    }

    bool property(const std::u16string& name, const JsonValue& v, Property& p) {
        p.name = name;
        switch (v.type) {
            case Type::number:
                p.kind = RecordKind::integer;
                return integer(v, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max(), p.integer);
            case Type::string:
                p.kind = RecordKind::string;
                p.text = v.string;
                return true;
            case Type::array:
                p.kind = RecordKind::point;
                return pair(v, -32768, 32767, p.point);
            case Type::object:
                // An object whose one member is "color" or "font" is a colour or a font. Any other
                // object holding "picture" is read as a picture, so {"color": ..., "picture": ...}
                // reaches picture() and fails there on "color".
                if (const JsonValue* c = v.member(u"color"); c && v.object.size() == 1) {
                    p.kind = RecordKind::color;
                    return color(*c, p.color);
                }
                if (const JsonValue* f = v.member(u"font"); f && v.object.size() == 1) {
                    p.kind = RecordKind::font;
                    // The limit is the full int32 range, so only the font list's size bounds the
                    // index.
                    return list_index(*f, skin_.fonts, "font",
                                      std::numeric_limits<std::int32_t>::max(), p.integer);
                }
                if (v.member(u"picture")) {
                    p.kind = RecordKind::picture;
                    return picture(v, p.picture);
                }
                return fail(v, "expected {\"color\": ...}, {\"font\": ...} or {\"picture\": ...}");
            default:
                return fail(v, "a property is a number, a text, [x, y] or an object");
        }
    }

    // where_ is set before any check so that every message names this set. Allowed members are
    // checked before any property is read, and properties are appended in the object's order.
    // where_ returns to place only on success.
    bool property_set(const JsonValue& v, PropertySet& set, const std::string& place,
                      std::initializer_list<std::u16string_view> extra) {
        where_ = place;
        if (!v.is(Type::object)) return fail(v, "expected an object");
        for (const auto& [key, value] : v.object) {
            bool known = key == u"properties";
            for (std::u16string_view e : extra) known = known || key == e;
            if (!known) return fail(value, "unknown member \"" + utf8(key) + "\"");
        }
        const JsonValue* properties = v.member(u"properties");
        if (!properties) return true;
        if (!properties->is(Type::object))
            return fail(*properties, "\"properties\" must be an object");
        for (const auto& [name, value] : properties->object) {
            where_ = place + " property \"" + utf8(name) + "\"";
            set.properties.emplace_back();
            if (!property(name, value, set.properties.back())) return false;
        }
        where_ = place;
        return true;
    }

    // Each form and control is read completely before it is moved into the skin, so a failing one
    // is never added; forms and controls keep their object order.
    bool read_forms(const JsonValue& forms) {
        if (!forms.is(Type::object)) return fail(forms, "\"forms\" must be an object");
        for (const auto& [name, value] : forms.object) {
            FormSource form;
            form.set.name = name;
            const std::string place = "form \"" + utf8(name) + "\"";
            if (!property_set(value, form.set, place, {u"controls"})) return false;
            if (const JsonValue* controls = value.member(u"controls")) {
                if (!controls->is(Type::object))
                    return fail(*controls, "\"controls\" must be an object");
                for (const auto& [cname, cvalue] : controls->object) {
                    ControlSource control;
                    control.set.name = cname;
                    const std::string cplace = place + " control \"" + utf8(cname) + "\"";
                    if (!property_set(cvalue, control.set, cplace, {u"class", u"listed"}))
                        return false;
                    if (const JsonValue* c = cvalue.member(u"class");
                        c && !text(*c, control.class_name))
                        return false;
                    if (const JsonValue* l = cvalue.member(u"listed")) {
                        if (!l->is(Type::boolean)) return fail(*l, "expected true or false");
                        control.listed = l->boolean;
                    }
                    form.controls.push_back(std::move(control));
                }
            }
            skin_.forms.push_back(std::move(form));
        }
        // Clearing here stops later messages, such as a non-object "kinds", from carrying the last
        // control's name.
        where_.clear();
        return true;
    }

    bool read_kinds(const JsonValue& kinds) {
        if (!kinds.is(Type::object)) return fail(kinds, "\"kinds\" must be an object");
        for (const auto& [name, value] : kinds.object) {
            PropertySet kind;
            kind.name = name;
            if (!property_set(value, kind, "kind \"" + utf8(name) + "\"", {})) return false;
            skin_.kinds.push_back(std::move(kind));
        }
        where_.clear();
        return true;
    }

    const std::string& file_;
    SkinSource& skin_;
    std::string& error_;
    // The form, control, kind or property context that fail inserts into messages.
    std::string where_;
};

}  // namespace

bool read_source(std::string_view text, const std::string& file_name, SkinSource& skin,
                 std::string& error) {
    // Because of this reset, a failed read leaves either an empty skin (bad JSON) or one holding
    // only what was read before the failing value.
    skin = SkinSource();
    JsonValue root;
    std::string json_error;
    if (!parse_json(text, root, json_error)) {
        error = file_name + ": " + json_error;
        return false;
    }
    return SourceReader(file_name, skin, error).read(root);
}

}  // namespace skinc
