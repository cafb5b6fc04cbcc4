// SPDX-License-Identifier: GPL-3.0-or-later
// Writing number texts: FloatToStr, then its steps in the order it takes
// them: the magnitude to 18 significant digits, those rounded to 15, and the
// text laid out in fixed or scientific notation (numtext.h gives the rules).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "extended_bulk.h"
#include "mervolt/calc/numtext.h"
#include "power_steps.h"

namespace mervolt::calc {
namespace {

constexpr std::int64_t kTenTo15 = 1'000'000'000'000'000;
constexpr std::int64_t kTenTo17 = 100'000'000'000'000'000;
constexpr std::int64_t kTenTo18 = 1'000'000'000'000'000'000;

// A positive value 0.d1d2…dcount × 10^exponent, its digits as an integer.
struct Decimal {
    std::uint64_t digits;
    int count;
    int exponent;
};

Decimal eighteenDigits(Extended magnitude);
Decimal fifteenDigits(Decimal d);
std::string layOut(bool negative, Decimal d, char separator);

}  // namespace

std::string FloatToStr(Extended value, char separator)
{
    if (value.isZero() || value.isSubnormal())
        return "0";
    const Extended magnitude = value.negative() ? -value : value;
    return layOut(value.negative(), fifteenDigits(eighteenDigits(magnitude)), separator);
}

namespace {

// ---- 18 significant digits

// floor(log10(2^x)) for |x| < 16600 (checked over that whole range).
int floorLog10OfPowerOfTwo(int x) { return static_cast<int>((static_cast<std::int64_t>(x) * 1292913986) >> 32); }

// The value scaled by 10^scale and rounded to an integer (inline: GCC then
// builds the steps in place, as it did before they moved to power_steps.h).
inline std::int64_t scaledAndRounded(Extended value, int scale)
{
    const detail::PowerSteps steps(scale);
    return detail::roundScaled(value, steps.factors(), steps.divide());
}

// The magnitude to 18 significant digits: multiplied by the power of ten that
// brings it to at least 10^17 and below 10^18, rounded to an integer, ties to
// even. A rounding up to 10^18 carries: the digits become 1 and the exponent
// grows by one. The magnitude is positive and normal.
Decimal eighteenDigits(Extended magnitude)
{
    // The magnitude lies in [2^(e+63), 2^(e+64)), so floor(log10) of it is k
    // or k + 1. Scaled for k, it lies below 2 × 10^18; beyond 10^18 the
    // scale was one too large.
    const int k = floorLog10OfPowerOfTwo(magnitude.exponent() + 63);
    int scale = 17 - k;
    std::int64_t rounded = scaledAndRounded(magnitude, scale);
    if (rounded > kTenTo18) {
        --scale;
        rounded = scaledAndRounded(magnitude, scale);
    }
    if (rounded >= kTenTo18)
        return {kTenTo17, 18, 18 - scale + 1};
    return {static_cast<std::uint64_t>(rounded), 18, 18 - scale};
}

// ---- 15 significant digits

// 18 digits to at most 15: the 16th digit, 5 or more, rounds up; a carry out
// of the first digit leaves the single digit 1 and grows the exponent. Then
// trailing zeros go.
Decimal fifteenDigits(Decimal d)
{
    std::uint64_t digits = d.digits / 1000;
    if ((d.digits / 100) % 10 >= 5)
        ++digits;
    int exponent = d.exponent;
    if (digits == kTenTo15) {
        digits /= 10;
        ++exponent;
    }
    int count = 15;
    while (digits % 10 == 0) {
        digits /= 10;
        --count;
    }
    return {digits, count, exponent};
}

// ---- The text

// At most 23 characters: "-", 15 digits, the separator, "E-4951" and so on.
class TextBuffer {
public:
    void put(char c) { text_[size_++] = c; }
    void put(char c, int times)
    {
        for (int i = 0; i < times; ++i)
            put(c);
    }
    void put(const char* chars, int count)
    {
        for (int i = 0; i < count; ++i)
            put(chars[i]);
    }
    void putDecimal(int value)
    {
        char reversed[8];
        int n = 0;
        do {
            reversed[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (n > 0)
            put(reversed[--n]);
    }
    std::string str() const { return std::string(text_.data(), size_); }

private:
    std::array<char, 32> text_;
    std::size_t size_ = 0;
};

// Fixed notation for -3 <= X <= 15, scientific with "E" otherwise.
std::string layOut(bool negative, Decimal d, char separator)
{
    char digits[15] = {};
    for (int i = d.count - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + d.digits % 10);
        d.digits /= 10;
    }
    const int m = d.count;
    const int x = d.exponent;

    TextBuffer text;
    if (negative)
        text.put('-');
    if (x >= 1 && x <= 15) {
        text.put(digits, std::min(m, x));
        text.put('0', x - m);
        if (m > x) {
            text.put(separator);
            text.put(digits + x, m - x);
        }
    } else if (x <= 0 && x >= -3) {
        text.put('0');
        text.put(separator);
        text.put('0', -x);
        text.put(digits, m);
    } else {
        text.put(digits[0]);
        if (m > 1) {
            text.put(separator);
            text.put(digits + 1, m - 1);
        }
        text.put('E');
        if (x - 1 < 0)
            text.put('-');
        text.putDecimal(x - 1 < 0 ? 1 - x : x - 1);
    }
    return text.str();
}

}  // namespace
}  // namespace mervolt::calc
