// SPDX-License-Identifier: GPL-3.0-or-later
#include "readers.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace mervolt::main::testing {

// Each cast gives null for another kind of control, so the first match answers. A null control
// matches none and yields the fallback text instead of crashing.
QString TextOf(const QWidget* control)
{
    if (auto* field = qobject_cast<const QLineEdit*>(control))
        return field->text();
    if (auto* box = qobject_cast<const QComboBox*>(control))
        return box->currentText();
    if (auto* button = qobject_cast<const QPushButton*>(control))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    return QStringLiteral("<unknown kind>");
}

// Unlike TextOf, this needs a box that is not null. A box without items gives an empty list.
QStringList ItemsOf(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

}  // namespace mervolt::main::testing
