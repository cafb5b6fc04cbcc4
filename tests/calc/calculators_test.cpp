// SPDX-License-Identifier: GPL-3.0-or-later
// The four calculators as plain functions: results digit for digit, and
// which results come before a failure stops them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "mervolt/calc/calculators.h"
#include "mervolt/calc/failures.h"

namespace mervolt::calc {

// How a failed comparison shows the values.
void PrintTo(const Failure& failure, std::ostream* os)
{
    *os << "failure \"" << MessageOf(failure) << '"';
}

namespace {

void Print(const char* field, const Text& text, std::ostream* os)
{
    *os << ' ' << field << '=' << (text ? '"' + *text + '"' : "nothing");
}

void Print(const std::optional<Failure>& failure, std::ostream* os)
{
    if (failure) {
        *os << ' ';
        PrintTo(*failure, os);
    }
}

}  // namespace

void PrintTo(const MemoryClockResult& r, std::ostream* os)
{
    Print("clock", r.clock, os);
    Print("effective", r.effective, os);
    Print(r.failure, os);
}

void PrintTo(const PairResult& r, std::ostream* os)
{
    Print("partner", r.partner, os);
    Print(r.failure, os);
}

void PrintTo(const CpuResult& r, std::ostream* os)
{
    Print("multiplier", r.multiplier, os);
    Print("core", r.coreClock, os);
    Print("agp", r.agpClock, os);
    Print("pci", r.pciClock, os);
    *os << " voltage=" << (r.coreVoltage ? std::to_string(*r.coreVoltage) : "nothing");
    Print("power", r.power, os);
    Print(r.failure, os);
}

}  // namespace mervolt::calc

using namespace mervolt::calc;

namespace {

EConvertError notANumber(const char* text) { return EConvertError::malformedNumber(text); }

TEST(MemoryClock, ConvertsAccessTimeToClocks)
{
    struct Case {
        const char* ns;
        int type;
        MemoryClockResult expected;
        char separator = '.';
    };
    const std::vector<Case> cases = {
        {"6", 1, {"166.67", "333.34"}},
        {"6", 0, {"166.67", "166.67"}},
        {"6", 2, {"166.67", "666.68"}},
        {"10", 1, {"100", "200"}},
        {"7", 1, {"142.86", "285.72"}},
        {"1e9", 1, {"0", ""}},     // rounds to 0: no effective clock
        {"2e5", 1, {"0", ""}},     // 0.5 rounds half to even to 0
        {"4e4", 1, {"0.02", "0.04"}},  // 2.5 rounds to 2
        {"-6", 1, {"-166.67", "-333.34"}},
        {"6", -1, {"166.67", ""}},  // no memory type selected
        {"6", 1, {"166,67", "333,34"}, ','},
        // A failure comes before anything is written.
        {"", 1, {.failure = notANumber("")}},
        {"0", 1, {.failure = EZeroDivide()}},
        {"1e-20", 1, {.failure = EInvalidOp()}},  // beyond 64-bit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ns) + " type " + std::to_string(c.type));
        EXPECT_EQ(ConvertMemoryClock(c.ns, c.type, c.separator), c.expected);
    }
}

TEST(PairedConverters, ConvertInBothDirections)
{
    struct Case {
        Conversion direction;
        const char* in;
        PairResult expected;
        char separator = '.';
    };
    const std::vector<Case> cases = {
        {Conversion::CfmToCubicMetres, "10", {"17"}},
        {Conversion::CfmToCubicMetres, "35", {"59.5"}},
        {Conversion::CfmToCubicMetres, "1", {"1.7"}},
        {Conversion::CfmToCubicMetres, "0.25", {"0.42"}},  // exactly 42.5: to even
        {Conversion::CfmToCubicMetres, "0.05", {"0.08"}},  // exactly 8.5: to even
        {Conversion::CfmToCubicMetres, "0.75", {"1.28"}},  // just above 127.5 in extended
        {Conversion::CfmToCubicMetres, "0,25", {"0,42"}, ','},
        {Conversion::CubicMetresToCfm, "17", {"10"}},
        {Conversion::CubicMetresToCfm, "100", {"58.82"}},
        {Conversion::CubicMetresToCfm, "1", {"0.59"}},
        {Conversion::MhzToRating, "1333", {"1500"}},
        {Conversion::MhzToRating, "1800", {"2200"}},  // 2200.5 to even
        {Conversion::MhzToRating, "1801", {"2202"}},
        {Conversion::MhzToRating, "1802", {"2204"}},  // 2203.5 to even
        {Conversion::MhzToRating, "2000", {"2500"}},
        {Conversion::MhzToRating, "1332", {"-"}},
        {Conversion::RatingToMhz, "1500", {"1333"}},
        {Conversion::RatingToMhz, "2200", {"1800"}},
        {Conversion::RatingToMhz, "2400", {"1933"}},
        {Conversion::RatingToMhz, "1499", {"-"}},
        // An empty text gives nothing; bad texts fail.
        {Conversion::MhzToRating, "", {}},
        {Conversion::MhzToRating, " ", {.failure = notANumber(" ")}},
        {Conversion::RatingToMhz, "-", {.failure = notANumber("-")}},
        {Conversion::CfmToCubicMetres, "1e4932", {.failure = EOverflow()}},
        {Conversion::CubicMetresToCfm, "1e4932", {.failure = EOverflow()}},
        {Conversion::MhzToRating, "1e4932", {.failure = EOverflow()}},
        {Conversion::RatingToMhz, "1e4932", {.failure = EInvalidOp()}},
        {Conversion::CfmToCubicMetres, "9e99", {.failure = EInvalidOp()}},
        {Conversion::CubicMetresToCfm, "9e99", {.failure = EInvalidOp()}},
        {Conversion::MhzToRating, "9e99", {.failure = EInvalidOp()}},
        {Conversion::RatingToMhz, "9e99", {.failure = EInvalidOp()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(ConvertPair(c.direction, c.in, c.separator), c.expected);
    }
}

TEST(CpuPresets, GiveVoltageAndCoefficient)
{
    EXPECT_EQ(VoltageText(CpuPresetFor(0)->coreVoltage, '.'), "1.75");
    EXPECT_EQ(VoltageText(CpuPresetFor(3)->coreVoltage, '.'), "1.5");
    EXPECT_EQ(VoltageText(CpuPresetFor(4)->coreVoltage, ','), "1,6");
    EXPECT_EQ(CpuPresetFor(5)->powerFactor, 0.1378);
    EXPECT_FALSE(CpuPresetFor(-1));
    EXPECT_FALSE(CpuPresetFor(6));
    EXPECT_EQ(VoltageText(0, '.'), "0");
}

struct CpuCase {
    const char *multi, *fsb, *mhz, *volt;
    double factor;
    CpuResult expected;
    char separator = '.';
};

void ExpectCpuResults(const std::vector<CpuCase>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.multi) + "|" + c.fsb + "|" + c.mhz + "|" + c.volt);
        EXPECT_EQ(ComputeCpu({c.multi, c.fsb, c.mhz, c.volt, c.factor}, c.separator), c.expected);
    }
}

TEST(Cpu, BusClocksFollowTheFsbBand)
{
    const auto clocks = [](const char* cpu, const char* agp, const char* pci) {
        return CpuResult{.coreClock = cpu, .agpClock = agp, .pciClock = pci, .power = ""};
    };
    ExpectCpuResults({
        {"13.5", "100.00", "", "", 0, clocks("1350", "66.67", "33.33")},
        {"13.5", "133.32", "", "", 0, clocks("1799.8", "88.88", "44.44")},
        {"13.5", "133.33", "", "", 0, clocks("1800", "66.67", "33.33")},
        {"13.5", "166.65", "", "", 0, clocks("2249.8", "66.66", "33.33")},
        {"13.5", "166.66", "", "", 0, clocks("2249.9", "66.66", "33.33")},
        {"13.5", "166.67", "", "", 0, clocks("2250", "66.67", "33.33")},
        {"13.5", "199.99", "", "", 0, clocks("2699.9", "66.66", "33.33")},
        {"13.5", "200.00", "", "", 0, clocks("2700", "66.67", "33.33")},
        {"13.5", "0", "", "", 0, clocks("0", "0", "0")},
        {"13,5", "133,33", "", "", 0, clocks("1800", "66,67", "33,33"), ','},
    });
}

TEST(Cpu, DerivesAnEmptyMultiplierFromTheClock)
{
    ExpectCpuResults({
        {"", "133.33", "1800", "", 0,
         {.multiplier = "13.5", .coreClock = "1800", .agpClock = "66.67", .pciClock = "33.33", .power = ""}},
        // The derived multiplier is used as rounded: 14.3 × 133.33.
        {"", "133.33", "1900", "", 0,
         {.multiplier = "14.3", .coreClock = "1906.6", .agpClock = "66.67", .pciClock = "33.33", .power = ""}},
    });
    EXPECT_EQ(ComputeCpu({"", "133.33", "2000", "", 0}, '.').multiplier, "15");
}

TEST(Cpu, PowerOfEachProcessorType)
{
    const std::vector<std::string> expected = {"69.7W", "86.5W", "68.4W", "46.3W", "72.1W", "76W"};
    for (int type = 0; type < 6; ++type) {
        SCOPED_TRACE(type);
        const CpuPreset p = *CpuPresetFor(type);
        const CpuResult r = ComputeCpu({"13.5", "133.33", "", VoltageText(p.coreVoltage, '.'), p.powerFactor}, '.');
        EXPECT_EQ(r.power, expected[static_cast<std::size_t>(type)]);
        EXPECT_EQ(r.coreVoltage, p.coreVoltage);
        EXPECT_FALSE(r.failure);
    }
    const auto withPower = [](std::optional<double> voltage, const char* power) {
        return CpuResult{.coreClock = "1800", .agpClock = "66.67", .pciClock = "33.33", .coreVoltage = voltage,
                         .power = power};
    };
    ExpectCpuResults({
        // No processor type picked: coefficient 0, no power, the voltage returned.
        {"13.5", "133.33", "", "1.60", 0, withPower(1.6, "")},
        // No voltage: nothing to store.
        {"13.5", "133.33", "", "", 0.1264, withPower(std::nullopt, "")},
    });
}

TEST(Cpu, StopsAtTheFailingStep)
{
    const auto failed = [](Failure failure) { return CpuResult{.failure = std::move(failure)}; };
    // The clocks of multiplier 13.5 at 133.33 MHz, then the failure.
    const auto afterClocks = [](std::optional<double> voltage, Failure failure) {
        return CpuResult{.coreClock = "1800", .agpClock = "66.67", .pciClock = "33.33", .coreVoltage = voltage,
                         .failure = std::move(failure)};
    };
    ExpectCpuResults({
        {"", "133.33", "", "", 0.1264, failed(notANumber(""))},     // no clock to derive from
        {"", "133.33", "-", "", 0.1264, failed(notANumber("-"))},   // a rating converter's "-"
        {"", "0", "1800", "", 0.1264, failed(EZeroDivide())},       // ÷ 0
        {"", "0", "0", "", 0.1264, failed(EInvalidOp())},           // 0 ÷ 0
        {"13.5", "", "", "", 0.1264, failed(notANumber(""))},       // empty FSB
        {"13,5", "133.33", "", "", 0.1264, failed(notANumber("13,5"))},  // malformed multiplier
        {"13.5", "133.33", "", "1.7V", 0.1264, afterClocks(std::nullopt, notANumber("1.7V"))},
        // The derived 0 is written, then the FSB overflows a double.
        {"", "1e400", "1800", "", 0.1264, {.multiplier = "0", .failure = EOverflow()}},
        {"1e99", "133.33", "", "", 0.1264, failed(EInvalidOp())},  // core clock beyond 64-bit
        // Power beyond 64-bit, after the voltage is returned.
        {"13.5", "133.33", "", "1e10", 0.1264, afterClocks(1e10, EInvalidOp())},
        {"13.5", "133.33", "", "1e400", 0.1264, afterClocks(std::nullopt, EOverflow())},  // voltage overflows a double
        // Without a coefficient the voltage still fails as before.
        {"13.5", "133.33", "", "1e400", 0, afterClocks(std::nullopt, EOverflow())},
        // With ',' as separator the preset FSB text does not read.
        {"13,5", "133.33", "", "", 0, failed(notANumber("133.33")), ','},
    });
}

TEST(Failures, KeptAsValuesAreRaisedAsWhatTheyWere)
{
    EXPECT_NO_THROW(Raise(std::nullopt));
    EXPECT_THROW(Raise(Failure(EZeroDivide())), EZeroDivide);
    EXPECT_THROW(Raise(Failure(EOverflow())), EOverflow);
    try {
        Raise(Failure(notANumber("12a")));
        ADD_FAILURE() << "nothing raised";
    } catch (const EConvertError& failure) {
        EXPECT_EQ(failure.message(), "'12a' ist kein gültiger Gleitkommawert");
    }
}

}  // namespace
