#pragma once
// A skin image held in one block and read in place. Every read is checked
// against the block: an offset, count or size that points outside it reads as
// "nothing", a text without its NUL inside the block is no text, and every
// walk through a tree is bounded, so a damaged or hostile skin yields defaults
// and is never read out of bounds nor walked forever.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/gfx/geometry.h"
#include "skin/file/skin_format.h"

namespace skinner {

using ColorBytes = std::array<std::uint8_t, 4>;

// A nine-slice region of a listed picture: source top-left, inner top-left,
// inner bottom-right, source bottom-right (exclusive), in unscaled pixels.
struct PictureRecord {
    std::array<host::Point, 4> corners;
    std::uint8_t picture = 0;
    bool stretch = false;
};

struct ControlEntry {
    std::u16string name;
    std::u16string class_name;
};

// The order of names in trees and record arrays: UTF-16 units compared as
// unsigned numbers, a prefix before the longer name.
int compare_names(std::u16string_view a, std::u16string_view b);

class SkinImage {
public:
    SkinImage() = default;
    // Takes the block and checks the header; see valid().
    explicit SkinImage(std::vector<std::uint8_t> bytes);

    // The header is present: at least 540 bytes, the magic, and two
    // well-formed fixed text fields.
    bool valid() const { return valid_; }
    // Drops the header (a picture failed to load); queries then find nothing.
    void invalidate() { valid_ = false; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    // Header fields; zero or empty when the skin is invalid.
    std::u16string version_tag() const;
    std::u16string device_letters() const;
    std::uint32_t form_root() const { return header_u32(format::form_root_at); }
    std::uint32_t kind_root() const { return header_u32(format::kind_root_at); }
    std::uint32_t picture_count() const { return header_u32(format::picture_count_at); }
    std::uint32_t font_count() const { return header_u32(format::font_count_at); }
    host::Point design_resolution(std::uint32_t index) const;

    // The picture names and font specs of the name list. False when the list
    // does not fit in the image (a name without its NUL inside it).
    bool read_name_list(std::vector<std::u16string>& pictures,
                        std::vector<std::u16string>& font_specs) const;

    // Tree descent from `root`; 0 when not found or when the walk leaves the
    // image or runs longer than the image could hold distinct nodes.
    std::uint32_t find_node(std::uint32_t root, std::u16string_view name) const;
    // Binary search over a sorted record array; the record's offset or 0.
    std::uint32_t find_record(std::uint32_t begin, std::uint32_t end, std::uint32_t size,
                              std::u16string_view name) const;
    std::uint32_t find_record(std::uint32_t node, format::RecordKind kind,
                              std::u16string_view name) const;

    // Visits the tree at `root` in pre-order (node, left subtree, right
    // subtree), each node at most once: a child that leads back to a visited
    // node is a cycle and is not followed.
    void visit_preorder(std::uint32_t root,
                        const std::function<void(std::uint32_t node)>& visit) const;

    std::u16string node_name(std::uint32_t node) const;

    // Readers: the record of that kind and name in the node, or nothing.
    std::optional<std::int32_t> integer(std::uint32_t node, std::u16string_view name) const;
    std::optional<host::Point> point(std::uint32_t node, std::u16string_view name) const;
    std::optional<ColorBytes> color(std::uint32_t node, std::u16string_view name) const;
    std::optional<std::u16string> string(std::uint32_t node, std::u16string_view name) const;
    std::optional<std::uint32_t> font_index(std::uint32_t node, std::u16string_view name) const;
    std::optional<PictureRecord> picture(std::uint32_t node, std::u16string_view name) const;

    // A form node's control tree and control list. The count is cut to the
    // entries that lie inside the image.
    std::uint32_t control_root(std::uint32_t form) const;
    std::uint32_t control_count(std::uint32_t form) const;
    std::optional<ControlEntry> control(std::uint32_t form, std::uint32_t index) const;

    // Raw reads; zero outside the image.
    std::uint16_t u16(std::uint64_t at) const;
    std::uint32_t u32(std::uint64_t at) const;
    // The NUL-terminated text at `at`, or nothing when it has no NUL in the image.
    std::optional<std::u16string> text(std::uint64_t at) const;

private:
    enum class Order { before, same, after, broken };
    Order compare_at(std::uint64_t at, std::u16string_view wanted) const;
    bool fits(std::uint64_t at, std::uint64_t length) const {
        return at <= bytes_.size() && length <= bytes_.size() - at;
    }
    bool node_fits(std::uint32_t node, std::uint32_t size) const {
        return node != 0 && fits(node, size);
    }
    std::uint32_t header_u32(std::uint32_t at) const { return valid_ ? u32(at) : 0; }
    std::u16string fixed_text(std::uint32_t at) const;
    std::uint64_t max_walk() const { return bytes_.size() / format::node_size + 1; }

    std::vector<std::uint8_t> bytes_;
    bool valid_ = false;
};

}  // namespace skinner
