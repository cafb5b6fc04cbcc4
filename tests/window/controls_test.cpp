// SPDX-License-Identifier: GPL-3.0-or-later
// What the controls do with the user's typing: typing limits that hold only
// what is typed, pasted or dropped, the lists' type-ahead completion, and
// copying a result.
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFontMetrics>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTranslator>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mervolt/main/application.h"
#include "window_fixture.h"

namespace mervolt::main::testing {
namespace {

using Controls = WindowTest;

// Whether the note that tells the field's limit shows just below the field.
bool ShowsLimitHintBelow(QWidget* field, int limit)
{
    const auto* hint = field->findChild<QLabel*>(QStringLiteral("LimitHint"));
    if (!hint || !hint->isVisible() || hint->text() != LineEdit::limitHintFor(limit))
        return false;
    const QRect below(field->mapToGlobal(QPoint(0, 0)), field->size() + QSize(0, 2 * field->height()));
    return below.contains(hint->geometry().topLeft());
}

// Hides the notes of the limits, as their timers would.
void HideLimitHints(QWidget& window)
{
    for (QLabel* hint : window.findChildren<QLabel*>(QStringLiteral("LimitHint")))
        hint->hide();
}

// Drops a text at the end of the field, as a drag from another program does.
void Drop(QLineEdit* field, const QString& text)
{
    QMimeData data;
    data.setText(text);
    const QPoint end(field->width() - 2, field->height() / 2);
    QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &drop);
}

// Typed characters past the limit are refused; a paste or a drop goes in
// whole or not at all, so that "12.5" in a field of three never becomes
// "12."; each refusal beeps and shows the limit next to the field.
TEST_F(Controls, TypingLimitsHoldWhatTheUserPutsInButNeverSetText)
{
    Edit* const field = form().EDITns;  // limit 3
    const auto paste = [&](const QString& text) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    };
    const auto drop = [&](const QString& text) { Drop(field, text); };
    struct Case {
        const char* what;
        QString start;  // put in by setText
        std::function<void()> act;
        QString expected;
        bool refused;
    };
    const Case cases[] = {
        {"typing stops at the limit", "", [&] { type(field, QStringLiteral("12345")); }, "123", true},
        {"typing up to the limit", "", [&] { type(field, QStringLiteral("123")); }, "123", false},
        {"a long setText stands", "123456", [] {}, "123456", false},
        {"nothing can be typed into a longer text", "123456", [&] { type(field, QStringLiteral("7")); }, "123456",
         true},
        {"a longer text can be shortened", "123456", [&] { QTest::keyClick(field, Qt::Key_Backspace); }, "12345",
         false},
        {"replacing within a longer text is refused", "123456",
         [&] {
             field->setSelection(0, 1);
             type(field, QStringLiteral("9"));
         },
         "123456", true},
        {"typing replaces a selection", "123",
         [&] {
             field->setSelection(1, 2);
             type(field, QStringLiteral("45"));
         },
         "145", false},
        {"a paste that fits goes in", "1", [&] { paste(QStringLiteral("98")); }, "198", false},
        {"a paste that does not fit whole puts in nothing", "", [&] { paste(QStringLiteral("12.5")); }, "", true},
        {"nor does it in the middle", "12",
         [&] {
             field->setCursorPosition(1);
             paste(QStringLiteral("ab"));
         },
         "12", true},
        {"a paste may replace a selection", "123",
         [&] {
             field->selectAll();
             paste(QStringLiteral("0.5"));
         },
         "0.5", false},
        {"a drop that does not fit whole puts in nothing", "", [&] { drop(QStringLiteral("0.0001")); }, "", true},
        {"a drop that fits goes in", "1", [&] { drop(QStringLiteral("25")); }, "125", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HideLimitHints(form());
        field->setText(c.start);
        QSignalSpy refusals(field, &LineEdit::inputRefused);
        c.act();
        EXPECT_EQ(field->text(), c.expected);
        EXPECT_EQ(refusals.count() > 0, c.refused);
        EXPECT_EQ(ShowsLimitHintBelow(field, 3), c.refused);
    }

    // The hint tells each field's own limit, the combo box's edit part too.
    QLineEdit* const fsb = form().COBfsb->lineEdit();
    HideLimitHints(form());
    form().COBfsb->setFocus(Qt::TabFocusReason);
    retype(form().COBfsb, QStringLiteral("133.333"));
    EXPECT_EQ(fsb->text(), "133.33");
    EXPECT_TRUE(ShowsLimitHintBelow(fsb, 6));
    tab();  // leaving the field takes the note away
    EXPECT_FALSE(ShowsLimitHintBelow(fsb, 6));

    field->setTypingLimit(-1);
    retype(field, QStringLiteral("1234567890"));
    EXPECT_EQ(field->text(), "1234567890");
}

// Right-clicks into the field, through the window as the platform delivers
// it, and picks Paste from the field's menu.
void PasteFromMenu(QLineEdit* field)
{
    QTimer picker;
    picker.setInterval(10);
    QObject::connect(&picker, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        picker.stop();
        const QList<QAction*> actions = menu->actions();
        const auto paste = std::find_if(actions.begin(), actions.end(), [](const QAction* action) {
            return action->text().startsWith(QLineEdit::tr("&Paste"));
        });
        if (paste == actions.end() || !(*paste)->isEnabled()) {
            ADD_FAILURE() << "the menu offers no Paste";
            menu->close();
            return;
        }
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(*paste).center());
    });
    picker.start();
    QWidget* const window = field->window();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier,
                      field->mapTo(window, field->rect().center()));
    EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 2000));
    // The window active again, as a window manager makes it (offscreen,
    // nothing does).
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}

// Whatever way a text is pasted or dropped, one line break at its end is
// dropped (and not counted against the limit) and a text of more lines is
// refused whole, as a text too long for the field is. The middle click
// pastes only where the platform has a selection (X11).
TEST_F(Controls, APasteOrDropIsOneLine)
{
    Edit* const field = form().EDITns;  // limit 3
    QClipboard* const clipboard = QApplication::clipboard();
    struct Path {
        const char* what;
        std::function<void(QLineEdit*, const QString&)> put;
    };
    std::vector<Path> paths = {
        {"Ctrl+V",
         [&](QLineEdit* to, const QString& text) {
             clipboard->setText(text);
             QTest::keyClick(to, Qt::Key_V, Qt::ControlModifier);
         }},
        {"Shift+Insert",
         [&](QLineEdit* to, const QString& text) {
             clipboard->setText(text);
             QTest::keyClick(to, Qt::Key_Insert, Qt::ShiftModifier);
         }},
        {"the menu's Paste",
         [&](QLineEdit* to, const QString& text) {
             clipboard->setText(text);
             PasteFromMenu(to);
         }},
        {"a drop", [](QLineEdit* to, const QString& text) { Drop(to, text); }},
    };
    if (clipboard->supportsSelection())
        paths.push_back({"a middle click", [&](QLineEdit* to, const QString& text) {
                             clipboard->setText(text, QClipboard::Selection);
                             QTest::mouseClick(to, Qt::MiddleButton);
                         }});
    struct Case {
        QString text;
        QString expected;
        bool refused;
    };
    const Case cases[] = {
        {"166\n", "166", false}, {"166\r\n", "166", false}, {"\n", "", false},
        {"6\n\n", "", true},     {"1\n6", "", true},        {"\r\n6", "", true},
    };
    for (const Path& path : paths) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(path.what) + ": " + QString(c.text).replace('\n', "\\n").toStdString());
            HideLimitHints(form());
            field->clear();
            field->setFocus(Qt::TabFocusReason);
            QSignalSpy refusals(field, &LineEdit::inputRefused);
            path.put(field, c.text);
            EXPECT_EQ(field->text(), c.expected);
            EXPECT_EQ(refusals.count() > 0, c.refused);
            EXPECT_EQ(ShowsLimitHintBelow(field, 3), c.refused);
        }
    }
    // What went in converts; no report shows.
    paths.front().put(field, QStringLiteral("6\r\n"));
    click(form().BTNumrechnen);
    EXPECT_EQ(form().EDITnsmhz->text(), "166.67");

    // A partner field, whose limit a click lifted, takes any one line, and
    // says so when it refuses more.
    Edit* const partner = form().EDITmmmh;
    click(form().EDITcfm);
    tab();
    ASSERT_EQ(QApplication::focusWidget(), partner);
    paths.front().put(partner, QStringLiteral("12345678\n"));
    EXPECT_EQ(partner->text(), "12345678");
    partner->clear();
    paths.front().put(partner, QStringLiteral("1\n2"));
    EXPECT_EQ(partner->text(), "");
    EXPECT_TRUE(ShowsLimitHintBelow(partner, -1));
    EXPECT_EQ(LineEdit::limitHintFor(-1), "This field takes one line of text.");
}

// A pasted access time either stands whole or is refused: never a shorter
// number that converts without a word.
TEST_F(Controls, APastedAccessTimeThatDoesNotFitConvertsNothing)
{
    QApplication::clipboard()->setText(QStringLiteral("12.5"));
    QTest::keyClick(form().EDITns, Qt::Key_V, Qt::ControlModifier);
    const Report report = expectReport([&] { click(form().BTNumrechnen); });
    EXPECT_EQ(report.text, "'' ist kein gültiger Gleitkommawert.");
    EXPECT_EQ(form().EDITnsmhz->text(), "");

    QApplication::clipboard()->setText(QStringLiteral("12"));
    QTest::keyClick(form().EDITns, Qt::Key_V, Qt::ControlModifier);
    click(form().BTNumrechnen);
    EXPECT_EQ(form().EDITnsmhz->text(), "83.33");
}

// A key whose text is a whole character, as the platform sends it: one
// event, one or two UTF-16 units.
void TypeCharacter(QWidget* control, const QString& character)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
    QSpontaneKeyEvent::setSpontaneous(&press);
    QSpontaneKeyEvent::setSpontaneous(&release);
    QApplication::sendEvent(control, &press);
    QApplication::sendEvent(control, &release);
}

// Text committed by an input method, as for composed or combining input.
void Commit(QWidget* control, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(control, &event);
}

TEST_F(Controls, TypingLimitsCountCharactersAndNeverSplitOne)
{
    Edit* const field = form().EDITns;                             // limit 3
    const QString smiley = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units
    const QString accented = QStringLiteral("e\u0301");            // e with a combining acute: two characters
    struct Case {
        const char* what;
        QString start;
        std::function<void()> act;
        QString expected;
    };
    const Case cases[] = {
        {"a character of two units fits as one", "12", [&] { TypeCharacter(field, smiley); }, "12" + smiley},
        {"one that does not fit is refused whole", "123", [&] { TypeCharacter(field, smiley); }, "123"},
        {"a paste of characters of two units fits by characters", "1",
         [&] {
             QApplication::clipboard()->setText(smiley + smiley);
             QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
         },
         "1" + smiley + smiley},
        {"and one character more does not go in at all", "1",
         [&] {
             QApplication::clipboard()->setText(smiley + smiley + smiley);
             QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
         },
         "1"},
        {"a combining sequence that fits", "1", [&] { Commit(field, accented); }, "1" + accented},
        {"a combining sequence is not split", "12", [&] { Commit(field, accented + "x"); }, "12"},
        {"the characters before a sequence that does not fit", "", [&] { Commit(field, "1" + accented + "x"); },
         "1" + accented},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        field->setText(c.start);
        field->setFocus(Qt::TabFocusReason);
        field->end(false);
        c.act();
        EXPECT_EQ(field->text(), c.expected);
    }

    // What the report quotes is the text as typed, with no half character.
    field->setText(QStringLiteral("12"));
    field->end(false);
    TypeCharacter(field, smiley);
    const Report report = expectReport([&] { click(form().BTNumrechnen); });
    EXPECT_EQ(report.text, "'12" + smiley + "' ist kein gültiger Gleitkommawert.");
}

// A result too long for its field shows its first digits, as a fixed field
// does, and the whole text in the field's tooltip.
TEST_F(Controls, ALongResultShowsItsBeginningAndTheWholeTextAsTooltip)
{
    // What the field paints inside its frame. (The frame is left out: Wine's
    // theme draws its corners now one way, now another.)
    const auto painted = [](Edit* field) {
        const int frame = std::max(2, field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field));
        return field->grab(field->rect().adjusted(frame, frame, -frame, -frame)).toImage();
    };
    // Whether the field paints the start of its text: its painting matches
    // that of the same field showing only the characters that fit.
    const auto showsTheStart = [&](Edit* field) {
        const QString text = field->text();
        const QImage whole = painted(field);
        const QFontMetrics metrics(field->font());
        qsizetype fits = text.size();
        while (fits > 0 && metrics.horizontalAdvance(text.left(fits)) > field->width() - 12)
            --fits;
        field->setText(text.left(fits));
        const QImage start = painted(field);
        field->setText(text);
        const int compared = std::max(4, metrics.horizontalAdvance(text.left(fits - 1)));
        return whole.copy(0, 0, compared, whole.height()) == start.copy(0, 0, compared, start.height());
    };

    // The partner written when "=" takes the focus.
    Edit* const cfm = form().EDITcfm;
    Edit* const partner = form().EDITmmmh;
    click(cfm);
    type(cfm, QStringLiteral("1e10"));
    click(form().Button1);
    ASSERT_EQ(partner->text(), "17000000000");
    EXPECT_TRUE(showsTheStart(partner));
    EXPECT_EQ(partner->toolTip(), "17000000000");

    // The partner written as Tab moves the focus into it: all of it selected,
    // its beginning shown; leaving it again converts back.
    click(cfm);
    type(cfm, QStringLiteral("1e10"));
    tab();
    ASSERT_EQ(QApplication::focusWidget(), partner);
    EXPECT_EQ(partner->selectedText(), "17000000000");
    EXPECT_EQ(partner->cursorPosition(), 0);
    tab();
    EXPECT_TRUE(showsTheStart(partner));
    ASSERT_EQ(cfm->text(), "10000000000");
    EXPECT_TRUE(showsTheStart(cfm));
    EXPECT_EQ(cfm->toolTip(), "10000000000");

    // Output fields.
    form().EDITns->setText(QStringLiteral("1e-9"));
    click(form().BTNumrechnen);
    ASSERT_EQ(form().EDITnsmhz->text(), "1000000000000");
    EXPECT_TRUE(showsTheStart(form().EDITnsmhz));
    EXPECT_EQ(form().EDITnsmhz->toolTip(), "1000000000000");
    ASSERT_EQ(form().EDITmhz1->text(), "2000000000000");
    EXPECT_TRUE(showsTheStart(form().EDITmhz1));
    // The mouse resting on the disabled output shows the tooltip. On the
    // windows platform the move is the system's own, made from the cursor's
    // new place, which a loaded machine can let pass: so the mouse comes
    // from a place without a tooltip, and once more if no tooltip shows.
    const auto restOnTheOutput = [this] {
        QTest::mouseMove(&form(), QPoint(1, 1));
        QTest::mouseMove(form().EDITnsmhz);
        return QTest::qWaitFor([] { return QToolTip::isVisible(); }, 3000);
    };
    EXPECT_TRUE(restOnTheOutput() || restOnTheOutput());
    EXPECT_EQ(QToolTip::text(), "1000000000000");
    QToolTip::hideText();

    // A text that fits has no tooltip.
    retype(form().EDITns, QStringLiteral("6"));
    click(form().BTNumrechnen);
    EXPECT_EQ(form().EDITnsmhz->text(), "166.67");
    EXPECT_EQ(form().EDITnsmhz->toolTip(), "");

    // What the user types stays where the cursor is.
    click(form().EDITmhz);
    type(form().EDITmhz, QStringLiteral("123456"));
    EXPECT_EQ(form().EDITmhz->cursorPosition(), 6);
}

TEST_F(Controls, EachInputHasItsTypingLimit)
{
    struct Case {
        QWidget* control;
        QLineEdit* field;
        int limit;
    };
    const Case cases[] = {
        {form().EDITns, form().EDITns, 3},
        {form().EDITcfm, form().EDITcfm, 6},
        {form().EDITmmmh, form().EDITmmmh, 6},
        {form().EDITmhz, form().EDITmhz, 6},
        {form().EDITrating, form().EDITrating, 6},
        {form().EDITmulti, form().EDITmulti, 4},
        {form().COBfsb, form().COBfsb->lineEdit(), 6},
        {form().EDITvcore, form().EDITvcore, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        retype(c.control, QStringLiteral("1234567890"));
        EXPECT_EQ(c.field->text(), QStringLiteral("1234567890").left(c.limit));
    }
}

TEST_F(Controls, TypingTheBeginningOfAnItemSelectsItAndFillsInTheRest)
{
    ComboBox* const types = form().COBcputyp;
    type(types, QStringLiteral("athlon x"));
    EXPECT_EQ(types->currentIndex(), 0);
    EXPECT_EQ(types->currentText(), "athlon xP");
    EXPECT_EQ(types->lineEdit()->selectedText(), "P");

    type(types, QStringLiteral("p"));  // replaces the filled-in rest
    EXPECT_EQ(types->currentIndex(), 0);
    EXPECT_EQ(types->currentText(), "athlon xp");

    struct Case {
        QString typed;
        int index;
        QString text;
    };
    const Case cases[] = {
        {"d", 4, "duron (Spitfire)"},
        {"Duron (M", 5, "Duron (Morgan)"},
        {"PENTIUM IV (N", 3, "PENTIUM IV (Northwood)"},
        {"Pentium V", -1, "Pentium V"},
        {" athlon", -1, " athlon"},
        {"Athlon Thunderbird", 1, "Athlon Thunderbird"},
        {"Athlon Thunderbirds", -1, "Athlon Thunderbirds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        retype(types, c.typed);
        EXPECT_EQ(types->currentIndex(), c.index);
        EXPECT_EQ(types->currentText(), c.text);
    }
}

TEST_F(Controls, DeletingInAListLeavesNoItemSelected)
{
    ComboBox* const ram = form().COBram;
    ASSERT_EQ(ram->currentIndex(), 1);
    QTest::keyClick(ram, Qt::Key_Backspace);
    EXPECT_EQ(ram->currentIndex(), -1);
    EXPECT_EQ(ram->currentText(), "DD");

    type(ram, QStringLiteral("R"));
    EXPECT_EQ(ram->currentIndex(), 1);
    QTest::keyClick(ram, Qt::Key_Home);
    QTest::keyClick(ram, Qt::Key_Delete);
    EXPECT_EQ(ram->currentIndex(), -1);
    EXPECT_EQ(ram->currentText(), "DR");

    // A pasted text selects nothing, and leaving the list does not pick the
    // item whose text it shows.
    QApplication::clipboard()->setText(QStringLiteral("QDR"));
    QTest::keyClick(ram, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(ram, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(ram->currentText(), "QDR");
    ASSERT_EQ(ram->currentIndex(), -1);
    ram->setFocus(Qt::TabFocusReason);
    tab();
    EXPECT_EQ(ram->currentIndex(), -1);
}

// A right click on an output field, through the window as the platform
// delivers it.
QMenu* RightClick(TFRMzarkfeld& window, QWidget* control)
{
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, Qt::NoModifier,
                      control->mapTo(&window, control->rect().center()));
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// How a style was asked to draw a menu's items.
class MenuItemRecorder : public QProxyStyle {
public:
    struct Item {
        QString text;
        bool enabled;
        QPalette palette;
    };

    explicit MenuItemRecorder(const QString& style) : QProxyStyle(QStyleFactory::create(style)) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            element == CE_MenuItem && item && !item->text.isEmpty())
            items.push_back({item->text, (item->state & State_Enabled) != 0, item->palette});
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    mutable std::vector<Item> items;
};

// What the menu's items look like in the application's style: whether each
// is drawn enabled, in colours that are not the disabled ones.
std::vector<MenuItemRecorder::Item> DrawnItems(QMenu* menu)
{
    MenuItemRecorder recorder(QApplication::style()->name());
    QStyle* const style = menu->style();
    menu->setStyle(&recorder);
    menu->grab();
    menu->setStyle(style);
    return recorder.items;
}

TEST_F(Controls, AResultCanBeCopiedFromItsFieldsMenu)
{
    type(form().EDITns, QStringLiteral("6"));
    click(form().BTNumrechnen);
    click(form().EDITmulti);
    type(form().EDITmulti, QStringLiteral("10"));
    click(form().BTNrechnen);
    QWidget* const focus = QApplication::focusWidget();

    struct Case {
        Edit* field;
        QString text;
    };
    const Case cases[] = {
        {form().EDITnsmhz, "166.67"}, {form().EDITmhz1, "333.34"}, {form().EDITcpu, "1333.3"},
        {form().EDITagp, "66.67"},    {form().EDITpci, "33.33"},   {form().EDITabwaerme, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field->objectName().toStdString());
        ASSERT_EQ(c.field->text(), c.text);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QMenu* const menu = RightClick(form(), c.field);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 1);
        QAction* const copy = menu->actions().front();
        EXPECT_EQ(copy->text(), "&Copy");
        EXPECT_EQ(copy->isEnabled(), !c.text.isEmpty());
        // Drawn as it is: enabled, in the colours of an enabled item.
        const std::vector<MenuItemRecorder::Item> drawn = DrawnItems(menu);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn.front().enabled, copy->isEnabled());
        EXPECT_EQ(drawn.front().palette.currentColorGroup() == QPalette::Disabled, !copy->isEnabled());
        if (copy->isEnabled())
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(copy).center());
        else
            QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 2000));
        EXPECT_EQ(QApplication::clipboard()->text(), c.text.isEmpty() ? "before" : c.text);
        // The field stays what it was: disabled, black, no tab stop, and the
        // focus where it was.
        EXPECT_FALSE(c.field->isEnabled());
        EXPECT_FALSE(c.field->focusPolicy() & Qt::TabFocus);
        EXPECT_EQ(c.field->palette().color(QPalette::Base), QColor(Qt::black));
        EXPECT_EQ(QApplication::focusWidget(), focus);
    }

    // In the user's language, with Qt's own translation of the word.
    auto german = std::make_unique<QTranslator>();
    if (german->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"), QtTranslationsFolder())) {
        QCoreApplication::installTranslator(german.get());
        QMenu* const menu = RightClick(form(), form().EDITnsmhz);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->actions().front()->text(), "&Kopieren");
        menu->close();
        QCoreApplication::removeTranslator(german.get());
    } else {
        ADD_FAILURE() << "Qt's German translations are missing (qt6-translations-l10n)";
    }

    // A frozen window (closing) offers nothing.
    form().setEnabled(false);
    EXPECT_EQ(RightClick(form(), form().EDITnsmhz), nullptr);
}

}  // namespace
}  // namespace mervolt::main::testing
