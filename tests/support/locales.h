// SPDX-License-Identifier: GPL-3.0-or-later
// The two locales the tests run the window under, one writing numbers with a
// full stop and one with a comma, and the switches between them.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>

#include "mervolt/main/frmzarkfeld.h"

namespace mervolt::main::testing {

inline QLocale EnglishLocale() { return QLocale(QLocale::English, QLocale::UnitedStates); }
inline QLocale GermanLocale() { return QLocale(QLocale::German, QLocale::Germany); }

// Changes the user's locale while the program runs, as a settings change
// does: the application is told, and the window takes the new separator.
inline void ChangeLocale(const QLocale& locale)
{
    QLocale::setDefault(locale);
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::LocaleChange));
    QCoreApplication::processEvents();
}

// Changes to the locale whose decimal separator is '.' or ',', unless the
// window already uses that separator.
inline void ChangeLocaleFor(const TFRMzarkfeld& form, char separator)
{
    if (form.decimalSeparator() != separator)
        ChangeLocale(separator == ',' ? GermanLocale() : EnglishLocale());
}

}  // namespace mervolt::main::testing
