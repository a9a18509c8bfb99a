/*
 * Finds out whether the RAR archiver is present and builds the texts shown about it, worded for
 * WinRAR on Windows and for the console rar elsewhere.
 */
#include "archive/detection.h"

#include <QCoreApplication>

namespace archive
{

namespace
{

// The texts of this file, in the translation context "archive::Detection".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(archive::Detection)
};

} // namespace

Detection DetectArchiver(ArchiverLocator& locator)
{
    const ArchiverInfo info = locator.Locate();
    if (!info.found)
        return {QString(), MissingArchiverText(), true, false};
    // Found: the executable and its version text, with the fourth field set only when the locator
    // reported no version, which leaves %1 empty.
    return {info.executable, FoundArchiverText(info.version), false, info.version.isEmpty()};
}

// The archiver is named as what the program uses: WinRAR on Windows, the
// console rar elsewhere.
QString FoundArchiverText(const QString& version)
{
#ifdef Q_OS_WIN
    return Text::tr("На компьютере установлен WinRAR версии %1").arg(version);
#else
    return Text::tr("На компьютере установлен rar версии %1").arg(version);
#endif
}

QString MissingArchiverText()
{
#ifdef Q_OS_WIN
    return Text::tr("WinRAR не обнаружен: комментарии пишутся в архивы ZIP и RAR 5");
#else
    return Text::tr("rar не обнаружен: комментарии пишутся в архивы ZIP и RAR 5");
#endif
}

QString MissingArchiverQuestion()
{
#ifdef Q_OS_WIN
    // The question asked when the archiver is missing, naming what works without it and offering
    // the download.
    return Text::tr("На компьютере не обнаружено установленной копии WinRAR!\r\n"
                    "Без него комментарий добавляется в архивы ZIP и RAR 5 и читается из "
                    "них; в архив RAR 4, в архив с зашифрованными заголовками, записью для "
                    "восстановления или блокировкой и в том не первый комментарий добавляет "
                    "только WinRAR.\r\n"
                    "Хотите скачать WinRAR с сайта разработчика?");
#else
    return Text::tr("На компьютере не обнаружен консольный архиватор rar!\r\n"
                    "Без него комментарий добавляется в архивы ZIP и RAR 5 и читается из "
                    "них; в архив RAR 4, в архив с зашифрованными заголовками, записью для "
                    "восстановления или блокировкой и в том не первый комментарий добавляет "
                    "только rar.\r\n"
                    "Хотите скачать rar с сайта разработчика?");
#endif
}

} // namespace archive
