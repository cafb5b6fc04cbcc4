// SPDX-License-Identifier: GPL-3.0-or-later
#include "mervolt/main/looks.h"

#include <QApplication>
#include <QPalette>
#include <QStringList>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>

#include "platform.h"

namespace mervolt::main {

// ---- Named colours.

QColor ColourOf(Colour colour)
{
    // The palette is read afresh on each call, so a colour a caller has kept does not follow a
    // later change of the desktop's palette.
    const QPalette desktop = QApplication::palette();
    switch (colour) {
    case Colour::clWindow:
        return desktop.color(QPalette::Active, QPalette::Base);
    case Colour::clWindowText:
        return desktop.color(QPalette::Active, QPalette::Text);
    case Colour::clBtnFace:
        return desktop.color(QPalette::Active, QPalette::Window);
    case Colour::clBlack:
        return QColor(0, 0, 0);
    case Colour::clGray:
        return QColor(128, 128, 128);
    }
    // Reached only by a value outside the cases above; the default QColor is invalid, not black by
    // choice.
    return {};
}

namespace {

// Readable text on a background, and greyed text that can still be read.
constexpr double kReadableContrast = 4.5;
constexpr double kGreyedContrast = 3.0;

double LuminanceOf(const QColor& colour)
{
    // Undoes the gamma curve of one channel in 0 to 1. Grey 128 is 0.502 and becomes about 0.216,
    // well under half the light of white.
    const auto linear = [](float channel) {
        return channel <= 0.03928f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    // The weights add up to 1, so black gives 0 and white gives 1. Alpha plays no part.
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// The desktop's field text where it reads on the background, else black or
// white, whichever reads better.
QColor ReadableOn(const QColor& background, const QPalette& desktop)
{
    const QColor fieldText = desktop.color(QPalette::Active, QPalette::Text);
    if (ContrastOf(fieldText, background) >= kReadableContrast)
        return fieldText;
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    // The two contrasts multiply to 21 for an opaque background, so the better one is at least
    // about 4.58 and the result still meets kReadableContrast. A tie goes to black.
    return ContrastOf(black, background) >= ContrastOf(white, background) ? black : white;
}

}  // namespace

// The order of the arguments does not matter, since the lighter colour goes on top. Results run
// from 1 for equal colours to 21 for black on white; the 0.05 also keeps black from dividing by
// zero.
double ContrastOf(const QColor& a, const QColor& b)
{
    const double la = LuminanceOf(a);
    const double lb = LuminanceOf(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

FieldColours FieldColoursOf(std::optional<Colour> background, std::optional<Colour> font)
{
    const QPalette desktop = QApplication::palette();
    FieldColours colours;
    colours.base = background ? ColourOf(*background) : desktop.color(QPalette::Active, QPalette::Base);
    colours.text = font ? ColourOf(*font) : desktop.color(QPalette::Active, QPalette::Text);
    // Even a font colour the caller asked for gives way here. clGray on white reaches only about
    // 3.95, so it is replaced as normal text, though it would pass as greyed text below.
    if (ContrastOf(colours.text, colours.base) < kReadableContrast)
        colours.text = ReadableOn(colours.base, desktop);
    colours.disabledText = desktop.color(QPalette::Disabled, QPalette::Text);
    if (ContrastOf(colours.disabledText, colours.base) < kGreyedContrast)
        colours.disabledText = ColourOf(Colour::clGray);
    // Tests again because grey may fail as well: on a clGray background its contrast is 1. Then
    // the disabled text becomes fully readable text instead of greyed.
    if (ContrastOf(colours.disabledText, colours.base) < kGreyedContrast)
        colours.disabledText = ReadableOn(colours.base, desktop);
    return colours;
}

// ---- Fonts.

namespace {

// The window face's tracking: pixels per character at 11 px.
constexpr qreal kWindowTracking = -0.3;

}  // namespace

QFont FontOf(FontSpec row)
{
    QFont font(platform::FamilyOf(row.face));
    font.setPixelSize(row.pixelSize);
    font.setBold(row.bold);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    // The tracking grows with the size: -0.3 at 11 px, -0.6 at 22 px. Multiplying by the qreal
    // first keeps the division by 11 from being done in integers.
    if (row.face == Face::Window)
        font.setLetterSpacing(QFont::AbsoluteSpacing, kWindowTracking * row.pixelSize / 11);
    return font;
}

// ---- Style.

void UseLayoutStyle()
{
    for (const QString& name : platform::StyleNames()) {
        // An unknown name yields null and the next one is tried. setStyle takes ownership of the
        // style, so it is not deleted here.
        if (QStyle* style = QStyleFactory::create(name)) {
            QApplication::setStyle(style);
            break;
        }
    }
    // Comes after the loop so that it prepares the style now in force, and runs even when no name
    // matched.
    platform::PrepareStyle();
}

}  // namespace mervolt::main
