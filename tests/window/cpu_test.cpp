// SPDX-License-Identifier: GPL-3.0-or-later
// The "CPU" group: processor type presets, core and bus clocks, power.
#include <QLocale>
#include <QTest>

#include "window_fixture.h"

namespace mervolt::window::testing {
namespace {

class CpuGroup : public WindowTest {
protected:
    // Fills the inputs by typing and presses "=". The clock goes into the
    // rating group's field without moving the focus.
    void calculate(const QString& multiplier, const QString& fsb, const QString& voltage,
                   const QString& clock = {})
    {
        retype(form().EDITmulti, multiplier);
        retype(form().COBfsb, fsb);
        retype(form().EDITvcore, voltage);
        retype(form().EDITmhz, clock);
        ASSERT_EQ(form().COBfsb->currentText(), fsb);
        click(form().BTNrechnen);
    }

    // The outputs as one line, for comparing whole results.
    std::string outputs()
    {
        return (QStringList{form().EDITmulti->text(), form().EDITcpu->text(), form().EDITagp->text(),
                            form().EDITpci->text(), form().EDITabwaerme->text()})
            .join(u" | ")
            .toStdString();
    }

    void markOutputs()
    {
        for (Edit* output : {form().EDITcpu, form().EDITagp, form().EDITpci, form().EDITabwaerme})
            output->setText(QStringLiteral("old"));
    }
};

TEST_F(CpuGroup, TheFsbBandGivesTheBusClocks)
{
    struct Case {
        const char* fsb;
        const char* cpu;
        const char* agp;
        const char* pci;
    };
    const Case cases[] = {
        {"100.00", "1350", "66.67", "33.33"},   {"133.32", "1799.8", "88.88", "44.44"},
        {"133.33", "1800", "66.67", "33.33"},   {"166.65", "2249.8", "66.66", "33.33"},
        {"166.66", "2249.9", "66.66", "33.33"}, {"166.67", "2250", "66.67", "33.33"},
        {"199.99", "2699.9", "66.66", "33.33"}, {"200.00", "2700", "66.67", "33.33"},
        {"0", "0", "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fsb);
        calculate(QStringLiteral("13.5"), QString::fromUtf8(c.fsb), QString());
        EXPECT_EQ(form().EDITcpu->text().toStdString(), c.cpu);
        EXPECT_EQ(form().EDITagp->text().toStdString(), c.agp);
        EXPECT_EQ(form().EDITpci->text().toStdString(), c.pci);
    }
}

TEST_F(CpuGroup, AnEmptyMultiplierIsDerivedFromTheClock)
{
    struct Case {
        const char* clock;
        const char* multiplier;
        const char* cpu;
    };
    const Case cases[] = {{"1800", "13.5", "1800"}, {"2000", "15", "2000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        calculate(QString(), QStringLiteral("133.33"), QString(), QString::fromUtf8(c.clock));
        EXPECT_EQ(form().EDITmulti->text().toStdString(), c.multiplier);
        EXPECT_EQ(form().EDITcpu->text().toStdString(), c.cpu);
    }
}

TEST_F(CpuGroup, EachProcessorTypesPresetGivesItsPower)
{
    const char* const powers[] = {"69.7W", "86.5W", "68.4W", "46.3W", "72.1W", "76W"};
    for (int type = 0; type < 6; ++type) {
        SCOPED_TRACE(type);
        pick(form().COBcputyp, type);
        retype(form().EDITmulti, QStringLiteral("13.5"));
        retype(form().COBfsb, QStringLiteral("133.33"));
        click(form().BTNrechnen);
        EXPECT_EQ(form().EDITabwaerme->text().toStdString(), powers[type]);
    }
}

TEST_F(CpuGroup, ATypedVoltageWithoutAProcessorTypeGivesNoPower)
{
    calculate(QStringLiteral("13.5"), QStringLiteral("133.33"), QStringLiteral("1.75"));
    EXPECT_EQ(outputs(), "13.5 | 1800 | 66.67 | 33.33 | 0W");
    EXPECT_EQ(vcore, 1.75);
}

TEST_F(CpuGroup, AnEmptyVoltageLeavesPowerAndCoreVoltageAlone)
{
    vcore = 0.5;
    markOutputs();
    calculate(QStringLiteral("13.5"), QStringLiteral("133.33"), QString());
    EXPECT_EQ(outputs(), "13.5 | 1800 | 66.67 | 33.33 | old");
    EXPECT_EQ(vcore, 0.5);
}

TEST_F(CpuGroup, WithACommaSeparatorThePresetFsbTextIsMalformed)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCoreApplication::postEvent(qApp, new QEvent(QEvent::LocaleChange));
    QCoreApplication::processEvents();
    retype(form().EDITmulti, QStringLiteral("13,5"));
    const Report report = expectReport([&] { click(form().BTNrechnen); });
    EXPECT_EQ(report.text, "'133.33' ist kein gültiger Gleitkommawert.");

    calculate(QStringLiteral("13,5"), QStringLiteral("133,33"), QStringLiteral("1,75"));
    EXPECT_EQ(outputs(), "13,5 | 1800 | 66,67 | 33,33 | 0W");
}

TEST_F(CpuGroup, AFailureStopsAtItsStepWithTheFieldsWrittenBeforeIt)
{
    struct Case {
        const char* multiplier;
        const char* fsb;
        const char* voltage;
        const char* clock;
        const char* report;
        const char* outputs;  // multiplier | cpu | agp | pci | power
        double vcoreAfter;
    };
    const Case cases[] = {
        {"", "133.33", "", "", "'' ist kein gültiger Gleitkommawert.", " | old | old | old | old", 0.5},
        {"", "133.33", "", "-", "'-' ist kein gültiger Gleitkommawert.", " | old | old | old | old", 0.5},
        {"", "0", "", "1800", "Gleitkommadivision durch Null.", " | old | old | old | old", 0.5},
        {"", "0", "", "0", "Ungültige Gleitkommaoperation.", " | old | old | old | old", 0.5},
        {"", "x", "", "1800", "'x' ist kein gültiger Gleitkommawert.", " | old | old | old | old", 0.5},
        {"13.5", "", "", "", "'' ist kein gültiger Gleitkommawert.", "13.5 | old | old | old | old", 0.5},
        {"x", "133.33", "", "", "'x' ist kein gültiger Gleitkommawert.", "x | old | old | old | old", 0.5},
        {"", "1e400", "", "1800", "Gleitkommaüberlauf.", "0 | old | old | old | old", 0.5},
        {"13.5", "133.33", "x", "", "'x' ist kein gültiger Gleitkommawert.",
         "13.5 | 1800 | 66.67 | 33.33 | old", 0.5},
        {"13.5", "133.33", "1e99", "", "Ungültige Gleitkommaoperation.",
         "13.5 | 1800 | 66.67 | 33.33 | old", 1e99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("multiplier '") + c.multiplier + "', FSB '" + c.fsb + "', voltage '" +
                     c.voltage + "', clock '" + c.clock + "'");
        vcore = 0.5;
        powerfactor = 0.1264;  // as picking "Athlon XP" sets it
        markOutputs();
        const Report report = expectReport([&] {
            calculate(QString::fromUtf8(c.multiplier), QString::fromUtf8(c.fsb), QString::fromUtf8(c.voltage),
                      QString::fromUtf8(c.clock));
        });
        EXPECT_EQ(report.text.toStdString(), c.report);
        EXPECT_EQ(outputs(), c.outputs);
        EXPECT_EQ(vcore, c.vcoreAfter);
        // The next calculation is unaffected.
        calculate(QStringLiteral("13.5"), QStringLiteral("133.33"), QString());
        EXPECT_EQ(form().EDITcpu->text(), "1800");
    }
}

// ---- Presets.

TEST_F(CpuGroup, PickingAProcessorTypeSetsItsVoltageAndCoefficient)
{
    struct Case {
        int type;
        const char* shown;
        double voltage;
        double coefficient;
    };
    const Case cases[] = {
        {0, "1.75", 1.75, 0.1264}, {3, "1.5", 1.5, 0.1144}, {4, "1.6", 1.6, 0.1564}, {5, "1.75", 1.75, 0.1378},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        pick(form().COBcputyp, c.type);
        EXPECT_EQ(form().EDITvcore->text().toStdString(), c.shown);
        EXPECT_EQ(vcore, c.voltage);
        EXPECT_EQ(powerfactor, c.coefficient);
    }
}

TEST_F(CpuGroup, ClosingTheListWithoutATypeShowsTheCurrentVoltage)
{
    openAndEscape(form().COBcputyp);
    EXPECT_EQ(form().EDITvcore->text(), "0");
    EXPECT_EQ(powerfactor, 0);

    // The voltage a power calculation read comes back in number-text form.
    calculate(QStringLiteral("13.5"), QStringLiteral("133.33"), QStringLiteral("1.60"));
    openAndEscape(form().COBcputyp);
    EXPECT_EQ(form().EDITvcore->text(), "1.6");
}

TEST_F(CpuGroup, ClosingTheListWithATypeSelectedOverwritesATypedVoltage)
{
    pick(form().COBcputyp, 0);
    calculate(QStringLiteral("13.5"), QStringLiteral("133.33"), QStringLiteral("1.5"));
    EXPECT_EQ(vcore, 1.5);
    EXPECT_EQ(form().EDITabwaerme->text(), "51.2W");  // 1.5² × 133.33 × 13.5 × 0.1264 ÷ 10

    openAndEscape(form().COBcputyp);
    EXPECT_EQ(form().EDITvcore->text(), "1.75");
    EXPECT_EQ(vcore, 1.75);
}

}  // namespace
}  // namespace mervolt::window::testing
