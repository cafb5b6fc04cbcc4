// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told beyond the names of the controls (a column
// of the control table, layout.h): the window's own name and role, the
// combo boxes by their names, the result fields as read-only text, the
// language of the error report, and the results of each calculation.
//
// Everything here costs nothing until an assistive client switches Qt's
// accessibility on: the interfaces are made by a factory when a client
// first asks for an object, and the hooks below return at once while
// QAccessible::isActive() is false.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <vector>

class QWidget;

namespace mervolt::main {

// Names the window for assistive clients with its title as it stands now
// ("Mervolt"), whatever its caption shows later. Called once, after the
// window has built its controls.
void SetUpAccessibility(QWidget& window);

// The error report speaks German: the box takes the German locale and its
// text labels tell a client their language ("language:de" on their text),
// so that a speech synthesizer can pick a German voice. Its title and
// buttons stay as they are. Called before the box is shown.
void ExposeReportLanguage(QWidget& box);

// How a field's text is announced after a calculation wrote it: its words
// with %1 for the text (the control table's "announced as"), and whether it
// is a result field, announced whenever it holds a text.
struct AnnouncedField {
    QString phrase;
    bool result;
};

// What one calculation wrote, as a screen reader is told it: the window
// notes each field the calculation writes, before the text goes in; after
// the calculation, announce() tells a screen reader, once, in the order the
// fields were written (the order the window shows them): each result field
// that holds a text, and each other field whose text changed, named with its
// unit ("Memory clock 166.67 MHz, effective 333.34 MHz"). A field that has
// the focus is left out: the screen reader reads it with its name as the
// focus arrives. A calculation that fails is not announced: the error report
// speaks for it.
//
// With Qt 6.8 and later this is a polite announcement. Before, Qt's bridge
// has none, and a changed name or description reaches a client with the
// object in place of the new text; so each announcement is a new object of
// the window with the role of a notification that starts showing, which a
// screen reader presents wherever the focus is (Orca: "notification ...").
class CalculationAnnouncement {
public:
    explicit CalculationAnnouncement(QWidget& window);
    CalculationAnnouncement(const CalculationAnnouncement&) = delete;
    CalculationAnnouncement& operator=(const CalculationAnnouncement&) = delete;

    // Called just before the calculation writes `field`.
    void writing(const QLineEdit& field, const AnnouncedField& how);
    void announce();

private:
    struct Written {
        QPointer<const QLineEdit> field;
        const AnnouncedField* how;
        QString before;
    };
    QPointer<QWidget> window_;  // null while no client listens, or once the window is gone
    std::vector<Written> written_;
};

// A control that receives the focus while a handler of the control losing
// it writes into it (a converter writing its partner field) stays quiet on
// the accessibility bus until its focus event is out: a screen reader then
// announces it as focused, with its name and its new text, rather than
// taking the text change for the focus change and never saying the name.
// Before Qt 6.8 only; from 6.8 on it does nothing.
void HoldTextEventsUntilFocused(QWidget* focus);

}  // namespace mervolt::main
