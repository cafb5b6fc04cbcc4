// SPDX-License-Identifier: GPL-3.0-or-later
// The window's layout as data: one row per control, from which the window
// is built.
//
// Rectangles are relative to the parent's client area, in pixels at 96 dpi;
// a group box's client area starts at its own top-left corner. Fonts are
// pixel sizes. The tab order runs through the window's children by their
// tab positions and, within each group box, through its children likewise;
// the arrow keys step from a button through its own parent's children in the
// same order, also to those that Tab skips.
//
// The layout was made for a text height of 13 pixels at 96 dpi. A window
// built where the window font's text is taller or shorter scales every
// rectangle, font and its client size by one factor (LayoutScale).
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <span>
#include <variant>

#include "mervolt/main/looks.h"

class QGroupBox;
class QLabel;
class QTimer;

namespace mervolt::main {

class Button;
class ComboBox;
class Edit;
class TFRMzarkfeld;

enum class Kind {
    Edit,            // input field (Edit)
    Output,          // output field (Edit): disabled, black, bold, greyed text
    ComboBox,        // ComboBox
    NumberComboBox,  // ComboBox whose items and starting text are number texts:
                     // written with "." and shown with the separator in force
    Button,          // Button
    Label,           // QLabel
    GroupBox,        // QGroupBox
};

// The TFRMzarkfeld member a control fills: &TFRMzarkfeld::EDITns.
using ControlMember = std::variant<Edit * TFRMzarkfeld::*, ComboBox * TFRMzarkfeld::*, Button * TFRMzarkfeld::*,
                                   QLabel * TFRMzarkfeld::*, QGroupBox * TFRMzarkfeld::*>;

struct ControlSpec {
    const char* name;  // objectName, and the name of its member
    Kind kind;
    const char* parent;  // a group box's name; nullptr: the window
    QRect rect;
    FontSpec font;
    int tab;       // position among the parent's children in tab order; -1: none
    bool tabStop;  // Tab stops here (else only a click gives the focus)
    ControlMember member;
    const char* text;                    // caption, label text, or initial text (UTF-8)
    int typingLimit;                     // -1: none
    std::span<const char* const> items;  // combo box items, in order
    int itemIndex;                       // combo box item selected at start; -1: none
    // What a screen reader calls the control: what it holds and, for a
    // number, in which unit. nullptr: no name of its own (labels, group
    // boxes).
    const char* accessibleName;
    // How a screen reader is told the field's text after a calculation wrote
    // it: the field's words with %1 for the text ("Memory clock %1 MHz").
    // nullptr: never announced.
    const char* announcedAs;
};

// The TFRMzarkfeld member a timer fills: &TFRMzarkfeld::Timer1.
using TimerMember = QTimer* TFRMzarkfeld::*;

struct TimerSpec {
    const char* name;
    int interval;  // ms
    bool enabled;
    TimerMember member;
};

// The controls, parents before their children.
std::span<const ControlSpec> FormControls();
std::span<const TimerSpec> FormTimers();

inline constexpr QSize kClientSize{297, 429};
// The window's outer top-left corner, frame included; it is not centred.
inline constexpr QPoint kWindowPosition{491, 198};

// Where the window's outer top-left corner goes on a screen whose available
// area (without panels and docks) is `available`: at kWindowPosition where
// the whole outer frame fits there; otherwise moved the least that makes it
// fit, along each axis; along an axis where it cannot fit at all, its
// beginning at the area's beginning, so that its top-left corner stays on
// the screen.
//   frame 301×433 in 0,0 1280×1024 -> 491,198    in 0,0 640×480 -> 339,47
//   frame 301×433 in 0,0 200×150   -> 0,0
QPoint WindowPlaceIn(QSize frame, const QRect& available);

inline constexpr int kComboItemHeight = 13;
inline constexpr FontSpec kWindowFont{Face::Window, 11, false};

// The resolution and text height the layout was made for.
inline constexpr int kLayoutDpi = 96;
inline constexpr int kLayoutTextHeight = 13;

// One factor for every position, size and font of the layout, applied as
// integer multiply-then-divide: value * numerator / denominator.
struct LayoutScale {
    int numerator = kLayoutTextHeight;
    int denominator = kLayoutTextHeight;

    int operator()(int value) const { return value * numerator / denominator; }
    QSize operator()(QSize size) const { return {(*this)(size.width()), (*this)(size.height())}; }
    QRect operator()(const QRect& rect) const
    {
        return {(*this)(rect.x()), (*this)(rect.y()), (*this)(rect.width()), (*this)(rect.height())};
    }
    FontSpec operator()(FontSpec font) const
    {
        font.pixelSize = (*this)(font.pixelSize);
        return font;
    }
    bool isIdentity() const { return numerator == denominator; }
};

// The scale on a screen of the given logical dpi: off 96 dpi the window
// font's pixel size is first scaled by dpi / 96; then the text height of "0"
// in that font over 13. At 96 dpi, with a window font whose text is 13 high,
// nothing is scaled.
LayoutScale LayoutScaleFor(int logicalDpi);

}  // namespace mervolt::main
