// SPDX-License-Identifier: GPL-3.0-or-later
// The failure kinds a calculation can end with.
//
// Every failure carries the exact message the user sees (before the report
// appends its full stop, see ReportText). The class tree is
//
//   Exception
//   ├── EConvertError            a text that is not a number text
//   ├── EOutOfResources          no timer could be had
//   └── EExternal
//       └── EMathError
//           ├── EZeroDivide      a non-zero value divided by zero
//           ├── EInvalidOp       0 ÷ 0, a rounding outside the 64-bit range
//           ├── EOverflow        beyond the largest finite extended or double
//           └── EUnderflow       never thrown: underflow is not a failure
//
// Messages are UTF-8.
//
// tests/calc/header_examples_test.cpp checks every example here, word for word.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace mervolt::calc {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

    // Two failures of one kind are the same failure when they tell the same.
    friend bool operator==(const Exception& a, const Exception& b) { return a.message_ == b.message_; }

private:
    std::string message_;
};

// "'12a' ist kein gültiger Gleitkommawert": the text is quoted exactly as it
// was read, blanks and all.
class EConvertError : public Exception {
public:
    static EConvertError malformedNumber(std::string_view text);
    using Exception::Exception;
};

class EOutOfResources : public Exception {
public:
    EOutOfResources();  // "Nicht genügend Timer verfügbar"
};

class EExternal : public Exception {
public:
    using Exception::Exception;
};

class EMathError : public EExternal {
public:
    using EExternal::EExternal;
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide();  // "Gleitkommadivision durch Null"
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp();  // "Ungültige Gleitkommaoperation"
};

class EOverflow : public EMathError {
public:
    EOverflow();  // "Gleitkommaüberlauf"
};

class EUnderflow : public EMathError {
public:
    EUnderflow();  // "Gleitkommaunterlauf"
};

// ---- A failure kept as a value
//
// A calculation hands back the failure that ended it beside the results it
// had by then (see calculators.h); the window writes those, then shows the
// failure in its one report. Only the arithmetic deep inside a calculation
// throws; the calculation catches it and keeps it as a value.

using Failure = std::variant<EConvertError, EZeroDivide, EInvalidOp, EOverflow, EOutOfResources>;

// The message of a failure kept as a value.
const std::string& MessageOf(const Failure& failure);

// The text of the error report for a failure's message: the message, with a
// full stop appended when its last character sorts after '.'.
//   "Gleitkommaüberlauf" -> "Gleitkommaüberlauf."
//   "Fertig."            -> "Fertig."
//   ""                   -> ""
std::string ReportText(std::string_view message);

}  // namespace mervolt::calc
