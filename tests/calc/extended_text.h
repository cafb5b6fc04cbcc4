// SPDX-License-Identifier: GPL-3.0-or-later
// Exact values for the calc tests: integers as Extended (ext), and exact
// text forms: "[-]0x<16 hex digits>p<e>" for Extended (significand × 2^e)
// and C99 hex for double, both ways; and the class name of a failure.
#pragma once

#include <bit>
#include <charconv>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <variant>

#include "mervolt/calc/extended.h"
#include "mervolt/calc/failures.h"

namespace mervolt::calc::testing {

// An integer as an extended value, exactly: ext(16667) / ext(100).
inline Extended ext(std::int64_t value) { return Extended::fromInt(value); }

inline std::string hexText(Extended x)
{
    char text[48];
    std::snprintf(text, sizeof text, "%s0x%016" PRIx64 "p%+d", x.negative() ? "-" : "", x.significand(), x.exponent());
    return text;
}

// Exactly as written by hexText; nothing for anything else.
inline std::optional<Extended> parseHexExtended(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    if (text.size() < 21 || text.substr(0, 2) != "0x" || text[18] != 'p')
        return std::nullopt;
    std::uint64_t significand = 0;
    int exponent = 0;
    const char* end = text.data() + text.size();
    if (std::from_chars(text.data() + 2, text.data() + 18, significand, 16).ptr != text.data() + 18)
        return std::nullopt;
    std::string_view e = text.substr(19);
    if (!e.empty() && e.front() == '+')
        e.remove_prefix(1);
    if (std::from_chars(e.data(), end, exponent).ptr != end)
        return std::nullopt;
    return Extended::fromParts(negative, significand, exponent);
}

// A double in C99 hexadecimal form ("0x1.c000000000000p+0", "-0x0.0p+0").
inline std::optional<double> parseHexDouble(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    if (text.substr(0, 2) != "0x")
        return std::nullopt;
    text.remove_prefix(2);
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::hex);
    if (ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return negative ? -value : value;
}

// Every bit shown: 13 fraction digits ("0x1.0aa8f5c28f5c3p+7",
// "0x0.0000000000002p-1022"); zero is "0x0.0p+0" or "-0x0.0p+0".
inline std::string hexText(double x)
{
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const char* sign = (bits >> 63) ? "-" : "";
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    char text[40];
    if (biased == 0 && fraction == 0)
        std::snprintf(text, sizeof text, "%s0x0.0p+0", sign);
    else
        std::snprintf(text, sizeof text, "%s0x%d.%013" PRIx64 "p%+d", sign, biased != 0, fraction,
                      biased != 0 ? biased - 1023 : -1022);
    return text;
}

// The class name of each kind of failure kept as a value, in the order of
// the alternatives of calc::Failure.
inline constexpr const char* kFailureClasses[] = {"EConvertError", "EZeroDivide", "EInvalidOp", "EOverflow",
                                                  "EOutOfResources"};
static_assert(std::size(kFailureClasses) == std::variant_size_v<Failure>);

inline std::string ClassNameOf(const Failure& failure) { return kFailureClasses[failure.index()]; }

template <std::size_t... kind> std::string ClassNameOf(const std::exception& thrown, std::index_sequence<kind...>)
{
    std::string name;
    ((name.empty() && dynamic_cast<const std::variant_alternative_t<kind, Failure>*>(&thrown)
          ? void(name = kFailureClasses[kind])
          : void()),
     ...);
    return name.empty() ? typeid(thrown).name() : name;
}

// The same for a failure thrown; a class that is no kind of calc::Failure
// by the name the compiler gives it.
inline std::string ClassNameOf(const std::exception& thrown)
{
    return ClassNameOf(thrown, std::make_index_sequence<std::variant_size_v<Failure>>());
}

}  // namespace mervolt::calc::testing

namespace mervolt::calc {

// So that gtest prints values exactly.
inline void PrintTo(const Extended& x, std::ostream* os) { *os << testing::hexText(x); }

}  // namespace mervolt::calc
