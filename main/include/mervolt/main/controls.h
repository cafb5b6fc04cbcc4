// SPDX-License-Identifier: GPL-3.0-or-later
// The controls of the window: edit fields, combo boxes and buttons that
// report exactly the events the handlers are wired to.
//
//   Edit       clicked(): the left button pressed and released inside the
//                field, focused or not; a double click counts once; never
//                by keyboard focus. A middle click too, each one, reported
//                before the selection it pastes goes in.
//              exited(): the focus moved from the field to another control
//                of the same window (Tab, a click into another field, a
//                press on a button); not when the window loses activation,
//                a report box opens or a popup opens.
//   ComboBox   closedUp(): the list closed, picked or not, however it was
//                closed; by then a picked item is the current one, and
//                closedWithPick() tells whether one was picked.
//              chosen(): the user made an item current without the list:
//                an arrow key or the wheel on the closed box, or type-ahead
//                completing an item.
//   Button     clicked(): mouse, Space, or Enter while it has the focus.
//              stepped(forward): an arrow key while it has the focus (Right
//                and Down forward, Left and Up back); the window moves the
//                focus to the neighbour in the button's group.
//
// Edit fields and the combo boxes' edit parts share a typing limit that
// restricts only what the user types, pastes or drops, counted in characters
// (code points), never splitting one. Typed characters past the limit are
// refused; a paste or a drop goes in whole or not at all, so that it never
// becomes another number. Either way the field beeps and shows, next to
// itself, how many characters it takes. A paste or a drop is one line: the
// line break it ends with is dropped, and one with a line break within is
// refused whole, the same way. A text the program writes into an edit field
// shows its beginning (unless the user is at work in the field), also once
// Tab selects it; a text too long for its field is the field's tooltip. An
// output field offers "Copy" on a right click, although it is disabled and
// takes no focus.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <optional>

#include "mervolt/main/looks.h"

namespace mervolt::main {

// ---- LineEdit: the text part of edit fields and combo boxes.

class LineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit LineEdit(QWidget* parent = nullptr);

    // The most characters (code points) the user may bring the text to by
    // typing, pasting or dropping; -1 lifts the limit. Typed characters
    // (keys, an input method's text) that do not fit are cut from what is
    // typed, never within a character or a character with its combining
    // marks; a paste, a drop or an undo that does not fit whole puts in
    // nothing. setText is never cut, and a text longer than the limit can
    // still be shortened.
    int typingLimit() const { return typingLimit_; }
    void setTypingLimit(int limit) { typingLimit_ = limit; }

    // Whether the user's own input is being processed now (typing, pasting,
    // dropping, undoing): any other change of the text is the program's.
    bool userEditing() const { return userEditing_; }

    // The text that tells how many characters the field takes (with no
    // limit: that it takes one line), shown next to it when input was
    // refused.
    static QString limitHintFor(int limit);

Q_SIGNALS:
    // The user changed the text; typed: by typing characters (keys or an
    // input method), rather than deleting, pasting, dropping or undoing.
    void userEdited(bool typed);
    // Input did not fit within the typing limit and was refused, or cut; the
    // field has beeped and shows its limit.
    void inputRefused();

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class Limiter;

    bool runUserEdit(QEvent* event, bool typing);
    // Beeps and shows the limit next to the field.
    void refuseInput();

    int typingLimit_ = -1;
    bool userEditing_ = false;  // while the user's own input is processed
    bool typing_ = false;       // that input is typed, not put in whole
    bool refused_ = false;      // some of that input did not fit
    QString textBeforeEdit_;    // the text as it stood before that input
    QPointer<QLabel> hint_;     // the note of the limit, once shown
    QTimer* hintTimer_ = nullptr;
};

// ---- Edit: an edit field.

class Edit : public LineEdit {
    Q_OBJECT

public:
    explicit Edit(QWidget* parent = nullptr);

    // Background and font colour by name; the font colour applies while the
    // field is enabled (a disabled field shows its text greyed). What they
    // look like on the desktop's theme: see FieldColoursOf.
    void setBackgroundColour(Colour colour);
    void setFontColour(Colour colour);
    std::optional<Colour> backgroundColour() const { return background_; }
    std::optional<Colour> fontColour() const { return fontColour_; }

    // An output field: disabled, yet a right click offers "Copy" (Qt's own
    // word in the user's language), which puts the whole text on the
    // clipboard and into the selection. Not while the window is disabled.
    void setOffersCopy(bool offers) { offersCopy_ = offers; }
    bool offersCopy() const { return offersCopy_; }

Q_SIGNALS:
    void clicked();
    // reason: how the focus moved; focus: the control that has it now.
    void exited(Qt::FocusReason reason, QWidget* focus);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void applyColours();
    // A text the program wrote shows its beginning; the tooltip holds a text
    // too long for the field.
    void textWritten();
    void updateToolTip();
    void showCopyMenu(QPoint at);

    std::optional<Colour> background_;
    std::optional<Colour> fontColour_;
    bool applyingColours_ = false;
    bool offersCopy_ = false;
    bool written_ = false;                // the text is the program's, not edited since
    bool leftPressed_ = false;            // a left press inside that may become a click
    bool middlePressed_ = false;          // likewise a middle press, which pastes
    bool clickPending_ = false;           // a click to report once the release is handled
    std::optional<quint64> lastClickAt_;  // timestamp of the last click's release
};

// ---- ComboBox: editable, unsorted, with type-ahead completion.

// Typing the beginning of an item (letter case ignored) selects that item and
// fills in the rest of its text, selected, so that typing on replaces it; a
// text that begins no item, deleting, pasting or dropping leaves no item
// selected. Texts are taken exactly as they stand.
class ComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit ComboBox(QWidget* parent = nullptr);

    LineEdit* editor() const;
    // The height of each item of the list, in pixels.
    void setItemHeight(int height);

    void showPopup() override;
    void hidePopup() override;

    // Whether the list's last closing picked an item (a click on it, or
    // Enter); false when it was closed by Escape, a click outside or the
    // window losing activation.
    bool closedWithPick() const { return closedWithPick_; }

Q_SIGNALS:
    void closedUp();
    void chosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void typeAhead(bool typed);
    void selectKeepingText(int index);
    void listClosed();
    void finishCloseUp();

    bool listOpen_ = false;
    bool closeUpPending_ = false;
    bool picked_ = false;          // an item was picked since the list closed
    bool closedWithPick_ = false;  // reported with the last close-up
};

// ---- Button: a push button that Enter clicks while it has the focus.

// No button of the window is a default button: Enter in an edit field does
// nothing.
class Button : public QPushButton {
    Q_OBJECT

public:
    explicit Button(QWidget* parent = nullptr);

Q_SIGNALS:
    void stepped(bool forward);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace mervolt::main
