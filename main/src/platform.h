// SPDX-License-Identifier: GPL-3.0-or-later
// What the toolkit layer asks of the operating system where Linux and
// Windows differ, one file each: platform_linux.cpp and platform_windows.cpp.
// Everything else, the window above all, is the same code on both.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

#include "mervolt/main/application.h"
#include "mervolt/main/looks.h"

namespace mervolt::main::platform {

// A path's last part, the file name, without the folders (and drive) before it.
//   Linux    after the last "/"
//   Windows  after the last "\\", "/" or ":"     "C:\\Tools\\MERVOLT.EXE" -> "MERVOLT.EXE"
QStringView FileNameOf(QStringView path);

// The folder that holds Qt's own translations (qtbase_<language>.qm).
//   Linux    Qt's translations folder (Debian: qt6-translations-l10n)
//   Windows  "translations" beside the program, shipped with it
QString QtTranslationsFolder();

// The font family that stands for a face of the layout.
//   Linux    Carlito and Liberation Sans
//   Windows  Calibri and Arial, the faces those two are metric twins of;
//            where they are missing (Wine) the twins stand in for them
QString FamilyOf(Face face);

// The styles to draw the controls in, the first that exists wins; none
// leaves Qt's own choice.
//   Linux    "Windows": the frames the layout was made for, on every desktop
//   Windows  none: Qt picks the native look, "windows11" on Windows 11 (from
//            Qt 6.7 on), else "windowsvista"
QStringList StyleNames();

// Lets the style make, before any drop-down list opens, what it makes on its
// first use.
//   Linux    nothing
//   Windows  the native styles draw a list's selected item with the theme of
//            Explorer's tree view, and Qt makes a hidden helper window for it
//            the first time. Made while a list is open, that window closes
//            the list again under Wine 10, and the main window loses its
//            activation: one selected item is painted here, off screen.
void PrepareStyle();

// Makes the application hear of a change of the user's regional settings as
// QEvent::LocaleChange, with QLocale() reading the new settings. Once per
// application object; later calls do nothing.
//   Linux    nothing: the locale comes from the environment and stays
//   Windows  WM_SETTINGCHANGE for "intl"
void ForwardLocaleChanges();

// The screen the window would open on, asked before the application object
// exists, for the Qt platform `name` (without its options; empty: Qt's own
// choice). Nothing for any other platform, or where the system cannot tell.
//   Linux    on xcb, the X display of DISPLAY: its work area as the window
//            manager announces it (_NET_WORKAREA) within the screen, else
//            the whole screen; the scale Xft.dpi / 96 as Qt takes it (1
//            without it); room for the title bar and border of the usual
//            window managers
//   Windows  on windows, the primary monitor: its work area, its dpi / 96,
//            and the frame Windows draws for a captioned fixed window there
std::optional<ScreenBeforeStart> SystemScreenBeforeStart(QStringView name);

// Where the user finds the licence's text, and more about the program, on
// this system: for the About box and --help.
//   Linux    " (on Debian: /usr/share/common-licenses/GPL-3)", "Manual page: man mervolt",
//            "See mervolt(1) for more."
//   Windows  " (LICENSE.txt beside the program)", "Read me: README.txt beside the program",
//            "See README.txt beside mervolt.exe for more."
QString LicenceCopyNote();
QString ReadMoreLine();
QString HelpReadMoreLine();

}  // namespace mervolt::main::platform
