#include "app/program.h"

#include "app/commandline.h"
#include "app/consolemodes.h"
#include "app/firstpaintwatcher.h"
#include "app/identity.h"
#include "app/language.h"
#include "app/mainwindow.h"
#include "app/systemservices.h"
#include "platform/appinfo.h"
#include "platform/consoleio.h"
#include "platform/settings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>

#include <memory>

namespace app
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

// The texts of the program's entry.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(app::Main)
};

// The interface's language, chosen once the application object exists and
// before any text is made: --lang, else the stored setting, else the system's.
app::Language chooseLanguage(const app::CommandLine& commandLine)
{
    const std::unique_ptr<settings::Store> store = settings::CreateSystemStore();
    const QLocale system = QLocale::system();
    return app::ChooseLanguage(system.name(), system.uiLanguages(), commandLine.language,
                               settings::Language(*store));
}

// What the command line asks for, once the application and the translations
// are in place (its messages are made in the chosen language). `refused` is
// an argument that is no UTF-8 text, if there is one.
int run(const QStringList& arguments, const QString& refused)
{
    // A name the program could only pass on changed would reach another file.
    if (!refused.isEmpty()) {
        platform::WriteText(platform::StdStream::Err,
                            app::UsageErrorText(Text::tr("аргумент «%1» записан не в кодировке "
                                                         "UTF-8: такое имя файла нельзя передать "
                                                         "без искажения; переименуйте файл")
                                                    .arg(refused)));
        return app::ExitUsage;
    }
    const app::CommandLine commandLine = app::ParseCommandLine(arguments);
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
    default: {
        app::StandardConsole console;
        return app::RunConsoleMode(commandLine, console);
    }
    }

    app::SetUpIdentity();
    app::SystemServices services;
    app::MainWindow window(services.services());
    if (!window.Load(commandLine.commentFile))
        return 1;
    services.SetParentWidget(&window);

    if (qEnvironmentVariableIsSet("TINTNOTE_QUIT_AFTER_FIRST_PAINT"))
        qApp->installEventFilter(new app::FirstPaintWatcher(qApp));

    window.show();
    return QApplication::exec();
}

} // namespace

int Main(int argc, char* argv[])
{
    const QStringList arguments = platform::ProcessArguments(argc, argv);
    const QString refused = platform::UnrepresentableArgument(argc, argv);
    // The command line is read twice: first for the application object its
    // mode needs and the language it asks for, then (in run) with the
    // translations installed, so that its messages are in that language.
    const app::CommandLine first = app::ParseCommandLine(arguments);

    // The window needs the whole of Qt Widgets; the modes without a window run
    // without a display: Qt Gui classes, where they are needed, on the
    // offscreen platform; help, version and usage need Qt Core only.
    std::unique_ptr<QCoreApplication> application;
    if (first.mode == app::RunMode::Window && refused.isEmpty()) {
        application = std::make_unique<QApplication>(argc, argv);
    } else if (app::IsConsoleMode(first.mode) && refused.isEmpty()) {
        platform::PrepareConsole();
        if (app::ConsoleModeNeedsGui(first.mode)) {
            qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
            application = std::make_unique<QGuiApplication>(argc, argv);
        } else {
            application = std::make_unique<QCoreApplication>(argc, argv);
        }
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    NameApplication();
    const app::Translations translations(chooseLanguage(first));
    return run(arguments, refused);
}

} // namespace app
