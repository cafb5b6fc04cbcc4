// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit layer's platform answers on Windows (platform.h).
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QLocale>
#include <QPointer>
#include <QtCore/private/qlocale_p.h>

#include <windows.h>

#include <algorithm>
#include <cwchar>

#include "platform.h"

namespace mervolt::main::platform {

QStringView FileNameOf(QStringView path)
{
    qsizetype folderEnd = -1;
    for (const char16_t separator : {u'\\', u'/', u':'})
        folderEnd = std::max(folderEnd, path.lastIndexOf(separator));
    return path.mid(folderEnd + 1);
}

QString QtTranslationsFolder() { return QCoreApplication::applicationDirPath() + QStringLiteral("/translations"); }

QString FamilyOf(Face face)
{
    static const bool substituted = [] {
        QFont::insertSubstitution(QStringLiteral("Calibri"), QStringLiteral("Carlito"));
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    (void)substituted;
    switch (face) {
    case Face::Window:
        return QStringLiteral("Calibri");
    case Face::Small:
        return QStringLiteral("Arial");
    }
    return {};
}

// None: Qt's own choice for the Windows version it runs on, from the native
// styles' plugin linked into the program.
QStringList StyleNames() { return {}; }

namespace {

// Windows broadcasts WM_SETTINGCHANGE with "intl" to every top-level window
// when the user changes the regional settings. Qt keeps what it read of them,
// so it is told to read them again before the application hears of it.
class RegionalSettingsFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message != WM_SETTINGCHANGE || !msg->lParam ||
            std::wcscmp(reinterpret_cast<const wchar_t*>(msg->lParam), L"intl") != 0)
            return false;
        {
            const QSystemLocale reread;  // marks Qt's copy of the settings stale
        }
        (void)QLocale::system();  // and reads them again
        QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::LocaleChange));
        return false;
    }
};

}  // namespace

void ForwardLocaleChanges()
{
    static RegionalSettingsFilter filter;
    static QPointer<QCoreApplication> forwarding;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || forwarding == application)
        return;
    forwarding = application;
    application->installNativeEventFilter(&filter);
}

}  // namespace mervolt::main::platform
