#pragma once
// A fraction of two 32-bit integers, compared exactly: the loudness measures of
// the conversion filter are kept this way so no rounding decides a gain.
#include <cstdint>

namespace audio {

struct Fraction {
    int32_t numerator = 0;
    int32_t denominator = 0;
};

// a > b by value, with 64-bit cross products and the denominators' signs taken
// into account. A zero denominator: 0/0 counts as 0, x/0 as larger than every
// finite value when x > 0 and smaller when x < 0; two of them never compare
// greater.
bool greater(const Fraction& a, const Fraction& b);

}  // namespace audio
