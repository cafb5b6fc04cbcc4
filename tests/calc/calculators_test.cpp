// SPDX-License-Identifier: GPL-3.0-or-later
// The four calculators as plain functions: results digit for digit, and
// which results are handed out before a failure stops them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "mervolt/calc/calculators.h"
#include "mervolt/calc/failures.h"

using namespace mervolt::calc;

namespace {

// Collects what a calculator writes, in order, as "field=text".
struct Written {
    std::vector<std::string> lines;
    TextWriter to(const char* field)
    {
        return [this, field](const std::string& text) { lines.push_back(std::string(field) + "=" + text); };
    }
};

std::vector<std::string> memoryClock(const std::string& ns, int type, char sep = '.')
{
    Written w;
    ConvertMemoryClock(ns, type, sep, {w.to("clock"), w.to("eff")});
    return w.lines;
}

TEST(MemoryClock, ConvertsAccessTimeToClocks)
{
    struct Case {
        const char* ns;
        int type;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"6", 1, {"clock=166.67", "eff=333.34"}},
        {"6", 0, {"clock=166.67", "eff=166.67"}},
        {"6", 2, {"clock=166.67", "eff=666.68"}},
        {"10", 1, {"clock=100", "eff=200"}},
        {"7", 1, {"clock=142.86", "eff=285.72"}},
        {"1e9", 1, {"clock=0", "eff="}},  // rounds to 0: no effective clock
        {"2e5", 1, {"clock=0", "eff="}},  // 0.5 rounds half to even to 0
        {"4e4", 1, {"clock=0.02", "eff=0.04"}},  // 2.5 rounds to 2
        {"-6", 1, {"clock=-166.67", "eff=-333.34"}},
        {"6", -1, {"clock=166.67", "eff="}},  // no memory type selected
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ns) + " type " + std::to_string(c.type));
        EXPECT_EQ(memoryClock(c.ns, c.type), c.expected);
    }
    EXPECT_EQ(memoryClock("6", 1, ','), (std::vector<std::string>{"clock=166,67", "eff=333,34"}));
}

TEST(MemoryClock, FailsBeforeWritingAnything)
{
    Written w;
    const MemoryClockOutput out{w.to("clock"), w.to("eff")};
    EXPECT_THROW(ConvertMemoryClock("", 1, '.', out), EConvertError);
    EXPECT_THROW(ConvertMemoryClock("0", 1, '.', out), EZeroDivide);
    EXPECT_THROW(ConvertMemoryClock("1e-20", 1, '.', out), EInvalidOp);  // beyond 64-bit
    EXPECT_TRUE(w.lines.empty());
}

TEST(PairedConverters, ConvertInBothDirections)
{
    struct Case {
        Conversion direction;
        const char* in;
        const char* out;
    };
    const std::vector<Case> cases = {
        {Conversion::CfmToCubicMetres, "10", "17"},
        {Conversion::CfmToCubicMetres, "35", "59.5"},
        {Conversion::CfmToCubicMetres, "1", "1.7"},
        {Conversion::CfmToCubicMetres, "0.25", "0.42"},  // exactly 42.5: to even
        {Conversion::CfmToCubicMetres, "0.05", "0.08"},  // exactly 8.5: to even
        {Conversion::CfmToCubicMetres, "0.75", "1.28"},  // just above 127.5 in extended
        {Conversion::CubicMetresToCfm, "17", "10"},
        {Conversion::CubicMetresToCfm, "100", "58.82"},
        {Conversion::CubicMetresToCfm, "1", "0.59"},
        {Conversion::MhzToRating, "1333", "1500"},
        {Conversion::MhzToRating, "1800", "2200"},  // 2200.5 to even
        {Conversion::MhzToRating, "1801", "2202"},
        {Conversion::MhzToRating, "1802", "2204"},  // 2203.5 to even
        {Conversion::MhzToRating, "2000", "2500"},
        {Conversion::MhzToRating, "1332", "-"},
        {Conversion::RatingToMhz, "1500", "1333"},
        {Conversion::RatingToMhz, "2200", "1800"},
        {Conversion::RatingToMhz, "2400", "1933"},
        {Conversion::RatingToMhz, "1499", "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(ConvertPair(c.direction, c.in, '.'), std::optional<std::string>(c.out));
    }
    EXPECT_EQ(ConvertPair(Conversion::CfmToCubicMetres, "0,25", ','), std::optional<std::string>("0,42"));
}

TEST(PairedConverters, EmptyTextGivesNothingAndBadTextsFail)
{
    EXPECT_EQ(ConvertPair(Conversion::MhzToRating, "", '.'), std::nullopt);
    EXPECT_THROW(ConvertPair(Conversion::MhzToRating, " ", '.'), EConvertError);
    EXPECT_THROW(ConvertPair(Conversion::RatingToMhz, "-", '.'), EConvertError);
    for (auto d : {Conversion::CfmToCubicMetres, Conversion::CubicMetresToCfm, Conversion::MhzToRating})
        EXPECT_THROW(ConvertPair(d, "1e4932", '.'), EOverflow);
    for (auto d : {Conversion::CfmToCubicMetres, Conversion::CubicMetresToCfm, Conversion::MhzToRating,
                   Conversion::RatingToMhz})
        EXPECT_THROW(ConvertPair(d, "9e99", '.'), EInvalidOp);
    EXPECT_THROW(ConvertPair(Conversion::RatingToMhz, "1e4932", '.'), EInvalidOp);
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

struct CpuRun {
    Written w;
    double vcore = -1;
    std::vector<std::string> run(const char* multi, const char* fsb, const char* mhz, const char* volt,
                                 double factor, char sep = '.')
    {
        ComputeCpu({multi, fsb, mhz, volt, factor}, sep,
                   {w.to("multi"), w.to("cpu"), w.to("agp"), w.to("pci"), [this](double v) { vcore = v; },
                    w.to("power")});
        return w.lines;
    }
};

TEST(Cpu, BusClocksFollowTheFsbBand)
{
    struct Case {
        const char* fsb;
        const char *cpu, *agp, *pci;
    };
    const std::vector<Case> cases = {
        {"100.00", "1350", "66.67", "33.33"}, {"133.32", "1799.8", "88.88", "44.44"},
        {"133.33", "1800", "66.67", "33.33"}, {"166.65", "2249.8", "66.66", "33.33"},
        {"166.66", "2249.9", "66.66", "33.33"}, {"166.67", "2250", "66.67", "33.33"},
        {"199.99", "2699.9", "66.66", "33.33"}, {"200.00", "2700", "66.67", "33.33"},
        {"0", "0", "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fsb);
        CpuRun r;
        EXPECT_EQ(r.run("13.5", c.fsb, "", "", 0),
                  (std::vector<std::string>{std::string("cpu=") + c.cpu, std::string("agp=") + c.agp,
                                            std::string("pci=") + c.pci, "power="}));
    }
}

TEST(Cpu, DerivesAnEmptyMultiplierFromTheClock)
{
    CpuRun a;
    EXPECT_EQ(a.run("", "133.33", "1800", "", 0),
              (std::vector<std::string>{"multi=13.5", "cpu=1800", "agp=66.67", "pci=33.33", "power="}));
    CpuRun b;
    EXPECT_EQ(b.run("", "133.33", "2000", "", 0).front(), "multi=15");
    CpuRun c;  // the derived multiplier is used as rounded: 14.2 × 133.33
    EXPECT_EQ(c.run("", "133.33", "1900", "", 0),
              (std::vector<std::string>{"multi=14.3", "cpu=1906.6", "agp=66.67", "pci=33.33", "power="}));
}

TEST(Cpu, PowerOfEachProcessorType)
{
    const std::vector<std::string> expected = {"69.7W", "86.5W", "68.4W", "46.3W", "72.1W", "76W"};
    for (int type = 0; type < 6; ++type) {
        SCOPED_TRACE(type);
        const CpuPreset p = *CpuPresetFor(type);
        CpuRun r;
        const auto lines = r.run("13.5", "133.33", "", VoltageText(p.coreVoltage, '.').c_str(), p.powerFactor);
        EXPECT_EQ(lines.back(), "power=" + expected[static_cast<std::size_t>(type)]);
        EXPECT_EQ(r.vcore, p.coreVoltage);
    }
    CpuRun none;  // no processor type picked: coefficient 0, no power, the voltage stored
    EXPECT_EQ(none.run("13.5", "133.33", "", "1.60", 0).back(), "power=");
    EXPECT_EQ(none.vcore, 1.6);
    CpuRun noVoltage;  // nothing stored
    EXPECT_EQ(noVoltage.run("13.5", "133.33", "", "", 0.1264).back(), "power=");
    EXPECT_EQ(noVoltage.vcore, -1);
    CpuRun badVoltage;  // without a coefficient the voltage still fails as before
    EXPECT_THROW(badVoltage.run("13.5", "133.33", "", "1e400", 0), EOverflow);
    EXPECT_EQ(badVoltage.w.lines.size(), 3u);
}

TEST(Cpu, StopsAtTheFailingStep)
{
    struct Case {
        const char *multi, *fsb, *mhz, *volt;
        std::size_t writtenBefore;
        double vcoreAfter;
    };
    const std::vector<Case> cases = {
        {"", "133.33", "", "", 0, -1},       // no clock to derive from
        {"", "133.33", "-", "", 0, -1},      // a rating converter's "-"
        {"", "0", "1800", "", 0, -1},        // ÷ 0
        {"", "0", "0", "", 0, -1},           // 0 ÷ 0
        {"13.5", "", "", "", 0, -1},         // empty FSB
        {"13,5", "133.33", "", "", 0, -1},   // malformed multiplier
        {"13.5", "133.33", "", "1.7V", 3, -1},
        {"", "1e400", "1800", "", 1, -1},    // derived 0 written, then f overflows a double
        {"1e99", "133.33", "", "", 0, -1},   // core clock beyond 64-bit
        {"13.5", "133.33", "", "1e10", 3, 1e10},  // power beyond 64-bit after vcore stored
        {"13.5", "133.33", "", "1e400", 3, -1},   // voltage overflows a double
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.multi) + "|" + c.fsb + "|" + c.mhz + "|" + c.volt);
        CpuRun r;
        EXPECT_THROW(r.run(c.multi, c.fsb, c.mhz, c.volt, 0.1264), Exception);
        EXPECT_EQ(r.w.lines.size(), c.writtenBefore);
        EXPECT_EQ(r.vcore, c.vcoreAfter);
    }
    CpuRun comma;  // with ',' as separator the preset FSB text does not read
    EXPECT_THROW(comma.run("13,5", "133.33", "", "", 0, ','), EConvertError);
    EXPECT_EQ(comma.run("13,5", "133,33", "", "", 0, ','),
              (std::vector<std::string>{"cpu=1800", "agp=66,67", "pci=33,33", "power="}));
}

}  // namespace
