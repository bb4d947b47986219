/*
 * Serialises a SkinSource into the binary skin format. Writer::write runs fixed stages on one
 * ImageBuilder, which appends zeroed space after a reserved header and keeps one copy of each
 * text. The stages are: check the header fields, make sorted copies of forms, controls, kinds and
 * properties, check names and indexes, and place every 16-bit-referenced text just after the
 * header. Then come the picture and font name list, the form nodes with their inline control lists
 * and control trees, the kind nodes and finally the header. Because texts are placed early, later
 * 16-bit writes find their offsets already inside the window.
 */
#include "tools/skinc/skin_writer.h"

#include <algorithm>
#include <map>

#include "host/core/text.h"

namespace skinc {

namespace fmt = skinner::format;
using fmt::RecordKind;

namespace {

std::string utf8(std::u16string_view text) {
    return host::utf16_to_utf8(text);
}

bool name_less(const std::u16string& a, const std::u16string& b) {
    return skinner::compare_names(a, b) < 0;
}

// Starts as header_size zero bytes, and the header is filled in last. Every value is stored
// little-endian.
class ImageBuilder {
public:
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(fmt::header_size, 0);

    std::uint32_t size() const { return static_cast<std::uint32_t>(bytes.size()); }
    // For example, v = 0x1234 stores 0x34 at `at` and 0x12 at `at + 1`.
    void put16(std::uint32_t at, std::uint16_t v) {
        bytes[at] = static_cast<std::uint8_t>(v);
        bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    void put32(std::uint32_t at, std::uint32_t v) {
        put16(at, static_cast<std::uint16_t>(v));
        put16(at + 2, static_cast<std::uint16_t>(v >> 16));
    }
    std::uint32_t append(std::size_t n) {
        const std::uint32_t at = size();
        bytes.resize(bytes.size() + n, 0);
        return at;
    }
    // Reserves room for the text plus one terminating unit. The terminator stays zero from append,
    // so "ab" takes 6 bytes.
    std::uint32_t append_text(std::u16string_view text) {
        const std::uint32_t at = append(2 * (text.size() + 1));
        for (std::size_t i = 0; i < text.size(); ++i)
            put16(at + 2 * static_cast<std::uint32_t>(i), text[i]);
        return at;
    }
    // One copy of each text; later requests share it.
    std::uint32_t shared_text(const std::u16string& text) {
        // The map entry is inserted with a placeholder and gets the real offset only on first
        // insertion. Later calls return the first offset, even after the image has grown.
        auto [it, added] = texts_.try_emplace(text, 0);
        if (added) it->second = append_text(text);
        return it->second;
    }

private:
    std::map<std::u16string, std::uint32_t> texts_;
};

// Where a text or property sits, for error messages.
std::string where(const std::u16string& form, const std::u16string* control, bool kind,
                  const Property* property) {
    // The result reads like `form "F" control "C" property "P"`, with each part after the first
    // added only when given.
    std::string s = kind ? "kind \"" + utf8(form) + "\"" : "form \"" + utf8(form) + "\"";
    if (control) s += " control \"" + utf8(*control) + "\"";
    if (property) s += " property \"" + utf8(property->name) + "\"";
    return s;
}

class Writer {
public:
    Writer(const SkinSource& source, std::string& error) : source_(source), error_(error) {}

    // The order matters. place_window_texts must come before the name list and the nodes, because
    // write_record and the control lists store text offsets in 16 bits. The header is written last
    // because it needs the tree roots and the name-list offset.
    bool write(std::vector<std::uint8_t>& image) {
        if (!check_header()) return false;
        sort_inputs();
        if (!check_sets() || !place_window_texts()) return false;
        place_name_list();
        const std::uint32_t form_root = place_forms();
        const std::uint32_t kind_root = place_kinds();
        if (out_.bytes.size() > 0xFFFFFFFFu) return fail("the skin exceeds 4 GB");
        write_header(form_root, kind_root);
        image = std::move(out_.bytes);
        return true;
    }

private:
    // `sets` holds sorted copies, so checks and placement never change the source. `listed` keeps
    // pointers into the source for the control list.
    struct SortedForm {
        const FormSource* form;
        std::vector<PropertySet> sets;             // [0] the form's own, then its controls by name
        std::vector<const ControlSource*> listed;  // list order
    };

    bool fail(const std::string& why) {
        error_ = why;
        return false;
    }

    bool check_fixed_text(const std::u16string& text, const char* what) {
        if (text.size() > 31) return fail(std::string(what) + " is longer than 31 characters");
        if (text.find(u'\0') != std::u16string::npos)
            return fail(std::string(what) + " holds a NUL");
        return true;
    }

    bool check_header() {
        if (!check_fixed_text(source_.version, "version") ||
            !check_fixed_text(source_.devices, "devices"))
            return false;
        if (source_.resolutions.size() > fmt::resolution_count)
            return fail("more than 32 design resolutions");
        return true;
    }

    // The copy is ordered by record kind, then by compare_names. check_set's duplicate test and
    // place_arrays' per-kind arrays depend on this order.
    static PropertySet sorted(const PropertySet& set) {
        PropertySet copy = set;
        std::stable_sort(copy.properties.begin(), copy.properties.end(),
                         [](const Property& a, const Property& b) {
                             if (a.kind != b.kind) return a.kind < b.kind;
                             return name_less(a.name, b.name);
                         });
        return copy;
    }

    // Every control, listed or not, gets a set in name order, which becomes its form's control
    // tree. Only listed ones enter `f.listed`, in source order.
    void sort_inputs() {
        for (const FormSource& form : source_.forms) {
            SortedForm f{&form, {sorted(form.set)}, {}};
            std::vector<const ControlSource*> by_name;
            for (const ControlSource& c : form.controls) {
                by_name.push_back(&c);
                if (c.listed) f.listed.push_back(&c);
            }
            std::stable_sort(by_name.begin(), by_name.end(),
                             [](auto* a, auto* b) { return name_less(a->set.name, b->set.name); });
            for (const ControlSource* c : by_name) f.sets.push_back(sorted(c->set));
            forms_.push_back(std::move(f));
        }
        std::stable_sort(forms_.begin(), forms_.end(),
                         [](const SortedForm& a, const SortedForm& b) {
                             return name_less(a.form->set.name, b.form->set.name);
                         });
        for (const PropertySet& kind : source_.kinds) kinds_.push_back(sorted(kind));
        std::stable_sort(kinds_.begin(), kinds_.end(),
                         [](auto& a, auto& b) { return name_less(a.name, b.name); });
    }

    // Duplicates are found only as neighbours, so `sets` must already be sorted by name. Passing
    // first = 1 skips a form's own set at index 0. For example, controls "a", "b", "b" fail on the
    // second "b".
    bool check_unique(const std::vector<PropertySet>& sets, std::size_t first, const char* what,
                      const std::u16string& owner) {
        for (std::size_t i = first + 1; i < sets.size(); ++i)
            if (sets[i].name == sets[i - 1].name)
                return fail(std::string(what) + " \"" + utf8(sets[i].name) + "\" appears twice" +
                            (owner.empty() ? "" : " in form \"" + utf8(owner) + "\""));
        return true;
    }

    bool check_set(const PropertySet& set, const std::u16string& owner,
                   const std::u16string* control, bool kind) {
        for (std::size_t i = 0; i < set.properties.size(); ++i) {
            const Property& p = set.properties[i];
            if (p.name.empty())
                return fail(where(owner, control, kind, &p) + ": empty property name");
            // Sorting by kind, then name, makes any duplicate adjacent to its twin.
            if (i > 0 && p.kind == set.properties[i - 1].kind &&
                p.name == set.properties[i - 1].name)
                return fail(where(owner, control, kind, &p) + ": appears twice");
            // Picture and font indexes must point into the skin's name list. A negative font index
            // is rejected too.
            if (p.kind == RecordKind::picture && p.picture.picture >= source_.pictures.size())
                return fail(where(owner, control, kind, &p) + ": no picture with index " +
                            std::to_string(p.picture.picture));
            if (p.kind == RecordKind::font &&
                (p.integer < 0 || static_cast<std::size_t>(p.integer) >= source_.fonts.size()))
                return fail(where(owner, control, kind, &p) + ": no font with index " +
                            std::to_string(p.integer));
        }
        return true;
    }

    // `names` holds only form names, so the same neighbour test can reject duplicate forms.
    bool check_sets() {
        std::vector<PropertySet> names;
        for (const SortedForm& f : forms_) {
            const std::u16string& form = f.form->set.name;
            if (form.empty()) return fail("a form has an empty name");
            names.push_back({form, {}});
            if (!check_set(f.sets[0], form, nullptr, false) ||
                !check_unique(f.sets, 1, "control", form))
                return false;
            for (std::size_t i = 1; i < f.sets.size(); ++i) {
                if (f.sets[i].name.empty())
                    return fail(where(form, nullptr, false, nullptr) +
                                ": a control has an empty name");
                if (!check_set(f.sets[i], form, &f.sets[i].name, false)) return false;
            }
        }
        if (!check_unique(names, 0, "form", u"")) return false;
        for (const PropertySet& k : kinds_) {
            if (k.name.empty()) return fail("a kind has an empty name");
            if (!check_set(k, k.name, nullptr, true)) return false;
        }
        return check_unique(kinds_, 0, "kind", u"");
    }

    // Every text named with 16 bits goes first, so that it lies in the window.
    bool window_text(const std::u16string& text, const std::string& context) {
        const std::uint32_t at = out_.shared_text(text);
        // For example, "abc" takes 8 bytes and passes only when its offset plus 8 is at most
        // fmt::name_window. A text placed earlier is checked again at its first offset.
        if (at + 2 * (text.size() + 1) > fmt::name_window)
            return fail(context +
                        ": names and string values do not fit in the first 64 KB of the skin");
        return true;
    }

    bool window_set(const PropertySet& set, const std::u16string& owner,
                    const std::u16string* control, bool kind) {
        for (const Property& p : set.properties) {
            if (!window_text(p.name, where(owner, control, kind, &p))) return false;
            if (p.kind == RecordKind::string &&
                !window_text(p.text, where(owner, control, kind, &p)))
                return false;
        }
        return true;
    }

    // Visits texts in the order the image will hold them: each form's properties, its listed
    // control and class names, then its controls' properties, and after all forms the kinds.
    // Unlisted control names are not placed here, because their nodes store names in 32 bits.
    bool place_window_texts() {
        for (const SortedForm& f : forms_) {
            const std::u16string& form = f.form->set.name;
            if (!window_set(f.sets[0], form, nullptr, false)) return false;
            for (const ControlSource* c : f.listed) {
                if (!window_text(c->set.name, where(form, &c->set.name, false, nullptr)) ||
                    !window_text(c->class_name, where(form, &c->set.name, false, nullptr)))
                    return false;
            }
            for (std::size_t i = 1; i < f.sets.size(); ++i)
                if (!window_set(f.sets[i], form, &f.sets[i].name, false)) return false;
        }
        for (const PropertySet& k : kinds_)
            if (!window_set(k, k.name, nullptr, true)) return false;
        return true;
    }

    // Pictures are followed by fonts, each with its terminator. name_list_ stays 0 when both lists
    // are empty, and the header records the two counts separately.
    void place_name_list() {
        if (source_.pictures.empty() && source_.fonts.empty()) return;
        name_list_ = out_.size();
        for (const std::u16string& name : source_.pictures) out_.append_text(name);
        for (const std::u16string& spec : source_.fonts) out_.append_text(spec);
    }

    // Each record kind that has records gets one contiguous array. Its begin offset and exclusive
    // end offset are stored in the node. Kinds with no records leave both offsets at zero, which
    // readers treat as no array.
    std::uint32_t place_arrays(std::uint32_t node, const PropertySet& set) {
        for (std::size_t k = 0; k < fmt::record_kind_count; ++k) {
            const RecordKind kind = static_cast<RecordKind>(k);
            const std::size_t count =
                std::count_if(set.properties.begin(), set.properties.end(),
                              [&](const Property& p) { return p.kind == kind; });
            if (count == 0) continue;
            const std::uint32_t size = fmt::record_size(kind);
            const std::uint32_t begin = out_.append(count * size);
            std::uint32_t at = begin;
            for (const Property& p : set.properties) {
                if (p.kind != kind) continue;
                write_record(at, p);
                at += size;
            }
            out_.put32(node + fmt::array_at(kind), begin);
            out_.put32(node + fmt::array_at(kind) + 4, at);
        }
        return node;
    }

    void write_record(std::uint32_t at, const Property& p) {
        // The name offset is truncated to 16 bits. This holds only because place_window_texts
        // already put the text inside the window.
        out_.put16(at, static_cast<std::uint16_t>(out_.shared_text(p.name)));
        switch (p.kind) {
            case RecordKind::integer:
            case RecordKind::font:
                out_.put32(at + 4, static_cast<std::uint32_t>(p.integer));
                break;
            case RecordKind::point:
                // A negative coordinate is stored as its 16-bit two's-complement pattern.
                out_.put16(at + 2, static_cast<std::uint16_t>(p.point.x));
                out_.put16(at + 4, static_cast<std::uint16_t>(p.point.y));
                break;
            case RecordKind::color:
                std::copy(p.color.begin(), p.color.end(), out_.bytes.begin() + at + 2);
                break;
            case RecordKind::string:
                out_.put16(at + 2, static_cast<std::uint16_t>(out_.shared_text(p.text)));
                break;
            case RecordKind::picture:
                for (std::uint32_t i = 0; i < 4; ++i) {
                    out_.put16(at + 2 + 4 * i, static_cast<std::uint16_t>(p.picture.corners[i].x));
                    out_.put16(at + 4 + 4 * i, static_cast<std::uint16_t>(p.picture.corners[i].y));
                }
                out_.bytes[at + 18] = p.picture.picture;
                out_.bytes[at + 19] = p.picture.stretch ? 1 : 0;
                break;
        }
    }

    // Links nodes (given in name order) into a balanced tree; returns the root.
    std::uint32_t link(const std::vector<std::uint32_t>& nodes, std::size_t lo, std::size_t hi) {
        // An empty range yields 0, meaning no child. For five nodes n0..n4, the root is n2 with
        // left child n1, which holds n0, and right child n3, which holds n4. Because the input is
        // in name order, the result is a binary search tree.
        if (lo >= hi) return 0;
        const std::size_t mid = lo + (hi - lo) / 2;
        out_.put32(nodes[mid] + fmt::left_at, link(nodes, lo, mid));
        out_.put32(nodes[mid] + fmt::right_at, link(nodes, mid + 1, hi));
        return nodes[mid];
    }

    // The node's name text is appended before the node itself, and the node's record arrays follow
    // it. The node offset comes back through place_arrays.
    std::uint32_t place_node(const PropertySet& set, std::size_t size) {
        const std::uint32_t name = out_.shared_text(set.name);
        const std::uint32_t node = out_.append(size);
        out_.put32(node + fmt::node_name_at, name);
        return place_arrays(node, set);
    }

    std::uint32_t place_forms() {
        std::vector<std::uint32_t> nodes;
        for (const SortedForm& f : forms_) {
            // A form node carries its control list inline, one control_entry_size slot per listed
            // control after form_node_size.
            const std::uint32_t form = place_node(
                f.sets[0], fmt::form_node_size + fmt::control_entry_size * f.listed.size());
            out_.put32(form + fmt::control_count_at, static_cast<std::uint32_t>(f.listed.size()));
            for (std::size_t i = 0; i < f.listed.size(); ++i) {
                const std::uint32_t at = form + fmt::control_list_at +
                                         fmt::control_entry_size * static_cast<std::uint32_t>(i);
                out_.put16(at, static_cast<std::uint16_t>(out_.shared_text(f.listed[i]->set.name)));
                out_.put16(at + 2,
                           static_cast<std::uint16_t>(out_.shared_text(f.listed[i]->class_name)));
            }
            std::vector<std::uint32_t> controls;
            // The control tree holds every control of the form, including unlisted ones, while the
            // inline list holds only listed ones.
            for (std::size_t i = 1; i < f.sets.size(); ++i)
                controls.push_back(place_node(f.sets[i], fmt::node_size));
            out_.put32(form + fmt::control_root_at, link(controls, 0, controls.size()));
            nodes.push_back(form);
        }
        return link(nodes, 0, nodes.size());
    }

    std::uint32_t place_kinds() {
        std::vector<std::uint32_t> nodes;
        for (const PropertySet& k : kinds_) nodes.push_back(place_node(k, fmt::node_size));
        return link(nodes, 0, nodes.size());
    }

    void write_header(std::uint32_t form_root, std::uint32_t kind_root) {
        // The version and device texts are copied without a terminator. The zeroed header bytes
        // after them were checked to leave room for at most 31 units.
        for (std::uint32_t i = 0; i < fmt::magic.size(); ++i)
            out_.put16(fmt::magic_at + 2 * i, fmt::magic[i]);
        for (std::size_t i = 0; i < source_.version.size(); ++i)
            out_.put16(fmt::version_tag_at + 2 * static_cast<std::uint32_t>(i), source_.version[i]);
        for (std::size_t i = 0; i < source_.devices.size(); ++i)
            out_.put16(fmt::device_letters_at + 2 * static_cast<std::uint32_t>(i),
                       source_.devices[i]);
        out_.put32(fmt::form_root_at, form_root);
        out_.put32(fmt::kind_root_at, kind_root);
        out_.put32(fmt::picture_count_at, static_cast<std::uint32_t>(source_.pictures.size()));
        out_.put32(fmt::font_count_at, static_cast<std::uint32_t>(source_.fonts.size()));
        out_.put32(fmt::name_list_at, name_list_);
        for (std::size_t i = 0; i < source_.resolutions.size(); ++i) {
            const std::uint32_t at =
                fmt::resolutions_at + fmt::resolution_size * static_cast<std::uint32_t>(i);
            out_.put32(at, static_cast<std::uint32_t>(source_.resolutions[i].x));
            out_.put32(at + 4, static_cast<std::uint32_t>(source_.resolutions[i].y));
        }
    }

    const SkinSource& source_;
    std::string& error_;
    ImageBuilder out_;
    std::vector<SortedForm> forms_;
    std::vector<PropertySet> kinds_;
    std::uint32_t name_list_ = 0;
};

}  // namespace

bool write_skin(const SkinSource& source, std::vector<std::uint8_t>& image, std::string& error) {
    // A new Writer per call keeps the sorted copies and the text map from carrying over between
    // skins.
    return Writer(source, error).write(image);
}

}  // namespace skinc
