// SPDX-License-Identifier: GPL-3.0-or-later
// The application around the window: the display platform it asks for,
// its title and icon, and Qt's own translated texts.
#pragma once

#include <QIcon>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

namespace mervolt::main {

// ---- Qt's own texts.

// Installs Qt's own translations (the fields' context menu, the buttons of
// standard boxes) for the user's locale, QLocale(), from Qt's translations
// folder, where they are installed (Debian: qt6-translations-l10n). Returns
// whether a translation was found. Call once the application object exists.
bool InstallQtTranslations();

// The folder Qt's translations (qtbase_<language>.qm) are read from: Qt's
// translations folder on Linux, "translations" beside the program on Windows.
QString QtTranslationsFolder();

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

// ---- Scale.

// What the program learns of the screen its window opens on before the
// application object exists, in the screen's own pixels.
struct ScreenBeforeStart {
    QRect workArea;        // the screen without panels and docks
    double platformScale;  // the scale the platform gives the screen: its dpi over 96
    QMargins frame;        // the window manager's frame around the window
};

// The scale the main window is shown at: `inForce` where its client area of
// `client` (at scale 1) with `frame` around it fits in `workArea`; where it
// does not, the largest quarter step below (1.75, 1.5, 1.25, the steps
// Windows offers) at which it fits, and at least 1. A scale of 1 or less
// stays as it is.
//   297×429, frame 3,40,3,3 in 1366×768: 2 -> 1.5   1.5 -> 1.5   in 1920×1080: 2 -> 2
//   in 640×480: 2 -> 1
double FittingScale(double inForce, QSize client, const QMargins& frame, const QRect& workArea);

// The screen the program's window would open on, asked before the
// application object exists, for the Qt platform named by `platform` (as in
// QT_QPA_PLATFORM, options included; empty: the system's own): the
// offscreen platform's screen from its configuration file, else what the
// system says (platform.h). Nothing where it cannot be known.
std::optional<ScreenBeforeStart> ScreenBeforeStartFor(QStringView platform);

// The value for QT_SCALE_FACTOR that shows the main window at FittingScale
// on that screen, from the environment and the command line as the
// application object will read them; nothing where the window fits at the
// scale in force, where the screen cannot be known, or where the user chose
// the scales per screen or their rounding (QT_SCREEN_SCALE_FACTORS,
// QT_SCALE_FACTOR_ROUNDING_POLICY, QT_USE_PHYSICAL_DPI, QT_FONT_DPI).
//   QT_SCALE_FACTOR=2 on 1024×768 -> 1.5   a 192-dpi screen of 1366×768 -> 0.75
std::optional<double> ScaleFactorToFit(const Environment& environment, const QStringList& arguments);

}  // namespace mervolt::main
