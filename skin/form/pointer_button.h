#pragma once
// The pointer's buttons as the form engine tells them apart: the stylus tip
// (the desktop's left button) and the context press (a stylus hold, or the
// desktop's right button). No input of this device gives a third.
namespace skinner {

enum PointerButton : int { pointer_primary = 0, pointer_context = 1 };
inline constexpr int kPointerButtonCount = 2;

}  // namespace skinner
