// SPDX-License-Identifier: GPL-3.0-or-later
// The MPFR implementation shares MPFR with the rest of the process: it leaves
// MPFR's exponent range as it found it, and gives the x87 results whatever
// range a caller has set.
#include <gtest/gtest.h>

#include <ostream>

#include <mpfr.h>

#include "mervolt/calc/extended.h"
#include "mervolt/calc/failures.h"
#include "mervolt/calc/numtext.h"

namespace {

using mervolt::calc::EOverflow;
using mervolt::calc::Extended;

struct Range {
    mpfr_exp_t emin;
    mpfr_exp_t emax;
    const char* name;
};

void PrintTo(const Range& range, std::ostream* out)
{
    *out << range.name << " [" << range.emin << ", " << range.emax << "]";
}

Range current() { return {mpfr_get_emin(), mpfr_get_emax(), "current"}; }

// Work that passes through every path: a subnormal result, an overflow, a
// store into a subnormal double and a failed store.
void exercise()
{
    // 3 × 2^-16445 halved lies halfway between two subnormals: to even.
    const Extended half = Extended::fromParts(false, 1, -1);
    const Extended halved = Extended::fromParts(false, 3, -16445) * half;
    EXPECT_TRUE(halved.isSubnormal());
    EXPECT_EQ(halved.significand(), 2u);
    const Extended huge = Extended::fromParts(false, ~std::uint64_t{0}, 16320);
    EXPECT_THROW(huge + huge, EOverflow);
    EXPECT_EQ(Extended::fromParts(false, 3, -1075).store(), 0x1p-1073);
    EXPECT_THROW(huge.store(), EOverflow);
    EXPECT_EQ(mervolt::calc::FloatToStr(mervolt::calc::StrToFloat("1e4932", '.'), '.'), "1E4932");
}

class RestoresRange : public testing::TestWithParam<Range> {
protected:
    void SetUp() override
    {
        saved_ = current();
        ASSERT_EQ(mpfr_set_emin(GetParam().emin), 0);
        ASSERT_EQ(mpfr_set_emax(GetParam().emax), 0);
    }
    void TearDown() override
    {
        mpfr_set_emin(saved_.emin);
        mpfr_set_emax(saved_.emax);
    }

private:
    Range saved_{};
};

TEST_P(RestoresRange, TheCallersRangeHoldsAndTheResultsDoNotChange)
{
    exercise();
    EXPECT_EQ(current().emin, GetParam().emin);
    EXPECT_EQ(current().emax, GetParam().emax);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RestoresRange,
                         testing::Values(Range{mpfr_get_emin(), mpfr_get_emax(), "Default"},
                                         Range{mpfr_get_emin_min(), mpfr_get_emax_max(), "Widest"},
                                         Range{-100, 100, "NarrowerThanDouble"}, Range{-16444, 16384, "X87"}),
                         [](const testing::TestParamInfo<Range>& info) { return info.param.name; });

}  // namespace
