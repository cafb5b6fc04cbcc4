// SPDX-License-Identifier: GPL-3.0-or-later
// The memory clock converter, driven through the "RAM" group.
#include <QTest>

#include "window_fixture.h"

namespace mervolt::main::testing {
namespace {

using MemoryConverter = WindowTest;

// Picks the memory type by typing into its list: "s", "d" or "q" select
// SDR, DDR or QDR; "x" selects nothing.
void ChooseType(ComboBox* list, const char* typed)
{
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(list, QString::fromUtf8(typed));
}

TEST_F(MemoryConverter, ConvertsAccessTimeToClockAndEffectiveClock)
{
    struct Case {
        const char* ns;
        const char* type;
        int index;
        const char* clock;
        const char* effective;  // "": no effective clock, the field emptied
    };
    const Case cases[] = {
        {"6", "d", 1, "166.67", "333.34"},
        {"6", "s", 0, "166.67", "166.67"},
        {"6", "q", 2, "166.67", "666.68"},
        {"10", "d", 1, "100", "200"},
        {"7", "d", 1, "142.86", "285.72"},
        {"1e9", "d", 1, "0", ""},
        {"9e9", "q", 2, "0", ""},
        {"2e5", "d", 1, "0", ""},
        {"4e4", "d", 1, "0.02", "0.04"},
        {"-6", "d", 1, "-166.67", "-333.34"},
        {" 6 ", "d", 1, "166.67", "333.34"},
        {"6", "x", -1, "166.67", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ns) + " ns, type " + c.type);
        retype(form().EDITns, QString::fromUtf8(c.ns));
        ChooseType(form().COBram, c.type);
        ASSERT_EQ(form().COBram->currentIndex(), c.index);
        form().EDITnsmhz->setText(QStringLiteral("before"));
        form().EDITmhz1->setText(QStringLiteral("before"));
        click(form().BTNumrechnen);
        EXPECT_EQ(form().EDITnsmhz->text().toStdString(), c.clock);
        EXPECT_EQ(form().EDITmhz1->text().toStdString(), c.effective);
    }
}

// No effective clock beside a new clock: an earlier one would be stale.
TEST_F(MemoryConverter, AnEffectiveClockFromAnEarlierTimeDoesNotStay)
{
    retype(form().EDITns, QStringLiteral("6"));
    ChooseType(form().COBram, "q");
    click(form().BTNumrechnen);
    ASSERT_EQ(form().EDITmhz1->text(), "666.68");
    retype(form().EDITns, QStringLiteral("9e9"));
    click(form().BTNumrechnen);
    EXPECT_EQ(form().EDITnsmhz->text(), "0");
    EXPECT_EQ(form().EDITmhz1->text(), "");
}

TEST_F(MemoryConverter, AnUnreadableOrZeroTimeIsReportedAndChangesNoOutput)
{
    struct Case {
        const char* ns;
        const char* report;
    };
    const Case cases[] = {
        {"", "'' ist kein gültiger Gleitkommawert."},
        {"   ", "'   ' ist kein gültiger Gleitkommawert."},
        {"6,5", "'6,5' ist kein gültiger Gleitkommawert."},
        {"0", "Gleitkommadivision durch Null."},
        {"-0", "Gleitkommadivision durch Null."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ns);
        retype(form().EDITns, QString::fromUtf8(c.ns));
        form().EDITnsmhz->setText(QStringLiteral("1"));
        form().EDITmhz1->setText(QStringLiteral("2"));
        const Report report = expectReport([&] { click(form().BTNumrechnen); });
        EXPECT_EQ(report.text.toStdString(), c.report);
        EXPECT_EQ(form().EDITnsmhz->text(), "1");
        EXPECT_EQ(form().EDITmhz1->text(), "2");
    }
}

}  // namespace
}  // namespace mervolt::main::testing
