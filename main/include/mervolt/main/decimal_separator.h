// SPDX-License-Identifier: GPL-3.0-or-later
// The decimal separator every number text is read and written with, taken
// from the user's locale by a watcher that takes it again when the locale
// changes. The window owns the watcher.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QEvent;
class QLocale;

namespace mervolt::main {

// The separator a locale asks for: its decimal point when that is exactly one
// character, else ".". A single character that does not fit in one byte also
// gives ".", since number texts are handled as bytes.
//   English -> '.'    German -> ','
char DecimalSeparatorOf(const QLocale& locale);

// A preset number text of the layout, written there with ".", as it reads
// under the separator given: the program's own offers read as numbers.
//   "133.33" -> "133.33" under '.', "133,33" under ','
QString PresetNumberText(const char* dotted, char separator);

// The separator in force: taken from QLocale() (the user's locale, or the
// program's default where one was set) when the watcher is made, and again
// whenever the application is told that the locale changed
// (QEvent::LocaleChange); then separatorChanged is called if the separator
// is another one now. A child of parent.
class DecimalSeparatorWatcher : public QObject {
public:
    DecimalSeparatorWatcher(QObject* parent, std::function<void()> separatorChanged);

    char separator() const { return separator_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    char separator_;
    std::function<void()> separatorChanged_;
};

}  // namespace mervolt::main
