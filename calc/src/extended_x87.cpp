// Extended on the x87 unit: long double with GCC on x86-64 is exactly the
// 80-bit format, and the unit's default control word (extended precision,
// round to nearest, every exception masked) is the numeric setting we need.
//
// How failures are found. With the exceptions masked, the unit answers an
// overflow and a division by zero with an infinity and an invalid operation
// with a NaN. No Extended ever holds either, so every operand is finite, and
// an operation's result is not finite exactly when that operation failed; the
// operands then tell which failure it was. The check reads the result itself,
// so it can neither be separated from its operation nor fooled by constant
// folding (a folded 1/0 is still an infinity), and it needs none of the
// status-word instructions, which cost more than the arithmetic. The sticky
// status flags are cleared on every failure, so none stays pending.
#include <bit>
#include <cfloat>
#include <cmath>
#include <span>
#include <stdexcept>

#include "extended_bulk.h"
#include "extended_layout.h"
#include "mervolt/calc/extended.h"
#include "mervolt/calc/failures.h"

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381,
              "this implementation needs long double to be the x87 80-bit format");

namespace mervolt::calc {
namespace {

static_assert(sizeof(Extended) == sizeof(long double));

long double native(Extended x) { return std::bit_cast<long double>(x); }

// The value of an Extended that stays in memory (a table entry), loaded
// straight from there: the same 80 bits, without a copy on the way.
long double loaded(const Extended& x)
{
    long double value;
    __asm__("fldt %1" : "=t"(value) : "m"(x));
    return value;
}

template <typename Failure>
[[noreturn]] void fail()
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
    struct Layout {
        std::uint64_t significand;
        std::uint16_t signExponent;
        std::uint16_t unused[3];
    };
    return std::bit_cast<Extended>(Layout{stored.significand, stored.signExponent, {}});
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
    const long double result = native(a) / native(b);
    if (b.isZero()) [[unlikely]] {
        if (a.isZero())
            fail<EInvalidOp>();  // 0 ÷ 0
        fail<EZeroDivide>();
    }
    return checked(result);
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
    long double x = native(value);
    for (std::size_t i = 0; i < count; ++i) {
        x *= 10;
        if ((i & 1023) == 1023 && std::isinf(x))
            break;  // overflowed already; spare the rest of a very long text
    }
    return checked(x);
}

Extended scaleInteger(bool negative, std::uint64_t integer, Factors factors, bool divide)
{
    const auto value = static_cast<long double>(integer);  // exact
    return checked(applyAll(negative ? -value : value, factors, divide));
}

std::int64_t roundScaled(Extended value, Factors factors, bool divide)
{
    return roundToInteger(finite(applyAll(native(value), factors, divide)));
}

}  // namespace detail
}  // namespace mervolt::calc
