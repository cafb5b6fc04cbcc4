// SPDX-License-Identifier: GPL-3.0-or-later
#include "mervolt/window/toolkit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QStringList>
#include <QStyleFactory>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <cmath>
#include <utility>

#include "icon_pictures.h"
#include "mervolt/calc/failures.h"
#include "mervolt/window/accessibility.h"

namespace mervolt::window {

// ---- Named colours.

QColor ColourOf(Colour colour)
{
    // The palette is taken at each call, not kept, so callers ask again after the desktop's
    // colours change.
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
    return {};
}

namespace {

// Readable text on a background, and greyed text that can still be read.
constexpr double kReadableContrast = 4.5;
constexpr double kGreyedContrast = 3.0;

double LuminanceOf(const QColor& colour)
{
    const auto linear = [](float channel) {
        // Undoes the sRGB curve, which is a straight line near black and a power above it: 128 /
        // 255 = 0.502 becomes about 0.216.
        return channel <= 0.03928f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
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
    // Called only when the field text is too faint here; equal contrasts choose black.
    return ContrastOf(black, background) >= ContrastOf(white, background) ? black : white;
}

}  // namespace

// Lighter over darker, whichever comes first, so the result is at least 1 and at most 21.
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
    // The base is settled first, because both text colours are measured against it.
    colours.base = background ? ColourOf(*background) : desktop.color(QPalette::Active, QPalette::Base);
    colours.text = font ? ColourOf(*font) : desktop.color(QPalette::Active, QPalette::Text);
    if (ContrastOf(colours.text, colours.base) < kReadableContrast)
        colours.text = ReadableOn(colours.base, desktop);
    colours.disabledText = desktop.color(QPalette::Disabled, QPalette::Text);
    // Disabled text has the lower limit of 3.0 and two fallbacks: clGray, then ReadableOn. On
    // white, clGray reaches 3.9 and is kept.
    if (ContrastOf(colours.disabledText, colours.base) < kGreyedContrast)
        colours.disabledText = ColourOf(Colour::clGray);
    if (ContrastOf(colours.disabledText, colours.base) < kGreyedContrast)
        colours.disabledText = ReadableOn(colours.base, desktop);
    return colours;
}

// ---- Fonts.

namespace {

QString FamilyOf(Face face)
{
    switch (face) {
    case Face::Window:
        return QStringLiteral("Carlito");
    case Face::Small:
        return QStringLiteral("Liberation Sans");
    }
    return {};
}

// The window face's tracking: pixels per character at 11 px.
constexpr qreal kWindowTracking = -0.3;

}  // namespace

QFont FontOf(FontSpec row)
{
    QFont font(FamilyOf(row.face));
    font.setPixelSize(row.pixelSize);
    font.setBold(row.bold);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    // The product is floating point before the division, so sizes that 11 does not divide keep
    // their fraction: 16 px gives about -0.44 px.
    if (row.face == Face::Window)
        font.setLetterSpacing(QFont::AbsoluteSpacing, kWindowTracking * row.pixelSize / 11);
    return font;
}

// ---- Style.

void UseLayoutStyle()
{
    // create() gives null for a style it does not know, and the current style then stays. The
    // application owns the new one.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(style);
}

// ---- Timers.

namespace {

// One starter shared by EnableTimer and SetTimerStarter, made at first use; empty means the timer
// is started the ordinary way.
TimerStarter& timerStarter()
{
    static TimerStarter starter;
    return starter;
}

}  // namespace

// Returns only with the timer reported as running, else throws EOutOfResources.
void EnableTimer(QTimer& timer)
{
    bool running = false;
    if (const TimerStarter& starter = timerStarter()) {
        // The starter has to start the timer itself; its answer alone decides whether this call
        // throws.
        running = starter(timer);
    } else {
        timer.start();
        // start() returns nothing, so success is read from the timer's state.
        running = timer.isActive();
    }
    if (!running)
        throw calc::EOutOfResources();
}

TimerStarter SetTimerStarter(TimerStarter starter)
{
    // The previous starter goes back to the caller, who can restore it later; an empty one brings
    // back the ordinary start.
    return std::exchange(timerStarter(), std::move(starter));
}

// ---- Decimal separator.

namespace {

// Stays '.' until TakeDecimalSeparator reads the locale; PresetNumberText writes with it.
char separator = '.';

}  // namespace

char DecimalSeparator()
{
    return separator;
}

char DecimalSeparatorOf(const QLocale& locale)
{
    const QString point = locale.decimalPoint();
    // The separator has to fit one ASCII char. A comma passes; the Arabic separator U+066B does
    // not, and '.' stands in.
    if (point.size() != 1 || point.at(0).unicode() > 0x7F)
        return '.';
    return static_cast<char>(point.at(0).unicode());
}

// Tells whether the separator changed, so a caller knows if texts already written with the old one
// are out of date.
bool TakeDecimalSeparator()
{
    const char before = separator;
    separator = DecimalSeparatorOf(QLocale());
    return separator != before;
}

QString PresetNumberText(const char* dotted)
{
    // Each dot is replaced, so the input may hold no dot but the decimal one: "0.5" becomes "0,5"
    // under a comma.
    return QString::fromLatin1(dotted).replace(u'.', QChar::fromLatin1(separator));
}

// ---- Qt's own texts.

bool InstallQtTranslations()
{
    // Belongs to the application object, which has to exist by now and keeps the translator alive
    // while it is installed.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // load() also tries shorter locale names, so qtbase_de serves de_AT.
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

// ---- Application title.

namespace {

// `set` tells an empty title that was chosen from none chosen yet.
struct Title {
    QString text;
    bool set = false;
};

Title& title()
{
    static Title value;
    return value;
}

}  // namespace

// Makes a title from the program's path: "/usr/bin/MERVOLT.bin" gives "Mervolt". The first
// character keeps its case, the rest is lowered.
QString ApplicationTitleFrom(QStringView executablePath)
{
    QStringView name = executablePath.mid(executablePath.lastIndexOf(u'/') + 1);
    // Cuts at the first dot, not the last; a name that begins with a dot becomes empty.
    if (const auto dot = name.indexOf(u'.'); dot >= 0)
        name = name.left(dot);
    // The first character may be a surrogate pair; it stays whole.
    const qsizetype first = (name.size() > 1 && name.at(0).isHighSurrogate()) ? 2 : 1;
    // An empty name or a single character has no rest to lower; this also keeps left() and mid()
    // within the name.
    if (name.size() <= first)
        return name.toString();
    return name.left(first).toString() + name.mid(first).toString().toLower();
}

QString ApplicationTitle()
{
    // Works the title out at the first question unless one was set before, then keeps it.
    if (!title().set) {
        const QStringList arguments = QCoreApplication::arguments();
        SetApplicationTitle(ApplicationTitleFrom(arguments.isEmpty() ? QString() : arguments.first()));
    }
    return title().text;
}

void SetApplicationTitle(const QString& text)
{
    title() = {text, true};
}

// ---- Application icon.

// From pixels compiled into the program: no PNG to decode and no image-format
// or icon-engine plugin to look for before the window can be shown. Made once
// for the application object and shared, so that the application and the
// window hold one set of pictures.
QIcon ApplicationIcon()
{
    // A pointer rather than a static QIcon, since pixmaps must not outlive the application object.
    static QIcon* icon = nullptr;
    if (!icon) {
        icon = new QIcon;
        for (const IconPicture& picture : IconPictures()) {
            // The image only borrows the compiled-in pixels; fromImage makes the pixmap from them
            // before the image goes.
            const QImage image(reinterpret_cast<const uchar*>(picture.argb), picture.size, picture.size,
                               QImage::Format_ARGB32);
            icon->addPixmap(QPixmap::fromImage(image));
        }
        // Clearing the pointer lets a later application object build its icon anew.
        qAddPostRoutine([] {  // with the application object
            delete icon;
            icon = nullptr;
        });
    }
    return *icon;
}

// ---- Error report.

void ShowErrorReport(QWidget* owner, std::string_view message)
{
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(),
                    QString::fromStdString(calc::ReportText(message)), QMessageBox::Ok, owner);
    // Otherwise Qt guesses the format, and a message that looks like markup would be drawn as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    ExposeReportLanguage(box);
    // Blocks in an event loop of its own until the box is closed.
    box.exec();
}

// ---- Display platform.

std::optional<QString> SessionPlatform(const Environment& environment, const QStringList& arguments)
{
    // A platform chosen by the user, in the environment or on the command line, is left alone.
    if (!environment("QT_QPA_PLATFORM").isEmpty())
        return std::nullopt;
    // Qt takes "-platform NAME", also with two dashes.
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (arguments.at(i) == u"-platform" || arguments.at(i) == u"--platform")
            return std::nullopt;
    const bool wayland = !environment("WAYLAND_DISPLAY").isEmpty() ||
                         environment("XDG_SESSION_TYPE").compare(u"wayland", Qt::CaseInsensitive) == 0;
    // xcb needs an X display, so a Wayland session without DISPLAY is left to Qt's own choice, as
    // is a session without Wayland.
    if (!wayland || environment("DISPLAY").isEmpty())
        return std::nullopt;
    return QStringLiteral("xcb");
}

}  // namespace mervolt::window
