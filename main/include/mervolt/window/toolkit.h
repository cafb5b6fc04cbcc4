// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit layer under the window: named colours, fonts, timers, the
// decimal separator, the application title, the icon, the error report and
// the display platform.
//
// Everything here that the handlers depend on is decided in one place, so
// that looks can be tuned (themes, font matching) without touching them.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>
#include <string_view>

class QLocale;
class QTimer;
class QWidget;

namespace mervolt::window {

// ---- Named colours.

// The colours the window and its handlers name. clGray is red, green and blue
// 128 each; clWindow, clWindowText and clBtnFace are the desktop's own.
enum class Colour { clWindow, clWindowText, clBtnFace, clBlack, clGray };

// The one mapping of named colours to real ones. The desktop's own colours
// come from the application palette, so that the window follows the user's
// theme: clWindow is the palette's Base (the field colour), clWindowText its
// Text (the text on Base), clBtnFace its Window. clBlack and clGray are fixed.
QColor ColourOf(Colour colour);

// How readable one colour is on another: the WCAG contrast ratio of their
// relative luminances, from 1 (the same) to 21 (black and white).
double ContrastOf(const QColor& a, const QColor& b);

// What an edit field shows for its named background and font colours (unset:
// the desktop's field colour and field text).
//
// A font colour stands as named while it stays readable (a contrast of at
// least 4.5) on the background; otherwise the field takes the desktop's field
// text where that is readable there, or else black or white. So clBlack on
// clWindow is black on a light theme and the theme's own light text on a dark
// one, while clGray on clBlack stays grey. A disabled field shows its text
// greyed: in the desktop's disabled text colour where that has a contrast of
// at least 3 with the background, else in clGray, else readable as above.
struct FieldColours {
    QColor base;
    QColor text;
    QColor disabledText;
};
FieldColours FieldColoursOf(std::optional<Colour> background, std::optional<Colour> font);

// ---- Fonts.

// The two faces of the layout: the window's own, used by nearly every
// control, and the small print of the contact line.
enum class Face { Window, Small };

struct FontSpec {
    Face face;
    int pixelSize;  // character height in pixels: 11, 16 or 9 as laid out
    bool bold;

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// The font a table row asks for. Which family stands for each face is chosen here and
// nowhere else:
//   Window  Carlito, tracked by -0.3 px per character at 11 px (in proportion
//           at other sizes). Its text height at 11 px is 13, as the layout's
//           own face had, so nothing is scaled at 96 dpi, and every label's
//           text fits the width laid out for it.
//   Small   Liberation Sans, with the metrics of the contact line's face.
// Hinting is vertical only on every platform, so that text widths are the
// same on the desktop as in the tests.
QFont FontOf(FontSpec row);

// ---- Style.

// Draws every control of the application in Qt's "Windows" style: its frames
// are the ones the layout's rectangles were made for (two-pixel sunken
// fields, a group's title on its frame line), the same on every desktop. The
// colours stay the desktop's palette.
void UseLayoutStyle();

// ---- Timers.

// Enables a timer, its interval starting afresh. Throws calc::EOutOfResources
// ("Nicht genügend Timer verfügbar") when the system gives it no timer.
void EnableTimer(QTimer& timer);

// What EnableTimer starts a timer with: it returns whether the timer runs.
// The default starts it with QTimer::start. Timers hardly ever fail on
// Linux, so tests put in one that fails to see what the window does then.
using TimerStarter = std::function<bool(QTimer& timer)>;
// Puts in a starter (an empty one: the default) and returns the one before.
TimerStarter SetTimerStarter(TimerStarter starter);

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
// whenever the application receives QEvent::LocaleChange. Returns whether
// the separator changed.
bool TakeDecimalSeparator();

// A preset number text of the layout, written there with ".", as it reads
// under the separator in force: the program's own offers read as numbers.
//   "133.33" -> "133.33" under '.', "133,33" under ','
QString PresetNumberText(const char* dotted);

// ---- Qt's own texts.

// Installs Qt's own translations (the fields' context menu, the buttons of
// standard boxes) for the user's locale, QLocale(), from Qt's translations
// folder, where they are installed (Debian: qt6-translations-l10n). Returns
// whether a translation was found. Call once the application object exists.
bool InstallQtTranslations();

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

// ---- Application icon.

// The program's icon, in every size it is drawn in: for the window, the
// application and the task bar.
QIcon ApplicationIcon();

// ---- Error report.

// Shows a failure's message as the error report: a modal message box with
// the error icon, the single button OK, the message with its full stop (see
// calc::ReportText) as plain text, and the application title as caption.
// Returns when the user has closed it.
void ShowErrorReport(QWidget* owner, std::string_view message);

// ---- Display platform.

// The Qt platform the program asks for before its application object is
// made, from the session's environment and the command line: "xcb" in a
// Wayland session (WAYLAND_DISPLAY set, or XDG_SESSION_TYPE "wayland") that
// also offers X through XWayland (DISPLAY set), when the user chose no
// platform (QT_QPA_PLATFORM unset or empty, no -platform argument): only on X
// can a window be placed and moved, as the window's position and its closing
// slide need. Otherwise nothing: Qt's own choice stands.
//   Wayland with XWayland, nothing chosen   -> "xcb"
//   Wayland without DISPLAY                 -> none (placement is lost, the
//                                              closing still ends on time)
//   X11 session, or a platform chosen       -> none
using Environment = std::function<QString(const char* name)>;
std::optional<QString> SessionPlatform(const Environment& environment, const QStringList& arguments);

}  // namespace mervolt::window
