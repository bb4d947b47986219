#pragma once
// ControlWaveform: a sound's waveform as one min/max column per pixel, with
// the marked fragment shaded, its start and end marks, remembered marks and
// the play head; a slider the user taps or drags to seek.
//
// Every place is a fraction of the whole sound (0 start, 1 end). The view
// shows the window [first, last) of the sound, the whole of it unless
// set_window zooms in; a window reaching past either end leaves those columns
// empty. Like a slider it never moves by itself: a tap or a drag reports the
// fraction under the stylus (on_position_changed), and the owner sets the
// marks and the head.
//
// Skin properties (colours, each optional): "Background", "Shade" (the
// fragment's background), "Unplayed" and "Played" (the wave before and after
// the head), "Pending" (the middle line where nothing is known yet), "Mark",
// "Previous" (remembered marks), "Head"; a "Frame" picture drawn over the
// whole control, with "BorderMin" / "BorderMax" the frame's insets;
// "MarkWidth" and "HeadWidth" in pixels of the design.
//
// poll() follows the source: new slices repaint only their columns, a new
// generation the whole view.
#include <cstdint>

#include "skin/form/control.h"
#include "skin/picture/color.h"
#include "skin/waveform/waveform_source.h"

namespace skinner {

class ControlWaveform : public Control {
public:
    static constexpr double kNone = -1;

    ControlWaveform(Container& container, std::u16string name, int mode = mode_skinned);

    // The source drawn from (null: an empty view); not owned.
    void set_source(WaveformSource* source);
    // Refreshes the source and looks at it; true when something was invalidated.
    bool poll();
    // Polls on a timer of its own until the source settles: every `first`
    // seconds until the first slices show, then every `then` seconds.
    void follow(double first, double then);
    // The part of the sound shown, as fractions; last > first.
    void set_window(double first, double last);
    double window_first() const { return window_first_; }
    double window_last() const { return window_last_; }
    // The fragment's bounds and the play head; kNone hides one.
    void set_marks(double start, double end, double head);
    void set_previous(double start, double end);
    double start() const { return start_; }
    double end() const { return end_; }
    double head() const { return head_; }

    // The fraction of the sound at a point (clamped to the sound and the window).
    double value_at(host::Point point) const;
    // The x of a fraction, in form pixels (may lie outside the view).
    double x_of(double fraction) const;

    void on_pointer_down(host::Point point, bool double_click) override;
    void on_pointer_move(host::Point point) override;
    void on_pointer_up(host::Point point) override;
    void on_pointer_cancel() override { dragging_ = false; }
    void paint(host::DeviceContext& dc, host::Point dirty_origin, host::Size dirty_size) override;
    void read_properties() override;
    void on_control_timer() override;
    bool dragging() const { return dragging_; }

private:
    void read_wave_properties();
    host::Rect inner() const;
    // Invalidates the columns between two fractions (either order), marks included.
    void invalidate_between(double a, double b);
    void invalidate_columns(std::int32_t from, std::int32_t to);

    WaveformSource* source_ = nullptr;
    std::uint32_t drawn_generation_ = 0;
    std::int64_t drawn_filled_ = 0;
    std::int64_t drawn_length_ = 0;
    double window_first_ = 0;
    double window_last_ = 1;
    double start_ = kNone;
    double end_ = kNone;
    double head_ = kNone;
    double previous_start_ = kNone;
    double previous_end_ = kNone;
    bool dragging_ = false;
    double follow_then_ = 0;  // the slower interval once slices show; 0: not following

    Color background_{16, 24, 40, 255};
    Color shade_{40, 56, 88, 255};
    Color unplayed_{120, 160, 220, 255};
    Color played_{240, 170, 60, 255};
    Color pending_{60, 72, 96, 255};
    Color mark_{255, 255, 255, 255};
    Color previous_{150, 150, 150, 255};
    Color head_colour_{255, 80, 80, 255};
    Picture frame_;
    host::Point border_min_;
    host::Point border_max_;
    std::int32_t mark_width_ = 1;
    std::int32_t head_width_ = 1;
};

}  // namespace skinner
