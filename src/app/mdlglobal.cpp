#include "app/mdlglobal.h"

#include "app/commandline.h"
#include "app/consolemodes.h"
#include "app/firstpaintwatcher.h"
#include "app/frmchief.h"
#include "app/identity.h"
#include "app/systemservices.h"
#include "platform/appinfo.h"
#include "platform/consoleio.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace mdlGlobal
{

// No display name: the window system would append it to every title that does
// not end with it ("О программе... — Tintnote"), and each title is exactly
// the text the program gives it.
void NameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("tintnote"));
    QCoreApplication::setApplicationVersion(platform::AppVersion());
    QCoreApplication::setOrganizationName(QStringLiteral("Vestrel Soft"));
}

namespace
{

// The modes without a window run without a display: Qt Gui classes, where
// they are needed, on the offscreen platform.
int runConsole(int argc, char* argv[], const app::CommandLine& commandLine)
{
    platform::PrepareConsole();
    app::StandardConsole console;
    if (app::ConsoleModeNeedsGui(commandLine.mode)) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
        QGuiApplication application(argc, argv);
        NameApplication();
        return app::RunConsoleMode(commandLine, console);
    }
    QCoreApplication application(argc, argv);
    NameApplication();
    return app::RunConsoleMode(commandLine, console);
}

} // namespace

int Main(int argc, char* argv[])
{
    // A name the program could only pass on changed would reach another file.
    if (const QString refused = platform::UnrepresentableArgument(argc, argv); !refused.isEmpty()) {
        platform::WriteText(
            platform::StdStream::Err,
            app::UsageErrorText(QStringLiteral("аргумент «%1» записан не в кодировке UTF-8: "
                                               "такое имя файла нельзя передать без искажения; "
                                               "переименуйте файл")
                                    .arg(refused)));
        return app::ExitUsage;
    }
    const app::CommandLine commandLine =
        app::ParseCommandLine(platform::ProcessArguments(argc, argv));
    switch (commandLine.mode) {
    case app::RunMode::Help:
        platform::WriteText(platform::StdStream::Out, app::HelpText());
        return app::ExitSuccess;
    case app::RunMode::Version:
        platform::WriteText(platform::StdStream::Out, app::VersionText());
        return app::ExitSuccess;
    case app::RunMode::Usage:
        platform::WriteText(platform::StdStream::Err, app::UsageErrorText(commandLine.error));
        return app::ExitUsage;
    case app::RunMode::Window:
        break;
    default:
        return runConsole(argc, argv, commandLine);
    }

    QApplication application(argc, argv);
    NameApplication();
    app::SetUpIdentity();

    // The interface is Russian, and so are Qt's own dialogs and menus.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    app::SystemServices services;
    app::frmChief window(services.services());
    if (!window.Load(commandLine.commentFile))
        return 1;
    services.SetParentWidget(&window);

    if (qEnvironmentVariableIsSet("TINTNOTE_QUIT_AFTER_FIRST_PAINT"))
        application.installEventFilter(new app::FirstPaintWatcher(&application));

    window.show();
    return QApplication::exec();
}

} // namespace mdlGlobal
