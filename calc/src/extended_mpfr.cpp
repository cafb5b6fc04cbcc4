// SPDX-License-Identifier: GPL-3.0-or-later
// Extended on GNU MPFR: the x87 unit's results, bit for bit, on any processor.
//
// Values stay in the 80-bit pattern. Each operation unpacks its operands into
// MPFR numbers of 64-bit precision (exactly), computes with rounding to
// nearest, ties to even, brings the result into the x87's exponent range
// (failing on overflow, emulating gradual underflow with mpfr_subnormalize)
// and packs it again. Division by zero is decided before dividing.
//
// MPFR writes a non-zero number as ±0.1b…b × 2^e. In that notation the x87
// range is:
//   largest finite   (2^64 − 1) × 2^16320 = 0.11…1 × 2^16384   -> emax 16384
//   smallest normal  2^−16382             = 0.1 × 2^−16381
//   smallest subnormal 2^−16445           = 0.1 × 2^−16444      -> emin −16444
// mpfr_subnormalize treats every exponent below emin + precision − 1 = −16381
// as subnormal and rounds it to the bits left above 2^−16445, which is exactly
// the x87's denormal grid. Doubles are handled the same way with precision 53,
// emin −1073 and emax 1024.
#include "mervolt/calc/extended.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>

#define MPFR_USE_INTMAX_T 1
#include <mpfr.h>

#include "extended_bulk.h"
#include "extended_layout.h"
#include "mervolt/calc/failures.h"

namespace mervolt::calc {
namespace {

using layout::kSubnormalExponent;

constexpr mpfr_prec_t kPrecision = 64;
constexpr mpfr_exp_t kEmin = -16444;
constexpr mpfr_exp_t kEmax = 16384;
constexpr mpfr_exp_t kSmallestNormalExp = kEmin + kPrecision - 1;  // -16381

constexpr mpfr_prec_t kDoublePrecision = 53;
constexpr mpfr_exp_t kDoubleEmin = -1073;
constexpr mpfr_exp_t kDoubleEmax = 1024;

static_assert(GMP_NAIL_BITS == 0 && 64 % GMP_NUMB_BITS == 0, "the 64-bit significand must fill whole limbs");
static_assert(sizeof(intmax_t) == sizeof(std::int64_t));

constexpr int kLimbs = 64 / GMP_NUMB_BITS;

// An MPFR number whose significand lives in the object itself (MPFR's custom
// interface): no allocation per operation. Not copyable, since the MPFR
// struct points into it.
template <mpfr_prec_t Precision> class Number {
public:
    Number()
    {
        mpfr_custom_init(limbs_, Precision);
        mpfr_custom_init_set(value_, MPFR_ZERO_KIND, 0, Precision, limbs_);
    }
    Number(const Number&) = delete;
    Number& operator=(const Number&) = delete;

    mpfr_ptr get() { return value_; }
    mpfr_srcptr get() const { return value_; }

    // (-1)^negative × significand × 2^exponent, which must fit the precision.
    void set(bool negative, std::uint64_t significand, long exponent)
    {
        static_assert(Precision == kPrecision, "fills exactly the limbs of 64 bits");
        if (significand == 0) {
            mpfr_custom_init_set(value_, negative ? -MPFR_ZERO_KIND : MPFR_ZERO_KIND, 0, Precision, limbs_);
            return;
        }
        const int shift = std::countl_zero(significand);
        const std::uint64_t normalized = significand << shift;
        for (int i = 0; i < kLimbs; ++i)
            limbs_[i] = static_cast<mp_limb_t>(normalized >> (i * GMP_NUMB_BITS));
        const mpfr_exp_t e = exponent + 64 - shift;
        mpfr_custom_init_set(value_, negative ? -MPFR_REGULAR_KIND : MPFR_REGULAR_KIND, e, Precision, limbs_);
    }

    // The significand as 64 bits with the leading bit on top (0 for zero).
    std::uint64_t significand() const
    {
        static_assert(Precision == kPrecision, "reads exactly the limbs of 64 bits");
        if (mpfr_zero_p(value_))
            return 0;
        const auto* limbs = static_cast<const mp_limb_t*>(mpfr_custom_get_significand(value_));
        std::uint64_t bits = 0;
        for (int i = 0; i < kLimbs; ++i)
            bits |= static_cast<std::uint64_t>(limbs[i]) << (i * GMP_NUMB_BITS);
        return bits;
    }

private:
    mp_limb_t limbs_[(Precision + GMP_NUMB_BITS - 1) / GMP_NUMB_BITS];
    mpfr_t value_;
};

using ExtendedNumber = Number<kPrecision>;
using DoubleNumber = Number<kDoublePrecision>;

// Sets MPFR's exponent range for a while and puts the previous one back when
// it ends, also when a failure is thrown, so that other users of MPFR in the
// process keep theirs.
class ExponentRange {
public:
    ExponentRange(mpfr_exp_t emin, mpfr_exp_t emax) : savedEmin_(mpfr_get_emin()), savedEmax_(mpfr_get_emax())
    {
        set(emin, emax);
    }
    ~ExponentRange() { set(savedEmin_, savedEmax_); }
    ExponentRange(const ExponentRange&) = delete;
    ExponentRange& operator=(const ExponentRange&) = delete;

private:
    static void set(mpfr_exp_t emin, mpfr_exp_t emax)
    {
        mpfr_set_emin(emin);
        mpfr_set_emax(emax);
    }

    mpfr_exp_t savedEmin_;
    mpfr_exp_t savedEmax_;
};

// Every exact sum, difference, product or quotient of two extended values,
// and ten times one, has an exponent well within ±40000. MPFR's default
// range (about ±2^30) holds them, so the operations run there and round to
// 64 bits without ever meeting its limits; the x87 range is applied
// afterwards (see fit). Only a caller who narrowed the range gets it widened
// for the moment. Switching the range on every operation would cost more
// than the operation itself.
class WorkingRange {
public:
    WorkingRange()
    {
        if (mpfr_get_emin() > kWorkingEmin || mpfr_get_emax() < kWorkingEmax) [[unlikely]]
            range_.emplace(kWorkingEmin, kWorkingEmax);
    }

private:
    static constexpr mpfr_exp_t kWorkingEmin = -40000;
    static constexpr mpfr_exp_t kWorkingEmax = 40000;
    std::optional<ExponentRange> range_;
};

// Brings a result, rounded to its precision in the working range with the
// given ternary value, into the range emin .. emax of a format whose normal
// numbers have the full precision: an overflow fails, a result below the
// normal range is rounded again to the bits the format has left there. The
// ternary value lets mpfr_check_range and mpfr_subnormalize round as if from
// the exact result, so there is no double rounding.
template <mpfr_prec_t Precision> void fit(Number<Precision>& result, int ternary, mpfr_exp_t emin, mpfr_exp_t emax)
{
    mpfr_ptr r = result.get();
    if (mpfr_nan_p(r))
        throw EInvalidOp();
    if (mpfr_inf_p(r))
        throw EOverflow();
    if (mpfr_zero_p(r))
        return;
    const mpfr_exp_t e = mpfr_get_exp(r);
    if (e > emax)
        throw EOverflow();
    if (e < emin + Precision - 1) {
        ExponentRange range(emin, emax);
        ternary = mpfr_check_range(r, ternary, MPFR_RNDN);
        mpfr_subnormalize(r, ternary, MPFR_RNDN);
    }
}

void load(ExtendedNumber& number, Extended x) { number.set(x.negative(), x.significand(), x.exponent()); }

// The extended value of a number fitted to the x87 range.
Extended unload(const ExtendedNumber& number)
{
    const bool negative = mpfr_signbit(number.get()) != 0;
    const std::uint64_t significand = number.significand();
    if (significand == 0)
        return Extended::fromParts(negative, 0, 0);
    const mpfr_exp_t e = mpfr_get_exp(number.get());
    if (e >= kSmallestNormalExp)
        return Extended::fromParts(negative, significand, static_cast<int>(e - 64));
    // Subnormal: mpfr_subnormalize has cleared the bits this shift drops.
    return Extended::fromParts(negative, significand >> (kSmallestNormalExp - e), kSubnormalExponent);
}

using Operation = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

Extended compute(Operation operation, Extended a, Extended b)
{
    WorkingRange range;
    ExtendedNumber x, y, result;
    load(x, a);
    load(y, b);
    const int ternary = operation(result.get(), x.get(), y.get(), MPFR_RNDN);
    fit(result, ternary, kEmin, kEmax);
    return unload(result);
}

}  // namespace

Extended Extended::fromInt(std::int64_t value)
{
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return fromParts(negative, magnitude, 0);  // exact: 64 bits fit
}

Extended Extended::fromDouble(double value)
{
    if (!std::isfinite(value))
        throw std::invalid_argument("Extended::fromDouble: not a finite value");
    // Exact: the double's 53 bits fit, and its subnormals are normal here.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0)
        return fromParts(negative, fraction, -1074);
    return fromParts(negative, fraction | (std::uint64_t{1} << 52), biased - 1075);
}

Extended operator+(Extended a, Extended b) { return compute(&mpfr_add, a, b); }

Extended operator-(Extended a, Extended b) { return compute(&mpfr_sub, a, b); }

Extended operator*(Extended a, Extended b) { return compute(&mpfr_mul, a, b); }

Extended operator/(Extended a, Extended b)
{
    if (b.isZero()) {
        if (a.isZero())
            throw EInvalidOp();
        throw EZeroDivide();
    }
    return compute(&mpfr_div, a, b);
}

bool operator==(Extended a, Extended b) { return (a <=> b) == 0; }

std::partial_ordering operator<=>(Extended a, Extended b)
{
    WorkingRange range;
    ExtendedNumber x, y;
    load(x, a);
    load(y, b);
    const int order = mpfr_cmp(x.get(), y.get());
    if (order < 0)
        return std::partial_ordering::less;
    if (order > 0)
        return std::partial_ordering::greater;
    return std::partial_ordering::equivalent;
}

std::int64_t Extended::round() const
{
    WorkingRange range;
    ExtendedNumber x, integer;
    load(x, *this);
    // Exact: below 2^63 the integer needs few bits, above it x is one already.
    mpfr_rint(integer.get(), x.get(), MPFR_RNDN);
    if (!mpfr_fits_intmax_p(integer.get(), MPFR_RNDN))
        throw EInvalidOp();
    return mpfr_get_sj(integer.get(), MPFR_RNDN);
}

double Extended::store() const
{
    WorkingRange range;
    ExtendedNumber x;
    DoubleNumber rounded;
    load(x, *this);
    const int ternary = mpfr_set(rounded.get(), x.get(), MPFR_RNDN);
    fit(rounded, ternary, kDoubleEmin, kDoubleEmax);
    return mpfr_get_d(rounded.get(), MPFR_RNDN);  // exact
}

namespace detail {

Extended timesTenRepeatedly(Extended value, std::size_t count)
{
    if (count == 0 || value.isZero())
        return value;
    WorkingRange range;
    ExtendedNumber x;
    load(x, value);
    // A non-zero value overflows after at most about ten thousand steps, so
    // checking each one costs nothing that matters.
    for (std::size_t i = 0; i < count; ++i) {
        const int ternary = mpfr_mul_ui(x.get(), x.get(), 10, MPFR_RNDN);
        fit(x, ternary, kEmin, kEmax);
    }
    return unload(x);
}

}  // namespace detail
}  // namespace mervolt::calc
