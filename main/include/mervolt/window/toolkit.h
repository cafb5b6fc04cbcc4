// The toolkit layer under the window: named colours, fonts, the decimal
// separator, the application title and the error report.
//
// Everything here that the handlers depend on is decided in one place, so
// that looks can be tuned (themes, font matching) without touching them.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringView>

#include <string_view>

class QLocale;
class QWidget;

namespace mervolt::window {

// ---- Named colours.

// The colours the window and its handlers name. clGray is red, green and blue
// 128 each; clWindow, clWindowText and clBtnFace are the desktop's own.
enum class Colour { clWindow, clWindowText, clBtnFace, clBlack, clGray };

// The one mapping of named colours to real ones.
QColor ColourOf(Colour colour);

// ---- Fonts.

// The two faces of the layout: the window's own, used by nearly every
// control, and the small print of the contact line.
enum class Face { Window, Small };

struct FontSpec {
    Face face;
    int pixelSize;  // character height in pixels: 11, 16 or 9
    bool bold;
};

// The font for a spec. Which family stands for each face is chosen here and
// nowhere else.
QFont FontOf(FontSpec spec);

// ---- Decimal separator.

// The separator every number text is read and written with: one character,
// process-wide. "." until TakeDecimalSeparator runs.
char DecimalSeparator();

// The separator a locale asks for: its decimal point when that is exactly one
// character, else ".". A single character that does not fit in one byte also
// gives ".", since number texts are handled as bytes.
//   English -> '.'    German -> ','
char DecimalSeparatorOf(const QLocale& locale);

// Takes the separator again from QLocale() (the user's locale, or the
// program's default where one was set). Runs when the window is created and
// whenever the application receives QEvent::LocaleChange.
void TakeDecimalSeparator();

// ---- Application title.

// The title formed from the executable's path: the file name without its
// folder, cut before its first ".", the first character kept as it is and
// every later one in lower case.
//   "/usr/bin/mervolt" -> "mervolt"   "MERVOLT" -> "Mervolt"   "CALC.EXE" -> "Calc"
QString ApplicationTitleFrom(QStringView executablePath);

// The title that captions error reports. Set once at start-up; until then
// it is formed from the running executable's first argument.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// ---- Error report.

// Shows a failure's message as the error report: a modal message box with
// the error icon, the single button OK, the message with its full stop (see
// calc::ReportText) as plain text, and the application title as caption.
// Returns when the user has closed it.
void ShowErrorReport(QWidget* owner, std::string_view message);

}  // namespace mervolt::window
