#include "app/program.h"

#include <QString>
#include <QtGlobal>

namespace
{

QtMessageHandler qtHandler = nullptr;

// Without XDG_RUNTIME_DIR (cron, sudo, a login without a desktop session) Qt
// warns on standard error and takes a private folder of its own; the
// program's temporary files have their own fallback (README, "Where things
// are kept"). That one warning would only be noise in a script's output:
// everything else Qt says still reaches the standard handler.
void withoutRuntimeFolderWarning(QtMsgType type, const QMessageLogContext& context,
                                 const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR not set"))
        return;
    qtHandler(type, context, message);
}

} // namespace

int main(int argc, char* argv[])
{
    qtHandler = qInstallMessageHandler(withoutRuntimeFolderWarning);
    return app::Main(argc, argv);
}
