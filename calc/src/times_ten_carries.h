// SPDX-License-Identifier: GPL-3.0-or-later
// Multiplying by ten many times on the significand, several rounded steps
// at once through tables of carries built at compile time.
//
// For a normal value s × 2^e (s the 64-bit significand, top bit set),
// value × 10 = 5s × 2^(e + 1), and 5s, below 2^67, is rounded to 64 bits by
// dropping r = 2 bits when 5s < 2^66 and r = 3 bits otherwise. The x87 unit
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
// shift, a multiply, a look-up and an add. In a long row of blocks, the row
// of each block is found two blocks ahead from the runs of 3K steps
// (RunBuckets), so that a block waits only for the carry of the one before.
//
// Why it is exact: every step is the rounding of integer_rounding.h applied
// to the exact 5s, and the tables are built by running those very steps
// (timesFiveRounded) at compile time, over every low-bit pattern of every
// run; the build stops if a run, a carry or a run two blocks on is not what
// the method assumes. The reading tests compare the result with one rounded
// multiply per step around every threshold (of 4, 8 and 12 steps) and on
// random values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "integer_rounding.h"

namespace mervolt::calc::detail {

// The significand of 5s rounded to nearest, ties to even, r bits dropped.
// Any s < 2^64 / 5 × 2^r; for a significand, r is what lostBits gives.
constexpr std::uint64_t timesFiveRounded(std::uint64_t s, int r)
{
    const std::uint64_t mask = (std::uint64_t{1} << r) - 1;
    const std::uint64_t low = 5 * (s & mask);
    const std::uint64_t kept = 5 * (s >> r) + (low >> r);
    const std::uint64_t dropped = low & mask;
    return kept + (roundsUp(kept, dropped, std::uint64_t{1} << (r - 1)) ? 1 : 0);
}

// From this significand on, 5s reaches 2^66: ceil(2^66 / 5).
constexpr std::uint64_t kDropsThree = 4 * (UINT64_MAX / 5) + 1;
static_assert(kDropsThree % 4 == 1 && 5 * (kDropsThree - 1) == 0 - std::uint64_t{4});

constexpr int lostBits(std::uint64_t significand) { return significand >= kDropsThree ? 3 : 2; }

// The bits dropped by K steps from significand s, one bit per step (1 for r = 3).
template <int K> constexpr unsigned dropPattern(std::uint64_t s)
{
    unsigned pattern = 0;
    for (int i = 0; i < K; ++i) {
        const int r = lostBits(s);
        pattern |= (r == 3 ? 1u : 0u) << i;
        s = timesFiveRounded(s, r);
    }
    return pattern;
}

// K steps at once. The significands from 2^63 up fall into K + 1 runs, each
// with one pattern of dropped bits: run i starts at first[i] and drops
// lost[i] bits in all.
template <int K> struct Block {
    static constexpr int kRuns = K + 1;
    std::array<std::uint64_t, kRuns> first{};
    std::array<unsigned, kRuns> pattern{};
    std::array<int, kRuns> lost{};
};

template <int K> constexpr Block<K> findRuns()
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

template <int K> constexpr int maxLost(const Block<K>& block)
{
    int most = 0;
    for (const int lost : block.lost)
        most = lost > most ? lost : most;
    return most;
}

// The carries of a block: for run i and the low bits b of s,
// K steps(s) = 5^K × (s >> lost[i]) + carry[i][b].
template <int K, int IndexBits> constexpr auto carryTable(const Block<K>& block)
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
template <int K> constexpr std::size_t firstRunLosingMore(const Block<K>& block)
{
    std::size_t run = 0;
    while (run < block.lost.size() && block.lost[run] == block.lost[0])
        ++run;
    for (std::size_t i = run; i < block.lost.size(); ++i)
        if (block.lost[i] != block.lost[0] + 1)
            throw "the bits dropped differ by more than one";
    return run;
}

// The rows of carries of a run of blocks, found ahead. A block needs the
// run of its significand, which is known only when the block before has
// added its carry; looked up then, each block would wait for two loads in
// turn. Instead the run of the block one or two places further on is found
// from the significand before this one: it is the run of the last K of 2K
// or 3K steps, and the runs of 2K and 3K steps start at a few significands
// only, far apart. The top bits of s name a bucket that holds at most one
// start where that last run changes: the run is the one below that start
// or the one from it on, one compare. So a block's row is ready two blocks
// early, and a block waits only for the carry of the one before.
//
// Each bucket gives the row of carries and the bits dropped, once for the
// significands below the start in the bucket and once for those from it on
// (where the bucket holds no start, both are the same and the start is
// past every significand). The fields lie in arrays of their own, so that
// each is one load at the bucket's number.
template <std::size_t Buckets> struct RunBuckets {
    std::array<std::uint64_t, Buckets> from{};
    std::array<const std::uint16_t*, Buckets> carriesBelow{};
    std::array<const std::uint16_t*, Buckets> carriesFrom{};
    std::array<std::int64_t, Buckets> lostBelow{};
    std::array<std::int64_t, Buckets> lostFrom{};
};

// K steps on a significand s (top bit set) and its exponent e.
template <int K> class StepBlock {
public:
    static void apply(std::uint64_t& s, long& e)
    {
        const std::size_t run = runOf(s);
        const int lost = kRuns.lost[0] + (s >= kRuns.first[kFirstRunLosingMore] ? 1 : 0);
        s = powerOfFive(K) * (s >> lost) + kCarries[run][s & kIndexMask];
        e += K + lost;
    }

    // count blocks in a row, each block's row found ahead: the first two
    // from the significand before the first, every later one two blocks
    // early.
    static void applyRepeatedly(std::uint64_t& s, long& e, std::size_t count)
    {
        Row row = rowOfRun(runOf(s));
        Row next = kOneAhead.rowAfter(s);
        for (; count > 0; --count) {
            const Row current = row;
            row = next;
            next = kTwoAhead.rowAfter(s);
            s = powerOfFive(K) * (s >> current.lost) + current.carries[s & kIndexMask];
            e += K + current.lost;
        }
    }

private:
    static constexpr Block<K> kRuns = findRuns<K>();
    static constexpr int kIndexBits = maxLost(kRuns) + 1;
    static constexpr std::uint64_t kIndexMask = (std::uint64_t{1} << kIndexBits) - 1;
    static constexpr auto kCarries = carryTable<K, kIndexBits>(kRuns);
    static constexpr std::size_t kFirstRunLosingMore = firstRunLosingMore(kRuns);

    struct Row {
        const std::uint16_t* carries;
        std::int64_t lost;
    };

    static constexpr Row rowOfRun(std::size_t run) { return {kCarries[run].data(), kRuns.lost[run]}; }

    // Which run s falls in: the number of run starts after the first that
    // it has reached, each compare on its own.
    static std::size_t runOf(std::uint64_t s) { return runOf(s, std::make_index_sequence<Block<K>::kRuns - 1>()); }
    template <std::size_t... I> static std::size_t runOf(std::uint64_t s, std::index_sequence<I...>)
    {
        return (... + static_cast<std::size_t>(s >= kRuns.first[I + 1]));
    }

    // 2^kBucketBits buckets from 2^63 on, each 2^kBucketShift wide: s
    // shifted by kBucketShift is its bucket. The tables have room for the
    // values below 2^63 too, which no significand reaches, so that the
    // shift alone is the index.
    static constexpr int kBucketBits = 6;
    static constexpr std::size_t kBuckets = std::size_t{1} << kBucketBits;
    static constexpr int kBucketShift = 63 - kBucketBits;

    static constexpr Row rowWithPattern(unsigned pattern)
    {
        for (std::size_t run = 0; run < kRuns.pattern.size(); ++run)
            if (kRuns.pattern[run] == pattern)
                return rowOfRun(run);
        throw "no run with this pattern";
    }

    // The rows of the block Ahead places after the one that starts at s,
    // from the runs of (Ahead + 1) K steps.
    template <int Ahead> struct RowsAhead {
        static constexpr int kLongerSteps = (Ahead + 1) * K;
        static constexpr Block<kLongerSteps> kLonger = findRuns<kLongerSteps>();

        // The pattern of the last block of the run of the longer steps.
        static constexpr unsigned lastPattern(std::size_t run) { return kLonger.pattern[run] >> (Ahead * K); }

        static constexpr Row lastRowOf(std::uint64_t s)
        {
            std::size_t run = 0;
            while (run + 1 < kLonger.first.size() && s >= kLonger.first[run + 1])
                ++run;
            return rowWithPattern(lastPattern(run));
        }

        static constexpr RunBuckets<2 * kBuckets> buckets()
        {
            RunBuckets<2 * kBuckets> result{};
            for (std::size_t i = kBuckets; i < 2 * kBuckets; ++i) {
                const std::uint64_t start = i << kBucketShift;
                const std::uint64_t last = start + ((std::uint64_t{1} << kBucketShift) - 1);
                result.from[i] = UINT64_MAX;
                const Row below = lastRowOf(start);
                Row from = below;
                for (std::size_t run = 1; run < kLonger.first.size(); ++run) {
                    const std::uint64_t first = kLonger.first[run];
                    if (first <= start || first > last || lastPattern(run) == lastPattern(run - 1))
                        continue;
                    if (result.from[i] != UINT64_MAX)
                        throw "two changes of the run in one bucket";
                    result.from[i] = first;
                    from = lastRowOf(first);
                }
                result.carriesBelow[i] = below.carries;
                result.lostBelow[i] = below.lost;
                result.carriesFrom[i] = from.carries;
                result.lostFrom[i] = from.lost;
            }
            return result;
        }
        static constexpr RunBuckets<2 * kBuckets> kBucketTable = buckets();

        // The row of the block Ahead places after the one that starts at s.
        static Row rowAfter(std::uint64_t s)
        {
            const std::size_t bucket = s >> kBucketShift;
            Row row{kBucketTable.carriesBelow[bucket], kBucketTable.lostBelow[bucket]};
            // From the start in the bucket on, the other row: picked with
            // conditional moves, since the compare goes either way and a
            // branch on it would often be mispredicted.
#ifdef __x86_64__
            __asm__(
                "cmpq %[from], %[s]\n\t"
                "cmovaeq %[carriesFrom], %[carries]\n\t"
                "cmovaeq %[lostFrom], %[lost]"
                : [carries] "+r"(row.carries), [lost] "+r"(row.lost)
                : [s] "r"(s), [from] "m"(kBucketTable.from[bucket]),
                  [carriesFrom] "m"(kBucketTable.carriesFrom[bucket]), [lostFrom] "m"(kBucketTable.lostFrom[bucket])
                : "cc");
#else
            if (s >= kBucketTable.from[bucket])
                row = {kBucketTable.carriesFrom[bucket], kBucketTable.lostFrom[bucket]};
#endif
            return row;
        }
    };
    static constexpr RowsAhead<1> kOneAhead{};
    static constexpr RowsAhead<2> kTwoAhead{};
};

// The significand s (top bit set) and exponent e of a normal value s × 2^e,
// multiplied by ten count times, each time rounded to 64 bits, to nearest,
// ties to even; the exponent grows without bound (the caller checks it).
// Used by extended_x87.cpp, where it is inlined into its only caller.
[[gnu::always_inline]] inline void timesTenOnSignificand(std::uint64_t& s, long& e, std::size_t count)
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

}  // namespace mervolt::calc::detail
