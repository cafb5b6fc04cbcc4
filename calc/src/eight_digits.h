// SPDX-License-Identifier: GPL-3.0-or-later
// Digits eight at a time: eight characters of a text read as one 64-bit
// word, tested for digits and turned into their value with a few word
// operations instead of eight steps of one character each (and, where the
// processor has SSE2, tested sixteen at a time in a vector register).
//
// The rule: each byte of the word is one character, and every operation
// below keeps each byte's arithmetic inside that byte, so no byte carries
// into the next where the answer depends on it (each function says why).
// The answers are therefore the same as the character-by-character ones,
// which the reading tests check on every character code at every position.
// The first character goes in the lowest byte on any processor.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace mervolt::calc::detail {

inline bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Eight characters of a text as one word, the first in the lowest byte.
inline std::uint64_t eightChars(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// A byte of the result is non-zero exactly where the byte of the word is no
// digit: its high half must be 3, and its low half plus 6 must stay below 16.
// No byte carries into the next.
inline std::uint64_t nonDigitBytes(std::uint64_t word)
{
    constexpr std::uint64_t kHigh = 0xf0f0f0f0f0f0f0f0;
    constexpr std::uint64_t kLow = 0x0f0f0f0f0f0f0f0f;
    return ((word & kHigh) ^ 0x3030303030303030) | (((word & kLow) + 0x0606060606060606) & kHigh);
}

// Whether all eight bytes of the word are digits, in fewer steps: a byte
// below '0' borrows into a top bit when '0' is subtracted, and one above '9'
// (or any byte from 0x80) sets a top bit when 0x46 is added. A borrow may
// also reach the byte above, which only matters for the answer no.
inline bool allDigits(std::uint64_t word)
{
    return (((word - 0x3030303030303030) | (word + 0x4646464646464646)) & 0x8080808080808080) == 0;
}

// The value of eight digit characters: pairs, then fours, then all eight.
// Every partial value fits in the bytes it is kept in (a pair below 100, a
// four below 10^4 in 32 bits).
inline std::uint64_t eightDigitsValue(std::uint64_t word)
{
    word -= 0x3030303030303030;
    word = word * 10 + (word >> 8);  // the low byte of each pair: 10 × first + second
    constexpr std::uint64_t kPairs = 0x000000ff000000ff;
    // The pairs at bytes 0 and 4 weigh 10^6 and 10^2, those at 2 and 6 weigh 10^4 and 1.
    return (((word & kPairs) * (100 + (std::uint64_t{1'000'000} << 32))) +
            (((word >> 16) & kPairs) * (1 + (std::uint64_t{10'000} << 32)))) >>
           32;
}

#ifdef __SSE2__
// Sixteen characters at once in an SSE2 register (every x86-64 processor
// has one): a bit of the mask is set exactly where the character is a
// digit. Each byte minus '0', as an unsigned byte, is at most 9 exactly for
// a digit, and the bytes are compared one by one, so nothing carries.
inline unsigned digitMask16(const char* p)
{
    const __m128i values = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8('0'));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(values, _mm_set1_epi8(9)), values)));
}
#endif

// Where the run of digits that starts at p ends (end at the latest): 32 or
// sixteen characters at a time while the text is long enough, then eight,
// then one at a time. Never looks past end.
inline const char* endOfDigits(const char* p, const char* const end)
{
#ifdef __SSE2__
    while (end - p >= 32) {
        const unsigned digits = digitMask16(p) | (digitMask16(p + 16) << 16);
        if (digits != 0xffffffff)
            return p + std::countr_one(digits);
        p += 32;
    }
#endif
    while (end - p >= 16 && allDigits(eightChars(p)) && allDigits(eightChars(p + 8)))
        p += 16;
    while (end - p >= 8) {
        const std::uint64_t others = nonDigitBytes(eightChars(p));
        if (others != 0)
            return p + std::countr_zero(others) / 8;
        p += 8;
    }
    while (p != end && isDigit(*p))
        ++p;
    return p;
}

// Takes digits from the front of the run into value while it stays below
// 2^64, eight at a time where it can: each step is exact, since the limits
// keep value × 10^8 + 99'999'999 (value × 10 + 9) below 2^64.
inline void takeDigitsExactly(std::uint64_t& value, std::string_view& digits)
{
    constexpr std::uint64_t kLimitForEight = (UINT64_MAX - 99'999'999) / 100'000'000;
    constexpr std::uint64_t kLimitForOne = (UINT64_MAX - 9) / 10;
    const char* p = digits.data();
    const char* const end = p + digits.size();
    while (end - p >= 8 && value <= kLimitForEight) {
        value = value * 100'000'000 + eightDigitsValue(eightChars(p));
        p += 8;
    }
    while (p != end && value <= kLimitForOne) {
        value = value * 10 + static_cast<std::uint64_t>(*p - '0');
        ++p;
    }
    digits.remove_prefix(static_cast<std::size_t>(p - digits.data()));
}

}  // namespace mervolt::calc::detail
