// SPDX-License-Identifier: GPL-3.0-or-later
// Reading number texts: StrToFloat, then its steps in the order it takes
// them: the shape most texts have, read in one pass; the whole grammar of
// numtext.h; the value of the digits; the scale.
//
// Reading defines a value by rounded steps: the digits one by one (the
// value so far times ten, plus the digit), then up to three powers of ten
// (PowerSteps), each step rounded to extended. Taken literally that is two
// operations per digit; the shortcuts below give the same bits in fewer,
// each in a file of its own that says why it is exact:
//
//   eight_digits.h      digits eight at a time, while their integer fits
//                       in 64 bits and every step is exact;
//   uint128.h           past 2^64, the digit steps in 128-bit integers,
//                       each rounded as the extended operation rounds;
//   extended_bulk.h     once a digit can no longer change the value, many
//                       tenfolds at once (times_ten_carries.h on x87), and
//                       the powers of ten in a row;
//   exact_scaling.h     an integer times or over 10^k, k ≤ 27, in one
//                       rounding of the exact product or quotient.
//
// The tests prove every shortcut against the steps taken literally.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "eight_digits.h"
#include "exact_scaling.h"
#include "extended_bulk.h"
#include "mervolt/calc/failures.h"
#include "mervolt/calc/numtext.h"
#include "power_steps.h"
#include "uint128.h"

namespace mervolt::calc {
namespace {

using detail::PowerSteps;

constexpr int kMaxExponent = 4999;

// Up to this many digits, the integer they spell is below 10^19 < 2^64.
constexpr std::size_t kDigitsThatFit = 19;

// From this scale down, a read value is zero.
constexpr std::int64_t kScaleOfZero = -5120;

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

std::optional<Extended> readPlainNumber(std::string_view text, char separator);
bool parseNumberText(std::string_view text, char separator, NumberText& number);
Extended valueOf(const NumberText& number);

}  // namespace

Extended StrToFloat(std::string_view text, char separator)
{
    if (const std::optional<Extended> value = readPlainNumber(text, separator))
        return *value;
    NumberText number;
    if (!parseNumberText(text, separator, number))
        throw EConvertError::malformedNumber(text);
    // A text whose value lies beyond the extended range reads as no number
    // at all: the user is shown the text, quoted, as for any other text that
    // does not read ("1e4933" in numtext.h), never an overflow. The value is
    // built with the arithmetic, which reports going beyond the range as an
    // overflow wherever it happens; here that becomes what reading reports.
    try {
        return valueOf(number);
    } catch (const EOverflow&) {
        throw EConvertError::malformedNumber(text);
    }
}

namespace {

Extended scaledInteger(bool negative, std::uint64_t integer, std::int64_t scale);

// ---- One pass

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

// ---- The whole grammar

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

    // A run of digits (eight_digits.h reads it eight at a time).
    std::string_view digits()
    {
        const char* const start = pos_;
        pos_ = detail::endOfDigits(pos_, end_);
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

// ---- The value of a number text

// All digits as one integer, built left to right: for each digit the running
// value is multiplied by ten and the digit added, each step rounded to
// extended.
//
// While the integer fits in 64 bits both steps are exact, so that part is
// built in an integer, eight digits at a time where it can (eight_digits.h).
// The steps past 2^64 round the exact product or sum to 64 bits
// (uint128.h). Once a product reaches 2^68 its last place is worth at least
// 32, and adding a digit (at most 9, under half of that) rounds back to the
// product: from there on each digit only multiplies by ten.
struct DigitsValue {
    std::uint64_t exact = 0;          // the integer, while it fits in 64 bits
    std::optional<Extended> rounded;  // the integer built by rounded steps, once it did not
};

DigitsValue accumulateDigits(std::string_view first, std::string_view second);

// The value a number text denotes; throws EOverflow when a step goes beyond
// the extended range. The sign goes with the first step: rounding to
// nearest, ties to even, is the same on both sides of zero.
Extended valueOf(const NumberText& number)
{
    const std::int64_t scale = number.exponent - static_cast<std::int64_t>(number.fractionDigits.size());
    if (number.digitsValue && scale > kScaleOfZero)
        return scaledInteger(number.negative, *number.digitsValue, scale);

    const DigitsValue digits = accumulateDigits(number.integerDigits, number.fractionDigits);
    if (scale <= kScaleOfZero)
        return Extended::fromParts(number.negative, 0, 0);
    if (!digits.rounded)
        return scaledInteger(number.negative, digits.exact, scale);
    const Extended value = number.negative ? -*digits.rounded : *digits.rounded;
    if (scale == 0)
        return value;
    const PowerSteps steps(scale);
    return detail::scaleValue(value, steps.factors(), steps.divide());
}

// ---- The value of the digits

DigitsValue accumulateDigits(std::string_view first, std::string_view second)
{
    DigitsValue result;
    detail::takeDigitsExactly(result.exact, first);
    if (first.empty())
        detail::takeDigitsExactly(result.exact, second);
    if (first.empty() && second.empty())
        return result;

    detail::UInt128 value{0, result.exact};
    if (detail::takeDigitsRounded(value, first))
        detail::takeDigitsRounded(value, second);
    result.rounded = detail::timesTenRepeatedly(detail::toExtended(false, value, 0), first.size() + second.size());
    return result;
}

// ---- The scale

// An integer below 2^64, exact, scaled by 10^scale.
Extended scaledInteger(bool negative, std::uint64_t integer, std::int64_t scale)
{
    if (scale >= 0 && scale <= detail::kExactPowers)
        return detail::timesPowerOfTen(negative, integer, static_cast<int>(scale));
    if (scale < 0 && scale >= -detail::kExactPowers && integer != 0)
        return detail::overPowerOfTen(negative, integer, static_cast<int>(-scale));
    const PowerSteps steps(scale);
    return detail::scaleInteger(negative, integer, steps.factors(), steps.divide());
}

}  // namespace
}  // namespace mervolt::calc
