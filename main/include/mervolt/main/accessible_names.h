// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says for each field and button of the window: what
// the control holds and, for a number, in which unit.
#pragma once

#include <span>

class QWidget;

namespace mervolt::main {

struct AccessibleName {
    const char* control;  // the control's objectName
    const char* name;     // its accessible name
};

// One row per field and button that the user reads or works.
std::span<const AccessibleName> AccessibleNames();

// Gives every control of the table that the window holds its accessible
// name. Controls the window lacks are passed over. Calling it again changes
// nothing.
//
// A combo box names itself: its accessible interface reports the name as
// its Name and its text as its Value, also on Linux, where Qt's own
// interface reports the text as the Name and a screen reader would only
// ever say "DDR" or "133.33".
void SetAccessibleNames(QWidget& window);

}  // namespace mervolt::main
