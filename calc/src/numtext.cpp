// SPDX-License-Identifier: GPL-3.0-or-later
#include "mervolt/calc/numtext.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <span>
#include <utility>
#include <stdexcept>

#include "extended_bulk.h"
#include "mervolt/calc/failures.h"
#include "powers_of_ten.h"

namespace mervolt::calc {
namespace {

constexpr std::int64_t kTenTo15 = 1'000'000'000'000'000;
constexpr std::int64_t kTenTo17 = 100'000'000'000'000'000;
constexpr std::int64_t kTenTo18 = 1'000'000'000'000'000'000;

// ---- Scaling by a power of ten (reading and writing)

// From this scale down, a read value is zero.
constexpr std::int64_t kScaleOfZero = -5120;

// The steps that scale a value by 10^n: up to three powers of ten,
// multiplying for n > 0 and dividing for n < 0, in this order:
// 10^(|n| mod 32), 10^(32 × ((|n| div 32) mod 16)), 10^(512 × (|n| div 512));
// a step by 10^0 is left out. |n| < 5120.
class PowerSteps {
public:
    explicit PowerSteps(std::int64_t n) : divide_(n < 0)
    {
        static const detail::PowersOfTen& powers = detail::powersOfTen();
        const auto m = static_cast<std::uint64_t>(n < 0 ? -n : n);
        std::size_t count = 0;
        if (m % 32 != 0)
            factors_[count++] = &powers.units[m % 32];
        if ((m / 32) % 16 != 0)
            factors_[count++] = &powers.thirtyTwos[(m / 32) % 16];
        if (m / 512 != 0)
            factors_[count++] = &powers.fiveTwelves[m / 512];
        count_ = count;
    }

    detail::Factors factors() const { return {factors_.data(), count_}; }
    bool divide() const { return divide_; }

private:
    std::array<const Extended*, 3> factors_;
    std::size_t count_ = 0;
    bool divide_;
};

// ---- Reading

constexpr int kMaxExponent = 4999;

// Up to this many digits, the integer they spell is below 10^19 < 2^64.
constexpr std::size_t kDigitsThatFit = 19;

// The parts of a number text, as the grammar finds them. When the text has
// at most 19 digits, the integer they spell (integer and fraction digits in
// one row) is taken on the way.
struct NumberText {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    int exponent = 0;
    std::optional<std::uint64_t> digitsValue;  // for at most 19 digits
};

bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Eight characters of a text as one word, the first in the lowest byte.
std::uint64_t eightChars(const char* p)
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
std::uint64_t nonDigitBytes(std::uint64_t word)
{
    constexpr std::uint64_t kHigh = 0xf0f0f0f0f0f0f0f0;
    constexpr std::uint64_t kLow = 0x0f0f0f0f0f0f0f0f;
    return ((word & kHigh) ^ 0x3030303030303030) | (((word & kLow) + 0x0606060606060606) & kHigh);
}

// Whether all eight bytes of the word are digits, in fewer steps: a byte
// below '0' borrows into a top bit when '0' is subtracted, and one above '9'
// (or any byte from 0x80) sets a top bit when 0x46 is added. A borrow may
// also reach the byte above, which only matters for the answer no.
bool allDigits(std::uint64_t word)
{
    return (((word - 0x3030303030303030) | (word + 0x4646464646464646)) & 0x8080808080808080) == 0;
}

// The value of eight digit characters: pairs, then fours, then all eight.
std::uint64_t eightDigitsValue(std::uint64_t word)
{
    word -= 0x3030303030303030;
    word = word * 10 + (word >> 8);  // the low byte of each pair: 10 × first + second
    constexpr std::uint64_t kPairs = 0x000000ff000000ff;
    // The pairs at bytes 0 and 4 weigh 10^6 and 10^2, those at 2 and 6 weigh 10^4 and 1.
    return (((word & kPairs) * (100 + (std::uint64_t{1'000'000} << 32))) +
            (((word >> 16) & kPairs) * (1 + (std::uint64_t{10'000} << 32)))) >>
           32;
}

// A cursor over a text that never looks past its end.
class Scanner {
public:
    explicit Scanner(std::string_view text) : pos_(text.data()), end_(text.data() + text.size()) {}

    bool atEnd() const { return pos_ == end_; }

    bool take(char c)
    {
        if (pos_ == end_ || *pos_ != c)
            return false;
        ++pos_;
        return true;
    }

    void skipBlanks()
    {
        while (take(' ')) {
        }
    }

    // A run of digits, sixteen or eight at a time where the text is long
    // enough.
    std::string_view digits()
    {
        const char* const start = pos_;
        while (end_ - pos_ >= 16 && allDigits(eightChars(pos_)) && allDigits(eightChars(pos_ + 8)))
            pos_ += 16;
        while (end_ - pos_ >= 8) {
            const std::uint64_t others = nonDigitBytes(eightChars(pos_));
            if (others != 0) {
                pos_ += std::countr_zero(others) / 8;
                return {start, static_cast<std::size_t>(pos_ - start)};
            }
            pos_ += 8;
        }
        while (pos_ != end_ && isDigit(*pos_))
            ++pos_;
        return {start, static_cast<std::size_t>(pos_ - start)};
    }

private:
    const char* pos_;
    const char* end_;
};

// The exponent's digits (leading zeros allowed, none means 0) as a value of
// at most 4999; nothing when larger.
std::optional<int> exponentValue(std::string_view digits)
{
    int value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        if (value > kMaxExponent)
            return std::nullopt;
    }
    return value;
}

// The integer spelt by at most 19 digits, in two runs.
std::uint64_t shortDigitsValue(std::string_view first, std::string_view second)
{
    std::uint64_t value = 0;
    for (const char c : first)
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    for (const char c : second)
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    return value;
}

// Blanks, sign, digits, separator and digits (at least one character of
// the two), exponent, blanks, end: the parts of a number text into number,
// or false for any other text.
bool parseNumberText(std::string_view text, char separator, NumberText& number)
{
    Scanner in(text);
    in.skipBlanks();
    if (!in.take('+'))
        number.negative = in.take('-');
    number.integerDigits = in.digits();
    const bool hasSeparator = in.take(separator);
    if (hasSeparator)
        number.fractionDigits = in.digits();
    if (number.integerDigits.empty() && !hasSeparator)
        return false;
    if (in.take('E') || in.take('e')) {
        bool negativeExponent = false;
        if (!in.take('+'))
            negativeExponent = in.take('-');
        const std::optional<int> exponent = exponentValue(in.digits());
        if (!exponent)
            return false;
        number.exponent = negativeExponent ? -*exponent : *exponent;
    }
    in.skipBlanks();
    if (!in.atEnd())
        return false;
    if (number.integerDigits.size() + number.fractionDigits.size() <= kDigitsThatFit)
        number.digitsValue = shortDigitsValue(number.integerDigits, number.fractionDigits);
    return true;
}

// ---- Integers beyond 64 bits, rounded as extended values

// An integer below 2^128 as two halves.
struct Wide {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
};

// a × b, exactly.
Wide fullProduct(std::uint64_t a, std::uint64_t b)
{
#ifdef __SIZEOF_INT128__
    __extension__ using Unsigned128 = unsigned __int128;
    const Unsigned128 product = Unsigned128{a} * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
    // From 32-bit halves: a × b = aH bH 2^64 + (aH bL + aL bH) 2^32 + aL bL.
    const std::uint64_t aLow = a & 0xffffffff, aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xffffffff, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t middle1 = aHigh * bLow + (lowLow >> 32);
    const std::uint64_t middle2 = aLow * bHigh + (middle1 & 0xffffffff);
    return {aHigh * bHigh + (middle1 >> 32) + (middle2 >> 32), (middle2 << 32) | (lowLow & 0xffffffff)};
#endif
}

Wide plus(Wide x, std::uint64_t y)
{
    const std::uint64_t low = x.low + y;
    return {x.high + (low < y ? 1 : 0), low};
}

Wide timesTen(Wide x)
{
    const Wide low = fullProduct(x.low, 10);
    return {x.high * 10 + low.high, low.low};
}

// The number of bits of x beyond the 64 of a significand.
int excessBits(Wide x) { return x.high == 0 ? 0 : 64 - std::countl_zero(x.high); }

// x rounded to 64 significant bits, to nearest, ties to even: the extended
// value nearest to x, as an integer. x is below 2^127.
Wide nearestExtended(Wide x)
{
    const int n = excessBits(x);
    if (n == 0)
        return x;
    std::uint64_t kept = (x.high << (64 - n)) | (x.low >> n);
    const std::uint64_t dropped = x.low & ((std::uint64_t{1} << n) - 1);
    const std::uint64_t half = std::uint64_t{1} << (n - 1);
    if (dropped > half || (dropped == half && (kept & 1) != 0))
        ++kept;
    if (kept == 0)  // carried out of the 64 bits: the next power of two
        return {std::uint64_t{1} << n, 0};
    return {kept >> (64 - n), kept << n};
}

// x × 2^exponent, where x has at most 64 significant bits, as the Extended
// it is.
Extended toExtended(bool negative, Wide x, int exponent)
{
    const int n = excessBits(x);
    const std::uint64_t significand = n == 0 ? x.low : (x.high << (64 - n)) | (x.low >> n);
    return Extended::fromParts(negative, significand, n + exponent);
}

// ---- An integer times or over an exact power of ten
//
// Up to 10^27 the powers of ten are extended values exactly (5^27 < 2^64),
// so an integer scaled by one of them is the exact product or quotient,
// rounded once. Both are found in integers: 10^k = 5^k × 2^k, the factor
// 2^k only moves the exponent, and the product or quotient by 5^k is
// rounded to 64 bits here.

constexpr int kExactPowers = 27;

constexpr std::uint64_t powerOfFive(int k) { return k == 0 ? 1 : 5 * powerOfFive(k - 1); }

// Division by an odd divisor d < 2^63 through its reciprocal: d shifted up
// to have its top bit set, and floor((2^128 - 1) / that) - 2^64 (T. Möller
// and T. Granlund, "Improved division by invariant integers", 2011).
struct Divisor {
    std::uint64_t normalised = 0;
    std::uint64_t reciprocal = 0;
    int shift = 0;
};

constexpr Divisor divisorOf(std::uint64_t d)
{
    Divisor result;
    while ((d << result.shift) >> 63 == 0)
        ++result.shift;
    result.normalised = d << result.shift;
    // floor((2^128 - 1) / n) - 2^64 = floor(((2^64 - 1 - n) 2^64 + 2^64 - 1) / n),
    // a quotient below 2^64: long division, one bit at a time.
    const std::uint64_t n = result.normalised;
    std::uint64_t remainder = ~n;  // 2^64 - 1 - n, below n
    for (int bit = 63; bit >= 0; --bit) {
        const bool carry = remainder >> 63 != 0;
        remainder = (remainder << 1) | 1;  // the low word is all ones
        result.reciprocal <<= 1;
        if (carry || remainder >= n) {
            remainder -= n;
            result.reciprocal |= 1;
        }
    }
    return result;
}

constexpr std::array<Divisor, kExactPowers + 1> kPowersOfFive = [] {
    std::array<Divisor, kExactPowers + 1> divisors{};
    for (int k = 1; k <= kExactPowers; ++k)
        divisors[static_cast<std::size_t>(k)] = divisorOf(powerOfFive(k));
    return divisors;
}();

// (high × 2^64 + low) ÷ d for a normalised divisor and high < d: the
// quotient and the remainder.
std::pair<std::uint64_t, std::uint64_t> divide(std::uint64_t high, std::uint64_t low, const Divisor& d)
{
    // (reciprocal + 2^64) × high + low, of which the high word is the
    // quotient or one above or below it.
    const Wide product = plus(fullProduct(d.reciprocal, high), low);
    const Wide estimate = {product.high + high, product.low};
    std::uint64_t quotient = estimate.high + 1;
    std::uint64_t remainder = low - quotient * d.normalised;
    if (remainder > estimate.low) {
        --quotient;
        remainder += d.normalised;
    }
    if (remainder >= d.normalised) [[unlikely]] {
        ++quotient;
        remainder -= d.normalised;
    }
    return {quotient, remainder};
}

// integer × 10^k, rounded once; k ≤ 27.
Extended timesPowerOfTen(bool negative, std::uint64_t integer, int k)
{
    const Wide product = fullProduct(integer, powerOfFive(k));  // below 2^127
    return toExtended(negative, nearestExtended(product), k);
}

// integer ÷ 10^k, rounded once; 1 ≤ k ≤ 27 and integer > 0.
//
// With a = integer shifted up to have its top bit set, and d = 5^k, the
// 64-bit significand is q = floor(a × 2^t / d) for the t that puts q at 2^63
// or above, plus one when the remainder is at least half of d. It is never
// exactly half: d is odd.
Extended overPowerOfTen(bool negative, std::uint64_t integer, int k)
{
    const Divisor& d = kPowersOfFive[static_cast<std::size_t>(k)];
    const int z = std::countl_zero(integer);
    const std::uint64_t a = integer << z;
    // a × 2^t, times 2^shift as the normalised divisor is: a × 2^63 when a is
    // at least the normalised divisor, a × 2^64 otherwise (t = 63 or 64 - shift).
    const bool large = a >= d.normalised;
    const int t = (large ? 63 : 64) - d.shift;
    const auto [quotient, remainder] = large ? divide(a >> 1, a << 63, d) : divide(a, 0, d);
    std::uint64_t significand = quotient;
    int exponent = -t - k - z;
    if (remainder >= d.normalised - remainder && ++significand == 0) {
        significand = std::uint64_t{1} << 63;  // rounded up to the next power of two
        ++exponent;
    }
    return Extended::fromParts(negative, significand, exponent);
}

// ---- The value of the digits

// All digits as one integer, built left to right: for each digit the running
// value is multiplied by ten and the digit added, each step rounded to
// extended.
//
// While the integer fits in 64 bits both steps are exact, so that part is
// built in an integer, eight digits at a time where it can. The steps past
// 2^64 round the exact product or sum to 64 bits. Once a product reaches
// 2^68 its last place is worth at least 32, and adding a digit (at most 9,
// under half of that) rounds back to the product: from there on each digit
// only multiplies by ten.
struct DigitsValue {
    std::uint64_t exact = 0;          // the integer, while it fits in 64 bits
    std::optional<Extended> rounded;  // the integer built by rounded steps, once it did not
};

// Takes digits from the front of the run into the integer while it stays
// below 2^64.
void accumulateExactly(std::uint64_t& value, std::string_view& digits)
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

// Takes digits from the front of the run by rounded steps, while a digit
// added can still change the value; value is an extended value.
void accumulateRounded(Wide& value, std::string_view& digits, bool& digitsCount)
{
    constexpr std::uint64_t k2To68High = std::uint64_t{1} << 4;
    while (digitsCount && !digits.empty()) {
        const Wide product = nearestExtended(timesTen(value));
        digitsCount = product.high < k2To68High;
        const auto digit = static_cast<std::uint64_t>(digits.front() - '0');
        value = digitsCount ? nearestExtended(plus(product, digit)) : product;
        digits.remove_prefix(1);
    }
}

DigitsValue accumulateDigits(std::string_view first, std::string_view second)
{
    DigitsValue result;
    accumulateExactly(result.exact, first);
    if (first.empty())
        accumulateExactly(result.exact, second);
    if (first.empty() && second.empty())
        return result;

    Wide value{0, result.exact};
    bool digitsCount = true;
    accumulateRounded(value, first, digitsCount);
    accumulateRounded(value, second, digitsCount);
    result.rounded = detail::timesTenRepeatedly(toExtended(false, value, 0), first.size() + second.size());
    return result;
}

// ---- The value of a number text

// An integer below 2^64, exact, scaled by 10^scale.
Extended scaledInteger(bool negative, std::uint64_t integer, std::int64_t scale)
{
    if (scale >= 0 && scale <= kExactPowers)
        return timesPowerOfTen(negative, integer, static_cast<int>(scale));
    if (scale < 0 && scale >= -kExactPowers && integer != 0)
        return overPowerOfTen(negative, integer, static_cast<int>(-scale));
    const PowerSteps steps(scale);
    return detail::scaleInteger(negative, integer, steps.factors(), steps.divide());
}

// The value a number text denotes; throws EOverflow when a step goes beyond
// the extended range. The sign goes with the first step: rounding to
// nearest, ties to even, is the same on both sides of zero.
Extended valueOf(const NumberText& number)
{
    const std::int64_t scale =
        number.exponent - static_cast<std::int64_t>(number.fractionDigits.size());
    if (number.digitsValue && scale > kScaleOfZero)
        return scaledInteger(number.negative, *number.digitsValue, scale);

    const DigitsValue digits = accumulateDigits(number.integerDigits, number.fractionDigits);
    if (scale <= kScaleOfZero)
        return Extended::fromParts(number.negative, 0, 0);
    if (!digits.rounded)
        return scaledInteger(number.negative, digits.exact, scale);
    Extended value = number.negative ? -*digits.rounded : *digits.rounded;
    const PowerSteps steps(scale);
    for (const Extended* power : steps.factors())
        value = steps.divide() ? value / *power : value * *power;
    return value;
}

// The shape most texts have, read in one pass: an optional "-", then up to
// 19 digits with at most one separator among them, and nothing else. Any
// other text gives nothing here and goes through the whole grammar, which
// reads these the same way. A blank or a "+" as the separator is left to the
// grammar too: it reads a leading one as a blank or a sign.
std::optional<Extended> readPlainNumber(std::string_view text, char separator)
{
    if (separator == ' ' || separator == '+')
        return std::nullopt;
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    const char* const first = p;
    if (end - first > static_cast<std::ptrdiff_t>(kDigitsThatFit + 1))
        return std::nullopt;
    const char* separatorAt = nullptr;
    std::uint64_t value = 0;
    for (; p != end; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (digit <= 9) {
            value = value * 10 + digit;
        } else if (*p == separator && separatorAt == nullptr) {
            separatorAt = p;
        } else {
            return std::nullopt;
        }
    }
    const auto digits = static_cast<std::size_t>(end - first) - (separatorAt != nullptr ? 1 : 0);
    if (digits == 0 || digits > kDigitsThatFit)
        return std::nullopt;
    const std::ptrdiff_t fractionDigits = separatorAt != nullptr ? end - separatorAt - 1 : 0;
    return scaledInteger(negative, value, -fractionDigits);
}

// ---- Writing

// A positive value 0.d1d2…dcount × 10^exponent, its digits as an integer.
struct Decimal {
    std::uint64_t digits;
    int count;
    int exponent;
};

// floor(log10(2^x)) for |x| < 16600 (checked over that whole range).
int floorLog10OfPowerOfTwo(int x)
{
    return static_cast<int>((static_cast<std::int64_t>(x) * 1292913986) >> 32);
}

std::int64_t scaledAndRounded(Extended value, int scale)
{
    const PowerSteps steps(scale);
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
    char digits[15];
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

Extended StrToFloat(std::string_view text, char separator)
{
    if (const std::optional<Extended> value = readPlainNumber(text, separator))
        return *value;
    NumberText number;
    if (!parseNumberText(text, separator, number))
        throw EConvertError::malformedNumber(text);
    try {
        return valueOf(number);
    } catch (const EOverflow&) {
        throw EConvertError::malformedNumber(text);
    }
}

std::string FloatToStr(Extended value, char separator)
{
    if (value.isZero() || value.isSubnormal())
        return "0";
    const Extended magnitude = value.negative() ? -value : value;
    return layOut(value.negative(), fifteenDigits(eighteenDigits(magnitude)), separator);
}

std::int64_t Round(Extended value) { return value.round(); }

Extended RoundToPlaces(Extended x, int places)
{
    static constexpr std::array<std::int64_t, 3> kFactors = {1, 10, 100};
    if (places < 0 || places > 2)
        throw std::invalid_argument("RoundToPlaces: places must be 0, 1 or 2");
    const Extended factor = Extended::fromInt(kFactors[static_cast<std::size_t>(places)]);
    return Extended::fromInt((x * factor).round()) / factor;
}

double Store(Extended value) { return value.store(); }

}  // namespace mervolt::calc
