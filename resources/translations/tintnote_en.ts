<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>app::CommandLine</name>
    <message>
        <source>«%1»</source>
        <translation>&apos;%1&apos;</translation>
    </message>
    <message>
        <source>неизвестный параметр %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>после %1 нужно значение</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>у параметра %1 не бывает значения</source>
        <translation>option %1 takes no value</translation>
    </message>
    <message>
        <source>неверная командная строка: %1</source>
        <translation>wrong command line: %1</translation>
    </message>
    <message>
        <source>Показать справку.</source>
        <translation>Show this help.</translation>
    </message>
    <message>
        <source>Показать версию.</source>
        <translation>Show the version.</translation>
    </message>
    <message>
        <source>Вывести байты комментария для архиватора.</source>
        <translation>Print the comment&apos;s bytes as the archiver gets them.</translation>
    </message>
    <message>
        <source>Добавить комментарий к архивам.</source>
        <translation>Attach the comment to archives.</translation>
    </message>
    <message>
        <source>Вывести комментарий архива.</source>
        <translation>Print an archive&apos;s comment.</translation>
    </message>
    <message>
        <source>Сохранить комментарий архива в файл.</source>
        <translation>Save an archive&apos;s comment to a file.</translation>
    </message>
    <message>
        <source>Файл результата.</source>
        <translation>Output file.</translation>
    </message>
    <message>
        <source>Кодировка.</source>
        <translation>Character set.</translation>
    </message>
    <message>
        <source>Архиваторов одновременно.</source>
        <translation>Archivers at a time.</translation>
    </message>
    <message>
        <source>Добавлять, даже если проверки не пройдены.</source>
        <translation>Attach even when the checks fail.</translation>
    </message>
    <message>
        <source>Текст без управляющих последовательностей.</source>
        <translation>Text without escape sequences.</translation>
    </message>
    <message>
        <source>Язык интерфейса: ru или en.</source>
        <translation>Interface language: ru or en.</translation>
    </message>
    <message>
        <source>неизвестный язык %1: можно ru или en</source>
        <translation>unknown language %1: use ru or en</translation>
    </message>
    <message>
        <source>режимы --encode, --attach, --show и --extract не сочетаются: выберите один</source>
        <translation>the modes --encode, --attach, --show and --extract do not go together: choose one</translation>
    </message>
    <message>
        <source>параметр %1 действует только с %2</source>
        <translation>option %1 works only with %2</translation>
    </message>
    <message>
        <source>--encode и --extract</source>
        <translation>--encode and --extract</translation>
    </message>
    <message>
        <source>пустое имя файла</source>
        <translation>empty file name</translation>
    </message>
    <message>
        <source>параметр -o указан больше одного раза</source>
        <translation>option -o is given more than once</translation>
    </message>
    <message>
        <source>пустое имя файла после -o</source>
        <translation>empty file name after -o</translation>
    </message>
    <message>
        <source>окну можно передать только один файл комментария</source>
        <translation>the window takes only one comment file</translation>
    </message>
    <message>
        <source>--encode ждет один файл комментария</source>
        <translation>--encode expects one comment file</translation>
    </message>
    <message>
        <source>неизвестная кодировка %1: можно utf-8, 866 или 437</source>
        <translation>unknown character set %1: use utf-8, 866 or 437</translation>
    </message>
    <message>
        <source>--attach ждет файл комментария и хотя бы один архив</source>
        <translation>--attach expects a comment file and at least one archive</translation>
    </message>
    <message>
        <source>--jobs ждет число от 1 до %1, а не %2</source>
        <translation>--jobs expects a number from 1 to %1, not %2</translation>
    </message>
    <message>
        <source>--show ждет один архив</source>
        <translation>--show expects one archive</translation>
    </message>
    <message>
        <source>--extract ждет один архив</source>
        <translation>--extract expects one archive</translation>
    </message>
    <message>
        <source>--extract ждет файл комментария после -o</source>
        <translation>--extract expects a comment file after -o</translation>
    </message>
    <message>
        <source>tintnote: %1
Справка: tintnote --help
</source>
        <translation>tintnote: %1
Help: tintnote --help
</translation>
    </message>
    <message>
        <source>Использование:
  tintnote [FILE]
  tintnote --encode FILE [-o OUT] [--charset utf-8|866|437]
  tintnote --attach FILE ARCHIVE... [--jobs N] [--force]
  tintnote --show ARCHIVE [--plain]
  tintnote --extract ARCHIVE -o FILE.mcw

Цветные комментарии для архивов RAR и ZIP.

Режимы:
  (без режима)      Открыть окно; FILE (файл комментария .mcw или текст
                    ANSI) открывается вместо последнего комментария.
  --encode FILE     Вывести байты, которые получит архиватор, в OUT или
                    на стандартный вывод.
  --attach FILE ARCHIVE...
                    Добавить комментарий из FILE к каждому архиву.
  --show ARCHIVE    Вывести комментарий архива так, как его покажет консоль.
  --extract ARCHIVE Сохранить комментарий архива в файл комментария.

Параметры:
  -o, --output OUT  Файл результата (--encode, --extract).
  --charset CHARSET Кодировка для --encode: utf-8, 866 или 437
                    (по умолчанию та, что получит архиватор на этой системе).
  -j, --jobs N      Сколько архиваторов запускать одновременно (--attach,
                    по умолчанию 1, не больше 64).
  --force           Добавлять комментарий, даже если проверки перед
                    добавлением не пройдены (--attach).
  --plain           Текст без управляющих последовательностей (--show).
  --lang LANG       Язык интерфейса и сообщений: ru или en (по умолчанию
                    язык системы).
  -h, --help        Показать эту справку.
  -v, --version     Показать версию.

Коды завершения: 0 - успех; 1 - ошибка (для --attach: хотя бы один архив
не получил комментарий); 2 - неверная командная строка; 130 - прервано
нажатием Ctrl+C.
</source>
        <translation>Usage:
  tintnote [FILE]
  tintnote --encode FILE [-o OUT] [--charset utf-8|866|437]
  tintnote --attach FILE ARCHIVE... [--jobs N] [--force]
  tintnote --show ARCHIVE [--plain]
  tintnote --extract ARCHIVE -o FILE.mcw

Coloured comments for RAR and ZIP archives.

Modes:
  (no mode)         Open the window; FILE (a .mcw comment file or ANSI
                    text) is opened instead of the last comment.
  --encode FILE     Print the bytes the archiver gets, into OUT or to
                    standard output.
  --attach FILE ARCHIVE...
                    Attach the comment in FILE to each archive.
  --show ARCHIVE    Print the archive&apos;s comment as the console shows it.
  --extract ARCHIVE Save the archive&apos;s comment to a comment file.

Options:
  -o, --output OUT  Output file (--encode, --extract).
  --charset CHARSET Character set for --encode: utf-8, 866 or 437
                    (by default the one the archiver gets on this system).
  -j, --jobs N      How many archivers run at a time (--attach,
                    1 by default, at most 64).
  --force           Attach the comment even when the checks before
                    attaching fail (--attach).
  --plain           Text without escape sequences (--show).
  --lang LANG       Language of the interface and messages: ru or en
                    (by default the system&apos;s language).
  -h, --help        Show this help.
  -v, --version     Show the version.

Exit status: 0 - success; 1 - failure (for --attach: at least one archive
did not get the comment); 2 - wrong command line; 130 - interrupted
by Ctrl+C.
</translation>
    </message>
</context>
<context>
    <name>mdlGlobal::Main</name>
    <message>
        <source>аргумент «%1» записан не в кодировке UTF-8: такое имя файла нельзя передать без искажения; переименуйте файл</source>
        <translation>argument &apos;%1&apos; is not written in UTF-8: such a file name cannot be passed on unchanged; rename the file</translation>
    </message>
</context>
</TS>
