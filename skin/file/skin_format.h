#pragma once
// The byte layout of a binary skin, shared by the loader and by skinc, which
// writes it. All integers are little-endian, all texts UTF-16LE. An offset is a
// byte position from the start of the skin image; 0 means "none".
#include <array>
#include <cstddef>
#include <cstdint>

namespace skinner::format {

// Header.
constexpr std::uint32_t header_size = 540;
constexpr std::array<char16_t, 4> magic = {0x0421, 0x043A, 0x0438, 0x043D};
constexpr std::uint32_t magic_at = 0;
constexpr std::uint32_t version_tag_at = 8;
constexpr std::uint32_t form_root_at = 72;
constexpr std::uint32_t kind_root_at = 76;
constexpr std::uint32_t picture_count_at = 80;
constexpr std::uint32_t font_count_at = 84;
constexpr std::uint32_t name_list_at = 88;
constexpr std::uint32_t resolutions_at = 92;
constexpr std::uint32_t resolution_count = 32;
constexpr std::uint32_t resolution_size = 12;  // width, height, 4 unread bytes
constexpr std::uint32_t device_letters_at = 476;
// A fixed text field: at most 31 units, a NUL, zeros up to the 32nd unit.
constexpr std::uint32_t fixed_text_units = 32;

// Property-set nodes. Control and kind nodes end after the six record arrays;
// form nodes add their control tree and their control list.
constexpr std::uint32_t left_at = 0;
constexpr std::uint32_t right_at = 4;
constexpr std::uint32_t node_name_at = 8;
constexpr std::uint32_t node_size = 60;
constexpr std::uint32_t control_root_at = 60;
constexpr std::uint32_t control_count_at = 64;
constexpr std::uint32_t control_list_at = 68;
constexpr std::uint32_t form_node_size = 68;     // plus 4 bytes per listed control
constexpr std::uint32_t control_entry_size = 4;  // u16 name offset, u16 class offset

// The six record arrays of a node, in node order; each is (begin, end).
enum class RecordKind { integer, point, string, picture, color, font };
constexpr std::size_t record_kind_count = 6;
constexpr std::uint32_t array_at(RecordKind kind) {
    return 12 + 8 * static_cast<std::uint32_t>(kind);
}
constexpr std::uint32_t record_size(RecordKind kind) {
    constexpr std::uint32_t sizes[] = {8, 6, 4, 20, 6, 8};
    return sizes[static_cast<std::size_t>(kind)];
}

// Records name themselves (and string values) with 16-bit offsets, so those
// texts must lie within the image's first 64 KB.
constexpr std::uint32_t name_window = 0x10000;

}  // namespace skinner::format
