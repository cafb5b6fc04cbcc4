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
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <span>
#include <stdexcept>
#include <utility>

#include "extended_bulk.h"
#include "extended_layout.h"
#include "mervolt/calc/extended.h"
#include "mervolt/calc/failures.h"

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

// ---- Multiplying by ten many times
//
// For a normal value s × 2^e (s the 64-bit significand, top bit set),
// value × 10 = 5s × 2^(e + 1), and 5s, below 2^67, is rounded to 64 bits by
// dropping r = 2 bits when 5s < 2^66 and r = 3 bits otherwise. The unit
// takes one rounded multiply per step, each waiting for the one before; the
// same roundings done on the significand in integers can take several steps
// at once:
//
// With r1 … rK fixed and R their sum, K steps give 5^K × (s >> R) plus a
// small carry that depends on the low R + 1 bits of s alone: each step's
// rounding looks only at the bits it drops and at the parity of what it
// keeps. And which r1 … rK apply depends on s through K thresholds: for the
// significands between two of them the pattern is the same. So the carry is
// a table, one row per pattern, and a block of K steps is a few compares, a
// shift, a multiply, a look-up and an add.

// The significand of 5s rounded to nearest, ties to even, r bits dropped.
// Any s < 2^64 / 5 × 2^r; for a significand, r is what lostBits gives.
constexpr std::uint64_t timesFiveRounded(std::uint64_t s, int r)
{
    const std::uint64_t mask = (std::uint64_t{1} << r) - 1;
    const std::uint64_t low = 5 * (s & mask);
    const std::uint64_t kept = 5 * (s >> r) + (low >> r);
    const std::uint64_t dropped = low & mask;
    const std::uint64_t half = std::uint64_t{1} << (r - 1);
    return kept + ((dropped > half || (dropped == half && (kept & 1) != 0)) ? 1 : 0);
}

// From this significand on, 5s reaches 2^66: ceil(2^66 / 5).
constexpr std::uint64_t kDropsThree = 4 * (UINT64_MAX / 5) + 1;
static_assert(kDropsThree % 4 == 1 && 5 * (kDropsThree - 1) == 0 - std::uint64_t{4});

constexpr int lostBits(std::uint64_t significand) { return significand >= kDropsThree ? 3 : 2; }

// The bits dropped by K steps from significand s, one bit per step (1 for r = 3).
template <int K>
constexpr unsigned dropPattern(std::uint64_t s)
{
    unsigned pattern = 0;
    for (int i = 0; i < K; ++i) {
        const int r = lostBits(s);
        pattern |= (r == 3 ? 1u : 0u) << i;
        s = timesFiveRounded(s, r);
    }
    return pattern;
}

constexpr std::uint64_t powerOfFive(int k) { return k == 0 ? 1 : 5 * powerOfFive(k - 1); }

// K steps at once. The significands from 2^63 up fall into K + 1 runs, each
// with one pattern of dropped bits: run i starts at first[i] and drops
// lost[i] bits in all.
template <int K>
struct Block {
    static constexpr int kRuns = K + 1;
    std::array<std::uint64_t, kRuns> first{};
    std::array<unsigned, kRuns> pattern{};
    std::array<int, kRuns> lost{};
};

template <int K>
constexpr Block<K> findRuns()
{
    Block<K> block;
    std::uint64_t s = std::uint64_t{1} << 63;
    int runs = 0;
    for (;;) {
        const unsigned pattern = dropPattern<K>(s);
        if (runs == Block<K>::kRuns)
            throw "more runs than expected";  // not a constant expression: stops the build
        block.first[runs] = s;
        block.pattern[runs] = pattern;
        block.lost[runs] = 0;
        for (int i = 0; i < K; ++i)
            block.lost[runs] += (pattern >> i & 1) != 0 ? 3 : 2;
        ++runs;
        if (dropPattern<K>(UINT64_MAX) == pattern)
            break;
        // Within a run the steps only grow with s, so each threshold is
        // crossed once: the run ends where the pattern first changes.
        std::uint64_t inRun = s;
        std::uint64_t beyond = UINT64_MAX;
        while (beyond - inRun > 1) {
            const std::uint64_t middle = inRun + (beyond - inRun) / 2;
            (dropPattern<K>(middle) == pattern ? inRun : beyond) = middle;
        }
        s = beyond;
    }
    if (runs != Block<K>::kRuns)
        throw "fewer runs than expected";
    return block;
}

template <int K>
constexpr int maxLost(const Block<K>& block)
{
    int most = 0;
    for (const int lost : block.lost)
        most = lost > most ? lost : most;
    return most;
}

// The carries of a block: for run i and the low bits b of s,
// K steps(s) = 5^K × (s >> lost[i]) + carry[i][b].
template <int K, int IndexBits>
constexpr auto carryTable(const Block<K>& block)
{
    std::array<std::array<std::uint16_t, std::size_t{1} << IndexBits>, Block<K>::kRuns> carries{};
    for (int run = 0; run < Block<K>::kRuns; ++run) {
        for (std::uint64_t low = 0; low < (std::uint64_t{1} << IndexBits); ++low) {
            std::uint64_t s = low;
            for (int i = 0; i < K; ++i)
                s = timesFiveRounded(s, (block.pattern[run] >> i & 1) != 0 ? 3 : 2);
            const std::uint64_t carry = s - powerOfFive(K) * (low >> block.lost[run]);
            if (carry > UINT16_MAX)
                throw "carry too large";
            carries[run][low] = static_cast<std::uint16_t>(carry);
        }
    }
    return carries;
}

// The first run that drops more bits than run 0: the runs drop the same
// number of bits up to it, and one more from there on, so the shift needs
// one compare, not the run.
template <int K>
constexpr std::size_t firstRunLosingMore(const Block<K>& block)
{
    std::size_t run = 0;
    while (run < block.lost.size() && block.lost[run] == block.lost[0])
        ++run;
    for (std::size_t i = run; i < block.lost.size(); ++i)
        if (block.lost[i] != block.lost[0] + 1)
            throw "the bits dropped differ by more than one";
    return run;
}

// Where the run of the next block lies, for the significands of one run:
// from the run base on, one further for each start passed. The runs of K
// steps that follow the significands of one run are consecutive, which the
// runs of 2K steps tell.
struct NextRun {
    std::size_t base = 0;
    std::array<std::uint64_t, 2> from{UINT64_MAX, UINT64_MAX};
};

template <int K>
constexpr std::array<NextRun, Block<K>::kRuns> nextRuns(const Block<K>& once)
{
    const Block<2 * K> twice = findRuns<2 * K>();
    auto runWithPattern = [&](unsigned pattern) {
        for (std::size_t run = 0; run < once.pattern.size(); ++run)
            if (once.pattern[run] == pattern)
                return run;
        throw "no run with this pattern";
    };
    std::array<NextRun, Block<K>::kRuns> result{};
    for (std::size_t run = 0; run < once.pattern.size(); ++run) {
        std::size_t parts = 0;
        for (std::size_t j = 0; j < twice.pattern.size(); ++j) {
            if ((twice.pattern[j] & ((1u << K) - 1)) != once.pattern[run])
                continue;
            const std::size_t next = runWithPattern(twice.pattern[j] >> K);
            if (parts == 0) {
                result[run].base = next;
            } else {
                if (parts > result[run].from.size() || next != result[run].base + parts)
                    throw "the next runs are not consecutive";
                result[run].from[parts - 1] = twice.first[j];
            }
            ++parts;
        }
    }
    return result;
}

// K steps on a significand s (top bit set) and its exponent e.
template <int K>
class StepBlock {
public:
    static void apply(std::uint64_t& s, long& e)
    {
        const std::size_t run = runOf(s, std::make_index_sequence<Block<K>::kRuns - 1>());
        const int lost = kRuns.lost[0] + (s >= kRuns.first[kFirstRunLosingMore] ? 1 : 0);
        s = powerOfFive(K) * (s >> lost) + kCarries[run][s & kIndexMask];
        e += K + lost;
    }

    // count blocks in a row. Each block needs the run of its significand,
    // which would wait for the block before; here it comes from the run of
    // the block before and two compares, while that block's carry is loaded.
    static void applyRepeatedly(std::uint64_t& s, long& e, std::size_t count)
    {
        if (count == 0)
            return;
        std::size_t run = runOf(s, std::make_index_sequence<Block<K>::kRuns - 1>());
        for (; count > 0; --count) {
            const NextRun& next = kNextRuns[run];
            const std::size_t nextRun = next.base + (s >= next.from[0] ? 1 : 0) + (s >= next.from[1] ? 1 : 0);
            const int lost = kRuns.lost[0] + (run >= kFirstRunLosingMore ? 1 : 0);
            s = powerOfFive(K) * (s >> lost) + kCarries[run][s & kIndexMask];
            e += K + lost;
            run = nextRun;
        }
    }

private:
    static constexpr Block<K> kRuns = findRuns<K>();
    static constexpr int kIndexBits = maxLost(kRuns) + 1;
    static constexpr std::uint64_t kIndexMask = (std::uint64_t{1} << kIndexBits) - 1;
    static constexpr auto kCarries = carryTable<K, kIndexBits>(kRuns);
    static constexpr std::size_t kFirstRunLosingMore = firstRunLosingMore(kRuns);
    static constexpr std::array<NextRun, Block<K>::kRuns> kNextRuns = nextRuns(kRuns);

    // Which run s falls in: the number of run starts after the first that
    // it has reached, each compare on its own.
    template <std::size_t... I>
    static std::size_t runOf(std::uint64_t s, std::index_sequence<I...>)
    {
        return (... + static_cast<std::size_t>(s >= kRuns.first[I + 1]));
    }
};

// The significand s (top bit set) and exponent e of a value, multiplied by
// ten count times; the exponent grows without bound.
void timesTenOnSignificand(std::uint64_t& s, long& e, std::size_t count)
{
    switch (count % 4) {
    case 3:
        StepBlock<3>::apply(s, e);
        break;
    case 2:
        StepBlock<2>::apply(s, e);
        break;
    case 1:
        StepBlock<1>::apply(s, e);
        break;
    default:
        break;
    }
    StepBlock<4>::applyRepeatedly(s, e, count / 4);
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
    std::uint64_t significand = bits.significand;
    timesTenOnSignificand(significand, exponent, count);
    if (exponent > kLargestExponent)
        fail<EOverflow>();
    const auto signExponent = static_cast<std::uint16_t>((bits.signExponent & layout::kSignBit) | (exponent + kExponentOffset));
    return std::bit_cast<Extended>(Bits{significand, signExponent, {}});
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
