// SPDX-License-Identifier: GPL-3.0-or-later
#include "monkey.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeySequence>
#include <QMessageBox>
#include <QStyleHints>
#include <QTest>

#include <algorithm>
#include <iostream>
#include <iterator>
#include <string_view>
#include <utility>

#include "locales.h"
#include "mervolt/calc/numtext.h"
#include "mervolt/main/decimal_separator.h"
#include "shown_text.h"
#include "window_fixture.h"

namespace mervolt::main::testing {

namespace {

// Drives the window with seeded random input and compares what it shows with what calc computes
// from the same texts. One act() call draws an action by weight, or works a list that is already
// open, lets pending events run and then checks the state. The checks of a calculation hang on the
// window's own signals and so run in the middle of an action, while those of outputs, chosen type
// and exact digits follow it. Both kinds rely on state that act() resets before it sends input:
// the report count, the kept voltage and the pick flags. Meanwhile a timer closes report boxes
// from inside their event loops and counts them.
constexpr std::size_t kRecentKept = 40;

// The double-click interval, which is also how long a list that has just
// opened ignores a release on an item: a person's next click comes later
// than that, and so does the monkey's. Kept short, so that the monkey need
// not wait long.
constexpr int kDoubleClickInterval = 10;

// What the monkey types: characters of every kind that a number text has or
// must not have, and whole texts at the edges of the calculators' rules.
constexpr std::string_view kCharacters = "01234567890123456789012345678901234.,.,-+eE  axZ%'";
// These are typed as they stand, not passed through local(), so "133.33" and "133,33" each meet
// both separators. A text listed twice, such as "1e4932", is drawn twice as often.
constexpr const char* kTexts[] = {
    "6",      "7",      "10",     "0",    "-0",   "-6",   "1e9",   "4e4",   "2e5",   "13.5",   "15",     "1800",
    "2000",   "1333",   "1332",   "1500", "1499", "2200", "0.75",  "0.25",  "35",    "100",    "17",     "133.33",
    "133,33", "166.65", "199.99", "200",  "1.75", "1.6",  "9e99",  "1e400", "1e400", "1e4932", "1e4932", "1e-4950",
    "1e5000", ".",      "-.",     "1e",   "E5",   " 12 ", "1 000", "1.5.3", "--1",   "0x10",   "INF",
};

// An unnamed object is placed by its parent's name and its own class, so that a log line can still
// tell it apart. Null is allowed, because typeSomething() passes on whatever has the focus, which
// may be nothing.
std::string NameOf(const QObject* object)
{
    if (!object)
        return "nothing";
    if (!object->objectName().isEmpty())
        return object->objectName().toStdString();
    const QObject* parent = object->parent();
    if (parent && !parent->objectName().isEmpty())
        return parent->objectName().toStdString() + "'s " + object->metaObject()->className();
    return object->metaObject()->className();
}

std::string Quoted(const QString& text) { return "\"" + text.toStdString() + "\""; }

std::string At(QPoint point) { return "(" + std::to_string(point.x()) + ", " + std::to_string(point.y()) + ")"; }

// The texts a calculation gives its fields, in the order written.
using Written = std::vector<std::pair<Edit*, calc::Text>>;

// Each field a calculation wrote shows what it wrote.
void ExpectWritten(const Written& written, const std::string& what)
{
    // An unset text is skipped: a calculation that failed partway leaves the later texts unset,
    // and nothing is claimed about their fields.
    for (const auto& [field, text] : written)
        if (text) {
            EXPECT_EQ(field->text().toStdString(), *text) << NameOf(field) << " after " << what;
        }
}

}  // namespace

// ---- Set-up ---------------------------------------------------------------------

Monkey::Monkey(std::uint64_t seed) : random_(seed), verbose_(!qEnvironmentVariableIsEmpty("MERVOLT_MONKEY_VERBOSE"))
{
    // workOpenList() computes its wait from the same constant, so the two must stay in step.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(kDoubleClickInterval);
    boxCloser_.setInterval(2);
    QObject::connect(&boxCloser_, &QTimer::timeout, [this] { closeReportBoxes(); });
    // Started before the window is built, so a box that opens during start-up is closed too;
    // closeReportBoxes() does not use form_, which is still null then.
    boxCloser_.start();

    form_ = StartWindow(EnglishLocale());
    separator_ = form_->decimalSeparator();

    elsewhere_ = std::make_unique<QWidget>();
    elsewhere_->setWindowTitle(QStringLiteral("Another program"));
    elsewhere_->resize(200, 100);

    TFRMzarkfeld& f = *form_;
    outputs_ = {f.EDITnsmhz, f.EDITmhz1, f.EDITcpu, f.EDITagp, f.EDITpci, f.EDITabwaerme};
    // Recording the starting texts makes checkOutputs() judge only what is written later.
    for (Edit* output : outputs_)
        verified_[output] = output->text().toStdString();

    // Connected after the window's own handlers, so each check runs right
    // after the handler it checks.
    for (const PairField& side : kPairFields)
        QObject::connect(f.*side.field, &Edit::exited, form_.get(), [this, &side] { checkLeave(side); });
    // The window is the context object of these connections, so they end with it and no lambda can
    // run on a window that is gone.
    QObject::connect(f.BTNumrechnen, &QPushButton::clicked, form_.get(), [this] { checkMemoryClock(); });
    QObject::connect(f.BTNrechnen, &QPushButton::clicked, form_.get(), [this] { checkCpu(); });
    QObject::connect(f.COBcputyp, &ComboBox::closedUp, form_.get(), [this] { checkCloseUp(); });
    // An index of -1 means no current item and is ignored. If an action changes the item several
    // times, the last one counts, as it does for the preset.
    QObject::connect(f.COBcputyp, &QComboBox::currentIndexChanged, form_.get(), [this](int index) {
        if (index >= 0)
            madeCurrent_ = index;
    });
}

Monkey::~Monkey()
{
    // The window goes first, while the timer still runs, so that a box with its own event loop
    // could still be closed. The call after stop() sweeps up what is left.
    form_.reset();
    elsewhere_.reset();
    boxCloser_.stop();
    closeReportBoxes();
    // The default locale belongs to the whole process, and changeSeparator() may have left the
    // German one in place.
    QLocale::setDefault(EnglishLocale());
}

// ---- One action ---------------------------------------------------------------------

void Monkey::act()
{
    ++tally_.actions;
    ensureActive();
    // Taken after ensureActive(), which runs the event loop: a report closed during that wait does
    // not count as this action's.
    reportsAtStart_ = tally_.reports;
    // Needed below to tell a list that has just opened from one left open by an earlier action.
    const bool listWasOpen = openCombo() != nullptr;
    // Must be read before any input is sent, since checkCloseUp() runs during the action and
    // compares against it.
    keptAtStart_ = {form_->EDITvcore->text().toStdString(), form_->vcore, form_->powerfactor};
    picking_ = false;
    pickedThisAction_ = false;
    madeCurrent_ = -1;

    if (ComboBox* box = openCombo()) {
        workOpenList(box);
    } else {
        // What the monkey does, by weight out of 100.
        struct Choice {
            int weight;
            void (Monkey::*act)();
        };
        // The weights must add up to 100: with less, some rolls would do nothing, and with more,
        // the last entries would lose their share.
        static constexpr Choice kChoices[] = {
            {24, &Monkey::clickSomewhere}, {10, &Monkey::pressEquals},    {27, &Monkey::typeSomething},
            {7, &Monkey::pressTab},        {5, &Monkey::pressShiftTab},   {7, &Monkey::pressBackspace},
            {2, &Monkey::clearText},       {4, &Monkey::moveCursor},      {4, &Monkey::pressSpaceOrEnter},
            {7, &Monkey::openList},        {1, &Monkey::changeSeparator}, {2, &Monkey::switchAwayAndBack},
        };
        // Each entry passed takes its weight off the roll. A roll of 40 becomes 16 after
        // clickSomewhere, then 6 after pressEquals, and 6 is below 27, so typeSomething runs.
        int roll = below(100);
        for (const Choice& choice : kChoices) {
            if (roll < choice.weight) {
                (this->*choice.act)();
                break;
            }
            roll -= choice.weight;
        }
    }
    QCoreApplication::processEvents();
    // The clock starts only when a list goes from closed to open, so a list that stays open over
    // several actions keeps its first start time.
    if (!listWasOpen && openCombo())
        listOpened_.start();

    checkOutputs();
    // Has to come before checkExactAfterReport(), which adds a line of its own to recent_, while
    // this check quotes the last line there.
    checkChosenType();
    // Skipped while a list is open, because the check clicks into a field and would disturb the
    // list.
    if (tally_.reports > reportsAtStart_ && !openCombo())
        checkExactAfterReport();
    EXPECT_TRUE(form_->isEnabled()) << "the window froze";
    EXPECT_FALSE(form_->Timer2->isActive()) << "the closing animation started";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a box stayed open";
}

void Monkey::begin(std::string description)
{
    // act() has already counted the action, so numbering starts at 1. An action that calls begin()
    // twice, such as a click followed by typing, gives both lines the same number.
    description = "#" + std::to_string(tally_.actions) + " " + description;
    {
        // The lock covers only now_, the one string that currentAction() may read from another
        // thread. recent_ has no lock, so recentActions() belongs on the monkey's own thread.
        std::lock_guard lock(nowLock_);
        now_ = description;
    }
    if (verbose_)
        std::cout << description << std::endl;
    recent_.push_back(std::move(description));
    if (recent_.size() > kRecentKept)
        recent_.pop_front();
}

std::vector<std::string> Monkey::recentActions() const { return {recent_.begin(), recent_.end()}; }

std::string Monkey::currentAction() const
{
    std::lock_guard lock(nowLock_);
    return now_;
}

// The bound must be above zero, or the remainder is undefined. The engine's sequence is fixed by
// the C++ standard and a plain remainder adds nothing that varies between libraries, so a seed
// gives the same draws everywhere.
int Monkey::below(int bound) { return static_cast<int>(random_() % static_cast<std::uint64_t>(bound)); }

// ---- The user's hands -------------------------------------------------------------

void Monkey::clickSomewhere()
{
    TFRMzarkfeld& f = *form_;
    // Aimed at a control about half of the time, anywhere in the window
    // otherwise; never at "Close".
    QWidget* const aims[] = {
        f.EDITns,    f.COBram,     f.EDITnsmhz,  f.EDITmhz1,  f.BTNumrechnen, f.EDITcfm,      f.EDITmmmh,
        f.Button1,   f.EDITmhz,    f.EDITrating, f.BTNrating, f.EDITmulti,    f.COBfsb,       f.COBcputyp,
        f.EDITvcore, f.BTNrechnen, f.EDITcpu,    f.EDITagp,   f.EDITpci,      f.EDITabwaerme, f.Label14,
    };
    // A point that falls on "Close" is drawn again. Should all 20 tries land there, the action
    // passes without a click.
    for (int attempt = 0; attempt < 20; ++attempt) {
        QPoint point;
        if (chance(55)) {
            QWidget* aim = aims[below(static_cast<int>(std::size(aims)))];
            point = aim->mapTo(form_.get(), QPoint(below(aim->width()), below(aim->height())));
        } else {
            point = QPoint(below(f.width()), below(f.height()));
        }
        // The aim only supplies the point; what lies topmost there decides whether the click is
        // allowed. The ancestor test covers child widgets of the button.
        QWidget* target = f.childAt(point);
        if (target && (target == f.BTNhalt || f.BTNhalt->isAncestorOf(target)))
            continue;
        clickAt(point);
        return;
    }
}

// A left click at a point of the window, delivered as the platform does: to
// the topmost control there.
void Monkey::clickAt(QPoint inForm)
{
    QWidget* target = form_->childAt(inForm);
    // childAt() gives null over bare background, and the click then belongs to the window itself.
    if (!target)
        target = form_.get();
    const QPoint at = target->mapFrom(form_.get(), inForm);
    begin("click " + NameOf(target) + " at " + At(at));
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
}

void Monkey::pressEquals()
{
    TFRMzarkfeld& f = *form_;
    // Repeats serve as weights: BTNumrechnen and BTNrechnen get three chances in eight each, the
    // other two buttons one each.
    Button* const buttons[] = {f.BTNumrechnen, f.BTNumrechnen, f.BTNumrechnen, f.BTNrechnen,
                               f.BTNrechnen,   f.BTNrechnen,   f.BTNrating,    f.Button1};
    Button* button = buttons[below(static_cast<int>(std::size(buttons)))];
    begin("click \"=\" " + NameOf(button));
    QTest::mouseClick(button, Qt::LeftButton);
}

void Monkey::pressTab()
{
    begin("Tab");
    pressKey(Qt::Key_Tab);
}

void Monkey::pressShiftTab()
{
    begin("Shift+Tab");
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab.
    pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
}

void Monkey::pressBackspace()
{
    const int times = 1 + below(4);
    begin("Backspace x" + std::to_string(times));
    for (int i = 0; i < times; ++i)
        pressKey(Qt::Key_Backspace);
}

void Monkey::clearText()
{
    begin("Ctrl+A, Delete");
    pressKey(Qt::Key_A, Qt::ControlModifier);
    pressKey(Qt::Key_Delete);
}

// In a field: moves the cursor; on a button: steps to its neighbour; on a
// combo box: Up and Down change the item.
void Monkey::moveCursor()
{
    constexpr Qt::Key kMoves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End, Qt::Key_Up, Qt::Key_Down};
    const Qt::Key move = kMoves[below(static_cast<int>(std::size(kMoves)))];
    begin("cursor key " + QKeySequence(move).toString().toStdString());
    pressKey(move);
}

// On a button: a click. In a field, Enter does nothing and Space types a
// blank.
void Monkey::pressSpaceOrEnter()
{
    const bool space = chance(50);
    begin(space ? "Space" : "Enter");
    pressKey(space ? Qt::Key_Space : Qt::Key_Return);
}

void Monkey::typeSomething()
{
    TFRMzarkfeld& f = *form_;
    // Often into a field clicked first, as people mostly type.
    if (chance(40)) {
        QWidget* const fields[] = {f.EDITns,    f.EDITcfm,   f.EDITmmmh, f.EDITmhz,   f.EDITrating,
                                   f.EDITmulti, f.EDITvcore, f.COBfsb,   f.COBcputyp, f.COBram};
        QWidget* field = fields[below(static_cast<int>(std::size(fields)))];
        // Clicks aim at the editor part, as the arrow beside it would open the list. lineEdit() is
        // null for a box that cannot be edited, so the boxes named above must be editable.
        if (auto* box = qobject_cast<ComboBox*>(field))
            field = box->lineEdit();
        clickAt(field->mapTo(form_.get(), QPoint(below(field->width()), below(field->height()))));
        // With a list or a box open, the keys would go to the wrong place, so the action ends with
        // the click.
        if (openCombo() || QApplication::activeModalWidget())
            return;
    }
    // Read after the click, because the click can leave another field, raise a report and so put
    // the focus elsewhere than aimed.
    QWidget* focus = QApplication::focusWidget();
    // The texts can contain blanks, and a Space on this button would press it.
    if (focus == form_->BTNhalt) {
        begin("Tab away from Close");
        pressKey(Qt::Key_Tab);
        return;
    }
    QString text;
    if (chance(45)) {
        text = QString::fromLatin1(kTexts[below(static_cast<int>(std::size(kTexts)))]);
    } else {
        // The length is drawn once, from 1 to 4. Of the 50 characters in kCharacters 35 are
        // digits, so about seven in ten drawn are digits.
        for (int length = 1 + below(4); length > 0; --length)
            text += QChar::fromLatin1(kCharacters[static_cast<std::size_t>(below(int(kCharacters.size())))]);
    }
    begin("type " + Quoted(text) + " into " + NameOf(focus));
    if (focus)
        QTest::keyClicks(focus, text);
}

// A key press and release to the control that has the focus. Space and
// Enter are never pressed on "Close".
void Monkey::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Looked up for each key, since the key before may have moved the focus. Without a focus the
    // key is dropped.
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    if (focus == form_->BTNhalt && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter))
        return;
    QTest::keyClick(focus, key, modifiers);
}

void Monkey::openList()
{
    TFRMzarkfeld& f = *form_;
    // The cast gives null when nothing or some other control has the focus; the list is then
    // opened by its arrow.
    auto* focused = qobject_cast<ComboBox*>(QApplication::focusWidget());
    if (focused && chance(70)) {
        const bool alt = chance(50);
        begin(std::string(alt ? "Alt+Down" : "F4") + " on " + NameOf(focused));
        QTest::keyClick(focused, alt ? Qt::Key_Down : Qt::Key_F4, alt ? Qt::AltModifier : Qt::NoModifier);
        return;
    }
    ComboBox* const boxes[] = {f.COBram, f.COBfsb, f.COBcputyp};
    ComboBox* box = boxes[below(3)];
    // The arrow at the box's right end.
    const QPoint arrow(box->width() - 3 - below(8), 3 + below(std::max(1, box->height() - 6)));
    // For a box 100 wide and 20 high the point has x from 90 to 97 and y from 3 to 16. The max()
    // above keeps the bound for below() at 1 or more in a very low box.
    clickAt(box->mapTo(form_.get(), arrow));
}

void Monkey::workOpenList(ComboBox* box)
{
    QAbstractItemView* list = box->view();
    const int roll = below(100);
    if (roll < 45) {
        const int index = below(box->count());
        const QPoint at = list->visualRect(box->model()->index(index, box->modelColumn())).center();
        begin("pick " + Quoted(box->itemText(index)) + " from " + NameOf(box));
        // Waited out, and its timers seen to run out, however long ago the
        // list opened: the pick then counts whatever the machine's speed.
        const qint64 left = listOpened_.isValid() ? kDoubleClickInterval + 5 - listOpened_.elapsed() : 0;
        // A list opened 4 ms ago is waited on for 10 + 5 - 4 = 11 ms. One open for longer than
        // that gives a negative rest, raised to 1 ms so that the event loop still turns.
        QTest::qWait(static_cast<int>(std::max<qint64>(1, left)));
        QCoreApplication::processEvents();
        QTest::mouseMove(list->viewport(), at);
        // Set before the click, because the close-up signal fires inside it and checkCloseUp()
        // reads the flag there.
        picking_ = true;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    } else if (roll < 65) {
        begin("Escape from the list of " + NameOf(box));
        // picking_ stays false here, so checkCloseUp() expects voltage and power factor unchanged.
        QTest::keyClick(list, Qt::Key_Escape);
    } else if (roll < 85) {
        const int downs = below(4);
        begin("Down x" + std::to_string(downs) + ", Enter in the list of " + NameOf(box));
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        picking_ = list->currentIndex().isValid();  // Enter picks the highlighted item
        QTest::keyClick(list, Qt::Key_Return);
    } else {
        begin("press outside the list of " + NameOf(box));
        // The point is relative to the list's container, so negative coordinates lie outside it.
        QTest::mouseClick(list->parentWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    }
}

// The user changes the regional settings: the other decimal separator.
void Monkey::changeSeparator()
{
    const bool toGerman = separator_ == '.';
    begin(toGerman ? "settings change: separator ','" : "settings change: separator '.'");
    ChangeLocale(toGerman ? GermanLocale() : EnglishLocale());
    // Has to follow the locale change at once, as the later checks compute their expected texts
    // with this character.
    separator_ = toGerman ? ',' : '.';
    EXPECT_EQ(form_->decimalSeparator(), separator_);
    for (int index = 0; index < form_->COBfsb->count(); ++index) {
        const std::string item = form_->COBfsb->itemText(index).toStdString();
        // An offer has the shape of "133.33": six characters with the separator at index 3.
        EXPECT_TRUE(item.size() == 6 && item[3] == separator_) << "FSB offer \"" << item << "\"";
    }
    ++tally_.separatorChanges;
}

// The user works in another program for a while: no field is left.
void Monkey::switchAwayAndBack()
{
    begin("switch to another program and back");
    // checkLeave() counts each exited signal, so an equal count at the end shows that none was
    // sent.
    const long leaves = leaves_;
    elsewhere_->show();
    elsewhere_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(elsewhere_.get()));
    form_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    EXPECT_EQ(leaves_, leaves) << "a field was left when only the window lost activation";
}

// ---- Report boxes -----------------------------------------------------------------

// Runs every few milliseconds, also inside a report's own event loop: reads
// the box and closes it with its OK button.
void Monkey::closeReportBoxes()
{
    // Repeats until no modal window is left, since closing one can uncover another.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            ADD_FAILURE() << "a modal window that is no report: " << NameOf(modal);
            modal->close();
            // A window may refuse close(). Hiding it then keeps this loop from meeting the same
            // window forever.
            if (QApplication::activeModalWidget() == modal)
                modal->hide();
            continue;
        }
        // Counted while the box is still open, thus before the window's handler goes on and before
        // the check connected after that handler looks for the report.
        ++tally_.reports;
        lastReport_ = box->text().toStdString();
        if (verbose_)
            std::cout << "    report: " << lastReport_ << std::endl;
        recent_.push_back("    report: " + lastReport_);
        if (recent_.size() > kRecentKept)
            recent_.pop_front();
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        EXPECT_NE(ok, nullptr) << "a report without OK";
        if (ok)
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            box->reject();
        // The box may be gone after the click, so it is used again only if it is still the active
        // modal window.
        if (QApplication::activeModalWidget() == box)
            box->hide();
    }
}

// As a window manager does when a box has closed.
void Monkey::ensureActive()
{
    // An open list is left alone, since activating the window could close it before workOpenList()
    // gets to it.
    if (openCombo() || QApplication::activeWindow() == form_.get())
        return;
    form_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get())) << "the window could not be activated again";
}

ComboBox* Monkey::openCombo() const
{
    for (ComboBox* box : {form_->COBram, form_->COBfsb, form_->COBcputyp})
        if (box->view()->isVisible())
            return box;
    return nullptr;
}

QString Monkey::local(const char* text) const
{
    return QString::fromLatin1(text).replace(u'.', QChar::fromLatin1(separator_));
}

// ---- Checks --------------------------------------------------------------------

void Monkey::expectReported(const calc::Failure& failure, const std::string& what)
{
    const std::string& message = calc::MessageOf(failure);
    EXPECT_GT(tally_.reports, reportsAtStart_) << what << " failed with \"" << message << "\", and no report showed it";
    // Only the latest report is kept, so this must run right after the handler that failed, before
    // another report can replace the text.
    EXPECT_EQ(lastReport_, calc::ReportText(message)) << what;
}

void Monkey::checkLeave(const PairField& side)
{
    // Counted for failed and empty fields as well, because switchAwayAndBack() is after the
    // signal, not the conversion.
    ++leaves_;
    Edit* const field = form_.get()->*side.field;
    Edit* const partner = form_.get()->*side.partner;
    const std::string text = field->text().toStdString();
    const std::string what = "leaving " + NameOf(field) + " with \"" + text + "\"";
    // Computes the expected partner from the text still in the field. With "35" in the CFM field
    // and separator '.', it is "59.5".
    const calc::PairResult result = calc::ConvertPair(side.conversion, text, separator_);
    if (result.failure) {
        expectReported(*result.failure, what);
        return;
    }
    const calc::Text& expected = result.partner;
    if (!expected)
        return;  // an empty field converts nothing
    ++tally_.calculations;
    EXPECT_EQ(partner->text().toStdString(), *expected) << what;
    // A "-" is a proper result too: a clock of "1332" lies below the start of the table and has no
    // rating.
    EXPECT_TRUE(*expected == "-" || IsWrittenNumber(*expected, separator_))
        << what << " wrote \"" << *expected << "\" into " << NameOf(partner);
}

void Monkey::checkMemoryClock()
{
    TFRMzarkfeld& f = *form_;
    const std::string time = f.EDITns->text().toStdString();
    const std::string what = "\"=\" of the memory clock with \"" + time + "\"";
    const calc::MemoryClockResult result = calc::ConvertMemoryClock(time, f.COBram->currentIndex(), separator_);
    if (result.failure)
        expectReported(*result.failure, what);
    else
        ++tally_.calculations;
    // Done after a failure too, since the first text may have been written before the second step
    // failed.
    ExpectWritten({{f.EDITnsmhz, result.clock}, {f.EDITmhz1, result.effective}}, what);
}

void Monkey::checkCpu()
{
    TFRMzarkfeld& f = *form_;
    // EDITmulti is both input and output, and the handler has already run. The check therefore
    // feeds the rewritten text to calc and expects the same text back.
    const std::string multiplier = f.EDITmulti->text().toStdString();
    const std::string fsb = f.COBfsb->currentText().toStdString();
    const std::string clock = f.EDITmhz->text().toStdString();
    const std::string voltage = f.EDITvcore->text().toStdString();
    const std::string what = "\"=\" of the CPU with multiplier \"" + multiplier + "\", FSB \"" + fsb + "\", clock \"" +
                             clock + "\", voltage \"" + voltage + "\"";
    const calc::CpuResult result = calc::ComputeCpu(
        {.multiplier = multiplier, .fsb = fsb, .cpuClock = clock, .coreVoltage = voltage, .powerFactor = f.powerfactor},
        separator_);
    if (result.failure)
        expectReported(*result.failure, what);
    else
        ++tally_.calculations;
    ExpectWritten({{f.EDITmulti, result.multiplier},
                   {f.EDITcpu, result.coreClock},
                   {f.EDITagp, result.agpClock},
                   {f.EDITpci, result.pciClock},
                   {f.EDITabwaerme, result.power}},
                  what);
    // Unset when the calculation did not get as far as the voltage; vcore is then not judged.
    if (result.coreVoltage) {
        EXPECT_EQ(f.vcore, *result.coreVoltage) << "vcore after " << what;
    }
}

void Monkey::checkCloseUp()
{
    ++tally_.closeUps;
    TFRMzarkfeld& f = *form_;
    const int type = f.COBcputyp->currentIndex();
    if (picking_) {
        // Keeps checkChosenType() from judging and counting the same choice again at the end of
        // the action.
        pickedThisAction_ = true;
        checkPreset(type, "picked");
        return;
    }
    // Closed without a pick: nothing changes.
    EXPECT_EQ(f.EDITvcore->text().toStdString(), keptAtStart_.shown) << "EDITvcore after a close-up without a pick";
    EXPECT_EQ(f.vcore, keptAtStart_.vcore) << "vcore after a close-up without a pick";
    EXPECT_EQ(f.powerfactor, keptAtStart_.powerfactor) << "powerfactor after a close-up without a pick";
}

// A type made current by arrow keys, the wheel or type-ahead takes effect as
// a pick does.
void Monkey::checkChosenType()
{
    if (madeCurrent_ < 0 || pickedThisAction_)
        return;
    ++tally_.choices;
    // The last line of the story is the action itself, or a report if one was closed during it.
    checkPreset(madeCurrent_, "made current by " + recent_.back());
}

void Monkey::checkPreset(int type, const std::string& how)
{
    const std::optional<calc::CpuPreset> preset = calc::CpuPresetFor(type);
    // A failed ASSERT returns from this method only, which keeps the lines below from reading an
    // empty preset; the caller goes on.
    ASSERT_TRUE(preset) << "type " << type << " " << how;
    EXPECT_EQ(form_->vcore, preset->coreVoltage) << "type " << type << " " << how;
    EXPECT_EQ(form_->powerfactor, preset->powerFactor) << "type " << type << " " << how;
    const std::string shown = form_->EDITvcore->text().toStdString();
    EXPECT_EQ(shown, calc::VoltageText(form_->vcore, separator_)) << "EDITvcore, type " << type << " " << how;
    EXPECT_TRUE(IsWrittenNumber(shown, separator_)) << "EDITvcore shows \"" << shown << "\"";
}

// Each output text is judged once, when it is new: a text written under
// the separator of its time stays as it is when the separator changes.
void Monkey::checkOutputs()
{
    for (Edit* output : outputs_) {
        EXPECT_FALSE(output->isEnabled()) << NameOf(output) << " took input";
        const std::string text = output->text().toStdString();
        std::string& judged = verified_[output];
        if (text == judged)
            continue;
        // Stored before it is judged, so that a bad text fails once and not after every later
        // action.
        judged = text;
        const bool sound = text.empty() || (output == form_->EDITabwaerme ? IsPowerText(text, separator_)
                                                                          : IsWrittenNumber(text, separator_));
        EXPECT_TRUE(sound) << NameOf(output) << " shows \"" << text << "\" (separator '" << separator_ << "')";
    }
}

// After a report, a conversion whose digits depend on every step running in
// extended precision, rounding to nearest with ties to even.
void Monkey::checkExactAfterReport()
{
    struct Case {
        ControlOf<Edit> field;
        const char* typed;
        ControlOf<Edit> partner;
        const char* shown;
    };
    static const Case kCases[] = {
        {&TFRMzarkfeld::EDITcfm, "0.75", &TFRMzarkfeld::EDITmmmh, "1.28"},    // just above 127.5
        {&TFRMzarkfeld::EDITcfm, "0.25", &TFRMzarkfeld::EDITmmmh, "0.42"},    // 42.5 to even
        {&TFRMzarkfeld::EDITmmmh, "100", &TFRMzarkfeld::EDITcfm, "58.82"},    // a quotient
        {&TFRMzarkfeld::EDITmhz, "1802", &TFRMzarkfeld::EDITrating, "2204"},  // 2203.5 to even
        {&TFRMzarkfeld::EDITrating, "2400", &TFRMzarkfeld::EDITmhz, "1933"},
    };
    ++tally_.exactnessChecks;
    const Case& c = kCases[below(static_cast<int>(std::size(kCases)))];
    Edit* field = form_.get()->*c.field;
    Edit* partner = form_.get()->*c.partner;
    const std::string what = "typing " + local(c.typed).toStdString() + " into " + NameOf(field) + " after a report";
    begin("check: " + what);

    // A click into the field empties the pair; leaving the field that had
    // the focus may fail first and take the click with it.
    for (int attempt = 0;; ++attempt) {
        ensureActive();
        reportsAtStart_ = tally_.reports;
        QTest::mouseClick(field, Qt::LeftButton);
        QCoreApplication::processEvents();
        if (tally_.reports == reportsAtStart_)
            break;
        if (attempt == 3) {
            ADD_FAILURE() << "every click into " << NameOf(field) << " ended in a report";
            return;
        }
    }
    ensureActive();
    ASSERT_EQ(QApplication::focusWidget(), field);
    ASSERT_TRUE(field->text().isEmpty() && partner->text().isEmpty()) << "the click emptied the pair";

    QTest::keyClicks(field, local(c.typed));
    // Tab leaves the field, which sets off the conversion, and with it checkLeave() for the same
    // pair.
    QTest::keyClick(field, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(tally_.reports, reportsAtStart_) << what << ": a report";
    // The table holds its texts with '.', so both sides go through local(): under ',' the field
    // gets "0,75" and the partner must show "1,28".
    EXPECT_EQ(partner->text().toStdString(), local(c.shown).toStdString()) << what;
    ensureActive();
}

}  // namespace mervolt::main::testing
