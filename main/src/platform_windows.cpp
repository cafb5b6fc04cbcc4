// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit layer's platform answers on Windows (platform.h).
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QListView>
#include <QLocale>
#include <QPointer>
#include <QStandardItemModel>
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

namespace {

// The calls of Windows 10 (1607) and later, looked up where they exist.
template <typename Function> Function Find(const wchar_t* library, const char* name)
{
    HMODULE module = GetModuleHandleW(library);
    if (!module)
        module = LoadLibraryW(library);
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace

std::optional<ScreenBeforeStart> SystemScreenBeforeStart(QStringView name)
{
    if (!name.isEmpty() && name != u"windows")
        return std::nullopt;
    // Asked as Qt will ask it, in the monitor's own pixels: this thread is
    // made aware of each monitor's dpi for the questions, the process is left
    // for Qt to make so.
    using SetThreadAwareness = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);
    using DpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    const auto setAwareness = Find<SetThreadAwareness>(L"user32.dll", "SetThreadDpiAwarenessContext");
    const auto dpiForMonitor = Find<DpiForMonitor>(L"shcore.dll", "GetDpiForMonitor");
    const auto adjustForDpi = Find<AdjustForDpi>(L"user32.dll", "AdjustWindowRectExForDpi");
    if (!setAwareness || !dpiForMonitor || !adjustForDpi)
        return std::nullopt;
    // Windows before 10 1703, and Wine, know only the first per-monitor
    // awareness; Qt falls back to it there too.
    DPI_AWARENESS_CONTEXT before = setAwareness(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    if (!before)
        before = setAwareness(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
    if (!before)
        return std::nullopt;

    std::optional<ScreenBeforeStart> found;
    const HMONITOR monitor = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    UINT dpiX = 0;
    UINT dpiY = 0;
    if (monitor && GetMonitorInfoW(monitor, &info) && SUCCEEDED(dpiForMonitor(monitor, 0, &dpiX, &dpiY)) && dpiY > 0) {
        const RECT& work = info.rcWork;
        // A captioned window of fixed size, as Qt makes the main window.
        RECT frame{0, 0, 0, 0};
        if (adjustForDpi(&frame, WS_CAPTION | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, FALSE, WS_EX_DLGMODALFRAME, dpiY))
            found = ScreenBeforeStart{QRect(work.left, work.top, work.right - work.left, work.bottom - work.top),
                                      dpiY / 96.0, QMargins(-frame.left, -frame.top, frame.right, frame.bottom)};
    }
    setAwareness(before);
    return found;
}

QString LicenceCopyNote() { return QStringLiteral(" (LICENSE.txt beside the program)"); }

QString ReadMoreLine() { return QStringLiteral("Read me: README.txt beside the program"); }

QString HelpReadMoreLine() { return QStringLiteral("See README.txt beside mervolt.exe for more."); }

void PrepareStyle()
{
    QStandardItemModel model(1, 1);
    QListView list;
    list.setModel(&model);
    list.setCurrentIndex(model.index(0, 0));
    list.resize(16, 16);
    list.grab();
}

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
