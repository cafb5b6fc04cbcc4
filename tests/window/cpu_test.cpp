// SPDX-License-Identifier: GPL-3.0-or-later
// The "CPU" group: processor type presets, core and bus clocks, power, with
// the cases the calc tests run (cpu_cases.h).
#include <QAbstractItemView>
#include <QApplication>
#include <QLocale>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <string>

#include "cpu_cases.h"
#include "readers.h"
#include "window_fixture.h"

namespace mervolt::main::testing {
namespace {

using namespace mervolt::cases;

class CpuGroup : public WindowTest {
protected:
    // Fills the inputs by typing and presses "=". The clock goes into the
    // rating group's field without moving the focus.
    void calculate(const QString& multiplier, const QString& fsb, const QString& voltage, const QString& clock = {})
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

    // Calculates a case under the locale of its separator, the outputs
    // showing "old" and the kept voltage 0.5: each output shows what the case
    // writes or keeps "old", the multiplier field its derived value or what
    // was typed, the kept voltage the one read or 0.5. A failure is reported.
    void run(const CpuCase& c)
    {
        const CpuInputs& in = c.in;
        SCOPED_TRACE(std::string("multiplier '") + in.multiplier + "', FSB '" + in.fsb + "', voltage '" + in.voltage +
                     "', clock '" + in.clock + "', coefficient " + std::to_string(in.powerFactor));
        ChangeLocaleFor(form(), c.separator);
        form().vcore = 0.5;
        form().powerfactor = in.powerFactor;  // as picking a processor type sets it
        markOutputs();
        const auto calculateCase = [&] {
            calculate(QString::fromUtf8(in.multiplier), QString::fromUtf8(in.fsb), QString::fromUtf8(in.voltage),
                      QString::fromUtf8(in.clock));
        };
        const CpuOutcome& e = c.expected;
        if (e.failure) {
            const Report report = expectReport(calculateCase);
            EXPECT_EQ(report.text.toStdString(), ReportTextOf(*e.failure));
        } else {
            calculateCase();
        }
        const auto shown = [](const char* written, const char* before) { return written ? written : before; };
        EXPECT_EQ(outputs(), std::string(shown(e.multiplier, in.multiplier)) + " | " + shown(e.coreClock, "old") +
                                 " | " + shown(e.agpClock, "old") + " | " + shown(e.pciClock, "old") + " | " +
                                 shown(e.power, "old"));
        EXPECT_EQ(form().vcore, e.coreVoltage.value_or(0.5));
    }

    template <std::size_t N> void runAll(const CpuCase (&cases)[N])
    {
        for (const CpuCase& c : cases)
            if (c.side == Side::Both)
                run(c);
    }
};

TEST_F(CpuGroup, TheFsbBandGivesTheBusClocks) { runAll(kCpuClockCases); }

TEST_F(CpuGroup, AnEmptyMultiplierIsDerivedFromTheClock) { runAll(kCpuDerivedMultiplierCases); }

TEST_F(CpuGroup, EachProcessorTypesPresetGivesItsPower)
{
    for (int type = 0; type < 6; ++type) {
        SCOPED_TRACE(type);
        pick(form().COBcputyp, type);
        retype(form().EDITmulti, QStringLiteral("13.5"));
        retype(form().COBfsb, QStringLiteral("133.33"));
        click(form().BTNrechnen);
        EXPECT_EQ(form().EDITabwaerme->text().toStdString(), kPresetPowers[type]);
    }
}

// Without a coefficient from a processor type there is no power: an earlier
// one would be false, and so would "0W". The voltage is kept all the same.
// Nor is there one without a voltage.
TEST_F(CpuGroup, NoPowerWithoutACoefficientOrAVoltage) { runAll(kCpuNoPowerCases); }

// An earlier power beside new clocks would be stale.
TEST_F(CpuGroup, AnEmptyVoltageEmptiesThePowerAndLeavesTheCoreVoltageAlone)
{
    pick(form().COBcputyp, 3);
    calculate(QStringLiteral("13.5"), QStringLiteral("133.33"), QStringLiteral("1.5"));
    ASSERT_EQ(outputs(), "13.5 | 1800 | 66.67 | 33.33 | 46.3W");
    form().vcore = 0.5;
    calculate(QStringLiteral("15"), QStringLiteral("133.33"), QString());
    EXPECT_EQ(outputs(), "15 | 2000 | 66.67 | 33.33 | ");
    EXPECT_EQ(form().vcore, 0.5);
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
    for (const CpuCase& c : kCpuFailureCases) {
        if (c.side != Side::Both)
            continue;
        run(c);
        // The next calculation is unaffected.
        const QChar separator = QChar::fromLatin1(c.separator);
        calculate(QStringLiteral("13.5").replace(u'.', separator), QStringLiteral("133.33").replace(u'.', separator),
                  QString());
        EXPECT_EQ(form().EDITcpu->text(), "1800");
    }
}

// ---- Presets.

TEST_F(CpuGroup, PickingAProcessorTypeSetsItsVoltageAndCoefficient)
{
    for (const PresetCase& c : kPresetCases) {
        SCOPED_TRACE(c.type);
        pick(form().COBcputyp, c.type);
        EXPECT_EQ(form().EDITvcore->text().toStdString(), c.shown);
        EXPECT_EQ(form().vcore, c.voltage);
        EXPECT_EQ(form().powerfactor, c.powerFactor);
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
        form().vcore = 0;
        form().powerfactor = 0;
        form().EDITvcore->clear();
        c.close();
        EXPECT_EQ(form().EDITvcore->text(), "");
        EXPECT_EQ(form().vcore, 0);
        EXPECT_EQ(form().powerfactor, 0);

        // With a type chosen and a voltage typed over its preset.
        pick(types, 0);
        retype(form().EDITvcore, QStringLiteral("1.85"));
        c.close();
        EXPECT_EQ(form().EDITvcore->text(), "1.85");
        EXPECT_EQ(form().vcore, 1.75);
        EXPECT_EQ(form().powerfactor, 0.1264);
        calculate(QStringLiteral("13.5"), QStringLiteral("133.33"), QStringLiteral("1.85"));
        EXPECT_EQ(form().EDITabwaerme->text(), "77.9W");  // 1.85² × 133.33 × 13.5 × 0.1264 ÷ 10
    }
}

TEST_F(CpuGroup, PickingTheSelectedTypeAgainOverwritesATypedVoltage)
{
    pick(form().COBcputyp, 0);
    calculate(QStringLiteral("13.5"), QStringLiteral("133.33"), QStringLiteral("1.5"));
    EXPECT_EQ(form().vcore, 1.5);
    EXPECT_EQ(form().EDITabwaerme->text(), "51.2W");  // 1.5² × 133.33 × 13.5 × 0.1264 ÷ 10

    pick(form().COBcputyp, 0);
    EXPECT_EQ(form().EDITvcore->text(), "1.75");
    EXPECT_EQ(form().vcore, 1.75);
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
        form().vcore = 0;
        form().powerfactor = 0;
        form().EDITvcore->clear();
        if (c.before >= 0)
            pick(types, c.before);
        else
            types->setCurrentIndex(-1);
        types->setFocus(Qt::TabFocusReason);
        c.choose();
        ASSERT_EQ(types->currentIndex(), 3);
        EXPECT_EQ(form().EDITvcore->text(), "1.5");
        EXPECT_EQ(form().vcore, 1.5);
        EXPECT_EQ(form().powerfactor, 0.1144);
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
