// SPDX-License-Identifier: GPL-3.0-or-later
// The monkey's judge of what a field shows: it must let through everything
// the program writes and nothing that it never writes.
#include <gtest/gtest.h>

#include "shown_text.h"

namespace mervolt::main::testing {
namespace {

TEST(ShownText, AcceptsWrittenNumbersAndPowersOnly)
{
    struct Case {
        const char* text;
        char separator;
        bool number;
        bool power;
    };
    const Case cases[] = {
        {"166.67", '.', true, false},
        {"166,67", ',', true, false},
        {"-2.5", '.', true, false},
        {"0", '.', true, false},
        {"2200", '.', true, false},
        {"0.0001", '.', true, false},
        {"1.23E-5", '.', true, false},
        {"1E15", '.', true, false},
        {"9.22337203685478E18", '.', true, false},
        {"69.7W", '.', false, true},
        {"0W", ',', false, true},
        {"-1.5W", '.', false, true},
        // Never written: readable, but not in the written form.
        {"+1", '.', false, false},
        {" 1", '.', false, false},
        {"1 ", '.', false, false},
        {"1.", '.', false, false},
        {".5", '.', false, false},
        {"1e5", '.', false, false},
        {"1E+5", '.', false, false},
        {"166.670", '.', false, false},
        {"0166.67", '.', false, false},
        {"-0", '.', false, false},
        {"10E3", '.', false, false},
        {"0.00001", '.', false, false},
        {"1000000000000000", '.', false, false},
        // Not read under the separator, or not at all.
        {"1,5", '.', false, false},
        {"1.5", ',', false, false},
        {"-", '.', false, false},
        {"", '.', false, false},
        {"W", '.', false, false},
        {"69.7 W", '.', false, false},
        {"69.7w", '.', false, false},
        {"1E5000", '.', false, false},
        {"INF", '.', false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" with '" + c.separator + "'");
        EXPECT_EQ(IsWrittenNumber(c.text, c.separator), c.number);
        EXPECT_EQ(IsPowerText(c.text, c.separator), c.power);
    }
}

}  // namespace
}  // namespace mervolt::main::testing
