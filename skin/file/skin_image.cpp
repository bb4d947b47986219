/*
 * Reads a binary skin image in place, checking each offset against the block. The constructor
 * checks the header and sets valid_, which the header readers and record lookups consult.
 * find_node descends a binary tree of nodes by name. find_record binary-searches a node's sorted
 * record array. Both compare names through compare_at, straight from the bytes. The typed readers
 * first locate a record, then decode its fields at fixed positions.
 */
#include "skin/file/skin_image.h"

#include <unordered_set>

namespace skinner {

using format::RecordKind;

// Folds compare() into -1, 0 or 1. For example, "ab" against "abc" gives -1.
int compare_names(std::u16string_view a, std::u16string_view b) {
    // std::u16string_view compares char16_t as unsigned units, prefix first.
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

namespace {

// A field of 32 units must hold a NUL, with only zeros after it. For example, "v1" is two units, a
// NUL, then 29 zero units.
bool fixed_text_well_formed(const SkinImage& image, std::uint32_t at) {
    std::uint32_t i = 0;
    while (i < format::fixed_text_units && image.u16(at + 2 * i) != 0) ++i;
    if (i == format::fixed_text_units) return false;  // no NUL within 32 units
    // Each unit after the NUL must be zero.
    for (++i; i < format::fixed_text_units; ++i)
        if (image.u16(at + 2 * i) != 0) return false;
    return true;
}

}  // namespace

SkinImage::SkinImage(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {
    // A short block or a wrong magic leaves valid_ false, but the bytes are still kept for
    // bytes().
    if (bytes_.size() < format::header_size) return;
    for (std::uint32_t i = 0; i < format::magic.size(); ++i)
        if (u16(format::magic_at + 2 * i) != format::magic[i]) return;
    // The version tag spans bytes 8 to 71, ending where form_root_at begins. The device letters
    // span 476 to 539, ending at header_size.
    valid_ = fixed_text_well_formed(*this, format::version_tag_at) &&
             fixed_text_well_formed(*this, format::device_letters_at);
}

std::uint16_t SkinImage::u16(std::uint64_t at) const {
    if (!fits(at, 2)) return 0;
    // Little-endian. A read past the end gives 0.
    return static_cast<std::uint16_t>(bytes_[at] | bytes_[at + 1] << 8);
}

std::uint32_t SkinImage::u32(std::uint64_t at) const {
    if (!fits(at, 4)) return 0;
    return static_cast<std::uint32_t>(bytes_[at]) |
           static_cast<std::uint32_t>(bytes_[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes_[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes_[at + 3]) << 24;
}

// Reads unit by unit until the NUL. Running off the block yields nothing rather than a cut text.
std::optional<std::u16string> SkinImage::text(std::uint64_t at) const {
    if (at == 0) return std::nullopt;  // offset 0 is "none"
    std::u16string result;
    for (std::uint64_t p = at; fits(p, 2); p += 2) {
        const char16_t unit = u16(p);
        if (unit == 0) return result;
        result.push_back(unit);
    }
    return std::nullopt;
}

std::u16string SkinImage::fixed_text(std::uint32_t at) const {
    if (!valid_) return {};
    // On a valid image the constructor has already found the NUL, so text() succeeds here.
    return text(at).value_or(std::u16string());
}

std::u16string SkinImage::version_tag() const {
    return fixed_text(format::version_tag_at);
}
std::u16string SkinImage::device_letters() const {
    return fixed_text(format::device_letters_at);
}

host::Point SkinImage::design_resolution(std::uint32_t index) const {
    if (!valid_ || index >= format::resolution_count) return {};
    // Entry index i lies at 92 + 12·i. Index 31 gives width at 464 and height at 468; its four
    // unread bytes end just before the device letters at 476.
    const std::uint32_t at = format::resolutions_at + index * format::resolution_size;
    return {static_cast<std::int32_t>(u32(at)), static_cast<std::int32_t>(u32(at + 4))};
}

bool SkinImage::read_name_list(std::vector<std::u16string>& pictures,
                               std::vector<std::u16string>& font_specs) const {
    pictures.clear();
    font_specs.clear();
    if (!valid_) return false;
    // Summed in 64 bits, so two large 32-bit counts cannot wrap.
    const std::uint64_t count = std::uint64_t{picture_count()} + font_count();
    if (count == 0) return true;
    std::uint64_t at = u32(format::name_list_at);
    // Each name takes at least its NUL: a count the image cannot hold is refused
    // before anything is reserved for it.
    if (at == 0 || !fits(at, 2 * count)) return false;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::optional<std::u16string> name = text(at);
        if (!name) return false;
        // Advances past the units and the NUL; "ab" moves 6 bytes.
        at += 2 * (name->size() + 1);
        (i < picture_count() ? pictures : font_specs).push_back(std::move(*name));
    }
    return true;
}

SkinImage::Order SkinImage::compare_at(std::uint64_t at, std::u16string_view wanted) const {
    // The hot path of every query: one bound check per unit, no helper calls.
    if (at == 0 || at >= bytes_.size()) return Order::broken;
    // A trailing odd byte is never read as a unit.
    const std::uint64_t units = (bytes_.size() - at) / 2;
    const std::uint8_t* text = bytes_.data() + at;
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t unit = static_cast<char16_t>(text[2 * i] | text[2 * i + 1] << 8);
        if (i == wanted.size()) return unit == 0 ? Order::same : Order::before;
        if (unit == 0) return Order::after;
        // Units compare as unsigned numbers, matching compare_names.
        if (wanted[i] != unit) return wanted[i] < unit ? Order::before : Order::after;
    }
    return Order::broken;  // no NUL inside the image
}

std::uint32_t SkinImage::find_node(std::uint32_t root, std::u16string_view name) const {
    std::uint32_t node = root;
    // A descent through distinct nodes cannot be longer than the image holds
    // nodes; a longer one has met a cycle.
    for (std::uint64_t steps = 0; node != 0 && steps < max_walk(); ++steps) {
        if (!node_fits(node, format::node_size)) return 0;
        switch (compare_at(u32(node + format::node_name_at), name)) {
            case Order::same:
                return node;
            case Order::before:
                // Smaller names lie in the left subtree, larger ones in the right.
                node = u32(node + format::left_at);
                break;
            case Order::after:
                node = u32(node + format::right_at);
                break;
            case Order::broken:
                return 0;
        }
    }
    return 0;
}

std::uint32_t SkinImage::find_record(std::uint32_t begin, std::uint32_t end, std::uint32_t size,
                                     std::u16string_view name) const {
    // Refuses a zero record size, a missing array, reversed bounds, or an array outside the block.
    if (size == 0 || begin == 0 || end < begin || !fits(begin, end - begin)) return 0;
    std::uint32_t lo = 0;
    // Only whole records count. For example, begin 1000, end 1020 and size 8 give 2 records, and
    // the 4 leftover bytes are ignored.
    std::uint32_t hi = (end - begin) / size;
    while (lo != hi) {
        // A half-open search over [lo, hi). Each step shrinks the range, so it ends.
        const std::uint32_t mid = lo + (hi - lo) / 2;
        const std::uint32_t record = begin + mid * size;
        // Names are 16-bit offsets into the image's first 64 KB.
        switch (compare_at(u16(record), name)) {
            case Order::same:
                return record;
            case Order::before:
                hi = mid;
                break;
            case Order::after:
                lo = mid + 1;
                break;
            case Order::broken:
                return 0;
        }
    }
    return 0;
}

std::uint32_t SkinImage::find_record(std::uint32_t node, RecordKind kind,
                                     std::u16string_view name) const {
    if (!valid_ || !node_fits(node, format::node_size)) return 0;
    // The array bounds sit at 12 + 8·kind. For pictures (kind 3), begin is at node+36 and end at
    // node+40.
    const std::uint32_t at = node + format::array_at(kind);
    return find_record(u32(at), u32(at + 4), format::record_size(kind), name);
}

void SkinImage::visit_preorder(std::uint32_t root,
                               const std::function<void(std::uint32_t)>& visit) const {
    // seen stops revisits, and pending is the stack of nodes still to visit.
    std::unordered_set<std::uint32_t> seen;
    std::vector<std::uint32_t> pending;
    if (root != 0) pending.push_back(root);
    // The walk ends after max_walk() distinct nodes, even if more are pending.
    while (!pending.empty() && seen.size() < max_walk()) {
        const std::uint32_t node = pending.back();
        pending.pop_back();
        // Offsets outside the block and nodes already visited are dropped without a visit.
        if (!node_fits(node, format::node_size) || !seen.insert(node).second) continue;
        visit(node);
        // Right first, so that the whole left subtree is visited before it.
        if (const std::uint32_t right = u32(node + format::right_at)) pending.push_back(right);
        if (const std::uint32_t left = u32(node + format::left_at)) pending.push_back(left);
    }
}

std::u16string SkinImage::node_name(std::uint32_t node) const {
    if (!node_fits(node, format::node_size)) return {};
    const std::uint32_t at = u32(node + format::node_name_at);
    // A name offset of 0 means the node has no name.
    if (at == 0) return {};
    return text(at).value_or(std::u16string());
}

std::optional<std::int32_t> SkinImage::integer(std::uint32_t node, std::u16string_view name) const {
    const std::uint32_t r = find_record(node, RecordKind::integer, name);
    if (r == 0) return std::nullopt;
    // The value is the signed 32-bit number at byte 4 of the 8-byte record.
    return static_cast<std::int32_t>(u32(r + 4));
}

std::optional<host::Point> SkinImage::point(std::uint32_t node, std::u16string_view name) const {
    const std::uint32_t r = find_record(node, RecordKind::point, name);
    if (r == 0) return std::nullopt;
    // Two signed 16-bit coordinates at +2 and +4, so 0xFFFF reads as -1.
    return host::Point{static_cast<std::int16_t>(u16(r + 2)),
                       static_cast<std::int16_t>(u16(r + 4))};
}

std::optional<ColorBytes> SkinImage::color(std::uint32_t node, std::u16string_view name) const {
    const std::uint32_t r = find_record(node, RecordKind::color, name);
    if (r == 0) return std::nullopt;
    // The four bytes at +2 to +5, in stored order.
    return ColorBytes{bytes_[r + 2], bytes_[r + 3], bytes_[r + 4], bytes_[r + 5]};
}

std::optional<std::u16string> SkinImage::string(std::uint32_t node,
                                                std::u16string_view name) const {
    const std::uint32_t r = find_record(node, RecordKind::string, name);
    if (r == 0) return std::nullopt;
    // The value offset is 16-bit as well. An offset of 0 gives nothing.
    return text(u16(r + 2));
}

std::optional<std::uint32_t> SkinImage::font_index(std::uint32_t node,
                                                   std::u16string_view name) const {
    const std::uint32_t r = find_record(node, RecordKind::font, name);
    if (r == 0) return std::nullopt;
    // The 32-bit number at +4, as stored.
    return u32(r + 4);
}

std::optional<PictureRecord> SkinImage::picture(std::uint32_t node,
                                                std::u16string_view name) const {
    const std::uint32_t r = find_record(node, RecordKind::picture, name);
    if (r == 0) return std::nullopt;
    PictureRecord record;
    // Corner i is the pair of u16 values at r+2+4i and r+4+4i. Corner 3 reads +14 and +16, leaving
    // +18 for the picture index and +19 for the stretch flag.
    for (std::uint32_t i = 0; i < 4; ++i)
        record.corners[i] = {u16(r + 2 + 4 * i), u16(r + 4 + 4 * i)};
    record.picture = bytes_[r + 18];
    record.stretch = bytes_[r + 19] != 0;
    return record;
}

std::uint32_t SkinImage::control_root(std::uint32_t form) const {
    // The form node must have room for its 68 bytes.
    if (!valid_ || !node_fits(form, format::form_node_size)) return 0;
    return u32(form + format::control_root_at);
}

std::uint32_t SkinImage::control_count(std::uint32_t form) const {
    if (!valid_ || !node_fits(form, format::form_node_size)) return 0;
    // The number of 4-byte entries between the end of the node and the end of the block. For
    // example, 100 bytes left give 25.
    const std::uint64_t room =
        (bytes_.size() - form - format::form_node_size) / format::control_entry_size;
    const std::uint32_t count = u32(form + format::control_count_at);
    // A stored count larger than the room is cut to the room.
    return count < room ? count : static_cast<std::uint32_t>(room);
}

std::optional<ControlEntry> SkinImage::control(std::uint32_t form, std::uint32_t index) const {
    if (index >= control_count(form)) return std::nullopt;
    const std::uint64_t at =
        std::uint64_t{form} + format::control_list_at + 4 * std::uint64_t{index};
    const std::uint16_t name_at = u16(at);
    const std::uint16_t class_at = u16(at + 2);
    // Both offsets are 16-bit, so the texts lie in the first 64 KB. Either offset being 0 gives
    // nothing.
    if (name_at == 0 || class_at == 0) return std::nullopt;
    std::optional<std::u16string> name = text(name_at);
    std::optional<std::u16string> class_name = text(class_at);
    if (!name || !class_name) return std::nullopt;
    return ControlEntry{std::move(*name), std::move(*class_name)};
}

}  // namespace skinner
