/*
 * Scales each 8- or 16-bit sample of a block by the gain of its frame's place in the window.
 * Frames are counted across blocks in counter_, and every method takes the filter's recursive
 * lock.
 */
#include "audio/player/fade_window.h"

#include <algorithm>
#include <cstring>

namespace audio {

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// The gain u / t of the frame at count c, for the window (m, g) in frames.
struct Gain {
    int64_t u;
    int64_t t;
};

// Frames from g on take the window's end level, frames in (m, g) a straight line, and frames up to
// m its start level. With m=0, g=100 and c=25, a fade-in gives 25/100 and a fade-out 75/100.
Gain gain_at(int64_t c, int64_t m, int64_t g, bool fade_in) {
    if (c >= g) return fade_in ? Gain{1, 1} : Gain{0, 1};
    if (c > m) return fade_in ? Gain{c - m, g - m} : Gain{g - c, g - m};
    return fade_in ? Gain{0, 1} : Gain{1, 1};
}

void scale_16(uint8_t* p, Gain k) {
    const auto s = static_cast<int16_t>(p[0] | p[1] << 8);
    // The product is clamped to the 16-bit range before being split back into two little-endian
    // bytes.
    const int64_t v = std::clamp<int64_t>(s * k.u / k.t, -32768, 32767);
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

// 8-bit samples are unsigned around 128, so they are scaled about that centre.
void scale_8(uint8_t* p, Gain k) {
    *p = static_cast<uint8_t>(std::clamp<int64_t>((*p - 128) * k.u / k.t + 128, 0, 255));
}

}  // namespace

void FadeWindow::set(double a, double b, bool fade_in) {
    Guard guard(lock());
    a_ = a;
    b_ = b;
    fade_in_ = fade_in;
    counter_ = 0;
    rate_ = 0;
}

void FadeWindow::reset() {
    Guard guard(lock());
    counter_ = 0;
    rate_ = 0;
}

double FadeWindow::elapsed() const {
    Guard guard(lock());
    return rate_ == 0 ? 0.0 : static_cast<double>(counter_) / rate_;
}

Block FadeWindow::transform(const Block& in) {
    Guard guard(lock());
    rate_ = in.sample_rate;
    const int64_t n = frames(in);
    const auto m = static_cast<int64_t>(rate_ * a_);
    const auto g = static_cast<int64_t>(rate_ * b_);
    const bool shaped_depth = in.bits_per_sample == 8 || in.bits_per_sample == 16;
    // Some blocks only advance the count: after a finished fade-in, before a fade-out whose slope
    // starts past this block, when empty, or at another depth.
    if ((fade_in_ && counter_ >= g) || (!fade_in_ && m >= counter_ + n) || n == 0 ||
        !shaped_depth) {
        counter_ += n;
        return in;
    }
    Block out = in;
    // The samples are copied into a new buffer before being scaled in place.
    out.data = Buffer(in.data.data(), in.length());
    uint8_t* p = out.data.writable_data();
    const size_t width = static_cast<size_t>(in.bits_per_sample / 8);
    const size_t samples_per_frame = static_cast<size_t>(in.channels);
    for (int64_t f = 0; f < n; ++f, ++counter_) {
        const Gain k = gain_at(counter_, m, g, fade_in_);
        for (size_t s = 0; s < samples_per_frame; ++s, p += width) {
            if (width == 2) {
                scale_16(p, k);
            } else {
                scale_8(p, k);
            }
        }
    }
    return out;
}

}  // namespace audio
