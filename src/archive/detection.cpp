#include "archive/detection.h"

namespace archive
{

Detection DetectArchiver(ArchiverLocator& locator)
{
    const ArchiverInfo info = locator.Locate();
    if (!info.found)
        return {QString(), MissingArchiverText(), true, false};
    return {info.executable, FoundArchiverText(info.version), false, info.version.isEmpty()};
}

QString FoundArchiverText(const QString& version)
{
    return QStringLiteral("На компьютере установлен WinRAR версии ") + version;
}

QString MissingArchiverText()
{
    return QStringLiteral("WinRAR не обнаружен: доступны архивы ZIP и чтение комментариев RAR 5");
}

QString MissingArchiverQuestion()
{
    return QStringLiteral("На компьютере не обнаружено установленной копии WinRAR!\r\n"
                          "Без него комментарий добавляется в архивы ZIP, а из архивов ZIP и "
                          "RAR 5 читается; в архив RAR комментарий добавляет только WinRAR.\r\n"
                          "Хотите скачать WinRAR с сайта разработчика?");
}

} // namespace archive
