#pragma once
// The shell's shapes in its shared look: gradients, rounded panels with an
// edge and a top highlight, focus rings, and the dimming behind modal
// windows. Corners are anti-aliased against what is already drawn beneath,
// so panels sit cleanly on any background. All measures are in pixels of the
// context; callers multiply the palette's measures by the shell's scale.
#include <optional>

#include "host/gfx/device_context.h"
#include "host/shell/chrome_palette.h"

namespace host::chrome {

// The colour of row `y` of `rows` in a vertical gradient.
Pixel gradient_at(Gradient g, int y, int rows);
// `over` laid on `under` with an opacity of alpha / 255.
Pixel blend(Pixel under, Pixel over, int alpha);

void fill_gradient(DeviceContext& dc, const Rect& r, Gradient g);

// A rounded rectangle: an edge of `edge_width` along its outline and, when
// given, a fill inside it whose first `highlight_rows` rows take the
// highlight colour. Without a fill the inside is left untouched (a ring).
struct RoundedLook {
    std::optional<Gradient> fill;
    Pixel edge = kSurfaceEdge;
    int edge_width = 1;
    int radius = 0;
    std::optional<Pixel> highlight;
    int highlight_rows = 0;
};
void paint_rounded(DeviceContext& dc, const Rect& r, const RoundedLook& look);

// How a shell button shows its state.
enum class ButtonState { rest, pressed, accent, disabled };
// A button of the shell (the top bar's OK, a message box's OK) at `scale`:
// the surface at rest, amber when pressed or the primary action, greyed
// when disabled.
void paint_button(DeviceContext& dc, const Rect& r, ButtonState state, int scale);
// The text colour that reads on a button in that state.
Pixel button_text(ButtonState state);
// The amber focus ring just inside `r`.
void paint_focus_ring(DeviceContext& dc, const Rect& r, int scale);

// Darkens `r` (what is drawn there already) towards black, as behind a
// modal dialog.
void dim(DeviceContext& dc, const Rect& r, int alpha = kDimAlpha);

}  // namespace host::chrome
