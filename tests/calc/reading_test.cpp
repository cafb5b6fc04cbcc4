// SPDX-License-Identifier: GPL-3.0-or-later
// Reading number texts: the grammar, the malformed-number report, the value
// built by rounded steps, and the powers of ten those steps use.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "exact.h"
#include "extended_text.h"
#include "mervolt/calc/failures.h"
#include "mervolt/calc/numtext.h"
#include "powers_of_ten.h"
#include "reading_rules.h"

using namespace mervolt::calc;
using mervolt::calc::testing::BigInt;
using mervolt::calc::testing::ext;
using mervolt::calc::testing::hexText;
using mervolt::calc::testing::isNearest;
using mervolt::calc::testing::readByTheRules;

namespace {

// The text's value as hex, or "malformed" when reading fails with the
// malformed-number report quoting the text exactly.
std::string readResult(std::string_view text, char separator)
{
    try {
        return hexText(StrToFloat(text, separator));
    } catch (const EConvertError& e) {
        const std::string expected = "'" + std::string(text) + "' ist kein gültiger Gleitkommawert";
        return e.message() == expected ? "malformed" : "wrong message: " + e.message();
    }
}

// ---- The grammar

TEST(Reading, Grammar)
{
    struct Row {
        char separator;
        std::string_view text;
        std::optional<Extended> value;  // nothing: malformed
    };
    const Extended twelve = ext(12);
    const Extended zero;
    const Extended thousand = ext(1000);
    const Extended one = ext(1);
    const Row rows[] = {
        {'.', "12", twelve},
        {'.', "+12", twelve},
        {'.', "   12  ", twelve},
        {'.', " +12 ", twelve},
        {'.', "12.", twelve},
        {'.', "-12", -twelve},
        {'.', ".5", Extended::fromParts(false, 1, -1)},
        {'.', ".", zero},
        {'.', "-.", -zero},
        {'.', ".E5", zero},
        {'.', "1e3", thousand},
        {'.', "1E+3", thousand},
        {'.', "1.5e2", ext(150)},
        {'.', "1e", one},
        {'.', "1e+", one},
        {'.', "1e-", one},
        {'.', "1e0000000005", ext(100000)},  // leading zeros do not count
        {'.', "0e4999", zero},
        {',', "1,5", Extended::fromParts(false, 3, -1)},
        {',', " -,5e1 ", ext(-5)},
        // Malformed.
        {'.', "", std::nullopt},
        {'.', "   ", std::nullopt},
        {'.', "+", std::nullopt},
        {'.', "-", std::nullopt},
        {'.', "e5", std::nullopt},
        {'.', "E5", std::nullopt},
        {'.', "1e5000", std::nullopt},   // exponent above 4999
        {'.', "1e-5000", std::nullopt},  // in either direction
        {'.', "1,5", std::nullopt},
        {',', "1.5", std::nullopt},
        {'.', "1 000", std::nullopt},
        {'.', "1.5.3", std::nullopt},
        {'.', "--1", std::nullopt},
        {'.', "+-1", std::nullopt},
        {'.', "- 1", std::nullopt},
        {'.', "1 e3", std::nullopt},
        {'.', "1e 3", std::nullopt},
        {'.', "1e+-3", std::nullopt},
        {'.', "1e3.5", std::nullopt},
        {'.', "0x10", std::nullopt},
        {'.', "INF", std::nullopt},
        {'.', "NAN", std::nullopt},
        {'.', "\t1", std::nullopt},
        {'.', "1\t", std::nullopt},
        {'.', "1\n", std::nullopt},
        {'.',
         "\xc2\xa0"
         "1",
         std::nullopt},                       // no-break space
        {'.', "\xef\xbc\x91", std::nullopt},  // fullwidth digit one
        {'.', std::string_view("1\0", 2), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "'" << row.text << "' with '" << row.separator << "'");
        EXPECT_EQ(readResult(row.text, row.separator), row.value ? hexText(*row.value) : "malformed");
    }
}

TEST(Reading, TheReportQuotesTheTextAsRead)
{
    const std::string_view texts[] = {"", "   ", " 12a ", "<b>1</b>", "1e5000", std::string_view("a\0b", 3)};
    for (const std::string_view text : texts) {
        try {
            StrToFloat(text, '.');
            ADD_FAILURE() << "read '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.message(), "'" + std::string(text) + "' ist kein gültiger Gleitkommawert");
        }
    }
}

// The text is a view into a larger buffer, or a buffer with no terminator
// (the sanitizer build catches any read past it).
TEST(Reading, NeverLooksPastTheText)
{
    const char chars[] = {'1', 'e', '5', '0', ' ', 'x'};
    const auto buffer = std::make_unique<char[]>(sizeof chars);
    std::copy(std::begin(chars), std::end(chars), buffer.get());
    EXPECT_EQ(StrToFloat({buffer.get(), 1}, '.'), ext(1));
    EXPECT_EQ(StrToFloat({buffer.get(), 2}, '.'), ext(1));
    EXPECT_EQ(StrToFloat({buffer.get(), 3}, '.'), ext(100000));
    EXPECT_EQ(StrToFloat({buffer.get(), 5}, '.'), StrToFloat("1e50", '.'));
    EXPECT_THROW(StrToFloat({buffer.get(), 6}, '.'), EConvertError);
    EXPECT_THROW(StrToFloat({buffer.get(), 0}, '.'), EConvertError);
}

// ---- The value

// Every power of ten in the tables is the extended value nearest to the
// exact power, proved with big integers.
TEST(Reading, PowersOfTenAreTheNearestExtendedValues)
{
    const auto& powers = detail::powersOfTen();
    auto check = [](const detail::PowerOfTen& entry, Extended built, int k) {
        SCOPED_TRACE("10^" + std::to_string(k));
        const Extended value = Extended::fromParts(false, entry.significand, entry.exponent);
        EXPECT_EQ(entry.significand >> 63, 1u) << "not normalised";
        EXPECT_TRUE(isNearest(value, BigInt::powerOfTen(k), BigInt(1))) << hexText(value);
        EXPECT_EQ(hexText(built), hexText(value));
    };
    for (int k = 0; k < 32; ++k)
        check(detail::kPowersOfTen[k], powers.units[k], k);
    for (int k = 0; k < 16; ++k)
        check(detail::kPowersOfTen32[k], powers.thirtyTwos[k], 32 * k);
    for (int k = 0; k < 10; ++k)
        check(detail::kPowersOfTen512[k], powers.fiveTwelves[k], 512 * k);
}

// Up to 19 significant digits and a scale within ±27 take one rounding, so
// the value read is the one nearest to the decimal: random texts against an
// exact big-integer check.
TEST(Reading, ShortTextsReadAsTheNearestValue)
{
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<int> digitCount(1, 19);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> scaleOf(-27, 27);
    for (int i = 0; i < 3000; ++i) {
        std::string digits;
        const int count = digitCount(random);
        for (int d = 0; d < count; ++d)
            digits += static_cast<char>('0' + digit(random));
        if (digits.find_first_not_of('0') == std::string::npos)
            digits.front() = '7';
        const int scale = scaleOf(random);
        // Write the scale partly as fraction digits and partly as exponent.
        const int fraction = std::min<int>(count, std::max(0, -scale) % (count + 1));
        const std::string text = digits.substr(0, digits.size() - fraction) + "." +
                                 digits.substr(digits.size() - fraction) + "e" + std::to_string(scale + fraction);
        SCOPED_TRACE(text);
        const Extended value = StrToFloat(text, '.');
        const BigInt integer(std::stoull(digits));
        const bool ok = scale >= 0 ? isNearest(value, integer * BigInt::powerOfTen(scale), 1)
                                   : isNearest(value, integer, BigInt::powerOfTen(-scale));
        EXPECT_TRUE(ok) << hexText(value);
    }
}

// The digits are accumulated one by one, each multiply and add rounded. The
// reading takes shortcuts (an integer while it fits, no additions once they
// cannot change the value); the reference of reading_rules.h takes none.
Extended accumulateStepByStep(const std::string& digits) { return *readByTheRules(false, digits, 0, 0); }

TEST(Reading, LongDigitStringsAccumulateStepByStep)
{
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> digit(0, 9);
    // Prefixes around 2^64 (18446744073709551616) and 2^68, where the
    // reading changes its way of accumulating.
    const std::string prefixes[] = {"",
                                    "1844674407370955161",
                                    "18446744073709551615",
                                    "18446744073709551616",
                                    "29514790517935282585",
                                    "2951479051793528258",
                                    "9999999999999999999"};
    for (const std::string& prefix : prefixes) {
        for (int length = 1; length <= 60; ++length) {
            std::string text = prefix;
            for (int d = 0; d < length; ++d)
                text += static_cast<char>('0' + digit(random));
            SCOPED_TRACE(text);
            EXPECT_EQ(hexText(StrToFloat(text, '.')), hexText(accumulateStepByStep(text)));
        }
    }
    const std::string nines(400, '9');
    EXPECT_EQ(hexText(StrToFloat(nines, '.')), hexText(accumulateStepByStep(nines)));
}

TEST(Reading, EdgesOfTheRange)
{
    // 10^500 and 10^4932 come out as the nearest values.
    EXPECT_TRUE(isNearest(StrToFloat("1e0500", '.'), BigInt::powerOfTen(500), 1));
    EXPECT_TRUE(isNearest(StrToFloat("1e4932", '.'), BigInt::powerOfTen(4932), 1));
    // Below the normal range: a subnormal value, written 0.
    const Extended tiny = StrToFloat("1e-4950", '.');
    EXPECT_TRUE(tiny.isSubnormal());
    EXPECT_EQ(FloatToStr(tiny, '.'), "0");
    EXPECT_EQ(readResult("1e4933", '.'), "malformed");
    EXPECT_EQ(readResult("1e4999", '.'), "malformed");
    // From a scale of -5120 down the value is zero, signed, even where the
    // steps would give a value in range: here 10^220 × 10^-5120.
    const std::string zeros(220, '0');
    EXPECT_EQ(readResult("1." + zeros + "e-4900", '.'), hexText(Extended()));
    EXPECT_EQ(readResult("-1." + zeros + "e-4900", '.'), hexText(-Extended()));
    const Extended justAbove = StrToFloat("1." + zeros.substr(1) + "e-4900", '.');  // scale -5119
    EXPECT_FALSE(justAbove.isZero() || justAbove.isSubnormal());
}

TEST(Reading, OverflowWhileAccumulatingIsMalformed)
{
    const std::string nines(4932, '9');  // about 10^4932: still in range
    EXPECT_NE(readResult(nines, '.'), "malformed");
    EXPECT_EQ(readResult(nines + "9", '.'), "malformed");
    // A scale that would make the value zero does not undo the overflow.
    EXPECT_EQ(readResult(nines + "9." + std::string(200, '0') + "e-4999", '.'), "malformed");
    // Nor does a million digits take long to refuse.
    EXPECT_EQ(readResult(std::string(1'000'000, '7'), '.'), "malformed");
    // Leading zeros are no digits of weight: they never overflow.
    EXPECT_EQ(readResult(std::string(100'000, '0') + "12", '.'), hexText(ext(12)));
}

}  // namespace
