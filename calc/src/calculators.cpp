// SPDX-License-Identifier: GPL-3.0-or-later
#include "mervolt/calc/calculators.h"

#include <array>

#include "mervolt/calc/extended.h"
#include "mervolt/calc/numtext.h"

namespace mervolt::calc {
namespace {

Extended ext(std::int64_t value) { return Extended::fromInt(value); }

// The extended value nearest to numerator ÷ denominator: both are exact, so
// the one rounded division gives it.
Extended nearest(std::int64_t numerator, std::int64_t denominator)
{
    return ext(numerator) / ext(denominator);
}

std::string write(Extended value, char separator) { return FloatToStr(value, separator); }

}  // namespace

// ---- Memory clock

void ConvertMemoryClock(std::string_view accessTime, int memoryType, char separator,
                        const MemoryClockOutput& out)
{
    const Extended t = StrToFloat(accessTime, separator);

    // 1000 ÷ t to two places, with the factor folded into one constant.
    const double clock = (ext(Round(ext(1) / t * ext(100000))) / ext(100)).store();
    out.clock(write(Extended::fromDouble(clock), separator));

    // No memory type, or an effective clock that rounds to 0: there is none
    // to show, and an earlier one would be stale.
    static constexpr std::array<std::int64_t, 3> dataRate = {1, 2, 4};  // SDR, DDR, QDR
    if (memoryType < 0 || memoryType >= static_cast<int>(dataRate.size())) {
        out.effective(std::string());
        return;
    }
    const double effective = (Extended::fromDouble(clock) * ext(dataRate[memoryType])).store();
    const Extended rounded = RoundToPlaces(Extended::fromDouble(effective), 2);
    out.effective(rounded != ext(0) ? write(rounded, separator) : std::string());
}

// ---- Paired converters

namespace {

const Extended& airflowFactor()
{
    static const Extended factor = nearest(17, 10);  // 1.7
    return factor;
}

// A performance rating and its clock are tied by rating = (clock - 1333) × 1.5 + 1500.
std::string ratingFromClock(Extended clock, char separator)
{
    if (clock < ext(1333))
        return "-";
    return write(ext(Round((clock - ext(1333)) * nearest(3, 2) + ext(1500))), separator);
}

std::string clockFromRating(Extended rating, char separator)
{
    if (rating < ext(1500))
        return "-";
    return write(ext(Round((rating - ext(1500)) / nearest(3, 2) + ext(1333))), separator);
}

}  // namespace

std::optional<std::string> ConvertPair(Conversion direction, std::string_view text, char separator)
{
    if (text.empty())
        return std::nullopt;
    const Extended v = StrToFloat(text, separator);
    switch (direction) {
    case Conversion::CfmToCubicMetres:
        return write(RoundToPlaces(v * airflowFactor(), 2), separator);
    case Conversion::CubicMetresToCfm:
        return write(RoundToPlaces(v / airflowFactor(), 2), separator);
    case Conversion::MhzToRating:
        return ratingFromClock(v, separator);
    case Conversion::RatingToMhz:
        return clockFromRating(v, separator);
    }
    return std::nullopt;
}

// ---- Processor type presets

std::optional<CpuPreset> CpuPresetFor(int cpuType)
{
    static constexpr std::array<CpuPreset, 6> presets = {{
        {1.75, 0.1264},  // Athlon XP
        {1.75, 0.1569},  // Athlon Thunderbird
        {1.75, 0.124},   // Pentium IV (Willamette)
        {1.5, 0.1144},   // Pentium IV (Northwood)
        {1.6, 0.1564},   // Duron (Spitfire)
        {1.75, 0.1378},  // Duron (Morgan)
    }};
    if (cpuType < 0 || cpuType >= static_cast<int>(presets.size()))
        return std::nullopt;
    return presets[static_cast<std::size_t>(cpuType)];
}

std::string VoltageText(double coreVoltage, char separator)
{
    return write(Extended::fromDouble(coreVoltage), separator);
}

// ---- Processor clock, bus clocks and power

namespace {

struct BusClocks {
    double agp = 0;
    double pci = 0;
};

// The AGP and PCI clocks run at a fraction of the FSB clock that depends on
// its band. The bands overlap a little; they are tested in order and the last
// match wins.
BusClocks busClocks(double fsb)
{
    const Extended f = Extended::fromDouble(fsb);
    const auto fraction = [&](std::int64_t numerator, std::int64_t denominator) {
        return (ext(numerator) * f / ext(denominator)).store();
    };
    BusClocks clocks;
    if (f < nearest(13333, 100))
        clocks = {fraction(2, 3), fraction(1, 3)};
    if (f > nearest(13332, 100) && f < nearest(16666, 100))
        clocks = {fraction(1, 2), fraction(1, 4)};
    if (f > nearest(16665, 100) && f < ext(200))
        clocks = {fraction(2, 5), fraction(1, 5)};
    if (f > nearest(19999, 100))
        clocks = {fraction(1, 3), fraction(1, 6)};
    return clocks;
}

}  // namespace

void ComputeCpu(const CpuInput& in, char separator, const CpuOutput& out)
{
    // An empty multiplier is derived from the processor clock, to one place.
    std::string derived;
    std::string_view multiplierText = in.multiplier;
    if (multiplierText.empty()) {
        const Extended clock = StrToFloat(in.cpuClock, separator);
        const Extended fsb = StrToFloat(in.fsb, separator);
        derived = write(RoundToPlaces(clock / fsb, 1), separator);
        out.multiplier(derived);
        multiplierText = derived;
    }

    const double m = StrToFloat(multiplierText, separator).store();
    const double f = StrToFloat(in.fsb, separator).store();
    const BusClocks bus = busClocks(f);

    const Extended multiplier = Extended::fromDouble(m);
    const Extended fsb = Extended::fromDouble(f);
    out.coreClock(write(RoundToPlaces(multiplier * fsb, 1), separator));
    out.agpClock(write(RoundToPlaces(Extended::fromDouble(bus.agp), 2), separator));
    out.pciClock(write(RoundToPlaces(Extended::fromDouble(bus.pci), 2), separator));

    // Without a voltage, or before a processor type has given a coefficient,
    // there is no power to show; an earlier one would be stale or false.
    if (in.coreVoltage.empty()) {
        out.power(std::string());
        return;
    }
    const double vcore = StrToFloat(in.coreVoltage, separator).store();
    out.storeCoreVoltage(vcore);
    if (in.powerFactor == 0) {
        out.power(std::string());
        return;
    }

    // Power in tenths of a watt: V² × f × m × coefficient, the coefficient
    // carrying the factor of ten.
    const Extended v = Extended::fromDouble(vcore);
    const Extended tenths = v * v * fsb * multiplier * Extended::fromDouble(in.powerFactor);
    out.power(write(ext(Round(tenths)) / ext(10), separator) + "W");
}

}  // namespace mervolt::calc
