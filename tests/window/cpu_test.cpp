// SPDX-License-Identifier: GPL-3.0-or-later
// The "CPU" group: processor type presets, core and bus clocks, power.
#include <QAbstractItemView>
#include <QApplication>
#include <QLocale>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>

#include <functional>

#include "readers.h"
#include "window_fixture.h"

namespace mervolt::main::testing {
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

// Without a coefficient from a processor type there is no power: an earlier
// one would be false, and so would "0W". The voltage is stored all the same.
TEST_F(CpuGroup, ATypedVoltageWithoutAProcessorTypeGivesNoPower)
{
    markOutputs();
    calculate(QStringLiteral("13.5"), QStringLiteral("133.33"), QStringLiteral("1.75"));
    EXPECT_EQ(outputs(), "13.5 | 1800 | 66.67 | 33.33 | ");
    EXPECT_EQ(vcore, 1.75);
}

// An earlier power beside new clocks would be stale.
TEST_F(CpuGroup, AnEmptyVoltageEmptiesThePowerAndLeavesTheCoreVoltageAlone)
{
    pick(form().COBcputyp, 3);
    calculate(QStringLiteral("13.5"), QStringLiteral("133.33"), QStringLiteral("1.5"));
    ASSERT_EQ(outputs(), "13.5 | 1800 | 66.67 | 33.33 | 46.3W");
    vcore = 0.5;
    calculate(QStringLiteral("15"), QStringLiteral("133.33"), QString());
    EXPECT_EQ(outputs(), "15 | 2000 | 66.67 | 33.33 | ");
    EXPECT_EQ(vcore, 0.5);
}

// The separator changes while the window runs: the FSB offers follow it; a
// text standing in the box is not converted, as in every field.
TEST_F(CpuGroup, TheFsbOffersFollowTheSeparatorButTheTextStandingDoesNot)
{
    ChangeLocale(GermanLocale());
    retype(form().EDITmulti, QStringLiteral("13,5"));
    const Report report = expectReport([&] { click(form().BTNrechnen); });
    EXPECT_EQ(report.text, "'133.33' ist kein gültiger Gleitkommawert.");

    EXPECT_EQ(ItemsOf(form().COBfsb), QStringList({"100,00", "133,33", "166,67", "200,00"}));
    pick(form().COBfsb, 3);
    EXPECT_EQ(form().COBfsb->currentText(), "200,00");
    click(form().BTNrechnen);
    EXPECT_EQ(outputs(), "13,5 | 2700 | 66,67 | 33,33 | ");

    // Typed texts keep the rules: "133.33" under "," stays malformed.
    calculate(QStringLiteral("13,5"), QStringLiteral("133,33"), QStringLiteral("1,75"));
    EXPECT_EQ(outputs(), "13,5 | 1800 | 66,67 | 33,33 | ");
    retype(form().COBfsb, QStringLiteral("133.33"));
    EXPECT_EQ(expectReport([&] { click(form().BTNrechnen); }).text, "'133.33' ist kein gültiger Gleitkommawert.");

    // Back to ".": the offers again, and a picked item's text stays as it was.
    pick(form().COBfsb, 1);
    ChangeLocale(EnglishLocale());
    EXPECT_EQ(form().COBfsb->itemText(0), "100.00");
    EXPECT_EQ(form().COBfsb->itemText(1), "133.33");
    EXPECT_EQ(form().COBfsb->currentText(), "133,33");
}

// Started under a German locale, the FSB offers read as numbers at once.
class GermanCpuGroup : public CpuGroup {
protected:
    QLocale startLocale() const override { return GermanLocale(); }
};

TEST_F(GermanCpuGroup, TheStartingFsbTextAndEveryOfferReadAsNumbers)
{
    EXPECT_EQ(form().COBfsb->currentText(), "133,33");
    retype(form().EDITmulti, QStringLiteral("13,5"));
    click(form().BTNrechnen);
    EXPECT_EQ(outputs(), "13,5 | 1800 | 66,67 | 33,33 | ");

    const char* const cores[] = {"1350", "1800", "2250", "2700"};
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        pick(form().COBfsb, index);
        click(form().BTNrechnen);
        EXPECT_EQ(form().EDITcpu->text().toStdString(), cores[index]);
    }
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

// Escape or a click outside the open list picks nothing and changes nothing:
// neither the voltage typed nor the values kept.
TEST_F(CpuGroup, ClosingTheListWithoutAPickChangesNothing)
{
    struct Case {
        const char* how;
        std::function<void()> close;
    };
    ComboBox* const types = form().COBcputyp;
    const Case cases[] = {
        {"Escape", [&] { openAndEscape(types); }},
        {"a press outside",
         [&] {
             QTest::keyClick(types, Qt::Key_F4);
             ASSERT_TRUE(types->view()->isVisible());
             click(types->view()->parentWidget(), QPoint(-20, -20));
             ASSERT_FALSE(types->view()->isVisible());
             QCoreApplication::processEvents();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Before any type: the field stays empty.
        types->setCurrentIndex(-1);
        vcore = 0;
        powerfactor = 0;
        form().EDITvcore->clear();
        c.close();
        EXPECT_EQ(form().EDITvcore->text(), "");
        EXPECT_EQ(vcore, 0);
        EXPECT_EQ(powerfactor, 0);

        // With a type chosen and a voltage typed over its preset.
        pick(types, 0);
        retype(form().EDITvcore, QStringLiteral("1.85"));
        c.close();
        EXPECT_EQ(form().EDITvcore->text(), "1.85");
        EXPECT_EQ(vcore, 1.75);
        EXPECT_EQ(powerfactor, 0.1264);
        calculate(QStringLiteral("13.5"), QStringLiteral("133.33"), QStringLiteral("1.85"));
        EXPECT_EQ(form().EDITabwaerme->text(), "77.9W");  // 1.85² × 133.33 × 13.5 × 0.1264 ÷ 10
    }
}

TEST_F(CpuGroup, PickingTheSelectedTypeAgainOverwritesATypedVoltage)
{
    pick(form().COBcputyp, 0);
    calculate(QStringLiteral("13.5"), QStringLiteral("133.33"), QStringLiteral("1.5"));
    EXPECT_EQ(vcore, 1.5);
    EXPECT_EQ(form().EDITabwaerme->text(), "51.2W");  // 1.5² × 133.33 × 13.5 × 0.1264 ÷ 10

    pick(form().COBcputyp, 0);
    EXPECT_EQ(form().EDITvcore->text(), "1.75");
    EXPECT_EQ(vcore, 1.75);
}

// However the user makes a type current, its preset applies, as a pick's
// does: "Pentium IV (Northwood)" gives 1.5 V and 46.3 W, not the power of
// the type before.
TEST_F(CpuGroup, AProcessorTypeTakesEffectHoweverItIsChosen)
{
    ComboBox* const types = form().COBcputyp;
    const auto wheel = [&](int delta) {
        const QPoint at = types->rect().center();
        QWheelEvent event(at, types->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::sendEvent(types, &event);
    };
    struct Case {
        const char* how;
        int before;  // the type current before, its preset applied
        std::function<void()> choose;
    };
    const Case cases[] = {
        {"a pick from the list", 0, [&] { pick(types, 3); }},
        {"Down on the closed box", 2, [&] { QTest::keyClick(types, Qt::Key_Down); }},
        {"Up on the closed box", 4, [&] { QTest::keyClick(types, Qt::Key_Up); }},
        {"Down from no type at all", -1,
         [&] {
             for (int i = 0; i < 4; ++i)
                 QTest::keyClick(types, Qt::Key_Down);
         }},
        {"the wheel down", 2, [&] { wheel(-120); }},
        {"the wheel up", 4, [&] { wheel(120); }},
        {"type-ahead", 1, [&] { retype(types, QStringLiteral("pentium iv (n")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        vcore = 0;
        powerfactor = 0;
        form().EDITvcore->clear();
        if (c.before >= 0)
            pick(types, c.before);
        else
            types->setCurrentIndex(-1);
        types->setFocus(Qt::TabFocusReason);
        c.choose();
        ASSERT_EQ(types->currentIndex(), 3);
        EXPECT_EQ(form().EDITvcore->text(), "1.5");
        EXPECT_EQ(vcore, 1.5);
        EXPECT_EQ(powerfactor, 0.1144);
        retype(form().EDITmulti, QStringLiteral("13.5"));
        retype(form().COBfsb, QStringLiteral("133.33"));
        click(form().BTNrechnen);
        EXPECT_EQ(form().EDITabwaerme->text(), "46.3W");
    }

    // Typing on within the same type does not apply it again over a typed voltage.
    retype(types, QStringLiteral("d"));
    ASSERT_EQ(types->currentIndex(), 4);
    retype(form().EDITvcore, QStringLiteral("1.7"));
    retype(types, QStringLiteral("du"));
    EXPECT_EQ(types->currentIndex(), 4);
    EXPECT_EQ(form().EDITvcore->text(), "1.7");
}

}  // namespace
}  // namespace mervolt::main::testing
