#pragma once
// The slider family: a value in [0, 1] drawn as a bar with a thumb. The user
// drags the thumb; the slider reports the value the pointer points at
// (on_position_changed) and never moves by itself: the form calls set_value
// when it accepts the value.
#include "skin/form/control.h"

namespace skinner {

class ControlTrack : public Control {
public:
    ControlTrack(Container& container, std::u16string name, int mode = mode_skinned);

    void on_pointer_down(host::Point point, bool double_click) override;
    void on_pointer_move(host::Point point) override;
    void on_pointer_up(host::Point point) override;
    void on_pointer_cancel() override { dragging_ = false; }
    void read_properties() override;

    // The value the user moves, for the kinds of slider to refine.
    virtual void user_moved(double value);
    virtual void value_changed();
    virtual double value_at(host::Point point) const = 0;

    // Clamps to [0, 1]; a different value is stored, told and repainted.
    void set_value(double value);
    double value() const { return value_; }
    bool dragging() const { return dragging_; }

protected:
    const Picture& background() const { return background_; }
    const Picture& track() const { return track_; }
    const Picture& track_disabled() const { return track_disabled_; }

private:
    void read_track_properties();

    Picture background_;
    Picture track_;
    Picture track_disabled_;
    double value_ = 0;
    bool dragging_ = false;
};

}  // namespace skinner
