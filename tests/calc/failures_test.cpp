// SPDX-License-Identifier: GPL-3.0-or-later
// The failure kinds: the message of each class and the report text made of
// a message, as failures.h states them, and failures kept as values telling
// what they were.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "mervolt/calc/failures.h"

using namespace mervolt::calc;

namespace {

TEST(Failures, EachClassCarriesItsMessage)
{
    struct Case {
        const char* kind;
        Exception failure;
        const char* message;
    };
    const Case cases[] = {
        {"EConvertError", EConvertError::malformedNumber("12a"), "'12a' ist kein gültiger Gleitkommawert"},
        {"EConvertError with blanks", EConvertError::malformedNumber(" 1 "), "' 1 ' ist kein gültiger Gleitkommawert"},
        {"EOutOfResources", EOutOfResources(), "Nicht genügend Timer verfügbar"},
        {"EZeroDivide", EZeroDivide(), "Gleitkommadivision durch Null"},
        {"EInvalidOp", EInvalidOp(), "Ungültige Gleitkommaoperation"},
        {"EOverflow", EOverflow(), "Gleitkommaüberlauf"},
        {"EUnderflow", EUnderflow(), "Gleitkommaunterlauf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(c.failure.message(), c.message);
        EXPECT_STREQ(c.failure.what(), c.message);
    }
}

TEST(Failures, TheReportAppendsAFullStopAfterALastCharacterAboveIt)
{
    struct Case {
        const char* message;
        const char* report;
    };
    const Case cases[] = {
        {"Gleitkommaüberlauf", "Gleitkommaüberlauf."},
        {"Fertig.", "Fertig."},
        {"", ""},
        {"Fertig!", "Fertig!"},  // '!' sorts before '.'
        {"Maß", "Maß."},         // a letter beyond ASCII: its last byte is above '.' too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(ReportText(c.message), c.report);
    }
}

TEST(Failures, KeptAsValuesKeepTheirKindAndMessage)
{
    const Failure zeroDivide = EZeroDivide();
    EXPECT_TRUE(std::holds_alternative<EZeroDivide>(zeroDivide));
    EXPECT_EQ(MessageOf(zeroDivide), "Gleitkommadivision durch Null");
    const Failure convert = EConvertError::malformedNumber("12a");
    EXPECT_TRUE(std::holds_alternative<EConvertError>(convert));
    EXPECT_EQ(MessageOf(convert), "'12a' ist kein gültiger Gleitkommawert");
    EXPECT_EQ(MessageOf(Failure(EOutOfResources())), "Nicht genügend Timer verfügbar");
}

}  // namespace
