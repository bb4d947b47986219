#pragma once
// The on-screen keyboard's keys: three pages (Latin and Cyrillic letters, and
// digits with symbols) of four rows on a grid of twelve columns, and where
// each key lies in the panel. Pure data and geometry; no state.
#include <span>
#include <string_view>

#include "host/gfx/geometry.h"

namespace host::sip {

enum class SipPage { latin, cyrillic, symbols };

enum class SipAction {
    character,  // types `lower` (or `upper` while shifted)
    backspace,
    enter,
    space,
    shift,     // off -> shifted for one character -> caps lock -> off
    symbols,   // to the digits and symbols page
    letters,   // back to the letters of the current alphabet
    alphabet,  // switches between Latin and Cyrillic letters
    left,
    right,
};

struct SipKey {
    SipAction action;
    char16_t lower = 0;
    char16_t upper = 0;
    int row = 0;     // 0..kSipRows-1, from the top
    int column = 0;  // 0..kSipColumns-1
    int width = 1;   // in columns
};

inline constexpr int kSipRows = 4;
inline constexpr int kSipColumns = 12;
// The panel's height at scale 1, above the menu strip.
inline constexpr int kSipHeight = 80;

// Every key of a page, row by row, left to right.
std::span<const SipKey> sip_keys(SipPage page);

// A key's rectangle inside the panel (screen pixels), its gap to the next
// key and to the panel's top line taken off.
Rect sip_key_rect(const SipKey& key, const Rect& panel, int scale);
// The key of the page under a point, or null (the gaps count to the nearest
// key, so a tap between two keys is never lost).
const SipKey* sip_key_at(SipPage page, const Rect& panel, int scale, Point p);

// The virtual key a key sends with its character (0: the character alone,
// as the desktop sends typed text without a key of its own).
int sip_virtual_key(const SipKey& key);

}  // namespace host::sip
