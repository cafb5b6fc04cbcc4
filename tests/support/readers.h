// SPDX-License-Identifier: GPL-3.0-or-later
// What a control shows, read as the user reads it.
#pragma once

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace mervolt::main::testing {

// The text a control shows, whatever its kind: a field's or a list's text,
// a button's caption, a label's text, a group box's title.
QString TextOf(const QWidget* control);

// The items a list offers, in order.
QStringList ItemsOf(const QComboBox* box);

}  // namespace mervolt::main::testing
