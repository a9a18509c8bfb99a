#include "archive/archiverlocator.h"

#include <QDir>
#include <QList>
#include <QRegularExpression>

namespace archive
{

QString StripLastComponent(const QString& text, QChar separator)
{
    // The last character is never looked at: a separator at the very end is
    // passed over.
    for (qsizetype k = text.size() - 2; k >= 0; --k)
        if (text.at(k) == separator)
            return text.left(k);
    return {};
}

void ArchiverLocator::ReadVersion(const QString&, QObject*,
                                  std::function<void(const QString&)> ready)
{
    ready(QString());
}

QStringList AbsoluteSearchFolders(const QString& pathValue)
{
    QStringList folders;
    for (const QString& entry : pathValue.split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(entry))
            folders.append(entry);
    }
    return folders;
}

QString VersionFromBanner(const QByteArray& banner)
{
    for (const QByteArray& rawLine : banner.split('\n')) {
        const QString line = QString::fromLocal8Bit(rawLine).trimmed();
        if (line.isEmpty())
            continue;
        static const QRegularExpression pattern(QStringLiteral("^(?:UN)?RAR\\s+(\\S+)"));
        const QRegularExpressionMatch match = pattern.match(line);
        return match.hasMatch() ? match.captured(1) : QString();
    }
    return {};
}

} // namespace archive
