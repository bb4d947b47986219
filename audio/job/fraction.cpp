/*
 * Compares two fractions exactly, settling zero denominators first and cross-multiplying
 * otherwise.
 */
#include "audio/job/fraction.h"

namespace audio {

namespace {

int sign(int64_t v) {
    return (v > 0) - (v < 0);
}

}  // namespace

bool greater(const Fraction& a, const Fraction& b) {
    if (a.denominator == 0 && b.denominator == 0) return false;
    // Against x/0, only the sign of the other side matters.
    if (a.denominator == 0) {
        if (a.numerator != 0) return a.numerator > 0;
        return sign(b.numerator) * sign(b.denominator) < 0;
    }
    if (b.denominator == 0) {
        if (b.numerator != 0) return b.numerator < 0;
        return sign(a.numerator) * sign(a.denominator) > 0;
    }
    // Two 32-bit factors always fit in 64 bits, so neither product overflows.
    const int64_t left = int64_t{a.numerator} * b.denominator;
    const int64_t right = int64_t{b.numerator} * a.denominator;
    // A negative product of denominators flips the inequality. For 1/-2 against 0/1: left 1, right
    // 0, signs differ, and 1 < 0 gives false.
    const bool positive = sign(a.denominator) * sign(b.denominator) > 0;
    return positive ? left > right : left < right;
}

}  // namespace audio
