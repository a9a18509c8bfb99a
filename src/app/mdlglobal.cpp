#include "app/mdlglobal.h"

#include "app/firstpaintwatcher.h"
#include "app/frmchief.h"
#include "archive/archiverlocator.h"
#include "platform/appinfo.h"
#include "platform/mdldlgbox.h"
#include "platform/mdlfilesystemobjects.h"
#include "platform/mdlregbas.h"
#include "platform/qtfiledialogs.h"
#include "platform/qtprompts.h"
#include "platform/qtshell.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace mdlGlobal
{

int Main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tintnote"));
    QApplication::setApplicationDisplayName(platform::AppTitle());
    QApplication::setApplicationVersion(platform::AppVersion());
    QApplication::setOrganizationName(QStringLiteral("Vestrel Soft"));

    // The interface is Russian, and so are Qt's own dialogs and menus.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    platform::QtPrompts prompts;
    platform::QtShell shell;
    app::Services services;
    services.prompts = &prompts;
    services.shell = &shell;
    archive::SystemArchiverLocator archiverLocator;
    services.archiverLocator = &archiverLocator;
    mdlFileSystemObjects::FileSystemObjects fileSystem(prompts);
    services.fso = &fileSystem;
    const std::unique_ptr<mdlRegBas::Store> settings = mdlRegBas::CreateSystemStore();
    services.settings = settings.get();
    platform::QtFileDialogs fileDialogs;
    mdlDlgBox::DlgBox dialogs(fileDialogs);
    services.dialogs = &dialogs;

    app::frmChief window(services);
    if (!window.Load())
        return 1;
    prompts.SetParentWidget(&window);
    fileDialogs.SetParentWidget(&window);

    if (qEnvironmentVariableIsSet("TINTNOTE_QUIT_AFTER_FIRST_PAINT"))
        application.installEventFilter(new app::FirstPaintWatcher(&application));

    window.show();
    return QApplication::exec();
}

} // namespace mdlGlobal
