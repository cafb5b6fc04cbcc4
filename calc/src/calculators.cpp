// SPDX-License-Identifier: GPL-3.0-or-later
#include "mervolt/calc/calculators.h"

#include <array>
#include <optional>
#include <type_traits>
#include <variant>

#include "mervolt/calc/extended.h"
#include "mervolt/calc/numtext.h"

namespace mervolt::calc {
namespace {

Extended ext(std::int64_t value) { return Extended::fromInt(value); }

// The extended value nearest to numerator ÷ denominator: both are exact, so
// the one rounded division gives it.
Extended nearest(std::int64_t numerator, std::int64_t denominator) { return ext(numerator) / ext(denominator); }

std::string write(Extended value, char separator) { return FloatToStr(value, separator); }

// Runs steps and returns the failure they threw, caught as one of Kinds;
// nothing when they ran to their end. Any other exception goes on. (No kind
// of failure derives from another, so the order of the catches is of no
// account.)
template <typename Kind, typename... Others, typename Steps> std::optional<Failure> CaughtAs(Steps& steps)
{
    try {
        if constexpr (sizeof...(Others) == 0) {
            steps();
            return std::nullopt;
        } else {
            return CaughtAs<Others...>(steps);
        }
    } catch (const Kind& failure) {
        return failure;
    }
}

// The same for every kind a Failure holds, so that a new kind is caught as
// soon as it is one of them.
template <typename... Kinds, typename Steps>
std::optional<Failure> CaughtAsOneOf(std::type_identity<std::variant<Kinds...>>, Steps& steps)
{
    return CaughtAs<Kinds...>(steps);
}

// Runs the steps of a calculation, which fill in its result as they go; the
// failure that ends them is kept beside what they filled in by then.
template <typename Result, typename Steps> Result Calculated(Steps steps)
{
    Result result;
    auto run = [&] { steps(result); };
    result.failure = CaughtAsOneOf(std::type_identity<Failure>(), run);
    return result;
}

}  // namespace

// ---- Memory clock

MemoryClockResult ConvertMemoryClock(std::string_view accessTime, int memoryType, char separator)
{
    return Calculated<MemoryClockResult>([&](MemoryClockResult& out) {
        const Extended t = StrToFloat(accessTime, separator);

        // 1000 ÷ t to two places, with the factor folded into one constant.
        const Extended clock = KeptAsDouble(ext(Round(ext(1) / t * ext(100000))) / ext(100));
        out.clock = write(clock, separator);

        // No memory type, or an effective clock that rounds to 0: there is
        // none to show, and an earlier one would be stale.
        static constexpr std::array<std::int64_t, 3> dataRate = {1, 2, 4};  // SDR, DDR, QDR
        if (memoryType < 0 || memoryType >= static_cast<int>(dataRate.size())) {
            out.effective = std::string();
            return;
        }
        const Extended effective = KeptAsDouble(clock * ext(dataRate[memoryType]));
        const Extended rounded = RoundToPlaces(effective, 2);
        out.effective = rounded != ext(0) ? write(rounded, separator) : std::string();
    });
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

namespace {

Text converted(Conversion direction, std::string_view text, char separator)
{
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

}  // namespace

PairResult ConvertPair(Conversion direction, std::string_view text, char separator)
{
    return Calculated<PairResult>([&](PairResult& out) {
        if (!text.empty())
            out.partner = converted(direction, text, separator);
    });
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
    Extended agp{};
    Extended pci{};
};

// The AGP and PCI clocks run at a fraction of the FSB clock that depends on
// its band. The bands overlap a little; they are tested in order and the last
// match wins. Each clock is kept in a double.
BusClocks busClocks(Extended f)
{
    const auto fraction = [&](std::int64_t numerator, std::int64_t denominator) {
        return KeptAsDouble(ext(numerator) * f / ext(denominator));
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

CpuResult ComputeCpu(const CpuInput& in, char separator)
{
    return Calculated<CpuResult>([&](CpuResult& out) {
        // An empty multiplier is derived from the processor clock, to one place.
        std::string_view multiplierText = in.multiplier;
        if (multiplierText.empty()) {
            const Extended clock = StrToFloat(in.cpuClock, separator);
            const Extended fsb = StrToFloat(in.fsb, separator);
            out.multiplier = write(RoundToPlaces(clock / fsb, 1), separator);
            multiplierText = *out.multiplier;
        }

        const Extended multiplier = KeptAsDouble(StrToFloat(multiplierText, separator));
        const Extended fsb = KeptAsDouble(StrToFloat(in.fsb, separator));
        const BusClocks bus = busClocks(fsb);
        out.coreClock = write(RoundToPlaces(multiplier * fsb, 1), separator);
        out.agpClock = write(RoundToPlaces(bus.agp, 2), separator);
        out.pciClock = write(RoundToPlaces(bus.pci, 2), separator);

        // Without a voltage, or before a processor type has given a
        // coefficient, there is no power to show; an earlier one would be
        // stale or false.
        if (in.coreVoltage.empty()) {
            out.power = std::string();
            return;
        }
        const Extended v = KeptAsDouble(StrToFloat(in.coreVoltage, separator));
        out.coreVoltage = Store(v);  // exact: v is a double's value
        if (in.powerFactor == 0) {
            out.power = std::string();
            return;
        }

        // Power in tenths of a watt: V² × f × m × coefficient, the
        // coefficient carrying the factor of ten.
        const Extended tenths = v * v * fsb * multiplier * Extended::fromDouble(in.powerFactor);
        out.power = write(ext(Round(tenths)) / ext(10), separator) + "W";
    });
}

}  // namespace mervolt::calc
