// SPDX-License-Identifier: GPL-3.0-or-later
// The memory clock converter, driven through the "RAM" group with the cases
// the calc tests run (memory_clock_cases.h).
#include <QTest>

#include "memory_clock_cases.h"
#include "window_fixture.h"

namespace mervolt::main::testing {
namespace {

using namespace mervolt::cases;

// Picks the memory type by typing into its list: "s", "d" or "q" select
// SDR, DDR or QDR; "x" selects nothing.
void ChooseType(ComboBox* list, int index)
{
    const char* const typed = index == 0 ? "s" : index == 1 ? "d" : index == 2 ? "q" : "x";
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(list, QString::fromUtf8(typed));
}

class MemoryConverter : public WindowTest {
protected:
    // Types the case's access time, chooses its memory type under the locale
    // of its separator and presses "=": the outputs show what the case
    // writes, and keep what they had where it writes nothing. A failure is
    // reported.
    void run(const MemoryClockCase& c)
    {
        SCOPED_TRACE(std::string(c.accessTime) + " ns, type " + std::to_string(c.memoryType));
        ChangeLocaleFor(form(), c.separator);
        retype(form().EDITns, QString::fromUtf8(c.accessTime));
        ChooseType(form().COBram, c.memoryType);
        ASSERT_EQ(form().COBram->currentIndex(), c.memoryType);
        form().EDITnsmhz->setText(QStringLiteral("before"));
        form().EDITmhz1->setText(QStringLiteral("before"));
        const MemoryClockOutcome& e = c.expected;
        if (e.failure) {
            const Report report = expectReport([&] { click(form().BTNumrechnen); });
            EXPECT_EQ(report.text.toStdString(), ReportTextOf(*e.failure));
        } else {
            click(form().BTNumrechnen);
        }
        EXPECT_EQ(form().EDITnsmhz->text().toStdString(), e.clock ? e.clock : "before");
        EXPECT_EQ(form().EDITmhz1->text().toStdString(), e.effective ? e.effective : "before");
    }
};

TEST_F(MemoryConverter, ConvertsAccessTimeToClockAndEffectiveClock)
{
    for (const MemoryClockCase& c : kMemoryClockCases)
        if (!c.expected.failure && c.side == Side::Both)
            run(c);
}

// No effective clock beside a new clock: an earlier one would be stale.
TEST_F(MemoryConverter, AnEffectiveClockFromAnEarlierTimeDoesNotStay)
{
    retype(form().EDITns, QStringLiteral("6"));
    ChooseType(form().COBram, 2);
    click(form().BTNumrechnen);
    ASSERT_EQ(form().EDITmhz1->text(), "666.68");
    retype(form().EDITns, QStringLiteral("9e9"));
    click(form().BTNumrechnen);
    EXPECT_EQ(form().EDITnsmhz->text(), "0");
    EXPECT_EQ(form().EDITmhz1->text(), "");
}

TEST_F(MemoryConverter, AnUnreadableOrZeroTimeIsReportedAndChangesNoOutput)
{
    for (const MemoryClockCase& c : kMemoryClockCases)
        if (c.expected.failure && c.side == Side::Both)
            run(c);
}

}  // namespace
}  // namespace mervolt::main::testing
