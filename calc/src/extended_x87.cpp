// Extended on the x87 unit: long double with GCC on x86-64 is exactly the
// 80-bit format, and the unit's default control word (extended precision,
// round to nearest, all exceptions masked) is the numeric setting we need.
//
// Failures are found from the x87 status flags. Each operation is one asm
// block that clears the flags, operates and reads the status word, so the
// compiler can neither fold the operation at compile time nor move it away
// from its check.
#include <bit>
#include <cfloat>
#include <cmath>
#include <stdexcept>

#include "extended_bulk.h"
#include "mervolt/calc/extended.h"
#include "mervolt/calc/failures.h"

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384,
              "this implementation needs long double to be the x87 80-bit format");

namespace mervolt::calc {
namespace {

static_assert(sizeof(Extended) == sizeof(long double));

long double native(Extended x) { return std::bit_cast<long double>(x); }
Extended extended(long double x) { return std::bit_cast<Extended>(x); }

// x87 status word: the exception flags that end a calculation.
constexpr std::uint16_t kInvalid = 0x01;
constexpr std::uint16_t kZeroDivide = 0x04;
constexpr std::uint16_t kOverflow = 0x08;

[[noreturn]] void fail(std::uint16_t status)
{
    if (status & kInvalid)
        throw EInvalidOp();
    if (status & kZeroDivide)
        throw EZeroDivide();
    throw EOverflow();
}

void check(std::uint16_t status)
{
    if (status & (kInvalid | kZeroDivide | kOverflow)) [[unlikely]]
        fail(status);
}

// a and b start in st(0) and st(1); the popping instruction leaves the
// result in st(0). Operand order of the AT&T mnemonics (fsubp computes
// st(0) - st(1) here) is pinned down by the arithmetic tests.
#define MERVOLT_X87_BINARY(name, insn)                                                      \
    Extended name(Extended x, Extended y)                                                   \
    {                                                                                       \
        long double result;                                                                 \
        std::uint16_t status;                                                               \
        __asm__ __volatile__("fnclex\n\t" insn "\n\tfnstsw %1"                              \
                             : "=t"(result), "=a"(status)                                   \
                             : "0"(native(x)), "u"(native(y))                               \
                             : "st(1)");                                                    \
        check(status);                                                                      \
        return extended(result);                                                            \
    }

MERVOLT_X87_BINARY(add, "faddp")
MERVOLT_X87_BINARY(subtract, "fsubp")
MERVOLT_X87_BINARY(multiply, "fmulp")
MERVOLT_X87_BINARY(divide, "fdivp")

#undef MERVOLT_X87_BINARY

}  // namespace

Extended Extended::fromInt(std::int64_t value)
{
    return extended(static_cast<long double>(value));  // exact: 64-bit significand
}

Extended Extended::fromDouble(double value)
{
    if (!std::isfinite(value))
        throw std::invalid_argument("Extended::fromDouble: not a finite value");
    return extended(static_cast<long double>(value));  // exact
}

Extended operator+(Extended a, Extended b) { return add(a, b); }
Extended operator-(Extended a, Extended b) { return subtract(a, b); }
Extended operator*(Extended a, Extended b) { return multiply(a, b); }
Extended operator/(Extended a, Extended b) { return divide(a, b); }

bool operator==(Extended a, Extended b) { return native(a) == native(b); }

std::partial_ordering operator<=>(Extended a, Extended b) { return native(a) <=> native(b); }

std::int64_t Extended::round() const
{
    // fistp rounds by the control word (to nearest, ties to even) and flags
    // invalid when the result does not fit.
    std::int64_t result;
    std::uint16_t status;
    __asm__ __volatile__("fnclex\n\tfistpll %0\n\tfnstsw %1"
                         : "=m"(result), "=a"(status)
                         : "t"(native(*this))
                         : "st");
    check(status & kInvalid);
    return result;
}

double Extended::store() const
{
    // fstp to a double rounds once, to nearest with ties to even, giving a
    // subnormal double or zero below the normal range.
    double result;
    std::uint16_t status;
    __asm__ __volatile__("fnclex\n\tfstpl %0\n\tfnstsw %1"
                         : "=m"(result), "=a"(status)
                         : "t"(native(*this))
                         : "st");
    check(status & kOverflow);
    return result;
}

namespace detail {

Extended timesTenRepeatedly(Extended value, std::size_t count)
{
    // The flags are sticky: clear them once, multiply, read them once.
    long double x = native(value);
    const long double ten = 10;
    std::uint16_t status;
    __asm__ __volatile__("fnclex" : "+t"(x));
    for (std::size_t i = 0; i < count; ++i) {
        x *= ten;
        if ((i & 1023) == 1023 && x > LDBL_MAX)
            break;  // overflowed; spare the rest of a very long text
    }
    __asm__ __volatile__("fnstsw %1" : "+t"(x), "=a"(status));
    check(status & kOverflow);
    return extended(x);
}

}  // namespace detail
}  // namespace mervolt::calc
