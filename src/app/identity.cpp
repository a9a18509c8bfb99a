#include "app/identity.h"

#include <QGuiApplication>

#ifndef TINTNOTE_DESKTOP_ID
#error "TINTNOTE_DESKTOP_ID names the desktop entry; the build defines it"
#endif

namespace app
{

QString DesktopId()
{
    return QStringLiteral(TINTNOTE_DESKTOP_ID);
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/tintnote-%1.png").arg(size), QSize(size, size));
    return icon;
}

void SetUpIdentity()
{
    QGuiApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(DesktopId());
}

} // namespace app
