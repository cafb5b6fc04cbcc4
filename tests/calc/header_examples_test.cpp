// SPDX-License-Identifier: GPL-3.0-or-later
// Every example the public headers give, word for word, header by header and
// in the order they stand there: a reader of a header can trust each one.
// The other tests go through the rules in depth; this one keeps the
// headers' own words true.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "mervolt/calc/calculators.h"
#include "mervolt/calc/closing.h"
#include "mervolt/calc/extended.h"
#include "mervolt/calc/failures.h"
#include "mervolt/calc/numtext.h"

#include "extended_text.h"

using namespace mervolt::calc;
using mervolt::calc::testing::ext;
using mervolt::calc::testing::hexText;

namespace {

// A failure kept as a value, as "<class>: <message>"; "none" for none.
std::string described(const std::optional<Failure>& failure)
{
    // An empty optional has to be caught here, since the line below dereferences it. "none"
    // contains no colon, so it can't be mistaken for a "class: message" text.
    if (!failure)
        return "none";
    return mervolt::calc::testing::ClassNameOf(*failure) + ": " + MessageOf(*failure);
}

// The quotes keep a present but empty text apart from an absent one: the first gives a pair of
// quotes, the second the bare word nothing. The calculator tests below rely on that difference.
std::string described(const Text& text) { return text ? '"' + *text + '"' : "nothing"; }

// ---- extended.h

TEST(HeaderExamples, ExtendedRoundsTiesToEven)
{
    // 2.5 -> 2, 3.5 -> 4, -2.5 -> -2
    EXPECT_EQ(Extended::fromParts(false, 5, -1).round(), 2);
    // The parts are sign, significand and power of two: 7 × 2^-1 = 3.5, halfway between 3 and 4,
    // and 4 is the even one.
    EXPECT_EQ(Extended::fromParts(false, 7, -1).round(), 4);
    EXPECT_EQ(Extended::fromParts(true, 5, -1).round(), -2);
}

// ---- numtext.h

TEST(HeaderExamples, StrToFloatReads)
{
    struct Row {
        std::string_view text;
        Extended value;
    };
    const Extended half = Extended::fromParts(false, 1, -1);
    // A lone separator reads as zero and keeps its sign. An exponent letter with no digits after
    // it, signed or not, leaves the value unscaled, so "1e-" is 1.
    const Row rows[] = {
        {"12", ext(12)},     {" +12 ", ext(12)},  {"12.", ext(12)},    {".5", half},
        {".", Extended()},   {"-.", -Extended()}, {".E5", Extended()}, {"1e3", ext(1000)},
        {"1E+3", ext(1000)}, {"1e", ext(1)},      {"1e-", ext(1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.text));
        EXPECT_EQ(hexText(StrToFloat(row.text, '.')), hexText(row.value));
    }
}

TEST(HeaderExamples, StrToFloatRefusesWithTheTextQuoted)
{
    // 1e4933 lies above the largest extended value, about 1.19e4932, yet it is refused as a
    // conversion error and not as an overflow. The comma fails because the separator passed is
    // '.', and a tab is not skipped the way a blank is.
    for (const std::string_view text : {"1e4933", "1e5000", "", "  ", "1,5", "\t1"}) {
        SCOPED_TRACE(std::string(text));
        try {
            StrToFloat(text, '.');
            // Reached only if the text was read. Without it an accepted text would pass unnoticed;
            // being non-fatal, it lets the loop go on to the next text.
            ADD_FAILURE() << "read";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.message(), "'" + std::string(text) + "' ist kein gültiger Gleitkommawert");
        }
    }
}

TEST(HeaderExamples, FloatToStrWrites)
{
    EXPECT_EQ(FloatToStr(ext(16667) / ext(100), '.'), "166.67");
    EXPECT_EQ(FloatToStr(ext(16667) / ext(100), ','), "166,67");
    EXPECT_EQ(FloatToStr(Extended::fromParts(true, 5, -1), '.'), "-2.5");
    // Fifteen significant digits are written.
    EXPECT_EQ(FloatToStr(ext(1) / ext(3), '.'), "0.333333333333333");
    EXPECT_EQ(FloatToStr(StrToFloat("0.00001", '.'), '.'), "1E-5");
    EXPECT_EQ(FloatToStr(ext(1'000'000'000'000'000), '.'), "1E15");
    // Sixteen nines rounded to fifteen digits carry all the way up, which raises the exponent from
    // 15 to 16.
    EXPECT_EQ(FloatToStr(ext(9'999'999'999'999'999), '.'), "1E16");
    EXPECT_EQ(FloatToStr(ext(INT64_MAX), '.'), "9.22337203685478E18");
}

TEST(HeaderExamples, RoundToPlacesRoundsTheScaledValue)
{
    // "2.675" -> 2.68   "1.005" -> 1   "0.295" -> 0.29   "2.005" -> 2.01
    EXPECT_EQ(hexText(RoundToPlaces(StrToFloat("2.675", '.'), 2)), hexText(StrToFloat("2.68", '.')));
    EXPECT_EQ(hexText(RoundToPlaces(StrToFloat("1.005", '.'), 2)), hexText(ext(1)));
    // An exact 29.5 would go to the even 30, so 0.29 shows that the scaled value lies just below
    // the tie. For 2.005 it is the reverse: 200.5 would go to 200, and 2.01 shows a value just
    // above.
    EXPECT_EQ(hexText(RoundToPlaces(StrToFloat("0.295", '.'), 2)), hexText(StrToFloat("0.29", '.')));
    EXPECT_EQ(hexText(RoundToPlaces(StrToFloat("2.005", '.'), 2)), hexText(StrToFloat("2.01", '.')));
}

TEST(HeaderExamples, KeptAsDoubleKeepsTheDoublesBits)
{
    // 1 ÷ 3 -> 0.333333333333333314829616256247...  (the double's 53 bits)
    const Extended kept = KeptAsDouble(ext(1) / ext(3));
    EXPECT_EQ(hexText(kept), hexText(Extended::fromDouble(1.0 / 3.0)));
    // "0.", thirty decimals and the terminating null take 33 characters, so 40 hold the text
    // uncut.
    char digits[40];
    std::snprintf(digits, sizeof digits, "%.30f", Store(kept));
    EXPECT_STREQ(digits, "0.333333333333333314829616256247");
}

// ---- failures.h

TEST(HeaderExamples, FailuresTellTheirMessages)
{
    EXPECT_EQ(EConvertError::malformedNumber("12a").message(), "'12a' ist kein gültiger Gleitkommawert");
    EXPECT_EQ(EOutOfResources().message(), "Nicht genügend Timer verfügbar");
    EXPECT_EQ(EZeroDivide().message(), "Gleitkommadivision durch Null");
    EXPECT_EQ(EInvalidOp().message(), "Ungültige Gleitkommaoperation");
    EXPECT_EQ(EOverflow().message(), "Gleitkommaüberlauf");
    EXPECT_EQ(EUnderflow().message(), "Gleitkommaunterlauf");
}

TEST(HeaderExamples, ReportTextAppendsItsFullStop)
{
    EXPECT_EQ(ReportText("Gleitkommaüberlauf"), "Gleitkommaüberlauf.");
    EXPECT_EQ(ReportText("Fertig."), "Fertig.");
    EXPECT_EQ(ReportText(""), "");
}

// ---- calculators.h

TEST(HeaderExamples, MemoryClock)
{
    struct Row {
        std::string_view accessTime;
        int memoryType;  // 0 SDR, 1 DDR, 2 QDR, -1 none
        std::string clock, effective, failure;
    };
    // The effective clock doubles the rounded clock: 1000 / 6 gives 166.67 and then 333.34, where
    // doubling before rounding would give 333.33. At 1e9 the clock rounds to 0 and the effective
    // text is empty, though nothing failed. Only the division by zero leaves both texts absent.
    const Row rows[] = {
        {"6", 1, "\"166.67\"", "\"333.34\"", "none"},
        {"10", 1, "\"100\"", "\"200\"", "none"},
        {"1e9", 1, "\"0\"", "\"\"", "none"},
        {"6", -1, "\"166.67\"", "\"\"", "none"},
        {"0", 1, "nothing", "nothing", "EZeroDivide: Gleitkommadivision durch Null"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.accessTime) + ", type " + std::to_string(row.memoryType));
        const MemoryClockResult result = ConvertMemoryClock(row.accessTime, row.memoryType, '.');
        EXPECT_EQ(described(result.clock), row.clock);
        EXPECT_EQ(described(result.effective), row.effective);
        EXPECT_EQ(described(result.failure), row.failure);
    }
}

TEST(HeaderExamples, PairedConverters)
{
    struct Row {
        Conversion direction;
        std::string_view text;
        std::string partner, failure;
    };
    // A "-" is a partner text without a failure. An empty input yields no partner and no failure
    // either, although StrToFloat refuses the same text. 1e4932 can still be read, but its
    // conversion passes the top of the range, hence EOverflow and not EConvertError.
    const Row rows[] = {
        {Conversion::CfmToCubicMetres, "0.25", "\"0.42\"", "none"},
        {Conversion::CubicMetresToCfm, "100", "\"58.82\"", "none"},
        {Conversion::MhzToRating, "1800", "\"2200\"", "none"},
        {Conversion::MhzToRating, "1332", "\"-\"", "none"},
        {Conversion::RatingToMhz, "2400", "\"1933\"", "none"},
        {Conversion::RatingToMhz, "1499", "\"-\"", "none"},
        {Conversion::CfmToCubicMetres, "", "nothing", "none"},
        {Conversion::CfmToCubicMetres, "1e4932", "nothing", "EOverflow: Gleitkommaüberlauf"},
    };
    for (const Row& row : rows) {
        // The text alone names the row because no two rows share one; a repeated text would need
        // its direction in the trace too.
        SCOPED_TRACE(std::string(row.text));
        const PairResult result = ConvertPair(row.direction, row.text, '.');
        EXPECT_EQ(described(result.partner), row.partner);
        EXPECT_EQ(described(result.failure), row.failure);
    }
}

TEST(HeaderExamples, CpuClocksAndPower)
{
    // This input is altered step by step down to the end of the test, so the order of the checks
    // matters.
    CpuInput in{"13.5", "133.33", "", "", 0};
    CpuResult result = ComputeCpu(in, '.');
    EXPECT_EQ(described(result.coreClock), "\"1800\"");
    EXPECT_EQ(described(result.agpClock), "\"66.67\"");
    EXPECT_EQ(described(result.pciClock), "\"33.33\"");
    EXPECT_EQ(described(result.failure), "none");

    // With the multiplier empty and a core clock given, the multiplier is derived: 2000 / 133.33
    // is about 15.0004, written as 15. The separate input leaves the one above unchanged for the
    // steps below.
    result = ComputeCpu({"", "133.33", "2000", "", 0}, '.');
    EXPECT_EQ(described(result.multiplier), "\"15\"");
    EXPECT_EQ(described(result.coreClock), "\"2000\"");

    // + voltage "1.75", factor 0.1264 -> power "69.7W"
    in.coreVoltage = "1.75";
    in.powerFactor = 0.1264;
    EXPECT_EQ(described(ComputeCpu(in, '.').power), "\"69.7W\"");

    // + voltage "", or factor 0 -> power "" (a voltage read and returned all the same)
    in.coreVoltage = "";
    EXPECT_EQ(described(ComputeCpu(in, '.').power), "\"\"");
    in.coreVoltage = "1.75";
    in.powerFactor = 0;
    result = ComputeCpu(in, '.');
    EXPECT_EQ(described(result.power), "\"\"");
    // 1.75 is exact in binary, so plain equality holds.
    EXPECT_EQ(result.coreVoltage, 1.75);

    // fsb "" -> nothing at all, EConvertError
    in.fsb = "";
    result = ComputeCpu(in, '.');
    // Comparing with a result that has only its failure set checks the other fields at their
    // defaults too, including the voltage, although "1.75" is still in the input.
    EXPECT_EQ(result, (CpuResult{.failure = EConvertError::malformedNumber("")}));
    EXPECT_EQ(described(result.failure), "EConvertError: '' ist kein gültiger Gleitkommawert");
}

// ---- closing.h

TEST(HeaderExamples, ClosingSteps)
{
    // tick 1 -> 0, 0    tick 23 -> 1, 0    tick 50 -> 2 (2.5 to even), 2    tick 300 -> 90, 60
    EXPECT_EQ(ClosingStepsAt(1), (ClosingSteps{0, 0}));
    // The first numbers fit tick² / 1000 and the second tick² / 1500, each rounded to nearest: 23²
    // = 529 gives 0.529 and 0.353, so 1 and 0.
    EXPECT_EQ(ClosingStepsAt(23), (ClosingSteps{1, 0}));
    EXPECT_EQ(ClosingStepsAt(50), (ClosingSteps{2, 2}));
    EXPECT_EQ(ClosingStepsAt(300), (ClosingSteps{90, 60}));
}

}  // namespace
