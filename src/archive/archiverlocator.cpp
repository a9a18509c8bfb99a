#include "archive/archiverlocator.h"

#include <QDir>
#include <QList>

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

namespace
{

bool isAsciiSpace(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

} // namespace

QString VersionFromBanner(const QByteArray& banner)
{
    // Read by hand rather than by a regular expression: the program looks
    // for the archiver at every start, and the expression engine alone (its
    // code and the compiled pattern) would add 0.4 MB to the program's memory.
    for (const QByteArray& rawLine : banner.split('\n')) {
        const QString line = QString::fromLocal8Bit(rawLine).trimmed();
        if (line.isEmpty())
            continue;
        // "RAR" or "UNRAR", blanks, then the version up to the next blank.
        QStringView rest(line);
        if (rest.startsWith(u"UNRAR"))
            rest = rest.sliced(2);
        if (!rest.startsWith(u"RAR"))
            return {};
        rest = rest.sliced(3);
        qsizetype from = 0;
        while (from < rest.size() && isAsciiSpace(rest[from]))
            ++from;
        if (from == 0)
            return {};
        qsizetype to = from;
        while (to < rest.size() && !isAsciiSpace(rest[to]))
            ++to;
        return rest.sliced(from, to - from).toString();
    }
    return {};
}

} // namespace archive
