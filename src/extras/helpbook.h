#pragma once

#include "extras/chmfile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace extras
{

// One entry of a help file's table of contents. A heading without a page of
// its own has an empty `page`.
struct HelpTopic {
    QString title;
    QString page; // object path inside the help file, "/index.htm"; may carry "#anchor"
    QList<HelpTopic> children;
};

// A compiled help file opened for reading: its pages, its table of contents
// and its index.
class HelpBook final
{
public:
    enum class Status { Closed, Opened, Missing, Unreadable, NoContents };

    // Lists in a contents file nested deeper than this share the deepest
    // level, so that no walk of the tree goes deeper.
    static constexpr int MaxContentsDepth = 32;

    // Opens the help file at `path`; the result tells what went wrong, if
    // anything. With `sha256` (hexadecimal) the file must have that SHA-256
    // before the CHM library reads it (which a damaged file can crash);
    // otherwise it is Unreadable.
    Status Open(const QString& path, const QByteArray& sha256 = {});
    // The SHA-256 of the help file of this name ("pallix.chm", "pallix.en.chm")
    // built with the program, recorded at build time; for any other name a
    // value that no file has.
    static QByteArray BuiltHelpChecksum(const QString& fileName = QStringLiteral("pallix.chm"));
    Status status() const { return m_status; }

    const QList<HelpTopic>& Contents() const { return m_contents; }
    const QList<HelpTopic>& Index() const { return m_index; }
    // The page shown first: the file's default topic, else the first page of
    // the contents.
    QString DefaultPage() const { return m_defaultPage; }
    // Every page the contents name, in contents order, each once and without anchors.
    QStringList ContentsPages() const;

    bool Contains(const QString& page) const { return m_file.Contains(page); }
    std::optional<QByteArray> Read(const QString& page) const { return m_file.Read(page); }

    // Contents and index files (HTML sitemaps): the entries of their lists,
    // nested as the lists are.
    static QList<HelpTopic> ParseSitemap(const QString& html);
    // Makes a sitemap's "Local" value an object path: "a/b.htm" -> "/a/b.htm";
    // "ms-its:x.chm::/b.htm" -> "/b.htm".
    static QString ObjectPath(const QString& local);

private:
    QString DecodeSitemap(const QByteArray& bytes) const;
    void ReadSystem();

    ChmFile m_file;
    Status m_status = Status::Closed;
    QString m_contentsPath;
    QString m_indexPath;
    QString m_defaultPage;
    quint32 m_lcid = 0;
    QList<HelpTopic> m_contents;
    QList<HelpTopic> m_index;
};

} // namespace extras
