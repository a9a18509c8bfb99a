#include "archive/detection.h"

namespace archive {

Detection DetectArchiver(ArchiverLocator& locator)
{
    const ArchiverInfo info = locator.Locate();
    if (!info.found)
        return {QString(), QStringLiteral("Архиватор WinRAR не обнаружен!"), true, true};
    return {info.executable, QStringLiteral("На компьютере установлен WinRAR версии ") + info.version,
            false, false};
}

QString MissingArchiverQuestion()
{
    return QStringLiteral("На компьютере не обнаружено установленной копии WinRAR!\r\n"
                          "Хотите скачать WinRAR с сайта разработчика?");
}

} // namespace archive
