#pragma once
// The main form's position bar ("pbPosition"): the marked fragment and the
// play position over the length of the file, and a slider the user taps or
// drags to seek. Like the slider it never moves by itself: it reports the
// value under the stylus (on_position_changed) and the form sets the values.
#include "skin/form/control.h"

namespace app {

class PositionBar : public skinner::Control {
public:
    PositionBar(skinner::Container& container, std::u16string name, int mode = mode_skinned);

    // Clamps both to [0, 1]; a change is stored and repainted.
    void set(double first, double second);
    double first() const { return first_; }
    double second() const { return second_; }

    // The slider interface: the user chose a value, a value was set, and the
    // value a point of the bar stands for.
    virtual void user_moved(double value);
    virtual void value_changed();
    virtual double value_at(host::Point point) const;

    void on_pointer_down(host::Point point, bool double_click) override;
    void on_pointer_move(host::Point point) override;
    void on_pointer_up(host::Point point) override;
    void on_pointer_cancel() override { dragging_ = false; }
    void paint(host::DeviceContext& dc, host::Point dirty_origin, host::Size dirty_size) override;
    void read_properties() override;

    bool dragging() const { return dragging_; }

private:
    void read_bar_properties();

    skinner::Picture middle_;
    skinner::Picture left_;
    skinner::Picture right_;
    host::Point border_min_;
    host::Point border_max_;
    std::int32_t track_width_ = 0;
    double first_ = 0;
    double second_ = 0;
    bool dragging_ = false;
};

}  // namespace app
