// SPDX-License-Identifier: GPL-3.0-or-later
#include "mervolt/main/decimal_separator.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>

#include <utility>

#include "platform.h"

namespace mervolt::main {

// Keeps a one-character decimal separator in step with the default locale. The watcher filters the
// application's events, works the separator out again on a locale change and calls back only if it
// differs.
char DecimalSeparatorOf(const QLocale& locale)
{
    const QString point = locale.decimalPoint();
    // The separator travels as a single char, so a decimal point that is longer or outside ASCII,
    // such as the Arabic U+066B, falls back to '.'.
    if (point.size() != 1 || point.at(0).unicode() > 0x7F)
        return '.';
    return static_cast<char>(point.at(0).unicode());
}

QString PresetNumberText(const char* dotted, char separator)
{
    return QString::fromLatin1(dotted).replace(u'.', QChar::fromLatin1(separator));
}

DecimalSeparatorWatcher::DecimalSeparatorWatcher(QObject* parent, std::function<void()> separatorChanged)
    : QObject(parent), separator_(DecimalSeparatorOf(QLocale())), separatorChanged_(std::move(separatorChanged))
{
    QCoreApplication::instance()->installEventFilter(this);
    platform::ForwardLocaleChanges();
}

bool DecimalSeparatorWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance()) {
        const char before = separator_;
        // Stored before the callback runs, so a caller comparing again later starts from the new
        // value.
        separator_ = DecimalSeparatorOf(QLocale());
        if (separator_ != before)
            separatorChanged_();
    }
    return false;
}

}  // namespace mervolt::main
