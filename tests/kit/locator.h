#pragma once
// The test kit's archiver lookup.

#include "archive/archiverlocator.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace kit
{

// An archiver lookup that finds what it is told. A version left empty is
// read "from the archiver" as 6.24, after the start-up.
class FixedLocator final : public archive::ArchiverLocator
{
public:
    archive::ArchiverInfo info{true, QStringLiteral("/opt/rar/rar"), QStringLiteral("7.01")};
    int calls = 0;
    QStringList asked; // executables whose version was read

    archive::ArchiverInfo Locate() override
    {
        ++calls;
        return info;
    }
    void ReadVersion(const QString& executable, QObject* context,
                     std::function<void(const QString&)> ready) override
    {
        asked << executable;
        QTimer::singleShot(0, context, [ready] { ready(QStringLiteral("6.24")); });
    }
};

} // namespace kit
