// SPDX-License-Identifier: GPL-3.0-or-later
// Extended on the x87 unit: long double with GCC on x86-64 is exactly the
// 80-bit format, and the unit's default control word (extended precision,
// round to nearest, every exception masked) is the numeric setting we need.
//
// How failures are found. With the exceptions masked, the unit answers an
// overflow and a division by zero with an infinity and an invalid operation
// with a NaN. No Extended ever holds either, so every operand is finite, and
// an operation's result is not finite exactly when that operation failed; the
// operands then tell which failure it was (a division looks at its divisor
// before it divides). The check reads the result itself, so it can neither
// be separated from its operation nor fooled by constant folding, and it
// needs none of the status-word instructions, which cost more than the
// arithmetic. The sticky status flags are cleared on every failure, so none
// stays pending.
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <span>
#include <stdexcept>

#include "extended_bulk.h"
#include "extended_layout.h"
#include "mervolt/calc/extended.h"
#include "mervolt/calc/failures.h"
#include "times_ten_carries.h"

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381,
              "this implementation needs long double to be the x87 80-bit format");

namespace mervolt::calc {
namespace {

static_assert(sizeof(Extended) == sizeof(long double));

// The 80 bits of an Extended, as the layout has them.
struct Bits {
    std::uint64_t significand;
    std::uint16_t signExponent;
    unsigned char unused[6];  // where the layout has no bits

    // Read field by field, which leaves a value passed in registers there.
    static Bits of(const Extended& x)
    {
        Bits bits{};
        std::memcpy(&bits.significand, &x, sizeof bits.significand);
        std::memcpy(&bits.signExponent, reinterpret_cast<const unsigned char*>(&x) + sizeof bits.significand,
                    sizeof bits.signExponent);
        return bits;
    }
};

long double native(Extended x) { return std::bit_cast<long double>(x); }

// The value of an Extended that stays in memory (a table entry), loaded
// straight from there: the same 80 bits, without a copy on the way.
long double loaded(const Extended& x)
{
    long double value;
    __asm__("fldt %1" : "=t"(value) : "m"(x));
    return value;
}

template <typename Failure> [[noreturn]] void fail()
{
    __asm__ __volatile__("fnclex");
    throw Failure();
}

// The result of additions, subtractions or multiplications of finite values,
// or of divisions by non-zero ones.
long double finite(long double result)
{
    if (!std::isfinite(result)) [[unlikely]] {
        if (std::isnan(result))
            fail<EInvalidOp>();
        fail<EOverflow>();
    }
    return result;
}

// The same, as an Extended. The result is stored once, and the test reads
// the exponent field of the stored bits (all ones for an infinity or a NaN,
// whose significands tell them apart) in the two bytes where it lies: a
// wider read of a value just stored in two parts would wait for the store
// to complete.
Extended checked(long double result)
{
    struct {
        std::uint64_t significand;
        std::uint16_t signExponent;
    } stored;
    __asm__("fstpt %0" : "=m"(stored) : "t"(result) : "st");
    if ((stored.signExponent & layout::kExponentMask) == layout::kExponentMask) [[unlikely]] {
        if (stored.significand != std::uint64_t{1} << 63)
            fail<EInvalidOp>();
        fail<EOverflow>();
    }
    return std::bit_cast<Extended>(Bits{stored.significand, stored.signExponent, {}});
}

std::int64_t roundToInteger(long double x)
{
    // Rounded to nearest with ties to even, x fits in 64 bits exactly when it
    // lies above -2^63 - 1 and below 2^63 - 0.5 (that tie goes up to 2^63).
    // Both bounds are extended values.
    if (!(x > -0x1p63L - 1 && x < 0x1p63L - 0.5L)) [[unlikely]]
        fail<EInvalidOp>();
    // fistp rounds by the control word: to nearest, ties to even.
    std::int64_t result;
    __asm__("fistpll %0" : "=m"(result) : "t"(x) : "st");
    return result;
}

// x multiplied (divided) by each factor in turn, kept in the unit's register
// between the steps (the same 80-bit format, so the same roundings). Factors
// are finite and non-zero: an overflow stays an infinity to the end.
long double applyAll(long double x, detail::Factors factors, bool divide)
{
    for (const Extended* factor : factors)
        x = divide ? x / loaded(*factor) : x * loaded(*factor);
    return x;
}

}  // namespace

Extended Extended::fromInt(std::int64_t value)
{
    return std::bit_cast<Extended>(static_cast<long double>(value));  // exact: 64-bit significand
}

Extended Extended::fromDouble(double value)
{
    if (!std::isfinite(value))
        throw std::invalid_argument("Extended::fromDouble: not a finite value");
    return std::bit_cast<Extended>(static_cast<long double>(value));  // exact
}

Extended operator+(Extended a, Extended b) { return checked(native(a) + native(b)); }
Extended operator-(Extended a, Extended b) { return checked(native(a) - native(b)); }
Extended operator*(Extended a, Extended b) { return checked(native(a) * native(b)); }

Extended operator/(Extended a, Extended b)
{
    // The divisor is looked at first, in the bits at hand: a quotient held
    // in the unit across a call would have to be stored and loaded again.
    if (Bits::of(b).significand == 0) [[unlikely]] {
        if (Bits::of(a).significand == 0)
            fail<EInvalidOp>();  // 0 ÷ 0
        fail<EZeroDivide>();
    }
    return checked(native(a) / native(b));
}

bool operator==(Extended a, Extended b) { return native(a) == native(b); }

std::partial_ordering operator<=>(Extended a, Extended b) { return native(a) <=> native(b); }

std::int64_t Extended::round() const { return roundToInteger(native(*this)); }

double Extended::store() const
{
    // To a double in one rounding, to nearest with ties to even, giving a
    // subnormal double or zero below the normal range, an infinity above it.
    const double result = static_cast<double>(native(*this));
    if (std::isinf(result)) [[unlikely]]
        fail<EOverflow>();
    return result;
}

namespace detail {

Extended timesTenRepeatedly(Extended value, std::size_t count)
{
    const Bits bits = Bits::of(value);
    const int biased = bits.signExponent & layout::kExponentMask;
    if (biased == 0) {  // zero or subnormal
        long double x = native(value);
        for (std::size_t i = 0; i < count; ++i) {
            x *= 10;
            if ((i & 1023) == 1023 && std::isinf(x))
                break;  // overflowed already; spare the rest of a very long text
        }
        return checked(x);
    }
    // Each step at least multiplies by 8: past this many, the value has
    // certainly overflowed.
    constexpr long kLargestExponent = layout::kMaxBiasedExponent - layout::kBias - (layout::kSignificandBits - 1);
    constexpr int kExponentOffset = layout::kBias + (layout::kSignificandBits - 1);
    long exponent = biased - kExponentOffset;
    if (count > static_cast<std::size_t>(kLargestExponent - exponent) / 3 + 1)
        fail<EOverflow>();
    // The roundings on the significand, several steps at once.
    std::uint64_t significand = bits.significand;
    timesTenOnSignificand(significand, exponent, count);
    if (exponent > kLargestExponent)
        fail<EOverflow>();
    const auto signExponent =
        static_cast<std::uint16_t>((bits.signExponent & layout::kSignBit) | (exponent + kExponentOffset));
    return std::bit_cast<Extended>(Bits{significand, signExponent, {}});
}

Extended scaleInteger(bool negative, std::uint64_t integer, Factors factors, bool divide)
{
    const auto value = static_cast<long double>(integer);  // exact
    return checked(applyAll(negative ? -value : value, factors, divide));
}

Extended scaleValue(Extended value, Factors factors, bool divide)
{
    return checked(applyAll(native(value), factors, divide));
}

std::int64_t roundScaled(Extended value, Factors factors, bool divide)
{
    return roundToInteger(finite(applyAll(native(value), factors, divide)));
}

}  // namespace detail
}  // namespace mervolt::calc
