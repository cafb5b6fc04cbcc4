// SPDX-License-Identifier: GPL-3.0-or-later
#include "mervolt/main/application.h"

#include <QCoreApplication>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QStringList>
#include <QTranslator>

#include "icon_pictures.h"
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

}  // namespace mervolt::main
