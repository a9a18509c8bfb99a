#include "archive/detection.h"

namespace archive
{

Detection DetectArchiver(ArchiverLocator& locator)
{
    const ArchiverInfo info = locator.Locate();
    if (!info.found)
        return {QString(), QStringLiteral("Архиватор WinRAR не обнаружен!"), true, true, false};
    return {info.executable, FoundArchiverText(info.version), false, false, info.version.isEmpty()};
}

QString FoundArchiverText(const QString& version)
{
    return QStringLiteral("На компьютере установлен WinRAR версии ") + version;
}

QString MissingArchiverQuestion()
{
    return QStringLiteral("На компьютере не обнаружено установленной копии WinRAR!\r\n"
                          "Хотите скачать WinRAR с сайта разработчика?");
}

} // namespace archive
