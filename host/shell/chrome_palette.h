#pragma once
// The colours and shape measures of everything the shell draws in the device
// screen (top bar, soft-key and command bars, message boxes, popup menus, the
// on-screen keyboard, cursors): one dark navy look shared with the skins.
// Measures are given at scale 1 (a 240-pixel-wide screen) and multiplied by
// the shell's scale.
#include "host/gfx/surface.h"

namespace host::chrome {

// A vertical gradient, top colour to bottom colour.
struct Gradient {
    Pixel top;
    Pixel bottom;
};

// The screen behind everything.
inline constexpr Gradient kScreen{rgb(0x1B, 0x2E, 0x4A), rgb(0x0F, 0x1A, 0x2B)};

// Surfaces: buttons at rest, panels, dialog bodies, popup menus.
inline constexpr Gradient kSurface{rgb(0x24, 0x40, 0x6A), rgb(0x1B, 0x33, 0x54)};
inline constexpr Pixel kSurfaceEdge = rgb(0x0D, 0x1F, 0x33);
inline constexpr Pixel kSurfaceHighlight = rgb(0x3A, 0x5C, 0x8C);  // 1 px at the top, inside

// The accent: focus ring, selection, primary action, pressed keys, progress.
inline constexpr Gradient kAccent{rgb(0xF2, 0xA2, 0x2C), rgb(0xFF, 0xD4, 0x5C)};
inline constexpr Pixel kAccentText = rgb(0x1A, 0x12, 0x06);
inline constexpr Pixel kPressed = rgb(0xC9, 0x81, 0x14);  // the accent, darkened

// Text.
inline constexpr Pixel kTextPrimary = rgb(0xE8, 0xEE, 0xF8);
inline constexpr Pixel kTextSecondary = rgb(0x9F, 0xB8, 0xD3);
inline constexpr Pixel kTextDisabled = rgb(0x5A, 0x6E, 0x88);
inline constexpr Pixel kSurfaceDisabled = rgb(0x1E, 0x2C, 0x40);

// Icons of message boxes and questions.
inline constexpr Pixel kIconError = rgb(0xE0, 0x56, 0x4A);
inline constexpr Pixel kIconWarning = rgb(0xF2, 0xA2, 0x2C);
inline constexpr Pixel kIconInfo = rgb(0x5F, 0xA8, 0xE8);

// The top bar: white title over a dark gradient, a line at its bottom.
inline constexpr Gradient kTopBar{rgb(0x17, 0x32, 0x50), rgb(0x0D, 0x1F, 0x33)};
inline constexpr Pixel kTopBarLine = rgb(0x2F, 0x5D, 0x8A);
inline constexpr Pixel kTopBarText = rgb(0xFF, 0xFF, 0xFF);

// The soft-key and command bar at the bottom, a line at its top.
inline constexpr Gradient kCommandBar{rgb(0x1B, 0x2E, 0x4A), rgb(0x13, 0x22, 0x38)};
inline constexpr Pixel kCommandBarLine = rgb(0x2F, 0x5D, 0x8A);
inline constexpr Pixel kKeyText = rgb(0xE8, 0xEE, 0xF8);
inline constexpr Pixel kKeyDivider = rgb(0x2F, 0x5D, 0x8A);
inline constexpr Pixel kKeyGreyed = rgb(0x5A, 0x6E, 0x88);

// Behind a modal dialog the form is darkened: black at this opacity (0-255).
inline constexpr Pixel kDimColour = rgb(0x00, 0x00, 0x00);
inline constexpr int kDimAlpha = 115;  // 45 %

// Shapes at scale 1.
inline constexpr int kCornerRadius = 6;
inline constexpr int kEdgeWidth = 1;
inline constexpr int kFocusRingWidth = 2;

}  // namespace host::chrome
