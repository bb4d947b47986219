#pragma once
// What the fragment playback asks of the form that shows it: the deferred
// start timer, the "chkPlay" check box and the position bar. It never asks
// for another panel: the end of the file is reported by tick's result.
// Called on the user-interface thread only.
namespace app {

class PlaybackHost {
public:
    virtual ~PlaybackHost() = default;
    // The one-shot 1 s timer after which playback starts from the beginning.
    virtual void arm_deferred_start() = 0;
    virtual void cancel_deferred_start() = 0;
    virtual void set_play_checked(bool checked) = 0;
    // Fractions of the file's length, not yet clamped.
    virtual void set_bar(double first, double second) = 0;
};

}  // namespace app
