// SPDX-License-Identifier: GPL-3.0-or-later
// The window on Windows itself: what the user's regional settings, the
// window's native frame and the system's Close command do to it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLocale>
#include <QTest>

#include <windows.h>

#include <string>

#include "mervolt/main/application.h"
#include "mervolt/main/decimal_separator.h"
#include "window_fixture.h"

namespace mervolt::main::testing {
namespace {

bool OnWindowsPlatform() { return QGuiApplication::platformName() == u"windows"; }

// ---- Application title from a Windows path.

TEST(WindowsTitle, FileNameAfterTheLastFolderOrDrive)
{
    EXPECT_EQ(ApplicationTitleFrom(u"C:\\Program Files\\Mervolt\\MERVOLT.EXE"), u"Mervolt");
    EXPECT_EQ(ApplicationTitleFrom(u"Z:/work/build/mervolt.exe"), u"mervolt");
    EXPECT_EQ(ApplicationTitleFrom(u"D:calc.exe"), u"calc");
    EXPECT_EQ(ApplicationTitleFrom(u"\\\\server\\share\\Mervolt.1.4.exe"), u"Mervolt");
}

// ---- Regional settings.

std::wstring UserDecimalSymbol()
{
    wchar_t symbol[8] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol, 8);
    return symbol;
}

// The window under the user's own regional settings (no locale of the
// program's choosing), which the test changes as the Control Panel does:
// the setting is written, then WM_SETTINGCHANGE "intl" is broadcast.
class RegionalSettingsTest : public WindowTest {
protected:
    void SetUp() override
    {
        saved_ = UserDecimalSymbol();
        WindowTest::SetUp();
    }
    void TearDown() override
    {
        SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved_.c_str());
        announce();
        WindowTest::TearDown();
        QLocale::setDefault(EnglishLocale());
    }
    QLocale startLocale() const override { return QLocale::system(); }

    void change(const wchar_t* symbol)
    {
        ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol));
        announce();
    }
    void announce()
    {
        // As Windows sends it to every top-level window.
        SendMessageW(reinterpret_cast<HWND>(form().winId()), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

private:
    std::wstring saved_;
};

TEST_F(RegionalSettingsTest, TheWindowTakesTheNewDecimalSymbol)
{
    if (!OnWindowsPlatform())
        GTEST_SKIP() << "needs the windows platform: WM_SETTINGCHANGE comes to native windows";
    change(L",");
    EXPECT_EQ(form().decimalSeparator(), ',');
    const QComboBox* fsb = form().COBfsb;
    bool offersComma = false;
    for (int i = 0; i < fsb->count(); ++i)
        offersComma = offersComma || fsb->itemText(i).contains(u',');
    EXPECT_TRUE(offersComma) << "the FSB offers are written with the new separator";

    change(L".");
    EXPECT_EQ(form().decimalSeparator(), '.');
}

TEST_F(RegionalSettingsTest, OtherSettingChangesLeaveTheSeparator)
{
    if (!OnWindowsPlatform())
        GTEST_SKIP() << "needs the windows platform";
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L","));
    SendMessageW(reinterpret_cast<HWND>(form().winId()), WM_SETTINGCHANGE, 0,
                 reinterpret_cast<LPARAM>(L"WindowMetrics"));
    QCoreApplication::processEvents();
    EXPECT_EQ(form().decimalSeparator(), '.') << "only an \"intl\" change is a change of the regional settings";
}

// ---- The regional settings the program starts under.

// The window as the program makes it, under the user's own settings.
// tools/test.sh windows runs this under Wine with LC_ALL=de_DE.UTF-8 and
// MERVOLT_EXPECTED_SEPARATOR=",": Wine takes the regional settings from the
// Unix locale, as a German Windows has them.
class SystemLocaleTest : public WindowTest {
protected:
    QLocale startLocale() const override { return QLocale::system(); }
    void TearDown() override
    {
        WindowTest::TearDown();
        QLocale::setDefault(EnglishLocale());
    }
};

TEST_F(SystemLocaleTest, SeparatorAndOffersFollowTheRegionalSettings)
{
    const QByteArray expected = qgetenv("MERVOLT_EXPECTED_SEPARATOR");
    if (expected.size() != 1)
        GTEST_SKIP() << "MERVOLT_EXPECTED_SEPARATOR names the separator the settings give";
    const char separator = expected.at(0);
    const QChar other = QChar::fromLatin1(separator == ',' ? '.' : ',');
    EXPECT_EQ(form().decimalSeparator(), separator);
    const QComboBox* fsb = form().COBfsb;
    ASSERT_GT(fsb->count(), 0);
    for (int i = 0; i < fsb->count(); ++i) {
        EXPECT_TRUE(fsb->itemText(i).contains(QChar::fromLatin1(separator))) << fsb->itemText(i).toStdString();
        EXPECT_FALSE(fsb->itemText(i).contains(other)) << fsb->itemText(i).toStdString();
    }
    EXPECT_TRUE(fsb->currentText().contains(QChar::fromLatin1(separator)));
}

// ---- The native frame and the system's Close command.

class NativeWindowTest : public WindowTest {};

TEST_F(NativeWindowTest, CaptionWithoutButtonsOrSystemMenuAndAFixedFrame)
{
    if (!OnWindowsPlatform())
        GTEST_SKIP() << "needs the windows platform";
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(reinterpret_cast<HWND>(form().winId()), GWL_STYLE));
    EXPECT_EQ(style & WS_CAPTION, DWORD(WS_CAPTION));
    EXPECT_EQ(style & WS_SYSMENU, 0u) << "no system menu, so no caption buttons";
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
    EXPECT_EQ(style & WS_THICKFRAME, 0u) << "the frame cannot be dragged to another size";
}

TEST_F(NativeWindowTest, SystemCloseCommandClosesTheWindowAtOnce)
{
    if (!OnWindowsPlatform())
        GTEST_SKIP() << "needs the windows platform";
    // Alt+F4 and the taskbar's Close both come as SC_CLOSE.
    SendMessageW(reinterpret_cast<HWND>(form().winId()), WM_SYSCOMMAND, SC_CLOSE, 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(form().isVisible());
}

}  // namespace
}  // namespace mervolt::main::testing
