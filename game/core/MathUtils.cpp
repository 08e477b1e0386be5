#include "game/core/MathUtils.h"

#include <cmath>
#include <cstdlib>

namespace game {

double MathUtils::GetEffectiveNumber(double d, int32_t n) {
    if (d == 0 || !std::isfinite(d)) return d;
    const double magnitude = std::fabs(d);
    const int32_t k = (d > 1 || d < -1) ? -static_cast<int32_t>(std::log10(magnitude)) - 1
                                        : static_cast<int32_t>(std::log10(1 / magnitude));
    const int32_t m = n + k;
    if (m >= 0) {
        // Scale, round half to even, scale back: the rounding of the platform this mirrors.
        // Beyond 1e16 a double has no fraction left to round.
        if (magnitude >= 1e16) return d;
        const double power = std::pow(10.0, m);
        const double scaled = d * power;
        if (!std::isfinite(power) || !std::isfinite(scaled)) return d;
        return std::nearbyint(scaled) / power;
    }
    const double p = std::pow(10.0, -m);
    return p * std::trunc(d / p);
}

int32_t MathUtils::GetDigitsOfNumber(int32_t n) {
    int64_t v = std::llabs(static_cast<int64_t>(n));
    int32_t digits = 1;
    while (v >= 10) {
        v /= 10;
        ++digits;
    }
    return digits;
}

int32_t MathUtils::GetSameDigitNumber(int32_t n) {
    int32_t unit = 1;
    for (int32_t i = 1; i < GetDigitsOfNumber(n); ++i) unit *= 10;
    return unit;
}

}  // namespace game
