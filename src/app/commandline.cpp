/*
 * Turns the program's argument list into a CommandLine record and supplies the texts of help,
 * version and wrong usage. ParseCommandLine owns a QCommandLineParser and lends it to parseWith.
 * parseWith registers every option, lets Qt split the arguments, then checks in a fixed order: the
 * language, help and version, the single mode, options tied to other modes, file names, and each
 * mode's own arguments. The first problem found becomes a Usage result carrying one translated
 * line. Afterwards ParseCommandLine may still take a valid --lang for a Usage result whose
 * language is empty.
 */
#include "app/commandline.h"

#include "app/language.h"
#include "platform/appinfo.h"
#include "platform/filenames.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>

namespace app
{

namespace
{

// The texts of the command line.
struct Text {
    // Lets the free functions here call tr() in the single context app::CommandLine, so all of
    // this file's texts share one translation context.
    Q_DECLARE_TR_FUNCTIONS(app::CommandLine)
};

// A word from the command line in a message, its controls escaped.
QString quoted(const QString& text)
{
    // The guillemets are part of the translatable text, so a translation can use its own quotes;
    // for example, the word x becomes «x» after ShownName has escaped any controls in it.
    return Text::tr("«%1»").arg(platform::ShownName(text));
}

// QCommandLineParser words its errors in English whatever the language; they
// are worded again here, in the interface's language.
QString parseError(const QCommandLineParser& parser)
{
    // Unknown options are checked before anything else, and only the first is reported. Qt gives
    // their names without dashes, so one is put back by length: "q" is shown as «-q» and "foo" as
    // «--foo».
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString& name = unknown.first();
        return Text::tr("неизвестный параметр %1")
            .arg(quoted((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name));
    }
    // The remaining errors are recognised by Qt's English wording, and the captured group is the
    // option as the user wrote it. A text that matches neither pattern is passed on unchanged
    // inside a generic line.
    const QString text = parser.errorText();
    static const QRegularExpression missing(QStringLiteral("^Missing value after '(.*)'\\.$"));
    static const QRegularExpression unexpected(
        QStringLiteral("^Unexpected value after '(.*)'\\.$"));
    if (const QRegularExpressionMatch match = missing.match(text); match.hasMatch())
        return Text::tr("после %1 нужно значение").arg(quoted(match.captured(1)));
    if (const QRegularExpressionMatch match = unexpected.match(text); match.hasMatch())
        return Text::tr("у параметра %1 не бывает значения")
            .arg(quoted(match.captured(1).section(u'=', 0, 0)));
    return Text::tr("неверная командная строка: %1").arg(text);
}

// The code page of a --charset value; 0 for a name not offered.
int charsetCodePage(const QString& name)
{
    // Case and surrounding spaces are ignored, and each code page accepts its number and two
    // names. For example, " CP866 " becomes "cp866" and gives 866, while "koi8-r" gives 0, which
    // the Encode branch reports.
    const QString key = name.trimmed().toLower();
    if (key == u"utf-8" || key == u"utf8" || key == u"65001")
        return 65001;
    if (key == u"866" || key == u"cp866" || key == u"ibm866")
        return 866;
    if (key == u"437" || key == u"cp437" || key == u"ibm437")
        return 437;
    return 0;
}

// The language is left empty here; ParseCommandLine may fill it afterwards.
CommandLine usage(const QString& error)
{
    CommandLine result;
    result.mode = RunMode::Usage;
    result.error = error;
    return result;
}

CommandLine parseWith(QCommandLineParser& parser, const QStringList& arguments)
{
    // The description stays empty because help comes from HelpText, not from the parser. Options
    // after file names still count as options, so "FILE --encode" works. Compacted short options
    // let "-hv" mean -h and -v.
    parser.setApplicationDescription(QString());
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);

    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  Text::tr("Показать справку."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     Text::tr("Показать версию."));
    const QCommandLineOption encode(QStringLiteral("encode"),
                                    Text::tr("Вывести байты комментария для архиватора."));
    const QCommandLineOption attach(QStringLiteral("attach"),
                                    Text::tr("Добавить комментарий к архивам."));
    const QCommandLineOption show(QStringLiteral("show"), Text::tr("Вывести комментарий архива."));
    const QCommandLineOption extract(QStringLiteral("extract"),
                                     Text::tr("Сохранить комментарий архива в файл."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    Text::tr("Файл результата."), QStringLiteral("OUT"));
    const QCommandLineOption charset(QStringLiteral("charset"), Text::tr("Кодировка."),
                                     QStringLiteral("CHARSET"));
    const QCommandLineOption jobs({QStringLiteral("j"), QStringLiteral("jobs")},
                                  Text::tr("Архиваторов одновременно."), QStringLiteral("N"));
    const QCommandLineOption force(QStringLiteral("force"),
                                   Text::tr("Добавлять, даже если проверки не пройдены."));
    const QCommandLineOption writer(QStringLiteral("writer"),
                                    Text::tr("Кто пишет комментарии RAR 5: program или archiver."),
                                    QStringLiteral("WRITER"));
    const QCommandLineOption plain(QStringLiteral("plain"),
                                   Text::tr("Текст без управляющих последовательностей."));
    const QCommandLineOption lang(QStringLiteral("lang"), Text::tr("Язык интерфейса: ru или en."),
                                  QStringLiteral("LANG"));
    // Registering every option before parse tells Qt which ones take a value (-o, --charset, -j,
    // --writer, --lang).
    parser.addOptions({help, version, encode, attach, show, extract, output, charset, jobs, force,
                       writer, plain, lang});

    // Qt's own error text is reworded by parseError before it is returned.
    if (!parser.parse(arguments))
        return usage(parseError(parser));

    // --lang goes with every mode; the last one given counts.
    const QString language = parser.isSet(lang) ? parser.values(lang).constLast() : QString();
    // An unknown language stops the parse even when --help or --version is also given.
    if (parser.isSet(lang) && !LanguageFromCode(language))
        return usage(Text::tr("неизвестный язык %1: можно ru или en").arg(quoted(language)));

    // Help wins over version and over every mode, and none of the later checks run. So "--encode x
    // --help" and "--help --jobs 0" both give Help.
    if (parser.isSet(help)) {
        CommandLine result;
        result.mode = RunMode::Help;
        result.language = language;
        return result;
    }
    if (parser.isSet(version)) {
        CommandLine result;
        result.mode = RunMode::Version;
        result.language = language;
        return result;
    }

    CommandLine result;
    result.language = language;
    // The loop counts every mode that is set instead of stopping at the first, so that two modes
    // can be refused. With none set, the mode stays Window; with exactly one, the mode is that
    // one.
    int modes = 0;
    for (const auto& [option, mode] :
         {std::pair{&encode, RunMode::Encode}, std::pair{&attach, RunMode::Attach},
          std::pair{&show, RunMode::Show}, std::pair{&extract, RunMode::Extract}}) {
        if (parser.isSet(*option)) {
            result.mode = mode;
            ++modes;
        }
    }
    if (modes > 1)
        return usage(Text::tr("режимы --encode, --attach, --show и --extract не "
                              "сочетаются: выберите один"));

    // Options that only one mode understands.
    const auto onlyWith = [&](const QCommandLineOption& option, const QString& name,
                              std::initializer_list<RunMode> modesAllowed,
                              const QString& where) -> QString {
        // Gives an empty string when the option is absent or the chosen mode is allowed, and the
        // message otherwise. result.mode is read by reference, so this must run after the mode
        // loop. Window mode allows none of these options.
        if (!parser.isSet(option))
            return {};
        for (RunMode allowed : modesAllowed)
            if (result.mode == allowed)
                return {};
        return Text::tr("параметр %1 действует только с %2").arg(name, where);
    };
    // All six messages are built before the loop, and the first non-empty one in this order is
    // reported. For example, "-o x --jobs 2" with no mode reports -o.
    for (const QString& misuse :
         {onlyWith(output, QStringLiteral("-o"), {RunMode::Encode, RunMode::Extract},
                   Text::tr("--encode и --extract")),
          onlyWith(charset, QStringLiteral("--charset"), {RunMode::Encode},
                   QStringLiteral("--encode")),
          onlyWith(jobs, QStringLiteral("--jobs"), {RunMode::Attach}, QStringLiteral("--attach")),
          onlyWith(force, QStringLiteral("--force"), {RunMode::Attach}, QStringLiteral("--attach")),
          onlyWith(writer, QStringLiteral("--writer"), {RunMode::Attach},
                   QStringLiteral("--attach")),
          onlyWith(plain, QStringLiteral("--plain"), {RunMode::Show, RunMode::Attach},
                   Text::tr("--show и --attach"))}) {
        if (!misuse.isEmpty())
            return usage(misuse);
    }

    // An empty file name, such as an argument given as "", is refused in every mode, before each
    // mode counts its files.
    const QStringList positional = parser.positionalArguments();
    for (const QString& name : positional)
        if (name.isEmpty())
            return usage(Text::tr("пустое имя файла"));
    // A repeated -o is refused, unlike --lang and --writer, where the last value is taken.
    const QStringList outputs = parser.values(output);
    if (outputs.size() > 1)
        return usage(Text::tr("параметр -o указан больше одного раза"));
    // This catches an -o that is given with an empty value; an absent -o is allowed here.
    if (parser.isSet(output) && outputs.first().isEmpty())
        return usage(Text::tr("пустое имя файла после -o"));
    // value() gives an empty string when -o is absent, which Encode takes to mean standard output.
    result.output = parser.value(output);

    switch (result.mode) {
    case RunMode::Window:
        if (positional.size() > 1)
            return usage(Text::tr("окну можно передать только один файл комментария"));
        // value(0) gives an empty string when no file is named, and the window reads that as "open
        // the last comment".
        result.commentFile = positional.value(0);
        break;
    case RunMode::Encode:
        if (positional.size() != 1)
            return usage(Text::tr("--encode ждет один файл комментария"));
        result.commentFile = positional.first();
        // codePage stays 0 unless --charset is given; 0 means the target of the platform.
        if (parser.isSet(charset)) {
            result.codePage = charsetCodePage(parser.value(charset));
            if (result.codePage == 0)
                return usage(Text::tr("неизвестная кодировка %1: можно utf-8, 866 или 437")
                                 .arg(quoted(parser.value(charset))));
        }
        break;
    case RunMode::Attach: {
        // The first file is the comment and all the others are archives. Repeated archives are
        // kept as given.
        if (positional.size() < 2)
            return usage(Text::tr("--attach ждет файл комментария и хотя бы один архив"));
        result.commentFile = positional.first();
        result.archives = positional.mid(1);
        result.force = parser.isSet(force);
        result.plain = parser.isSet(plain);
        if (parser.isSet(writer)) {
            // The last --writer counts, and only these two words in exactly this case are
            // accepted.
            result.writer = parser.values(writer).constLast();
            if (result.writer != QLatin1String("program") &&
                result.writer != QLatin1String("archiver"))
                return usage(Text::tr("--writer ждет program или archiver, а не %1")
                                 .arg(quoted(result.writer)));
        }
        if (parser.isSet(jobs)) {
            bool number = false;
            // A text that is not a number, a zero or anything above MaxJobs is refused. For
            // example, "4" gives 4, and "65" or "x" gives a usage error. Without --jobs the value
            // stays 1.
            result.jobs = parser.value(jobs).toInt(&number);
            if (!number || result.jobs < 1 || result.jobs > MaxJobs)
                return usage(Text::tr("--jobs ждет число от 1 до %1, а не %2")
                                 .arg(MaxJobs)
                                 .arg(quoted(parser.value(jobs))));
        }
        break;
    }
    case RunMode::Show:
        if (positional.size() != 1)
            return usage(Text::tr("--show ждет один архив"));
        result.archive = positional.first();
        result.plain = parser.isSet(plain);
        break;
    case RunMode::Extract:
        if (positional.size() != 1)
            return usage(Text::tr("--extract ждет один архив"));
        // Extract has no standard-output form, so a missing -o is refused here.
        if (result.output.isEmpty())
            return usage(Text::tr("--extract ждет файл комментария после -o"));
        result.archive = positional.first();
        break;
    // Help and Version have already returned, and the mode loop never chooses Usage, so these
    // cases only complete the switch.
    case RunMode::Help:
    case RunMode::Version:
    case RunMode::Usage:
        break;
    }
    return result;
}

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // parseWith fills language only after --lang has been accepted, so a result rejected earlier,
    // such as one with an unknown option, comes back with an empty language.
    CommandLine result = parseWith(parser, arguments);
    // A wrong command line is told in the language it asks for, when it names
    // one before what is wrong.
    if (result.mode == RunMode::Usage && result.language.isEmpty()) {
        // The last --lang is taken only when LanguageFromCode accepts it. An unknown code such as
        // "de" leaves language empty, so the message keeps the translation that is installed.
        const QStringList languages = parser.values(QStringLiteral("lang"));
        if (!languages.isEmpty() && LanguageFromCode(languages.constLast()))
            result.language = languages.constLast();
    }
    return result;
}

QString HelpText()
{
    // The help text is a single translatable string, so a translation can rewrap its aligned
    // columns. It ends with a line break, as the header requires.
    return Text::tr(
        "Использование:\n"
        "  tintnote [FILE]\n"
        "  tintnote --encode FILE [-o OUT] [--charset utf-8|866|437]\n"
        "  tintnote --attach FILE ARCHIVE... [--jobs N] [--force] [--plain]\n"
        "                  [--writer program|archiver]\n"
        "  tintnote --show ARCHIVE [--plain]\n"
        "  tintnote --extract ARCHIVE -o FILE.mcw\n"
        "\n"
        "Цветные комментарии для архивов RAR и ZIP. Комментарии ZIP и RAR 5 программа\n"
        "пишет сама; RAR 4 и архивы, которые она не берет (зашифрованные заголовки,\n"
        "запись для восстановления, блокировка, не первый том), - архиватор rar.\n"
        "\n"
        "Режимы:\n"
        "  (без режима)      Открыть окно; FILE (файл комментария .mcw или текст\n"
        "                    ANSI) открывается вместо последнего комментария.\n"
        "  --encode FILE     Вывести байты, которые получит архиватор, в OUT или\n"
        "                    на стандартный вывод.\n"
        "  --attach FILE ARCHIVE...\n"
        "                    Добавить комментарий из FILE к каждому архиву.\n"
        "  --show ARCHIVE    Вывести комментарий архива так, как его покажет консоль.\n"
        "  --extract ARCHIVE Сохранить комментарий архива в файл комментария.\n"
        "\n"
        "Параметры:\n"
        "  -o, --output OUT  Файл результата (--encode, --extract).\n"
        "  --charset CHARSET Кодировка для --encode: utf-8, 866 или 437\n"
        "                    (по умолчанию та, что получит архиватор на этой системе).\n"
        "  -j, --jobs N      Сколько архиваторов запускать одновременно (--attach,\n"
        "                    по умолчанию 1, не больше 64).\n"
        "  --force           Добавлять комментарий, даже если проверки перед\n"
        "                    добавлением не пройдены (--attach).\n"
        "  --writer WRITER   Кто пишет комментарии RAR 5 (--attach): program - сама\n"
        "                    программа (архиватор берет архивы, которые она не\n"
        "                    пишет), archiver - архиватор RAR. По умолчанию\n"
        "                    архиватор, если он установлен, иначе программа.\n"
        "  --plain           Текст без управляющих последовательностей (--show); для\n"
        "                    --attach: комментарий архивов ZIP без них, ведь программы\n"
        "                    для ZIP показывают их как текст.\n"
        "  --lang LANG       Язык интерфейса и сообщений: ru или en (по умолчанию\n"
        "                    язык системы).\n"
        "  -h, --help        Показать эту справку.\n"
        "  -v, --version     Показать версию.\n"
        "\n"
        "Коды завершения: 0 - успех; 1 - ошибка (для --attach: хотя бы один архив\n"
        "не получил комментарий); 2 - неверная командная строка; 130 - прервано\n"
        "нажатием Ctrl+C.\n");
}

QString VersionText()
{
    // The version line is not translated; only the number from AppVersion changes.
    return QStringLiteral("tintnote %1\n").arg(platform::AppVersion());
}

QString UsageErrorText(const QString& error)
{
    // With the error "X", the result is "tintnote: X" followed by the line that points to --help.
    return Text::tr("tintnote: %1\nСправка: tintnote --help\n").arg(error);
}

} // namespace app
