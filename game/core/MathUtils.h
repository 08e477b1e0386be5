#pragma once
#include <cstdint>

namespace game {

class MathUtils {
public:
    // `d` kept to `n` significant digits: rounded (a tie to the even digit) where the last kept
    // digit lies after the decimal point, truncated toward zero where it lies before it
    // (123456 to 4 digits is 123400).
    static double GetEffectiveNumber(double d, int32_t n);
    // Decimal digits of |n|; 1 for 0.
    static int32_t GetDigitsOfNumber(int32_t n);
    // 10 to the power (digits of n - 1): the unit of the leading digit (345 gives 100).
    static int32_t GetSameDigitNumber(int32_t n);
};

}  // namespace game
