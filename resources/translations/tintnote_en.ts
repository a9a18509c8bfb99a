<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>app::AppActions</name>
    <message>
        <source>Загрузка отменена пользователем!</source>
        <translation>No archive was opened.</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Цвета</source>
        <translation>&amp;Colours</translation>
    </message>
    <message>
        <source>&amp;Помощь</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>О&amp;ткрыть комментарий</source>
        <translation>&amp;Open Comment...</translation>
    </message>
    <message>
        <source>Открыть комментарий [Ctrl+О]</source>
        <translation>Open Comment [Ctrl+O]</translation>
    </message>
    <message>
        <source>&amp;Сохранить комментарий</source>
        <translation>&amp;Save Comment...</translation>
    </message>
    <message>
        <source>Сохранить комментарий [Ctrl+S]</source>
        <translation>Save Comment [Ctrl+S]</translation>
    </message>
    <message>
        <source>&amp;Просмотр в консоли</source>
        <translation>Console &amp;Preview</translation>
    </message>
    <message>
        <source>&amp;Добавить комментарий в архив</source>
        <translation>&amp;Add Comment to Archive...</translation>
    </message>
    <message>
        <source>Добавить комментарий в архив [Ctrl+W]</source>
        <translation>Add Comment to Archive [Ctrl+W]</translation>
    </message>
    <message>
        <source>Открыть комментарий архива...</source>
        <translation>Open Archive &amp;Comment...</translation>
    </message>
    <message>
        <source>Импорт ANSI...</source>
        <translation>&amp;Import ANSI...</translation>
    </message>
    <message>
        <source>Экспорт комментария...</source>
        <translation>&amp;Export Comment...</translation>
    </message>
    <message>
        <source>&amp;Выход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Выбор цвета</source>
        <translation>Choose Colour</translation>
    </message>
    <message>
        <source>&amp;Вызов справки</source>
        <translation>&amp;Help Topics</translation>
    </message>
    <message>
        <source>Вызов справки [F1]</source>
        <translation>Help Topics [F1]</translation>
    </message>
    <message>
        <source>&amp;Страница программы в интернете</source>
        <translation>Program &amp;Website</translation>
    </message>
    <message>
        <source>Страница программы в интернете</source>
        <translation>Program Website</translation>
    </message>
    <message>
        <source>&amp;О программе...</source>
        <translation>&amp;About Tintnote</translation>
    </message>
    <message>
        <source>О программе...</source>
        <translation>About Tintnote</translation>
    </message>
    <message>
        <source>П&amp;оследние файлы</source>
        <translation>&amp;Recent Files</translation>
    </message>
</context>
<context>
    <name>app::ArchiverTasks</name>
    <message>
        <source>Добавляется комментарий в архив %1...</source>
        <translation>Adding the comment to %1...</translation>
    </message>
    <message>
        <source>Комментарий добавлен в архив %1.</source>
        <translation>Comment added to %1.</translation>
    </message>
    <message>
        <source>Читается комментарий архива %1...</source>
        <translation>Reading the comment of %1...</translation>
    </message>
    <message>
        <source>Добавляется комментарий в архивы (%1)...</source>
        <translation>Adding the comment to archives (%1)...</translation>
    </message>
    <message>
        <source>Комментарий добавлен в архивы: %1 из %2.</source>
        <translation>Comment added to archives: %1 of %2.</translation>
    </message>
</context>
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
        <translation>invalid command line: %1</translation>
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
        <translation>Add the comment to archives.</translation>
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
        <translation>Encoding.</translation>
    </message>
    <message>
        <source>Архиваторов одновременно.</source>
        <translation>Archivers at a time.</translation>
    </message>
    <message>
        <source>Добавлять, даже если проверки не пройдены.</source>
        <translation>Add even when the checks fail.</translation>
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
        <translation>--encode or --extract</translation>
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
        <translation>unknown encoding %1: use utf-8, 866 or 437</translation>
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
        <source>--show и --attach</source>
        <translation>--show or --attach</translation>
    </message>
    <message>
        <source>Кто пишет комментарии RAR 5: program или archiver.</source>
        <translation>Who writes RAR 5 comments: program or archiver.</translation>
    </message>
    <message>
        <source>--writer ждет program или archiver, а не %1</source>
        <translation>--writer expects program or archiver, not %1</translation>
    </message>
    <message>
        <source>Использование:
  tintnote [FILE]
  tintnote --encode FILE [-o OUT] [--charset utf-8|866|437]
  tintnote --attach FILE ARCHIVE... [--jobs N] [--force] [--plain]
                  [--writer program|archiver]
  tintnote --show ARCHIVE [--plain]
  tintnote --extract ARCHIVE -o FILE.mcw

Цветные комментарии для архивов RAR и ZIP. Комментарии ZIP и RAR 5 программа
пишет сама; RAR 4 и архивы, которые она не берет (зашифрованные заголовки,
запись для восстановления, блокировка, не первый том), - архиватор rar.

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
  --writer WRITER   Кто пишет комментарии RAR 5 (--attach): program - сама
                    программа (архиватор берет архивы, которые она не
                    пишет), archiver - архиватор RAR. По умолчанию
                    архиватор, если он установлен, иначе программа.
  --plain           Текст без управляющих последовательностей (--show); для
                    --attach: комментарий архивов ZIP без них, ведь программы
                    для ZIP показывают их как текст.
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
  tintnote --attach FILE ARCHIVE... [--jobs N] [--force] [--plain]
                  [--writer program|archiver]
  tintnote --show ARCHIVE [--plain]
  tintnote --extract ARCHIVE -o FILE.mcw

Coloured comments for RAR and ZIP archives. The program writes ZIP and RAR 5
comments itself; RAR 4 and the archives it does not take (encrypted headers,
a recovery record, a lock, a volume other than the first), the rar archiver.

Modes:
  (no mode)         Open the window; FILE (a .mcw comment file or ANSI
                    text) is opened instead of the last comment.
  --encode FILE     Print the bytes the archiver gets, into OUT or to
                    standard output.
  --attach FILE ARCHIVE...
                    Add the comment in FILE to each archive.
  --show ARCHIVE    Print the archive&apos;s comment as the console shows it.
  --extract ARCHIVE Save the archive&apos;s comment to a comment file.

Options:
  -o, --output OUT  Output file (--encode, --extract).
  --charset CHARSET Encoding for --encode: utf-8, 866 or 437
                    (by default the one the archiver gets on this system).
  -j, --jobs N      How many archivers run at a time (--attach,
                    1 by default, at most 64).
  --force           Add the comment even when the checks before
                    adding fail (--attach).
  --writer WRITER   Who writes RAR 5 comments (--attach): program - the
                    program itself (the archiver takes the archives it
                    does not write), archiver - the RAR archiver. By
                    default the archiver where it is installed, else the
                    program.
  --plain           Text without escape sequences (--show); with --attach,
                    ZIP archives get the comment without them, as ZIP
                    tools show them as text.
  --lang LANG       Language of the interface and messages: ru or en
                    (by default the system&apos;s language).
  -h, --help        Show this help.
  -v, --version     Show the version.

Exit status: 0 - success; 1 - failure (for --attach: at least one archive
did not get the comment); 2 - invalid command line; 130 - interrupted
by Ctrl+C.
</translation>
    </message>
</context>
<context>
    <name>app::ConsoleModes</name>
    <message>
        <source>не удалось открыть файл комментария «%1»: %2</source>
        <translation>could not open the comment file &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>«%1» (строка %2, столбец %3)</source>
        <translation>&apos;%1&apos; (line %2, column %3)</translation>
    </message>
    <message>
        <source>в кодировке архиватора нет символов комментария (%1), они станут «?»: %2</source>
        <translation>the archiver&apos;s encoding lacks characters of the comment (%1); they will become &apos;?&apos;: %2</translation>
    </message>
    <message>
        <source>архив «%1» указан еще раз; комментарий добавляется к нему один раз</source>
        <translation>the archive &apos;%1&apos; is named again; the comment is added to it once</translation>
    </message>
    <message>
        <source>готово: %1</source>
        <translation>done: %1</translation>
    </message>
    <message>
        <source>ошибка: %1</source>
        <translation>error: %1</translation>
    </message>
    <message>
        <source>ошибка: %1: %2</source>
        <translation>error: %1: %2</translation>
    </message>
    <message>
        <source>прерывание: новые архиваторы не запускаются, ждем завершения запущенных (%1)</source>
        <translation>interrupted: no more archivers are started; waiting for the running ones (%1) to finish</translation>
    </message>
    <message>
        <source>ждем завершения запущенных архиваторов (%1): прерывать их нельзя, чтобы не повредить архивы; чтобы не ждать их, нажмите Ctrl+C еще раз</source>
        <translation>waiting for the running archivers (%1) to finish: they cannot be interrupted without damaging the archives; to stop waiting for them, press Ctrl+C again</translation>
    </message>
    <message>
        <source>ожидание прекращено: архиваторы (%1) заканчивают работу сами; их результат не известен, а временный файл комментария будет удален при следующем запуске программы</source>
        <translation>stopped waiting: the archivers (%1) finish on their own; their outcome is unknown, and the temporary comment file will be removed the next time the program starts</translation>
    </message>
    <message numerus="yes">
        <source>Прервано: комментарий добавлен к %1 из %n архива, ошибок: %3, не запущено: %4, без ответа: %5.
</source>
        <translation>
            <numerusform>Interrupted: the comment was added to %1 of %n archive; failed: %3, not started: %4, no answer: %5.
</numerusform>
            <numerusform>Interrupted: the comment was added to %1 of %n archives; failed: %3, not started: %4, no answer: %5.
</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Прервано: комментарий добавлен к %1 из %n архива, ошибок: %3, не запущено: %4.
</source>
        <translation>
            <numerusform>Interrupted: the comment was added to %1 of %n archive; failed: %3, not started: %4.
</numerusform>
            <numerusform>Interrupted: the comment was added to %1 of %n archives; failed: %3, not started: %4.
</numerusform>
        </translation>
    </message>
    <message>
        <source>Готово: комментарий добавлен ко всем архивам (%1).
</source>
        <translation>Done: the comment was added to every archive (%1).
</translation>
    </message>
    <message numerus="yes">
        <source>Готово с ошибками: комментарий добавлен к %1 из %n архива, ошибок: %3.
</source>
        <translation>
            <numerusform>Done with errors: the comment was added to %1 of %n archive; failed: %3.
</numerusform>
            <numerusform>Done with errors: the comment was added to %1 of %n archives; failed: %3.
</numerusform>
        </translation>
    </message>
    <message>
        <source>в кодировке %1 нет некоторых символов комментария: они записаны как «?»</source>
        <translation>%1 lacks some characters of the comment: they were written as &apos;?&apos;</translation>
    </message>
    <message>
        <source>не удалось вывести комментарий</source>
        <translation>could not write the comment out</translation>
    </message>
    <message>
        <source>Невозможно добавить пустой комментарий!</source>
        <translation>An empty comment cannot be added!</translation>
    </message>
    <message>
        <source>комментарий занимает %1 байт, а архив RAR вмещает не больше %2 байт</source>
        <translation>the comment takes %1 bytes, but a RAR archive&apos;s comment can take at most %2 bytes</translation>
    </message>
    <message>
        <source>комментарий занимает %1 байт, а архив ZIP вмещает не больше %2 байт</source>
        <translation>the comment takes %1 bytes, but a ZIP archive&apos;s comment can take at most %2 bytes</translation>
    </message>
    <message>
        <source>комментарий не добавлен ни к одному архиву; чтобы добавить его все равно, укажите --force</source>
        <translation>the comment was not added to any archive; to add it anyway, give --force</translation>
    </message>
    <message>
        <source>не удалось записать временный файл комментария: %1</source>
        <translation>could not write the temporary comment file: %1</translation>
    </message>
    <message>
        <source>прерывание: ждем завершения архиватора</source>
        <translation>interrupted: waiting for the archiver to finish</translation>
    </message>
    <message>
        <source>ждем завершения архиватора (1); чтобы не ждать его, нажмите Ctrl+C еще раз</source>
        <translation>waiting for the archiver (1) to finish; to stop waiting for it, press Ctrl+C again</translation>
    </message>
    <message>
        <source>ожидание прекращено: временный файл архиватора будет удален при следующем запуске программы</source>
        <translation>stopped waiting: the archiver&apos;s temporary file will be removed the next time the program starts</translation>
    </message>
    <message>
        <source>не удалось записать «%1»: %2</source>
        <translation>could not write &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>комментарии ZIP записывает сама программа: ждем, пока они допишутся (%1)</source>
        <translation>ZIP comments are written by the program itself: waiting for them to be finished (%1)</translation>
    </message>
    <message>
        <source>«%1» — это файл комментария «%2»: закодированный комментарий не записывается поверх него</source>
        <translation>&apos;%1&apos; is the comment file &apos;%2&apos;: the encoded comment is not written over it</translation>
    </message>
    <message>
        <source>«%1» — это архив «%2»: файл комментария не записывается поверх архива, из которого он читается</source>
        <translation>&apos;%1&apos; is the archive &apos;%2&apos;: a comment file is not written over the archive it is read from</translation>
    </message>
    <message>
        <source>архиватор RAR не найден: комментарий добавляется в архивы ZIP и те архивы RAR 5, которые программа пишет сама. Загрузить архиватор можно со страницы %1</source>
        <translation>the RAR archiver was not found: the comment is added to the ZIP archives and to the RAR 5 archives the program writes itself. The archiver can be downloaded from the page %1</translation>
    </message>
</context>
<context>
    <name>app::Main</name>
    <message>
        <source>аргумент «%1» записан не в кодировке UTF-8: такое имя файла нельзя передать без искажения; переименуйте файл</source>
        <translation>argument &apos;%1&apos; is not written in UTF-8: such a file name cannot be passed on unchanged; rename the file</translation>
    </message>
</context>
<context>
    <name>app::MainWindow</name>
    <message>
        <source>Идет обработка... Пожалуйста подождите...</source>
        <translation>Working... Please wait...</translation>
    </message>
    <message>
        <source>Информационная панель</source>
        <translation>Information panel</translation>
    </message>
    <message>
        <source>Установлен WinRAR версии 3.80</source>
        <translation>WinRAR 3.80 is installed</translation>
    </message>
    <message>
        <source>Поиск архиватора rar...</source>
        <translation>Looking for rar...</translation>
    </message>
    <message>
        <source>Количество символов в комментарии</source>
        <translation>Characters in the comment</translation>
    </message>
    <message>
        <source>Установленный цвет текста</source>
        <translation>Current text colour</translation>
    </message>
    <message>
        <source>(список пуст)</source>
        <translation>(no files yet)</translation>
    </message>
</context>
<context>
    <name>app::PreviewWindow</name>
    <message>
        <source>Просмотр комментария</source>
        <translation>Comment Preview</translation>
    </message>
    <message>
        <source>&amp;Только текст, как в архиве ZIP без кодов цвета</source>
        <translation>&amp;Text only, as a ZIP archive gets it without colour codes</translation>
    </message>
</context>
<context>
    <name>archive::AddComment</name>
    <message>
        <source>Невозможно добавить пустой комментарий!</source>
        <translation>An empty comment cannot be added!</translation>
    </message>
    <message>
        <source>Операция отменена пользователем!</source>
        <translation>The comment was not added to an archive.</translation>
    </message>
    <message>
        <source>Не удалось записать файл комментария.<byte value="xd"/>
%1</source>
        <translation>Could not write the comment file.<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>Не удалось запустить архиватор &quot;%1&quot;.</source>
        <translation>Could not start the archiver &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Программы для архивов ZIP показывают коды цвета как текст: вместо цвета будут видны знаки вроде «^[[1;31m».<byte value="xd"/>
<byte value="xd"/>
Добавлять комментарий в архивы ZIP без кодов, только текст и переносы строк?<byte value="xd"/>
Ответ будет запомнен.</source>
        <translation>ZIP tools show colour codes as text: instead of the colours, signs such as &quot;^[[1;31m&quot; are seen.<byte value="xd"/>
<byte value="xd"/>
Should ZIP archives get the comment without the codes, as its text and line breaks only?<byte value="xd"/>
The answer is remembered.</translation>
    </message>
    <message>
        <source>Без кодов цвета</source>
        <translation>Without colour codes</translation>
    </message>
    <message>
        <source>С кодами цвета</source>
        <translation>With colour codes</translation>
    </message>
    <message>
        <source>Программа сама не добавит комментарий в этот архив: %1.<byte value="xd"/>
</source>
        <translation>The program does not add a comment to this archive itself: %1.<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Комментарий в архив %1 добавляет архиватор WinRAR, а он на компьютере не обнаружен.<byte value="xd"/>
Без него комментарий можно добавить в архивы ZIP и RAR 5.<byte value="xd"/>
Хотите скачать WinRAR с сайта разработчика?</source>
        <translation>A comment is added to a %1 archive by the WinRAR archiver, which was not found on this computer.<byte value="xd"/>
Without it, a comment can be added to ZIP and RAR 5 archives.<byte value="xd"/>
Do you want to download WinRAR from its developer&apos;s website?</translation>
    </message>
    <message>
        <source>Комментарий в архив %1 добавляет консольный архиватор rar, а он на компьютере не обнаружен.<byte value="xd"/>
Без него комментарий можно добавить в архивы ZIP и RAR 5.<byte value="xd"/>
Хотите скачать rar с сайта разработчика?</source>
        <translation>A comment is added to a %1 archive by the command-line archiver rar, which was not found on this computer.<byte value="xd"/>
Without it, a comment can be added to ZIP and RAR 5 archives.<byte value="xd"/>
Do you want to download rar from its developer&apos;s website?</translation>
    </message>
</context>
<context>
    <name>archive::AnsiDecoder</name>
    <message>
        <source>пропущено управляющих последовательностей и символов: %1</source>
        <translation>escape sequences and control characters left out: %1</translation>
    </message>
    <message>
        <source>цветов заменено цветами палитры: %1</source>
        <translation>colours replaced with palette colours: %1</translation>
    </message>
    <message>
        <source>текст после символа конца файла (SUB) отброшен</source>
        <translation>text after the end-of-file character (SUB) dropped</translation>
    </message>
    <message>
        <source>байтов, которых нет в кодировке, заменено знаком &quot;%1&quot;: %2</source>
        <translation>bytes that the encoding lacks replaced with &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>текст дальше %1 символов или %2 строк отброшен</source>
        <translation>text beyond %1 characters or %2 lines dropped</translation>
    </message>
    <message>
        <source>кодовая страница %1</source>
        <translation>code page %1</translation>
    </message>
    <message>
        <source>UTF-8 и кодовая страница %1, по строкам</source>
        <translation>UTF-8 and code page %1, line by line</translation>
    </message>
    <message>
        <source>Кодировка текста: %1.</source>
        <translation>Text encoding: %1.</translation>
    </message>
    <message>
        <source>Часть оформления не перенесена: %1. %2</source>
        <translation>Some formatting was not carried over: %1. %2</translation>
    </message>
    <message>
        <source>строк длиннее %1 символов разбито по %2 символов, как их переносит консоль: %3</source>
        <translation>lines longer than %1 characters broken every %2 characters, as the console wraps them: %3</translation>
    </message>
</context>
<context>
    <name>archive::ArchiveFormat</name>
    <message>
        <source>файл пустой</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>нет подписи RAR в начале и записи конца каталога ZIP в конце; файл начинается с байтов %1</source>
        <translation>no RAR signature at the start and no ZIP end-of-directory record at the end; the file starts with the bytes %1</translation>
    </message>
    <message>
        <source>запись конца каталога ZIP отсылает к записям ZIP64, а их нет</source>
        <translation>the ZIP end-of-directory record points to ZIP64 records, and there are none</translation>
    </message>
    <message>
        <source>многотомный архив ZIP64</source>
        <translation>a multi-volume ZIP64 archive</translation>
    </message>
    <message>
        <source>запись конца каталога ZIP64 не найдена там, куда указывает её указатель</source>
        <translation>the ZIP64 end-of-directory record is not where its locator points</translation>
    </message>
    <message>
        <source>центральный каталог ZIP64 выходит за пределы файла</source>
        <translation>the ZIP64 central directory runs outside the file</translation>
    </message>
    <message>
        <source>конец файла не удалось прочитать</source>
        <translation>the end of the file could not be read</translation>
    </message>
    <message>
        <source>многотомный архив ZIP (часть %1)</source>
        <translation>a multi-volume ZIP archive (part %1)</translation>
    </message>
    <message>
        <source>центральный каталог ZIP выходит за пределы файла</source>
        <translation>the ZIP central directory runs outside the file</translation>
    </message>
    <message>
        <source>центральный каталог ZIP называет %1 файлов, а вмещает не больше %2</source>
        <translation>the ZIP central directory names %1 files but has room for at most %2</translation>
    </message>
    <message>
        <source>файл обрывается на подписи RAR</source>
        <translation>the file ends within the RAR signature</translation>
    </message>
    <message>
        <source>файл начинается как архив ZIP, но записи конца каталога в конце нет (архив обрезан?)</source>
        <translation>the file starts as a ZIP archive, but there is no end-of-directory record at the end (is the archive cut short?)</translation>
    </message>
    <message>
        <source>это папка</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>это не файл</source>
        <translation>it is not a file</translation>
    </message>
    <message>
        <source>Архив &quot;%1&quot; не найден.</source>
        <translation>The archive &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; не архив: %2.</source>
        <translation>&quot;%1&quot; is not an archive: %2.</translation>
    </message>
    <message>
        <source>Архив &quot;%1&quot; не удаётся прочитать: %2.</source>
        <translation>The archive &quot;%1&quot; cannot be read: %2.</translation>
    </message>
    <message>
        <source>Файл &quot;%1&quot; не архив RAR или ZIP: %2.</source>
        <translation>The file &quot;%1&quot; is not a RAR or ZIP archive: %2.</translation>
    </message>
    <message>
        <source>Архив %1 &quot;%2&quot; повреждён: %3.</source>
        <translation>The %1 archive &quot;%2&quot; is damaged: %3.</translation>
    </message>
    <message>
        <source>Архивы (*.rar *.zip)|*.rar;*.zip|Архивы RAR (*.rar)|*.rar|Архивы ZIP (*.zip)|*.zip|Все файлы (*.*)|*.*</source>
        <translation>Archives (*.rar *.zip)|*.rar;*.zip|RAR archives (*.rar)|*.rar|ZIP archives (*.zip)|*.zip|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>центральный каталог ZIP не начинается там, где указывает запись конца каталога (смещение %1)</source>
        <translation>the ZIP central directory does not start where the end-of-central-directory record says (offset %1)</translation>
    </message>
    <message>
        <source>; перед ней есть другая запись конца каталога ZIP (смещение %1)</source>
        <translation>; another ZIP end-of-central-directory record comes before it (offset %1)</translation>
    </message>
    <message>
        <source>в конце архива две записи конца каталога ZIP (смещения %1 и %2), и неясно, какая из них настоящая</source>
        <translation>the archive ends with two ZIP end-of-central-directory records (offsets %1 and %2), and which of them is the real one cannot be told</translation>
    </message>
    <message>
        <source>после записи конца каталога ZIP и её комментария ещё лишние байты: %1</source>
        <translation>extra bytes follow the ZIP end-of-central-directory record and its comment: %1</translation>
    </message>
    <message>
        <source>записи конца каталога ZIP в конце файла нет</source>
        <translation>there is no ZIP end-of-central-directory record at the end of the file</translation>
    </message>
</context>
<context>
    <name>archive::ArchiverRun</name>
    <message>
        <source>успешное завершение</source>
        <translation>success</translation>
    </message>
    <message>
        <source>предупреждение (некритические ошибки)</source>
        <translation>warning (non-fatal errors)</translation>
    </message>
    <message>
        <source>критическая ошибка</source>
        <translation>fatal error</translation>
    </message>
    <message>
        <source>ошибка контрольной суммы, данные повреждены</source>
        <translation>checksum error, the data are damaged</translation>
    </message>
    <message>
        <source>архив заблокирован</source>
        <translation>the archive is locked</translation>
    </message>
    <message>
        <source>ошибка записи</source>
        <translation>write error</translation>
    </message>
    <message>
        <source>ошибка открытия файла</source>
        <translation>file open error</translation>
    </message>
    <message>
        <source>неверная командная строка</source>
        <translation>invalid command line</translation>
    </message>
    <message>
        <source>недостаточно памяти</source>
        <translation>not enough memory</translation>
    </message>
    <message>
        <source>ошибка создания файла</source>
        <translation>file create error</translation>
    </message>
    <message>
        <source>нет подходящих файлов</source>
        <translation>no matching files</translation>
    </message>
    <message>
        <source>неверный пароль</source>
        <translation>incorrect password</translation>
    </message>
    <message>
        <source>прервано пользователем</source>
        <translation>interrupted by the user</translation>
    </message>
    <message>
        <source>неизвестный код завершения</source>
        <translation>unknown exit code</translation>
    </message>
    <message>
        <source>Архиватор завершился с кодом %1: %2.</source>
        <translation>The archiver ended with code %1: %2.</translation>
    </message>
    <message>
        <source>Архиватор аварийно завершился.</source>
        <translation>The archiver crashed.</translation>
    </message>
    <message>
        <source>Архиватор аварийно завершился: %1.</source>
        <translation>The archiver crashed: %1.</translation>
    </message>
    <message>
        <source>Не удалось запустить архиватор.</source>
        <translation>Could not start the archiver.</translation>
    </message>
    <message>
        <source>Не удалось запустить архиватор: %1.</source>
        <translation>Could not start the archiver: %1.</translation>
    </message>
    <message>
        <source>архиватор не найден</source>
        <translation>archiver not found</translation>
    </message>
</context>
<context>
    <name>archive::AttachPlan</name>
    <message>
        <source>Комментарий в архив %1 &quot;%2&quot; добавляет только архиватор RAR, а он не найден. Загрузить его можно со страницы %3</source>
        <translation>Only the RAR archiver can add a comment to the %1 archive &quot;%2&quot;, and it was not found. It can be downloaded from %3</translation>
    </message>
    <message>
        <source>Программа сама не добавит комментарий в архив &quot;%1&quot;: %2. Это сделает архиватор RAR, а он не найден. Загрузить его можно со страницы %3</source>
        <translation>The program does not add a comment to the archive &quot;%1&quot; itself: %2. The RAR archiver would, and it was not found. It can be downloaded from the page %3</translation>
    </message>
    <message>
        <source>Не удалось добавить комментарий в архив &quot;%1&quot;: %2.</source>
        <translation>Could not add the comment to the archive &quot;%1&quot;: %2.</translation>
    </message>
</context>
<context>
    <name>archive::AttachRun</name>
    <message>
        <source>Не удалось добавить комментарий в архив &quot;%1&quot;.<byte value="xd"/>
%2</source>
        <translation>Could not add the comment to the archive &quot;%1&quot;.<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source><byte value="xd"/>
<byte value="xd"/>
Вывод архиватора:<byte value="xd"/>
</source>
        <translation><byte value="xd"/>
<byte value="xd"/>
Archiver output:<byte value="xd"/>
</translation>
    </message>
</context>
<context>
    <name>archive::BatchAttach</name>
    <message>
        <source>Готово: комментарий добавлен ко всем архивам (%1).</source>
        <translation>Done: the comment was added to every archive (%1).</translation>
    </message>
    <message numerus="yes">
        <source>Готово с ошибками: комментарий добавлен к %1 из %n архива, ошибок: %3.</source>
        <translation>
            <numerusform>Done with errors: the comment was added to %1 of %n archive; failed: %3.</numerusform>
            <numerusform>Done with errors: the comment was added to %1 of %n archives; failed: %3.</numerusform>
        </translation>
    </message>
    <message>
        <source>&quot;%1&quot;: не начато.</source>
        <translation>&quot;%1&quot;: not started.</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: комментарий добавлен.</source>
        <translation>&quot;%1&quot;: comment added.</translation>
    </message>
</context>
<context>
    <name>archive::CommentChecks</name>
    <message>
        <source>«%1» (%2)</source>
        <translation>&quot;%1&quot; (%2)</translation>
    </message>
    <message>
        <source>Комментарий занимает %1 байт, а архив %2 вмещает комментарий не больше %3 байт.<byte value="xd"/>
Такой комментарий в архив не поместится.<byte value="xd"/>
<byte value="xd"/>
Попробовать все равно?</source>
        <translation>The comment takes %1 bytes, but a %2 archive holds a comment of at most %3 bytes.<byte value="xd"/>
This comment will not fit into the archive.<byte value="xd"/>
<byte value="xd"/>
Try anyway?</translation>
    </message>
    <message>
        <source>Комментарий занимает %1 байт, а архив %2 вмещает комментарий не больше %3 байт (256 КиБ).<byte value="xd"/>
Архиватор может его не принять или обрезать.<byte value="xd"/>
<byte value="xd"/>
Добавить комментарий все равно?</source>
        <translation>The comment takes %1 bytes, but a %2 archive holds a comment of at most %3 bytes (256 KiB).<byte value="xd"/>
The archiver may refuse it or cut it short.<byte value="xd"/>
<byte value="xd"/>
Add the comment anyway?</translation>
    </message>
    <message numerus="yes">
        <source>Кодовая страница архива не вмещает %Ln символов комментария, в архиве они станут знаком &quot;?&quot;:</source>
        <translation>
            <numerusform>The archive&apos;s code page lacks %Ln character of the comment; in the archive it will become &quot;?&quot;:</numerusform>
            <numerusform>The archive&apos;s code page lacks %Ln characters of the comment; in the archive they will become &quot;?&quot;:</numerusform>
        </translation>
    </message>
    <message>
        <source>строка %1, столбец %2: %3</source>
        <translation>line %1, column %2: %3</translation>
    </message>
    <message>
        <source>и еще %1.</source>
        <translation>and %1 more.</translation>
    </message>
    <message>
        <source>Добавить комментарий все равно?</source>
        <translation>Add the comment anyway?</translation>
    </message>
    <message>
        <source>Размер: %1 байт (RAR 5: до %2, ZIP: до %3)</source>
        <translation>Size: %1 bytes (RAR 5: up to %2, ZIP: up to %3)</translation>
    </message>
    <message>
        <source>Размер: %1 из %2 байт (RAR 5), %3 из %4 байт (ZIP)</source>
        <translation>Size: %1 of %2 bytes (RAR 5), %3 of %4 bytes (ZIP)</translation>
    </message>
    <message>
        <source>строк: %1</source>
        <translation>lines: %1</translation>
    </message>
    <message numerus="yes">
        <source>самая длинная строка: %Ln столбцов</source>
        <translation>
            <numerusform>longest line: %Ln column</numerusform>
            <numerusform>longest line: %Ln columns</numerusform>
        </translation>
    </message>
    <message>
        <source> (больше %1, перенесется)</source>
        <translation> (over %1, will wrap)</translation>
    </message>
    <message>
        <source>больше предела RAR 5!</source>
        <translation>over the RAR 5 limit!</translation>
    </message>
    <message>
        <source>больше предела ZIP!</source>
        <translation>over the ZIP limit!</translation>
    </message>
    <message numerus="yes">
        <source>%Ln символов станут &quot;?&quot;</source>
        <translation>
            <numerusform>%Ln character will become &quot;?&quot;</numerusform>
            <numerusform>%Ln characters will become &quot;?&quot;</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>archive::CommentReadBack</name>
    <message>
        <source>В архиве нет комментария.</source>
        <translation>The archive has no comment.</translation>
    </message>
    <message>
        <source>Архив &quot;%1&quot; не найден.</source>
        <translation>The archive &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>Архив &quot;%1&quot; не удаётся прочитать.</source>
        <translation>The archive &quot;%1&quot; cannot be read.</translation>
    </message>
    <message>
        <source>Комментарий архива &quot;%1&quot; читает только архиватор RAR (%2), а он не найден.<byte value="xd"/>
Загрузить его можно со страницы %3</source>
        <translation>Only the RAR archiver can read the comment of the archive &quot;%1&quot; (%2), and it was not found.<byte value="xd"/>
It can be downloaded from %3</translation>
    </message>
    <message>
        <source>Заголовки архива &quot;%1&quot; зашифрованы: чтобы прочитать его комментарий, нужен пароль.</source>
        <translation>The headers of the archive &quot;%1&quot; are encrypted: its comment can be read only with the archive&apos;s password, which this program does not ask for. The archiver shows the comment when given the password.</translation>
    </message>
    <message>
        <source>Комментарий архива &quot;%1&quot; больше %2 КБ, предела комментария RAR; он не прочитан.</source>
        <translation>The comment of the archive &quot;%1&quot; is larger than %2 KiB, the limit of a RAR comment; it was not read.</translation>
    </message>
    <message>
        <source>Не удалось прочитать комментарий архива &quot;%1&quot;: %2</source>
        <translation>Could not read the comment of the archive &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Не удалось прочитать комментарий архива &quot;%1&quot;.<byte value="xd"/>
%2</source>
        <translation>Could not read the comment of the archive &quot;%1&quot;.<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source><byte value="xd"/>
<byte value="xd"/>
Вывод архиватора:<byte value="xd"/>
</source>
        <translation><byte value="xd"/>
<byte value="xd"/>
Archiver output:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>комментарий архива RAR 4 сжат</source>
        <translation>the comment of a RAR 4 archive is compressed</translation>
    </message>
</context>
<context>
    <name>archive::Detection</name>
    <message>
        <source>На компьютере установлен WinRAR версии %1</source>
        <translation>WinRAR %1 is installed</translation>
    </message>
    <message>
        <source>На компьютере установлен rar версии %1</source>
        <translation>rar %1 is installed</translation>
    </message>
    <message>
        <source>WinRAR не обнаружен: комментарии пишутся в архивы ZIP и RAR 5</source>
        <translation>WinRAR not found: comments are written into ZIP and RAR 5 archives</translation>
    </message>
    <message>
        <source>rar не обнаружен: комментарии пишутся в архивы ZIP и RAR 5</source>
        <translation>rar not found: comments are written into ZIP and RAR 5 archives</translation>
    </message>
    <message>
        <source>На компьютере не обнаружено установленной копии WinRAR!<byte value="xd"/>
Без него комментарий добавляется в архивы ZIP и RAR 5 и читается из них; в архив RAR 4, в архив с зашифрованными заголовками, записью для восстановления или блокировкой и в том не первый комментарий добавляет только WinRAR.<byte value="xd"/>
Хотите скачать WinRAR с сайта разработчика?</source>
        <translation>WinRAR is not installed on this computer!<byte value="xd"/>
Without it, comments can be added to ZIP archives and read from ZIP and RAR 5 archives; only WinRAR can add a comment to a RAR archive.<byte value="xd"/>
Do you want to download WinRAR from its developer&apos;s website?</translation>
    </message>
    <message>
        <source>На компьютере не обнаружен консольный архиватор rar!<byte value="xd"/>
Без него комментарий добавляется в архивы ZIP и RAR 5 и читается из них; в архив RAR 4, в архив с зашифрованными заголовками, записью для восстановления или блокировкой и в том не первый комментарий добавляет только rar.<byte value="xd"/>
Хотите скачать rar с сайта разработчика?</source>
        <translation>The command-line archiver rar was not found on this computer!<byte value="xd"/>
Without it, comments can be added to ZIP archives and read from ZIP and RAR 5 archives; only rar can add a comment to a RAR archive.<byte value="xd"/>
Do you want to download rar from its developer&apos;s website?</translation>
    </message>
</context>
<context>
    <name>archive::Rar5Comment</name>
    <message>
        <source>архив обрывается до конца заголовков</source>
        <translation>the archive ends before its headers do</translation>
    </message>
    <message>
        <source>заголовок по смещению %1 обрывается</source>
        <translation>the header at offset %1 is cut short</translation>
    </message>
    <message>
        <source>неверный размер заголовка по смещению %1</source>
        <translation>invalid header size at offset %1</translation>
    </message>
    <message>
        <source>заголовок по смещению %1 выходит за конец файла</source>
        <translation>the header at offset %1 runs past the end of the file</translation>
    </message>
    <message>
        <source>заголовок по смещению %1 не прочитан</source>
        <translation>the header at offset %1 could not be read</translation>
    </message>
    <message>
        <source>контрольная сумма заголовка по смещению %1 не совпадает</source>
        <translation>the checksum of the header at offset %1 does not match</translation>
    </message>
    <message>
        <source>поля заголовка по смещению %1 неверны</source>
        <translation>the fields of the header at offset %1 are invalid</translation>
    </message>
    <message>
        <source>данные заголовка по смещению %1 выходят за конец файла</source>
        <translation>the data of the header at offset %1 run past the end of the file</translation>
    </message>
    <message>
        <source>первый заголовок не заголовок архива</source>
        <translation>the first header is not the archive header</translation>
    </message>
    <message>
        <source>заголовок архива повторяется</source>
        <translation>the archive header appears twice</translation>
    </message>
    <message>
        <source>служебный заголовок по смещению %1 неверен</source>
        <translation>the service header at offset %1 is invalid</translation>
    </message>
    <message>
        <source>комментарий продолжается в другом томе</source>
        <translation>the comment continues in another volume</translation>
    </message>
    <message>
        <source>комментарий сжат</source>
        <translation>the comment is compressed</translation>
    </message>
    <message>
        <source>данные комментария не прочитаны</source>
        <translation>the comment&apos;s data could not be read</translation>
    </message>
    <message>
        <source>контрольная сумма комментария не совпадает</source>
        <translation>the comment&apos;s checksum does not match</translation>
    </message>
    <message>
        <source>комментарий зашифрован: его читает архиватор с паролем</source>
        <translation>the comment is encrypted: the archiver reads it with the password</translation>
    </message>
    <message>
        <source>неизвестный способ сжатия комментария</source>
        <translation>the comment&apos;s compression method is unknown</translation>
    </message>
    <message>
        <source>комментарий записан более новой версией сжатия</source>
        <translation>the comment was written with a newer compression version</translation>
    </message>
    <message>
        <source>размер комментария не указан</source>
        <translation>the comment&apos;s size is not given</translation>
    </message>
    <message>
        <source>комментарий помечен как папка</source>
        <translation>the comment is marked as a folder</translation>
    </message>
    <message>
        <source>словарь комментария больше, чем принимает архиватор</source>
        <translation>the comment&apos;s dictionary is larger than the archiver accepts</translation>
    </message>
    <message>
        <source>хеш BLAKE2 комментария не совпадает</source>
        <translation>the comment&apos;s BLAKE2 hash does not match</translation>
    </message>
    <message>
        <source>комментарий не в UTF-8: архиватор покажет его только до первого неверного байта</source>
        <translation>the comment is not UTF-8: the archiver shows it only up to the first invalid byte</translation>
    </message>
    <message>
        <source>указатель на кэш заголовков не указывает на заголовок</source>
        <translation>the quick-open locator points at no header</translation>
    </message>
    <message>
        <source>больше %1 заголовков до первого файла</source>
        <translation>more than %1 headers before the first file</translation>
    </message>
</context>
<context>
    <name>archive::Rar5Write</name>
    <message>
        <source>комментарий содержит нулевой байт</source>
        <translation>the comment holds a NUL byte</translation>
    </message>
    <message>
        <source>первый заголовок не заголовок архива</source>
        <translation>the first header is not the archive header</translation>
    </message>
    <message>
        <source>архив заблокирован от изменений</source>
        <translation>the archive is locked against changes</translation>
    </message>
    <message>
        <source>у архива есть запись для восстановления, которую надо построить заново</source>
        <translation>the archive has a recovery record, which has to be built anew</translation>
    </message>
    <message>
        <source>это том %1 многотомного архива, а комментарий хранится в первом томе</source>
        <translation>this is volume %1 of a multi-volume archive, and the comment is kept in the first volume</translation>
    </message>
    <message>
        <source>заголовок архива содержит неизвестные поля</source>
        <translation>the archive header holds unknown fields</translation>
    </message>
    <message>
        <source>заголовок по смещению %1 содержит неизвестные флаги</source>
        <translation>the header at offset %1 holds unknown flags</translation>
    </message>
    <message>
        <source>заголовок архива повторяется</source>
        <translation>the archive header appears twice</translation>
    </message>
    <message>
        <source>заголовок по смещению %1 неверен</source>
        <translation>the header at offset %1 is wrong</translation>
    </message>
    <message>
        <source>архив продолжает предыдущий том</source>
        <translation>the archive continues a previous volume</translation>
    </message>
    <message>
        <source>у архива два комментария</source>
        <translation>the archive has two comments</translation>
    </message>
    <message>
        <source>комментарий продолжается в другом томе</source>
        <translation>the comment continues in another volume</translation>
    </message>
    <message>
        <source>заголовок по смещению %1 неизвестного типа</source>
        <translation>the header at offset %1 is of an unknown type</translation>
    </message>
    <message>
        <source>у архива нет заголовка конца архива</source>
        <translation>the archive has no end-of-archive header</translation>
    </message>
    <message>
        <source>больше %1 заголовков до первого файла</source>
        <translation>more than %1 headers before the first file</translation>
    </message>
    <message>
        <source>размер нового архива не сходится</source>
        <translation>the new archive&apos;s size does not add up</translation>
    </message>
    <message>
        <source>комментарий не читается обратно из нового архива</source>
        <translation>the comment does not read back from the new archive</translation>
    </message>
    <message>
        <source>заголовок нового архива не сходится со старым</source>
        <translation>the new archive&apos;s header does not match the old one</translation>
    </message>
    <message>
        <source>заголовок комментария в новом архиве неверен</source>
        <translation>the comment header in the new archive is wrong</translation>
    </message>
    <message>
        <source>заголовок по смещению %1 не перенесён без изменений</source>
        <translation>the header at offset %1 was not carried over unchanged</translation>
    </message>
    <message>
        <source>данные по смещению %1 не перенесены без изменений</source>
        <translation>the data at offset %1 were not carried over unchanged</translation>
    </message>
    <message>
        <source>указатель на кэш заголовков в новом архиве неверен</source>
        <translation>the quick-open locator in the new archive is wrong</translation>
    </message>
    <message>
        <source>байты после конца архива не перенесены без изменений</source>
        <translation>the bytes after the end of the archive were not carried over unchanged</translation>
    </message>
    <message>
        <source>архив доступен только для чтения</source>
        <translation>the archive is read-only</translation>
    </message>
    <message>
        <source>архив изменился, пока в него писался комментарий</source>
        <translation>the archive changed while the comment was being written into it</translation>
    </message>
    <message>
        <source>Архив остался прежним.</source>
        <translation>The archive is as it was.</translation>
    </message>
    <message>
        <source>Новый архив сохранён рядом: &quot;%1&quot;.</source>
        <translation>The new archive is kept beside it: &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Не удалось добавить комментарий в архив &quot;%1&quot;: %2. %3</source>
        <translation>Could not add the comment to the archive &quot;%1&quot;: %2. %3</translation>
    </message>
    <message>
        <source>заголовки архива зашифрованы, а без пароля их не переписать</source>
        <translation>the archive&apos;s headers are encrypted, and without the password they cannot be rewritten</translation>
    </message>
    <message>
        <source>комментарий больше %L1 байт, которые вмещает архив RAR 5</source>
        <translation>the comment is larger than the %L1 bytes a RAR 5 archive holds</translation>
    </message>
    <message>
        <source>архив повреждён: %1</source>
        <translation>the archive is damaged: %1</translation>
    </message>
    <message>
        <source>Не удалось добавить комментарий в архив &quot;%1&quot;: %2.</source>
        <translation>Could not add the comment to the archive &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>это не архив RAR 5</source>
        <translation>it is not a RAR 5 archive</translation>
    </message>
    <message>
        <source>новый архив не прошёл проверку: %1</source>
        <translation>the new archive did not pass the check: %1</translation>
    </message>
</context>
<context>
    <name>archive::ZipComment</name>
    <message>
        <source>его каталог не согласуется с содержимым (архив повреждён)</source>
        <translation>its directory does not agree with its content (the archive is damaged)</translation>
    </message>
    <message>
        <source>архив изменился, пока в него писался комментарий; комментарий не добавлен</source>
        <translation>the archive changed while the comment was being written; the comment was not added</translation>
    </message>
    <message>
        <source>Не удалось добавить комментарий в архив &quot;%1&quot;: %2.</source>
        <translation>Could not add the comment to the archive &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>комментарий занимает %1 байт, а архив ZIP вмещает не больше %2</source>
        <translation>the comment takes %1 bytes, but a ZIP archive&apos;s comment can take at most %2</translation>
    </message>
    <message>
        <source>комментарий ZIP записывается в UTF-8, а этот в другой кодировке</source>
        <translation>a ZIP comment is written in UTF-8, and this one is in another encoding</translation>
    </message>
    <message>
        <source>в архиве нет ни одного файла</source>
        <translation>the archive holds no file</translation>
    </message>
    <message>
        <source> Архив остался прежним.</source>
        <translation> The archive is unchanged.</translation>
    </message>
    <message>
        <source>архив доступен только для чтения (его права не разрешают запись)</source>
        <translation>the archive is read-only (its permissions do not allow writing)</translation>
    </message>
    <message>
        <source>Не удалось добавить комментарий в архив &quot;%1&quot;. %2</source>
        <translation>Could not add the comment to the archive &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>в комментарии есть подпись записи конца каталога ZIP (PK 05 06), по которой программы чтения приняли бы его за конец архива</source>
        <translation>the comment holds the signature of a ZIP end-of-central-directory record (PK 05 06), by which programs reading the archive would take it for the archive&apos;s end</translation>
    </message>
    <message>
        <source>записи конца каталога ZIP в нём нет</source>
        <translation>it has no ZIP end-of-central-directory record</translation>
    </message>
</context>
<context>
    <name>editor::Palette</name>
    <message>
        <source>Белый</source>
        <translation>White</translation>
    </message>
    <message>
        <source>&amp;Белый</source>
        <translation>&amp;White</translation>
    </message>
    <message>
        <source>Красный</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>&amp;Красный</source>
        <translation>&amp;Red</translation>
    </message>
    <message>
        <source>Желтый</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>&amp;Желтый</source>
        <translation>&amp;Yellow</translation>
    </message>
    <message>
        <source>Зеленый</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>&amp;Зеленый</source>
        <translation>&amp;Green</translation>
    </message>
    <message>
        <source>Синий</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>&amp;Синий</source>
        <translation>&amp;Blue</translation>
    </message>
    <message>
        <source>Фиолетовый</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>&amp;Фиолетовый</source>
        <translation>&amp;Magenta</translation>
    </message>
    <message>
        <source>Голубой</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>&amp;Голубой</source>
        <translation>&amp;Cyan</translation>
    </message>
</context>
<context>
    <name>editor::PasteLimits</name>
    <message>
        <source>Строка комментария не может быть длиннее %L1 символов. Разбейте ее на строки клавишей Enter.</source>
        <translation>A comment line cannot be longer than %L1 characters. Break it into lines with Enter.</translation>
    </message>
</context>
<context>
    <name>extras::About</name>
    <message>
        <source>© 2026 Vestrel Soft. Все права защищены.</source>
        <translation>© 2026 Vestrel Soft. All rights reserved.</translation>
    </message>
    <message>
        <source>Программа для создания цветных текстовых комментариев к архивам WinRAR.</source>
        <translation>A program for writing coloured text comments for RAR and ZIP archives.</translation>
    </message>
    <message>
        <source>Программа для создания цветных текстовых комментариев к архивам RAR и ZIP.</source>
        <translation>A program for writing coloured text comments for RAR and ZIP archives.</translation>
    </message>
    <message>
        <source>%1, Версия %2</source>
        <translation>%1, version %2</translation>
    </message>
    <message>
        <source>О программе...</source>
        <translation>About Tintnote</translation>
    </message>
</context>
<context>
    <name>extras::Banner</name>
    <message>
        <source>Скачайте WinRAR с сайта разработчика: без архиватора комментарий в архив не добавить</source>
        <translation>Download WinRAR from its developer&apos;s website: without the archiver no comment can be added to an archive</translation>
    </message>
    <message>
        <source>Что нового в WinRAR: список изменений в последних версиях архиватора</source>
        <translation>What&apos;s new in WinRAR: the changes in the archiver&apos;s latest versions</translation>
    </message>
    <message>
        <source>Дополнения к WinRAR на сайте разработчика: полезные программы для работы с архивами</source>
        <translation>WinRAR add-ons on its developer&apos;s website: useful programs for working with archives</translation>
    </message>
    <message>
        <source>Скачайте rar с сайта разработчика: без архиватора комментарий в архив RAR не добавить</source>
        <translation>Download rar from its developer&apos;s website: without it no comment can be added to a RAR archive</translation>
    </message>
    <message>
        <source>Что нового в RAR: список изменений в последних версиях архиватора</source>
        <translation>What&apos;s new in RAR: the changes in the archiver&apos;s latest versions</translation>
    </message>
    <message>
        <source>Дополнения к RAR на сайте разработчика: полезные программы для работы с архивами</source>
        <translation>RAR add-ons on its developer&apos;s website: useful programs for working with archives</translation>
    </message>
    <message>
        <source>Темы оформления для WinRAR: новые значки и кнопки для вашего архиватора</source>
        <translation>WinRAR themes: new icons and buttons for your archiver</translation>
    </message>
    <message>
        <source>Формат архива RAR в подробностях: техническое описание от разработчика (на английском)</source>
        <translation>The RAR archive format in detail: the technical note from its developer</translation>
    </message>
    <message>
        <source>Формат RAR в Википедии: история, возможности, комментарии к архивам</source>
        <translation>RAR on Wikipedia (in Russian): history, features, archive comments</translation>
    </message>
    <message>
        <source>Как устроены цвета комментария: управляющие последовательности ANSI (Википедия, на английском)</source>
        <translation>How a comment&apos;s colours work: ANSI escape sequences on Wikipedia</translation>
    </message>
    <message>
        <source>Файлы комментариев .mcw — это документы RTF: о формате в Википедии</source>
        <translation>.mcw comment files are RTF documents: the format on Wikipedia (in Russian)</translation>
    </message>
</context>
<context>
    <name>extras::HelpBrowser</name>
    <message>
        <source>&lt;html&gt;&lt;body&gt;&lt;h2&gt;Страница не найдена&lt;/h2&gt;&lt;p&gt;В файле справки нет страницы %1.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;body&gt;&lt;h2&gt;Page not found&lt;/h2&gt;&lt;p&gt;The help file has no page %1.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>extras::HelpCommand</name>
    <message>
        <source>Файл справки не найден:<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
Переустановите программу, чтобы восстановить его.</source>
        <translation>The help file was not found:<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
Reinstall the program to restore it.</translation>
    </message>
    <message>
        <source>Файл справки повреждён и не может быть открыт:<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
Переустановите программу, чтобы восстановить его.</source>
        <translation>The help file is damaged and cannot be opened:<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
Reinstall the program to restore it.</translation>
    </message>
    <message>
        <source>Не удалось запустить программу просмотра справки:<byte value="xd"/>
%1</source>
        <translation>Could not start the help viewer:<byte value="xd"/>
%1</translation>
    </message>
</context>
<context>
    <name>extras::HelpWindow</name>
    <message>
        <source>Справка Tintnote</source>
        <translation>Tintnote Help</translation>
    </message>
    <message>
        <source>Переходы</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>Назад</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Вперёд</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>В начало</source>
        <translation>Home</translation>
    </message>
</context>
<context>
    <name>files::AnsiImport</name>
    <message>
        <source>Файл &quot;%1&quot; больше %2 КБ, предела комментария архива RAR; он не открыт.</source>
        <translation>The file &quot;%1&quot; is larger than %2 KiB, the limit of a RAR archive&apos;s comment; it was not opened.</translation>
    </message>
    <message>
        <source>Не удалось открыть файл &quot;%1&quot;.<byte value="xd"/>
%2</source>
        <translation>Could not open the file &quot;%1&quot;.<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>Файл не найден.</source>
        <translation>File not found.</translation>
    </message>
    <message>
        <source>В файле &quot;%1&quot; нет текста комментария.</source>
        <translation>The file &quot;%1&quot; holds no comment text.</translation>
    </message>
    <message>
        <source>В комментарии архива &quot;%1&quot; нет текста.</source>
        <translation>The comment of the archive &quot;%1&quot; has no text.</translation>
    </message>
    <message>
        <source>Файлы ANSI (*.ans;*.asc;*.txt;*.nfo;*.diz)|*.ans;*.asc;*.txt;*.nfo;*.diz|Все файлы (*.*)|*.*</source>
        <translation>ANSI files (*.ans;*.asc;*.txt;*.nfo;*.diz)|*.ans;*.asc;*.txt;*.nfo;*.diz|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>Загрузка отменена пользователем!</source>
        <translation>No file was imported.</translation>
    </message>
    <message>
        <source>Невозможно экспортировать пустой комментарий!</source>
        <translation>An empty comment cannot be exported!</translation>
    </message>
    <message>
        <source>Комментарий ANSI (*.ans)|*.ans|Текст (*.txt)|*.txt</source>
        <translation>ANSI comment (*.ans)|*.ans|Text (*.txt)|*.txt</translation>
    </message>
    <message>
        <source>Сохранение данных отменено пользователем!</source>
        <translation>The comment was not exported.</translation>
    </message>
    <message>
        <source>Файл &quot;%1&quot; уже существует. Заменить его?</source>
        <translation>The file &quot;%1&quot; already exists. Replace it?</translation>
    </message>
    <message>
        <source>Не все символы комментария есть в кодовой странице 866: в файле &quot;%1&quot; они заменены знаком &quot;?&quot;.</source>
        <translation>Code page 866 lacks some characters of the comment: in the file &quot;%1&quot; they were replaced with &quot;?&quot;.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; — архив %2: комментарий не записывается поверх него.</source>
        <translation>&quot;%1&quot; is a %2 archive: the comment is not written over it.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; — файл этого комментария: экспорт не записывается поверх него.</source>
        <translation>&quot;%1&quot; is this comment&apos;s own file: the export is not written over it.</translation>
    </message>
    <message>
        <source>В какой кодировке записать комментарий?<byte value="xd"/>
UTF-8: так его получит архиватор.<byte value="xd"/>
Кодовая страница 866: для старых программ просмотра.</source>
        <translation>Which encoding should the comment be written in?<byte value="xd"/>
UTF-8: as the archiver receives it.<byte value="xd"/>
Code page 866: for old viewers.</translation>
    </message>
    <message>
        <source>&amp;UTF-8</source>
        <translation>&amp;UTF-8</translation>
    </message>
    <message>
        <source>&amp;Кодовая страница 866</source>
        <translation>&amp;Code Page 866</translation>
    </message>
    <message>
        <source>Комментарий архива &quot;%1&quot;: %2.</source>
        <translation>The comment of the archive &quot;%1&quot;: %2.</translation>
    </message>
</context>
<context>
    <name>files::CommentFiles</name>
    <message>
        <source>Сохранение данных отменено пользователем!</source>
        <translation>The comment was not saved.</translation>
    </message>
    <message>
        <source>Новый</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Файл не найден.</source>
        <translation>File not found.</translation>
    </message>
    <message>
        <source>Это не файл.</source>
        <translation>This is not a file.</translation>
    </message>
    <message>
        <source>Файл слишком велик для комментария.</source>
        <translation>The file is too large for a comment.</translation>
    </message>
    <message>
        <source>Файл поврежден: документ RTF обрывается.</source>
        <translation>The file is damaged: the RTF document is cut short.</translation>
    </message>
    <message>
        <source>Сохранить изменения в комментарии?</source>
        <translation>Save the changes to the comment?</translation>
    </message>
    <message>
        <source>Загрузка отменена пользователем!</source>
        <translation>No file was opened.</translation>
    </message>
    <message>
        <source>Не удалось открыть файл комментария &quot;%1&quot;.<byte value="xd"/>
%2</source>
        <translation>Could not open the comment file &quot;%1&quot;.<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>Невозможно сохранить пустой комментарий!</source>
        <translation>An empty comment cannot be saved!</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл комментария &quot;%1&quot;.<byte value="xd"/>
%2</source>
        <translation>Could not save the comment file &quot;%1&quot;.<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>В текущей директории имеется файл с таким именем. <byte value="xd"/>
- Если Вы хотите перезаписать существующий файл, нажмите [Да]<byte value="xd"/>
- Для отмены сохранения, нажмите [Нет]</source>
        <translation>A file with this name already exists in this folder.<byte value="xd"/>
- To overwrite the existing file, click [Yes]<byte value="xd"/>
- To cancel saving, click [No]</translation>
    </message>
    <message>
        <source>Файл комментария (*.mcw)|*.mcw</source>
        <translation>Comment file (*.mcw)|*.mcw</translation>
    </message>
</context>
<context>
    <name>files::RtfReader</name>
    <message>
        <source>Файл не является документом RTF.</source>
        <translation>The file is not an RTF document.</translation>
    </message>
    <message>
        <source>В файле больше %L1 символов или %L2 строк текста либо строка длиннее %L3 символов: это не комментарий к архиву.</source>
        <translation>The file has more than %L1 characters or %L2 lines of text, or a line longer than %L3 characters: it is not an archive comment.</translation>
    </message>
</context>
<context>
    <name>platform::Dialogs</name>
    <message>
        <source>Имя файла не задано.</source>
        <translation>No file name given.</translation>
    </message>
    <message>
        <source>Имя файла не может содержать кавычки (&quot;): %1</source>
        <translation>A file name cannot contain quotes (&quot;): %1</translation>
    </message>
</context>
<context>
    <name>platform::FileDialogs</name>
    <message>
        <source>Путь %1 не существует.
Проверьте путь и повторите попытку.</source>
        <translation>The path %1 does not exist.
Check the path and try again.</translation>
    </message>
</context>
<context>
    <name>platform::FileNames</name>
    <message>
        <source>Имя &quot;%1&quot; записано не в кодировке UTF-8, и программа не может передать его системе без искажения. Переименуйте файл или папку.</source>
        <translation>The name &quot;%1&quot; is not written in UTF-8, and the program cannot pass it to the system unchanged. Rename the file or folder.</translation>
    </message>
</context>
<context>
    <name>platform::FileSystem</name>
    <message>
        <source>Режим открытия файла %1 не поддерживается.</source>
        <translation>File open mode %1 is not supported.</translation>
    </message>
    <message>
        <source>Неизвестная системная папка %1.</source>
        <translation>Unknown system folder %1.</translation>
    </message>
    <message>
        <source>Файл %1 является символической ссылкой; запись в него отменена.</source>
        <translation>The file %1 is a symbolic link; writing to it was cancelled.</translation>
    </message>
    <message>
        <source>%1 не является обычным файлом; запись в него отменена.</source>
        <translation>%1 is not a regular file; writing to it was cancelled.</translation>
    </message>
    <message>
        <source>Не удалось создать временную папку %1: %2</source>
        <translation>Could not create the temporary folder %1: %2</translation>
    </message>
    <message>
        <source>Временная папка %1 %2; папка не используется.</source>
        <translation>The temporary folder %1 %2; the folder is not used.</translation>
    </message>
    <message>
        <source>является символической ссылкой</source>
        <translation>is a symbolic link</translation>
    </message>
    <message>
        <source>не является папкой</source>
        <translation>is not a folder</translation>
    </message>
    <message>
        <source>принадлежит другому пользователю</source>
        <translation>belongs to another user</translation>
    </message>
    <message>
        <source>доступна другим пользователям</source>
        <translation>is open to other users</translation>
    </message>
    <message>
        <source>Файл %1 является ссылкой; запись в него отменена.</source>
        <translation>The file %1 is a link; writing to it was cancelled.</translation>
    </message>
</context>
<context>
    <name>platform::Fso</name>
    <message>
        <source>Не удалось создать службу файловой системы.</source>
        <translation>Could not create the file system service.</translation>
    </message>
    <message>
        <source>Служба файловой системы не создана.</source>
        <translation>The file system service was not created.</translation>
    </message>
</context>
<context>
    <name>platform::Prompts</name>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Не сохранять</source>
        <translation>Don&apos;t Save</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>platform::SafeWrite</name>
    <message>
        <source>На диске не хватает места.</source>
        <translation>The disk is full.</translation>
    </message>
    <message>
        <source>Исчерпана дисковая квота.</source>
        <translation>The disk quota is used up.</translation>
    </message>
    <message>
        <source>Нет прав на запись в этот файл или в его папку.</source>
        <translation>No permission to write to this file or its folder.</translation>
    </message>
    <message>
        <source>Диск доступен только для чтения.</source>
        <translation>The disk is read-only.</translation>
    </message>
    <message>
        <source>Ошибка ввода-вывода при записи на диск.</source>
        <translation>Input/output error while writing to the disk.</translation>
    </message>
    <message>
        <source>Папка файла не существует.</source>
        <translation>The file&apos;s folder does not exist.</translation>
    </message>
    <message>
        <source>Файл слишком велик для этого диска.</source>
        <translation>The file is too large for this disk.</translation>
    </message>
    <message>
        <source>Файл с таким именем уже существует.</source>
        <translation>A file with this name already exists.</translation>
    </message>
    <message>
        <source>Запись прервалась: на диск попало %1 байт из %2.</source>
        <translation>Writing stopped: %1 of %2 bytes reached the disk.</translation>
    </message>
    <message>
        <source>Не удалось записать файл &quot;%1&quot;. %2</source>
        <translation>Could not write the file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Имя файла не задано.</source>
        <translation>No file name given.</translation>
    </message>
    <message>
        <source>Символические ссылки образуют петлю; запись отменена.</source>
        <translation>The symbolic links form a loop; writing was cancelled.</translation>
    </message>
    <message>
        <source>Это %1, а не обычный файл; запись в него отменена.</source>
        <translation>This is a %1, not a regular file; writing to it was cancelled.</translation>
    </message>
    <message>
        <source>папка</source>
        <translation>folder</translation>
    </message>
    <message>
        <source>именованный канал</source>
        <translation>named pipe</translation>
    </message>
    <message>
        <source>устройство</source>
        <translation>device</translation>
    </message>
    <message>
        <source>сокет</source>
        <translation>socket</translation>
    </message>
    <message>
        <source>не обычный файл</source>
        <translation>special file</translation>
    </message>
</context>
<context>
    <name>platform::Shell</name>
    <message>
        <source>Не удалось открыть страницу: браузер не найден или не запустился.<byte value="xd"/>
Откройте этот адрес в браузере сами:<byte value="xd"/>
<byte value="xd"/>
%1</source>
        <translation>The page could not be opened: no browser was found, or it did not start.<byte value="xd"/>
Open this address in a browser yourself:<byte value="xd"/>
<byte value="xd"/>
%1</translation>
    </message>
</context>
<context>
    <name>platform::SpliceWrite</name>
    <message>
        <source>Часть нового файла лежит за концом старого; запись отменена.</source>
        <translation>A part of the new file lies past the end of the old one; the write was cancelled.</translation>
    </message>
    <message>
        <source>Файл изменила другая программа, пока писался новый; он оставлен таким, каким она его оставила.</source>
        <translation>Another program changed the file while the new one was being written; it is left as that program left it.</translation>
    </message>
    <message>
        <source>Файл доступен только для чтения: его права не разрешают запись.</source>
        <translation>The file is read-only: its permissions do not allow writing.</translation>
    </message>
    <message>
        <source>Нельзя создать новый файл в папке &quot;%1&quot;: %2</source>
        <translation>A new file cannot be created in the folder &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Система не даёт новому файлу права старого (%1, получилось %2); файл не заменён.</source>
        <translation>The system does not give the new file the old one&apos;s permissions (%1, got %2); the file was not replaced.</translation>
    </message>
    <message>
        <source>%1 Файл мог остаться повреждённым; полный новый файл сохранён рядом: &quot;%2&quot;.</source>
        <translation>%1 The file may be left damaged; the complete new file is kept beside it: &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>У файла есть другие имена (жёсткие ссылки), а часть, которую пришлось бы переписать на месте (%1), больше допустимой (%2).</source>
        <translation>The file has other names (hard links), and the part that would have to be rewritten in place (%1) is larger than allowed (%2).</translation>
    </message>
</context>
</TS>
