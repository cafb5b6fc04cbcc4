// SPDX-License-Identifier: GPL-3.0-or-later
// The failure a case ends with, named by its class, and how each side meets
// it: the calc functions return it as a value, the window reports it in the
// words stated here.
#pragma once

#include <string>

#include "mervolt/calc/failures.h"

namespace mervolt::cases {

enum class Fails { ConvertError, ZeroDivide, InvalidOp, Overflow };

struct ExpectedFailure {
    Fails kind;
    const char* text = "";  // for ConvertError: the text that is not a number
};

constexpr ExpectedFailure NotANumber(const char* text) { return {Fails::ConvertError, text}; }
inline constexpr ExpectedFailure kZeroDivide{Fails::ZeroDivide};
inline constexpr ExpectedFailure kInvalidOp{Fails::InvalidOp};
inline constexpr ExpectedFailure kOverflow{Fails::Overflow};

// Where a case runs. The window cannot take a text longer than its field
// lets the user type; such a case is for the calc functions alone.
enum class Side { Both, CalcOnly };

// The failure as a calc function returns it.
inline calc::Failure AsFailure(const ExpectedFailure& failure)
{
    switch (failure.kind) {
    case Fails::ConvertError:
        return calc::EConvertError::malformedNumber(failure.text);
    case Fails::ZeroDivide:
        return calc::EZeroDivide();
    case Fails::InvalidOp:
        return calc::EInvalidOp();
    case Fails::Overflow:
        return calc::EOverflow();
    }
    return calc::EInvalidOp();
}

// The text of the window's error report for the failure.
inline std::string ReportTextOf(const ExpectedFailure& failure)
{
    switch (failure.kind) {
    case Fails::ConvertError:
        return std::string("'") + failure.text + "' ist kein gültiger Gleitkommawert.";
    case Fails::ZeroDivide:
        return "Gleitkommadivision durch Null.";
    case Fails::InvalidOp:
        return "Ungültige Gleitkommaoperation.";
    case Fails::Overflow:
        return "Gleitkommaüberlauf.";
    }
    return "";
}

}  // namespace mervolt::cases
