// SPDX-License-Identifier: GPL-3.0-or-later
// The application around the window: the display platform it asks for,
// its title and icon, and Qt's own translated texts.
#pragma once

#include <QIcon>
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

}  // namespace mervolt::main
