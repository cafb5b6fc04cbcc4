// SPDX-License-Identifier: GPL-3.0-or-later
// A GUI program on Windows gets no console. Started from a command prompt it
// can still write to that prompt's console; with its output redirected it
// has the pipe or file as its standard handle.
#include "console.h"

#include <QString>

#include <windows.h>

namespace mervolt::app {

namespace {

bool Usable(HANDLE handle)
{
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

bool WriteToConsole(HANDLE console, const QString& text)
{
    DWORD written = 0;
    return WriteConsoleW(console, reinterpret_cast<const wchar_t*>(text.utf16()), static_cast<DWORD>(text.size()),
                         &written, nullptr) != 0;
}

bool WriteTo(HANDLE handle, const QByteArray& text)
{
    if (DWORD mode = 0; GetConsoleMode(handle, &mode))
        return WriteToConsole(handle, QString::fromLocal8Bit(text));
    DWORD written = 0;
    return WriteFile(handle, text.constData(), static_cast<DWORD>(text.size()), &written, nullptr) != 0;
}

}  // namespace

void Show(Channel channel, const QByteArray& text)
{
    if (HANDLE standard = GetStdHandle(channel == Channel::Error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
        Usable(standard) && WriteTo(standard, text))
        return;
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
        const bool written = Usable(console) && WriteToConsole(console, QString::fromLocal8Bit(text));
        if (Usable(console))
            CloseHandle(console);
        FreeConsole();
        if (written)
            return;
    }
    const QString message = QString::fromLocal8Bit(text).trimmed();
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(message.utf16()), L"Mervolt",
                MB_OK | (channel == Channel::Error ? MB_ICONERROR : MB_ICONINFORMATION));
}

}  // namespace mervolt::app
