// The window's layout as data: one row per control, from which the window
// is built.
//
// Rectangles are relative to the parent's client area, in pixels at 96 dpi;
// a group box's client area starts at its own top-left corner. Fonts are
// pixel sizes. The tab order runs through the window's children by their
// tab positions and, within each group box, through its children likewise.
#pragma once

#include <QRect>
#include <QSize>

#include <span>

#include "mervolt/window/toolkit.h"

class QTimer;
class QWidget;

namespace mervolt::window {

class TFRMzarkfeld;

enum class Kind {
    Edit,      // input field (Edit)
    Output,    // output field (Edit): disabled, black, bold, greyed text
    ComboBox,  // ComboBox
    Button,    // Button
    Label,     // QLabel
    GroupBox,  // QGroupBox
};

struct ControlSpec {
    const char* name;    // objectName, and the TFRMzarkfeld member it fills
    Kind kind;
    const char* parent;  // a group box's name; nullptr: the window
    QRect rect;
    FontSpec font;
    int tab;             // position among the parent's children in tab order; -1: none
    bool tabStop;        // Tab stops here (else only a click gives the focus)
    const char* text;    // caption, label text, or initial text (UTF-8)
    int typingLimit;     // -1: none
    std::span<const char* const> items;  // combo box items, in order
    int itemIndex;       // combo box item selected at start; -1: none
    void (*bind)(TFRMzarkfeld& form, QWidget* control);
};

struct TimerSpec {
    const char* name;
    int interval;  // ms
    bool enabled;
    void (*bind)(TFRMzarkfeld& form, QTimer* timer);
};

// The controls, parents before their children.
std::span<const ControlSpec> FormControls();
std::span<const TimerSpec> FormTimers();

inline constexpr QSize kClientSize{297, 429};
inline constexpr int kComboItemHeight = 13;
inline constexpr FontSpec kWindowFont{Face::Window, 11, false};

}  // namespace mervolt::window
