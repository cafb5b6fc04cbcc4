// SPDX-License-Identifier: GPL-3.0-or-later
// How the window looks: the named colours, the fonts and the style.
//
// Decided here and nowhere else, so that looks can be tuned (themes, font
// matching) without touching the handlers.
#pragma once

#include <QColor>
#include <QFont>

#include <optional>

namespace mervolt::main {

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
// colours stay the desktop's palette. On Windows the controls keep the
// native look that Qt picks for the Windows version, which draws once, off
// screen, what it must not first draw while a drop-down list is open.
void UseLayoutStyle();

}  // namespace mervolt::main
