// SPDX-License-Identifier: GPL-3.0-or-later
// The main window, its event handlers and the values they share.
//
// TFRMzarkfeld holds the 51 controls, each a child with its name as
// objectName, built from the control table (layout.h; window_building.cpp).
// Every handler runs through one dispatch (handler_dispatch.cpp): a handler
// writes what its calculation gave and returns the failure that ended it, if
// one did, which the dispatch shows as the error report; the window then
// goes on as before, with the fields the handler wrote keeping their texts.
//
// The window has a title bar and a fixed border, no caption buttons and no
// system menu; the window manager may still close and minimise it
// (window_manager.h). F1 and a click on the credit or contact line open the
// About box (about_box.h). It opens at its layout's place where it fits in
// the screen's available area, else moved the least that makes it fit
// (WindowPlaceIn). Its own "Close" button freezes it and plays the closing
// animation, at whose last step the window is destroyed and the event loop
// ends with status 0. Closed by the window manager instead, it ends the event
// loop at once, also during the animation.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "mervolt/calc/calculators.h"
#include "mervolt/calc/failures.h"
#include "mervolt/main/accessibility.h"
#include "mervolt/main/controls.h"
#include "mervolt/main/decimal_separator.h"
#include "mervolt/main/layout.h"
#include "mervolt/main/timers.h"

namespace mervolt::main {

struct PairField;

class TFRMzarkfeld : public QWidget {
    Q_OBJECT

public:
    // Builds the window from its table, in its initial state, and makes it
    // FRMzarkfeld. The window ends the program itself at
    // the end of its closing animation, deleting itself: create it with new
    // where that can happen.
    explicit TFRMzarkfeld(QWidget* parent = nullptr);
    ~TFRMzarkfeld() override;

    // The caption.
    static const QString kTitle;

    // The window's flags: a title bar, no caption buttons, no system menu;
    // on Windows a thin frame that cannot be dragged to another size (other
    // platforms ignore that hint).
    static constexpr Qt::WindowFlags kWindowFlags =
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

    // The factor the layout was built with on this screen.
    LayoutScale layoutScale() const { return scale_; }

    // The separator every number text is read and written with: the
    // locale's, taken when the window is made and whenever the locale
    // changes.
    char decimalSeparator() const { return localeWatcher_->separator(); }

    // The window's outer measures in pixels, frame and title bar included,
    // as the platform reports them now. Setting one lifts the window's fixed
    // size: only the user may not resize it.
    int outerHeight() const;
    int outerWidth() const;
    int outerTop() const;
    void setOuterHeight(int height);
    void setOuterWidth(int width);
    void setOuterTop(int top);

    // The controls, in declaration order.
    Edit* EDITns = nullptr;
    Edit* EDITnsmhz = nullptr;
    Button* BTNumrechnen = nullptr;
    QGroupBox* GBOXram = nullptr;
    Edit* EDITmhz1 = nullptr;
    ComboBox* COBram = nullptr;
    QGroupBox* GBOXcpu = nullptr;
    Edit* EDITmulti = nullptr;
    QLabel* LBLmulti = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    Edit* EDITcpu = nullptr;
    Button* BTNrechnen = nullptr;
    ComboBox* COBfsb = nullptr;
    Edit* EDITagp = nullptr;
    Edit* EDITpci = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QTimer* Timer1 = nullptr;
    QLabel* Label10 = nullptr;
    QGroupBox* GBOXrating = nullptr;
    QLabel* LBLrating = nullptr;
    QLabel* LBLmhz = nullptr;
    Edit* EDITmhz = nullptr;
    Edit* EDITrating = nullptr;
    QLabel* Label11 = nullptr;
    Button* BTNrating = nullptr;
    Button* BTNhalt = nullptr;
    QLabel* Label9 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    Edit* EDITmmmh = nullptr;
    Edit* EDITcfm = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label14 = nullptr;
    Button* Button1 = nullptr;
    QLabel* Label15 = nullptr;
    QTimer* Timer2 = nullptr;
    ComboBox* COBcputyp = nullptr;
    QLabel* Label16 = nullptr;
    Edit* EDITabwaerme = nullptr;
    QLabel* Label17 = nullptr;
    Edit* EDITvcore = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* Label20 = nullptr;
    QLabel* Label21 = nullptr;
    QLabel* Label18 = nullptr;

    // The values the handlers share, as the window starts: no core voltage
    // and no power coefficient until a processor type or a calculation gives
    // them; no step of the closing animation taken.
    double vcore = 0;        // core voltage: set by the processor presets and by the power calculation
    double powerfactor = 0;  // power coefficient: set by the processor presets only
    std::int32_t ticks = 0;  // steps taken by the closing animation
    // What "Close" starts Timer2 with (timers.h); empty: QTimer::start.
    TimerStarter timerStarter;

    // The event handlers, each taking the control whose event it handles.
    // A handler that fails writes what it had by then and returns the
    // failure; the dispatch reports it.
    std::optional<calc::Failure> BTNumrechnenClick(QObject* Sender);
    std::optional<calc::Failure> BTNrechnenClick(QObject* Sender);
    std::optional<calc::Failure> Timer1Timer(QObject* Sender);
    std::optional<calc::Failure> BTNhaltClick(QObject* Sender);
    std::optional<calc::Failure> EDITcfmExit(QObject* Sender);
    std::optional<calc::Failure> EDITmmmhExit(QObject* Sender);
    std::optional<calc::Failure> EDITmhzClick(QObject* Sender);
    std::optional<calc::Failure> EDITmhzExit(QObject* Sender);
    std::optional<calc::Failure> EDITratingClick(QObject* Sender);
    std::optional<calc::Failure> EDITratingExit(QObject* Sender);
    std::optional<calc::Failure> EDITcfmClick(QObject* Sender);
    std::optional<calc::Failure> EDITmmmhClick(QObject* Sender);
    std::optional<calc::Failure> Timer2Timer(QObject* Sender);
    std::optional<calc::Failure> COBcputypCloseUp(QObject* Sender);
    std::optional<calc::Failure> COBcputypSelect(QObject* Sender);
    // One of them, as the dispatch and the table of pairs (pairs.h) hold it.
    using Handler = std::optional<calc::Failure> (TFRMzarkfeld::*)(QObject* Sender);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class SpentPress;

    // Where a control stands in the tab order, as its row gives it.
    struct TabPlace {
        QWidget* control;
        int tab;       // among its parent's children
        int groupTab;  // its group box's position; -1: a child of the window
        bool groupBox;
    };

    // Builds the controls and timers from their tables, with their names,
    // accessible names and tab order.
    void createControls();
    void arrangeTabOrder(std::vector<TabPlace> places);
    void connectEvents();

    // The preset number texts (the FSB items, and at start the FSB text) in
    // the separator in force. A text standing in the edit part stays as it is.
    void writePresetNumbers(bool atStart);
    // Puts the window where it fits on its screen (WindowPlaceIn).
    void placeOnScreen();

    // Moves the focus from a button to the next (or previous) control of its
    // group that can take it, wrapping around within the group.
    void stepFrom(Button* button, bool forward);
    // The end of the closing animation: the window goes, with its controls
    // and timers, and the event loop ends with status 0.
    void endProgram();

    // Runs a handler, then shows the failure it returned, if any, as the
    // error report. Returns false when it failed.
    bool run(Handler handler, QObject* sender);
    // The same for a leave handler: when it fails on a mouse press that
    // moved the focus to another control, that press is spent on the report
    // and the control never sees it.
    void runExit(Handler handler, QObject* sender, Qt::FocusReason reason, QWidget* focus);

    // The paired converters' two steps (pairs.h).
    void activatePair(const PairField& pair);
    std::optional<calc::Failure> convertPair(const PairField& pair);

    // The chosen processor type's voltage and coefficient, the voltage shown.
    void applyCpuPreset();

    // Writes a calculation's text into a field (an empty optional: none),
    // noting it for the calculation's announcement.
    void writeResult(QLineEdit* field, const calc::Text& text);
    void writeResult(QLineEdit* field, const QString& text);

    LayoutScale scale_;
    // Each parent's children in tab order, also those without a tab stop.
    std::map<QWidget*, std::vector<QWidget*>> groups_;
    // The combo boxes of number texts, with their rows.
    std::vector<std::pair<ComboBox*, const ControlSpec*>> numberBoxes_;
    // How each field a calculation may write is announced, from its row.
    std::map<const QLineEdit*, AnnouncedField> announced_;
    // What the calculation running now wrote; null between calculations.
    CalculationAnnouncement* results_ = nullptr;
    SpentPress* spentPress_ = nullptr;  // made at the first spent press
    DecimalSeparatorWatcher* localeWatcher_ = nullptr;
    // Until the closing starts, the window is placed again whenever its outer
    // size changes (the window manager adding its frame after the first show).
    bool placing_ = true;
    QSize placedFrame_;
};

// One of the window's controls named as a member, e.g. &TFRMzarkfeld::EDITcfm:
// what tables of controls hold.
template <typename Control> using ControlOf = Control* TFRMzarkfeld::*;

// The main window while there is one: set as it is built, cleared as it goes.
extern TFRMzarkfeld* FRMzarkfeld;

}  // namespace mervolt::main
