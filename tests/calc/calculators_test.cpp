// SPDX-License-Identifier: GPL-3.0-or-later
// The four calculators as plain functions: results digit for digit, and
// which results come before a failure stops them, with the failure's class.
// The cases are shared with the window tests (tests/cases).
#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <string>
#include <variant>

#include "mervolt/calc/calculators.h"
#include "mervolt/calc/failures.h"

#include "cpu_cases.h"
#include "extended_text.h"
#include "memory_clock_cases.h"
#include "pair_cases.h"

namespace mervolt::calc {

// How a failed comparison shows the values: a failure by its class and message.
void PrintTo(const Failure& failure, std::ostream* os)
{
    *os << testing::ClassNameOf(failure) << " \"" << MessageOf(failure) << '"';
}

namespace {

// Quotes a present value, so an empty string shows as "" and stays apart from the bare word
// nothing for a missing one.
void Print(const char* field, const Text& text, std::ostream* os)
{
    *os << ' ' << field << '=' << (text ? '"' + *text + '"' : "nothing");
}

// Writes nothing at all without a failure, so a successful result ends after its last field.
void Print(const std::optional<Failure>& failure, std::ostream* os)
{
    if (failure) {
        *os << ' ';
        PrintTo(*failure, os);
    }
}

}  // namespace

// gtest finds PrintTo by argument-dependent lookup, so this overload and the two below stand
// outside the unnamed namespace that holds their Print helpers.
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
using namespace mervolt::cases;

namespace {

// A null pointer in a case table means that no result is expected. It has to be tested first,
// since a std::string must not be built from null; "" stays a present but empty text.
Text TextOf(const char* text) { return text ? Text(text) : std::nullopt; }

// A case without an expected failure becomes nullopt, so comparing whole results also demands that
// nothing failed.
std::optional<Failure> FailureOf(const std::optional<ExpectedFailure>& failure)
{
    return failure ? std::optional(AsFailure(*failure)) : std::nullopt;
}

TEST(MemoryClock, ConvertsAccessTimeToClocks)
{
    for (const MemoryClockCase& c : kMemoryClockCases) {
        SCOPED_TRACE(std::string(c.accessTime) + " type " + std::to_string(c.memoryType));
        const MemoryClockOutcome& e = c.expected;
        // One comparison covers the whole result: the texts given before a failure, the absence of
        // those after it, and the failure itself.
        EXPECT_EQ(ConvertMemoryClock(c.accessTime, c.memoryType, c.separator),
                  (MemoryClockResult{TextOf(e.clock), TextOf(e.effective), FailureOf(e.failure)}));
    }
}

TEST(PairedConverters, ConvertInBothDirections)
{
    for (const PairCase& c : kPairCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ConvertPair(c.direction, c.text, c.separator),
                  (PairResult{TextOf(c.expected.partner), FailureOf(c.expected.failure)}));
    }
}

TEST(CpuPresets, GiveVoltageAndCoefficient)
{
    for (const PresetCase& c : kPresetCases) {
        SCOPED_TRACE(c.type);
        const std::optional<CpuPreset> preset = CpuPresetFor(c.type);
        // ASSERT rather than EXPECT, because the lines below dereference the preset; a missing one
        // ends the whole test.
        ASSERT_TRUE(preset);
        EXPECT_EQ(VoltageText(preset->coreVoltage, '.'), c.shown);
        EXPECT_EQ(preset->coreVoltage, c.voltage);
        EXPECT_EQ(preset->powerFactor, c.powerFactor);
    }
    EXPECT_EQ(VoltageText(CpuPresetFor(4)->coreVoltage, ','), "1,6");
    // The processor types run from 0 to 5, so -1 and 6 are the nearest values outside at either
    // end.
    EXPECT_FALSE(CpuPresetFor(-1));
    EXPECT_FALSE(CpuPresetFor(6));
    EXPECT_EQ(VoltageText(0, '.'), "0");
}

// Taking the array by reference lets N be deduced, so tables of different lengths share this one
// loop.
template <std::size_t N> void ExpectCpuResults(const CpuCase (&cases)[N])
{
    for (const CpuCase& c : cases) {
        const CpuInputs& in = c.in;
        SCOPED_TRACE(std::string(in.multiplier) + "|" + in.fsb + "|" + in.clock + "|" + in.voltage + "|" +
                     std::to_string(in.powerFactor));
        const CpuOutcome& e = c.expected;
        // The values are matched to the members of CpuResult by position, so their order here must
        // follow the declaration. The voltage is already optional in the table and needs no
        // conversion.
        const CpuResult expected{TextOf(e.multiplier), TextOf(e.coreClock), TextOf(e.agpClock),  TextOf(e.pciClock),
                                 e.coreVoltage,        TextOf(e.power),     FailureOf(e.failure)};
        EXPECT_EQ(ComputeCpu({in.multiplier, in.fsb, in.clock, in.voltage, in.powerFactor}, c.separator), expected);
    }
}

TEST(Cpu, BusClocksFollowTheFsbBand) { ExpectCpuResults(kCpuClockCases); }

TEST(Cpu, DerivesAnEmptyMultiplierFromTheClock) { ExpectCpuResults(kCpuDerivedMultiplierCases); }

TEST(Cpu, PowerOfEachProcessorType)
{
    for (int type = 0; type < 6; ++type) {
        SCOPED_TRACE(type);
        const CpuPreset p = *CpuPresetFor(type);
        // The preset's voltage goes in as text, as an input field would give it, and must come
        // back as the same number in r.coreVoltage. The text is written and read with the same '.'
        // separator. The multiplier and bus clock multiply to 13.5 × 133.33 = 1799.955.
        const CpuResult r = ComputeCpu({"13.5", "133.33", "", VoltageText(p.coreVoltage, '.'), p.powerFactor}, '.');
        EXPECT_EQ(r.power, kPresetPowers[type]);
        EXPECT_EQ(r.coreVoltage, p.coreVoltage);
        EXPECT_FALSE(r.failure);
    }
    ExpectCpuResults(kCpuNoPowerCases);
}

TEST(Cpu, StopsAtTheFailingStep) { ExpectCpuResults(kCpuFailureCases); }

}  // namespace
