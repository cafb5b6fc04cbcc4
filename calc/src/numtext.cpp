#include "mervolt/calc/numtext.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <span>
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

    // A run of digits, eight at a time where the text is long enough.
    std::string_view digits()
    {
        const char* const start = pos_;
        skipDigits();
        return {start, static_cast<std::size_t>(pos_ - start)};
    }

    // Digits, optionally the separator and digits: the integer and fraction
    // digits of a number, their value taken on the way while there are at
    // most 19 of them. The separator is found when it is present.
    void mantissa(char separator, NumberText& number, bool& hasSeparator)
    {
        const char* const start = pos_;
        const char* separatorAt = nullptr;
        std::uint64_t value = 0;
        // Up to 19 digits and a separator in one pass.
        const char* const stop = pos_ + std::min<std::size_t>(end_ - pos_, kDigitsThatFit + 1);
        const char* p = pos_;
        for (; p != stop; ++p) {
            const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
            if (digit <= 9) {
                value = value * 10 + digit;
            } else if (*p == separator && separatorAt == nullptr) {
                separatorAt = p;
            } else {
                break;
            }
        }
        pos_ = p;
        if (p == stop) {  // a longer number: the rest only needs finding
            skipDigits();
            if (separatorAt == nullptr && take(separator)) {
                separatorAt = pos_ - 1;
                skipDigits();
            }
        }
        hasSeparator = separatorAt != nullptr;
        const char* const integerEnd = hasSeparator ? separatorAt : pos_;
        number.integerDigits = {start, static_cast<std::size_t>(integerEnd - start)};
        if (hasSeparator)
            number.fractionDigits = {separatorAt + 1, static_cast<std::size_t>(pos_ - separatorAt - 1)};
        if (number.integerDigits.size() + number.fractionDigits.size() <= kDigitsThatFit)
            number.digitsValue = value;
    }

private:
    void skipDigits()
    {
        while (end_ - pos_ >= 8) {
            const std::uint64_t others = nonDigitBytes(eightChars(pos_));
            if (others != 0) {
                pos_ += std::countr_zero(others) / 8;
                return;
            }
            pos_ += 8;
        }
        while (pos_ != end_ && isDigit(*pos_))
            ++pos_;
    }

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

// Blanks, sign, digits, separator and digits (at least one character of
// the two), exponent, blanks, end: the parts of a number text into number,
// or false for any other text.
bool parseNumberText(std::string_view text, char separator, NumberText& number)
{
    Scanner in(text);
    in.skipBlanks();
    if (!in.take('+'))
        number.negative = in.take('-');
    bool hasSeparator = false;
    in.mantissa(separator, number, hasSeparator);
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
    return in.atEnd();
}

// All digits as one integer, built left to right: for each digit the running
// value is multiplied by ten and the digit added, each step rounded to
// extended.
//
// While the integer fits in 64 bits both steps are exact, so that part is
// built in an integer (up to 19 digits while parsing, eight digits at a time
// here). Once a product reaches 2^68 its last place is worth at least 32,
// and adding a digit (at most 9, under half of that) rounds back to the
// product: from there on each digit only multiplies by ten.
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

// An integer below 2^128 as two halves: the running value of the rounded
// steps, which ends near 2^68, where the digits stop counting.
struct Wide {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
};

Wide timesTen(Wide x)
{
    // 10x = 8x + 2x, with the bits shifted out of the low half carried.
    const std::uint64_t eight = x.low << 3;
    const std::uint64_t two = x.low << 1;
    const std::uint64_t low = eight + two;
    const std::uint64_t carry = (x.low >> 61) + (x.low >> 63) + (low < eight ? 1 : 0);
    return {x.high * 10 + carry, low};
}

Wide plus(Wide x, unsigned digit)
{
    const std::uint64_t low = x.low + digit;
    return {x.high + (low < digit ? 1 : 0), low};
}

// The number of bits of x beyond the 64 of the significand.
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

// An integer of at most 64 significant bits as the Extended it is.
Extended toExtended(Wide x)
{
    const int n = excessBits(x);
    const std::uint64_t significand = n == 0 ? x.low : (x.high << (64 - n)) | (x.low >> n);
    return Extended::fromParts(false, significand, n);
}

// Takes digits from the front of the run by rounded steps, while a digit
// added can still change the value; value is an extended value.
void accumulateRounded(Wide& value, std::string_view& digits, bool& digitsCount)
{
    constexpr std::uint64_t k2To68High = std::uint64_t{1} << 4;
    while (digitsCount && !digits.empty()) {
        const Wide product = nearestExtended(timesTen(value));
        digitsCount = product.high < k2To68High;
        const auto digit = static_cast<unsigned>(digits.front() - '0');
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
    result.rounded = detail::timesTenRepeatedly(toExtended(value), first.size() + second.size());
    return result;
}

// An integer below 2^64, exact, scaled by 10^scale.
Extended scaledInteger(bool negative, std::uint64_t integer, std::int64_t scale)
{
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
    if (number.digitsValue && scale > kScaleOfZero) [[likely]]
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
