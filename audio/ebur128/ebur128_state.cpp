/*
 * Owns one libebur128 state in integrated mode behind a private struct, made only for a positive
 * channel count and rate; every method checks for it, so a refused format simply measures nothing.
 */
#include "audio/ebur128/ebur128_state.h"

#include <ebur128.h>

#include <cmath>
#include <limits>

namespace audio {

struct Ebur128State::State {
    ebur128_state* library;
};

Ebur128State::Ebur128State(int32_t channels, int32_t rate) {
    if (channels <= 0 || rate <= 0) return;
    ebur128_state* library = ebur128_init(static_cast<unsigned>(channels),
                                          static_cast<unsigned long>(rate), EBUR128_MODE_I);
    if (library) state_ = new State{library};
}

Ebur128State::~Ebur128State() {
    if (!state_) return;
    // The library takes the pointer's address and frees the state through it.
    ebur128_destroy(&state_->library);
    delete state_;
}

bool Ebur128State::ok() const {
    return state_ != nullptr;
}

void Ebur128State::add(const int16_t* samples, int64_t frames) {
    if (state_ && frames > 0)
        ebur128_add_frames_short(state_->library, samples, static_cast<size_t>(frames));
}

void Ebur128State::add(const float* samples, int64_t frames) {
    if (state_ && frames > 0)
        ebur128_add_frames_float(state_->library, samples, static_cast<size_t>(frames));
}

double Ebur128State::loudness() const {
    double lufs = -std::numeric_limits<double>::infinity();
    // A library failure and a non-finite result (silence) both come out as minus infinity.
    if (!state_ || ebur128_loudness_global(state_->library, &lufs) != EBUR128_SUCCESS)
        return -std::numeric_limits<double>::infinity();
    return std::isfinite(lufs) ? lufs : -std::numeric_limits<double>::infinity();
}

double Ebur128State::recent_energy(uint32_t ms) const {
    double lufs = 0;
    if (!state_ || ebur128_loudness_window(state_->library, ms, &lufs) != EBUR128_SUCCESS ||
        !std::isfinite(lufs))
        return 0;
    // The library reports -0.691 + 10 log10(energy).
    return std::pow(10.0, (lufs + 0.691) / 10);
}

}  // namespace audio
