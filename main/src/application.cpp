// SPDX-License-Identifier: GPL-3.0-or-later
#include "mervolt/main/application.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPixmap>
#include <QStringList>
#include <QTranslator>

#include <cmath>

#include "icon_pictures.h"
#include "mervolt/main/layout.h"
#include "mervolt/main/read_more.h"
#include "platform.h"

namespace mervolt::main {

// ---- Qt's own texts.

bool InstallQtTranslations()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"), QtTranslationsFolder()) &&
        QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

QString QtTranslationsFolder() { return platform::QtTranslationsFolder(); }

// ---- Application title.

namespace {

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

QString ApplicationTitleFrom(QStringView executablePath)
{
    QStringView name = platform::FileNameOf(executablePath);
    if (const auto dot = name.indexOf(u'.'); dot >= 0)
        name = name.left(dot);
    // The first character may be a surrogate pair; it stays whole.
    const qsizetype first = (name.size() > 1 && name.at(0).isHighSurrogate()) ? 2 : 1;
    if (name.size() <= first)
        return name.toString();
    return name.left(first).toString() + name.mid(first).toString().toLower();
}

QString ApplicationTitle()
{
    if (!title().set) {
        const QStringList arguments = QCoreApplication::arguments();
        SetApplicationTitle(ApplicationTitleFrom(arguments.isEmpty() ? QString() : arguments.first()));
    }
    return title().text;
}

void SetApplicationTitle(const QString& text) { title() = {text, true}; }

// ---- Application icon.

// From pixels compiled into the program: no PNG to decode and no image-format
// or icon-engine plugin to look for before the window can be shown. Made once
// for the application object and shared, so that the application and the
// window hold one set of pictures.
QIcon ApplicationIcon()
{
    static QIcon* icon = nullptr;
    if (!icon) {
        icon = new QIcon;
        for (const IconPicture& picture : IconPictures()) {
            const QImage image(reinterpret_cast<const uchar*>(picture.argb), picture.size, picture.size,
                               QImage::Format_ARGB32);
            icon->addPixmap(QPixmap::fromImage(image));
        }
        qAddPostRoutine([] {  // with the application object
            delete icon;
            icon = nullptr;
        });
    }
    return *icon;
}

// ---- Display platform.

std::optional<QString> SessionPlatform(const Environment& environment, const QStringList& arguments)
{
    if (!environment("QT_QPA_PLATFORM").isEmpty())
        return std::nullopt;
    // Qt takes "-platform NAME", also with two dashes.
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (arguments.at(i) == u"-platform" || arguments.at(i) == u"--platform")
            return std::nullopt;
    const bool wayland = !environment("WAYLAND_DISPLAY").isEmpty() ||
                         environment("XDG_SESSION_TYPE").compare(u"wayland", Qt::CaseInsensitive) == 0;
    if (!wayland || environment("DISPLAY").isEmpty())
        return std::nullopt;
    return QStringLiteral("xcb");
}

// ---- Where to read more.

QString HelpReadMoreLine() { return platform::HelpReadMoreLine(); }

// ---- Scale.

double FittingScale(double inForce, QSize client, const QMargins& frame, const QRect& workArea)
{
    const auto fits = [&](double scale) {
        return std::ceil(client.width() * scale) + frame.left() + frame.right() <= workArea.width() &&
               std::ceil(client.height() * scale) + frame.top() + frame.bottom() <= workArea.height();
    };
    if (inForce <= 1 || fits(inForce))
        return inForce;
    // The quarter steps below the scale in force; a scale just above one of
    // them (1.1) counts as that step.
    constexpr double kStep = 0.25;
    for (double scale = std::floor(inForce / kStep - 1e-9) * kStep; scale > 1; scale -= kStep)
        if (fits(scale))
            return scale;
    return 1;
}

namespace {

// The first screen of the offscreen platform, from the configuration file
// its options name ("offscreen:configfile=screens.json"), else its own
// screen of 800 × 600.
ScreenBeforeStart OffscreenScreen(const QStringList& options)
{
    QJsonObject screen;
    bool frames = true;
    for (const QString& option : options) {
        if (!option.startsWith(u"configfile="))
            continue;
        QFile file(option.mid(int(sizeof "configfile=") - 1));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject config = QJsonDocument::fromJson(file.readAll()).object();
        screen = config.value(u"screens").toArray().at(0).toObject();
        frames = config.value(u"windowFrameMargins").toBool(true);
    }
    const double dpi = screen.value(u"logicalDpi").toDouble(96);
    const double baseDpi = screen.value(u"logicalBaseDpi").toDouble(96);
    // The offscreen platform frames a window with two pixels all round.
    return {QRect(screen.value(u"x").toInt(0), screen.value(u"y").toInt(0), screen.value(u"width").toInt(800),
                  screen.value(u"height").toInt(600)),
            baseDpi > 0 ? dpi / baseDpi : 1, frames ? QMargins(2, 2, 2, 2) : QMargins()};
}

}  // namespace

std::optional<ScreenBeforeStart> ScreenBeforeStartFor(QStringView platform)
{
    const QStringList parts = platform.toString().split(u':');
    const QString name = parts.first();
    if (name == u"offscreen")
        return OffscreenScreen(parts.mid(1));
    // Options change what the system's platform would say (the dpi
    // awareness on Windows, for one).
    if (parts.size() > 1)
        return std::nullopt;
    return platform::SystemScreenBeforeStart(name);
}

std::optional<double> ScaleFactorToFit(const Environment& environment, const QStringList& arguments)
{
    for (const char* chosen :
         {"QT_SCREEN_SCALE_FACTORS", "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI", "QT_FONT_DPI"})
        if (!environment(chosen).isEmpty())
            return std::nullopt;
    // The platform as Qt will choose it: -platform before QT_QPA_PLATFORM,
    // the first of a list.
    QString platform = environment("QT_QPA_PLATFORM").section(u';', 0, 0);
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i)
        if (arguments.at(i) == u"-platform" || arguments.at(i) == u"--platform")
            platform = arguments.at(i + 1);
    const std::optional<ScreenBeforeStart> screen = ScreenBeforeStartFor(platform);
    if (!screen || screen->workArea.isEmpty() || screen->platformScale <= 0)
        return std::nullopt;

    bool set = false;
    double factor = environment("QT_SCALE_FACTOR").toDouble(&set);
    if (!set || factor <= 0)
        factor = 1;
    const double inForce = factor * screen->platformScale;
    const double fitting = FittingScale(inForce, kClientSize, screen->frame, screen->workArea);
    if (fitting == inForce)
        return std::nullopt;
    return factor * fitting / inForce;
}

}  // namespace mervolt::main
