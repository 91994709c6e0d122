/*
 * Turns a Win32 error code into the system's message, or "error" and the number where it has none.
 */
#include "store/windows_error.h"

#include <QCoreApplication>
#include <windows.h>

namespace tarvolin {

QString windowsErrorText(unsigned long code)
{
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, DWORD(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    QString text = length > 0 ? QString::fromWCharArray(buffer, int(length)).trimmed()
                              : QCoreApplication::translate("WindowsError", "error %1").arg(code);
    // FormatMessageW allocated the buffer; after a failure it is still null, which LocalFree
    // accepts.
    LocalFree(buffer);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

} // namespace tarvolin
