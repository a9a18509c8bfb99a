/*
 * Reads a compiled help file into a contents tree and an index tree. Open clears the previous
 * state and can check the file's SHA-256 before opening it through ChmFile. ReadSystem then takes
 * the contents path, index path, default page and language from #SYSTEM, and Open falls back to
 * the first .hhc and .hhk files when those paths are missing. ParseSitemap turns each sitemap's
 * ul, object and param tags into a flat list of topics with depths, and BuildTree nests that list
 * without recursion. DecodeSitemap chooses its fallback code page from the language that
 * ReadSystem stores, so ReadSystem must run first.
 */
#include "extras/helpbook.h"

#include "extras/helpchecksum.h"
#include "platform/codepage.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <utility>
#include <vector>

namespace extras
{

namespace
{

// A parsed topic with the depth of its list, before BuildTree places it.
struct FlatTopic {
    int depth;
    HelpTopic topic;
};

// Builds the tree of the flat entries without recursion. An entry deeper than
// the one before it hangs under that one (or, when its level has none yet,
// joins the level itself); a shallower one goes back up.
QList<HelpTopic> BuildTree(const std::vector<FlatTopic>& flat)
{
    QList<HelpTopic> roots;
    if (flat.empty())
        return roots;
    // One stack entry: the level's depth and the list its topics are appended to.
    struct Level {
        int depth;
        QList<HelpTopic>* topics;
    };
    // Only the list of the deepest level grows while it is on the stack, so
    // the pointers to the lists above it stay valid.
    std::vector<Level> levels{{flat.front().depth, &roots}};
    for (const FlatTopic& entry : flat) {
        // Drops deeper levels but always keeps the bottom one, so the entry lands on a level no
        // deeper than itself.
        while (levels.size() > 1 && levels.back().depth > entry.depth)
            levels.pop_back();
        Level& level = levels.back();
        if (level.depth > entry.depth) {
            level.depth = entry.depth; // shallower than the first entry: a new top
        } else if (level.depth < entry.depth) {
            // A deeper entry goes under the last topic of the current level, or into the level's
            // own list while that list is empty. Example: depths 0, 1, 1, 0 give one root with two
            // children, then a second root.
            QList<HelpTopic>* under =
                level.topics->isEmpty() ? level.topics : &level.topics->last().children;
            levels.push_back({entry.depth, under});
        }
        levels.back().topics->append(entry.topic);
    }
    return roots;
}

// Replaces decimal and hexadecimal character references and six named ones. An unknown name, or a
// code above 0x10FFFF, is kept as written. Example: "a&amp;b&#x41;" becomes "a&bA".
QString DecodeEntities(QString text)
{
    static const QRegularExpression entity(QStringLiteral("&(#x[0-9a-fA-F]+|#[0-9]+|[a-zA-Z]+);"));
    QString out;
    qsizetype last = 0;
    auto it = entity.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        // Text between the matches is copied unchanged.
        out += QStringView(text).mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        QString replacement = m.captured(0);
        bool ok = false;
        if (name.startsWith(u"#x") || name.startsWith(u"#X")) {
            const uint code = name.mid(2).toUInt(&ok, 16);
            if (ok && code <= 0x10FFFF)
                replacement = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        } else if (name.startsWith(u'#')) {
            const uint code = name.mid(1).toUInt(&ok, 10);
            if (ok && code <= 0x10FFFF)
                replacement = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        } else if (name == u"amp") {
            replacement = QStringLiteral("&");
        } else if (name == u"quot") {
            replacement = QStringLiteral("\"");
        } else if (name == u"lt") {
            replacement = QStringLiteral("<");
        } else if (name == u"gt") {
            replacement = QStringLiteral(">");
        } else if (name == u"apos") {
            replacement = QStringLiteral("'");
        } else if (name == u"nbsp") {
            replacement = QString(QChar(0xA0));
        }
        out += replacement;
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

// The value of attribute `name` (in any case) in the attribute text of a tag.
QString Attribute(const QString& attributes, QStringView name)
{
    // Matches name=value with a double-quoted, single-quoted or bare value; just one of groups 2
    // to 4 is set, and its text is decoded. The first attribute with that name wins. An attribute
    // without '=' is not matched.
    static const QRegularExpression attribute(
        QStringLiteral(R"re(([A-Za-z_:][-A-Za-z0-9_:.]*)\s*=\s*)re"
                       R"re((?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))re"));
    auto it = attribute.globalMatch(attributes);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.captured(1).compare(name, Qt::CaseInsensitive) == 0) {
            for (int group = 2; group <= 4; ++group) {
                if (m.capturedStart(group) >= 0)
                    return DecodeEntities(m.captured(group));
            }
        }
    }
    // A missing attribute gives the same empty string as an empty value.
    return {};
}

// Code page of a sitemap: its own charset declaration, else the language of
// the help file, else Western.
int SitemapCodePage(const QByteArray& bytes, quint32 lcid)
{
    static const QRegularExpression charset(
        QStringLiteral(R"(charset\s*=\s*["']?\s*([-A-Za-z0-9_]+))"),
        QRegularExpression::CaseInsensitiveOption);
    // Only the first 2048 bytes are searched, read as Latin-1 so each byte is one character
    // whatever the encoding.
    const auto m = charset.match(QString::fromLatin1(bytes.left(2048)));
    if (m.hasMatch()) {
        const QString name = m.captured(1).toLower();
        if (name == u"utf-8" || name == u"utf8")
            return 65001;
        // A name such as "windows-1251" gives its number, here 1251. An unknown name falls through
        // to the language.
        static const QRegularExpression numbered(QStringLiteral("^(?:windows-|cp|x-cp)(\\d+)$"));
        const auto n = numbered.match(name);
        if (n.hasMatch())
            return n.captured(1).toInt();
        if (name == u"koi8-r")
            return 20866;
    }
    // The low 10 bits of the language identifier are the primary language, so every regional
    // variant of a listed language maps the same way.
    switch (lcid & 0x3FF) {
    case 0x02: // Bulgarian
    case 0x19: // Russian
    case 0x22: // Ukrainian
    case 0x23: // Belarusian
        return 1251;
    default:
        return 1252;
    }
}

// Every page of the tree in contents order, each once, without recursion.
void CollectPages(const QList<HelpTopic>& topics, QStringList& pages)
{
    // Depth-first, with an explicit stack of (list, next index) pairs, so a parent's page comes
    // before its children's. The fragment after '#' is dropped, so "/a.htm#x" and "/a.htm" count
    // as one page.
    QSet<QString> seen;
    std::vector<std::pair<const QList<HelpTopic>*, qsizetype>> stack{{&topics, 0}};
    while (!stack.empty()) {
        // Bound by reference, so next++ advances the stored index. Neither name is used after
        // push_back, which may move the stack's storage.
        auto& [list, next] = stack.back();
        if (next >= list->size()) {
            stack.pop_back();
            continue;
        }
        const HelpTopic& topic = list->at(next++);
        if (!topic.page.isEmpty()) {
            const QString page = topic.page.section(u'#', 0, 0);
            if (!seen.contains(page)) {
                seen.insert(page);
                pages.append(page);
            }
        }
        if (!topic.children.isEmpty())
            stack.push_back({&topic.children, 0});
    }
}

QString FindFileWithSuffix(const QStringList& files, QStringView suffix)
{
    // Compared without regard to case; the first match in the order Files gives wins.
    for (const QString& file : files) {
        if (file.endsWith(suffix, Qt::CaseInsensitive))
            return file;
    }
    return {};
}

// The file's SHA-256 in lower-case hexadecimal; empty when it cannot be read.
QByteArray FileSha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads the whole file through the hash. A read error gives an empty result, which never
    // equals a non-empty expected value.
    if (!hash.addData(&file))
        return {};
    return hash.result().toHex();
}

} // namespace

// Looks the name up in BuiltHelpFiles. An unknown name gets a text no hexadecimal digest can
// equal, so Open given it reports Unreadable.
QByteArray HelpBook::BuiltHelpChecksum(const QString& fileName)
{
    for (const BuiltHelpFileEntry& entry : BuiltHelpFiles) {
        if (fileName == QLatin1String(entry.name))
            return QByteArray(entry.sha256);
    }
    return QByteArrayLiteral("not a help file built with the program");
}

HelpBook::Status HelpBook::Open(const QString& path, const QByteArray& sha256)
{
    // Everything from the previous file is cleared first, so a failed Open leaves an empty book.
    // Each outcome is also stored in m_status.
    m_contents.clear();
    m_index.clear();
    m_contentsPath.clear();
    m_indexPath.clear();
    m_defaultPage.clear();
    m_lcid = 0;

    m_file.Close();
    if (!QFile::exists(path))
        return m_status = Status::Missing;
    // An empty sha256 skips the check. The expected value is compared in lower case, the form
    // FileSha256 returns.
    if (!sha256.isEmpty() && FileSha256(path) != sha256.toLower())
        return m_status = Status::Unreadable;
    if (!m_file.Open(path))
        return m_status = Status::Unreadable;

    ReadSystem();
    const QStringList files = m_file.Files();
    // A path from #SYSTEM that is missing or absent from the file is replaced by the first file
    // with the matching suffix.
    if (m_contentsPath.isEmpty() || !m_file.Contains(m_contentsPath))
        m_contentsPath = FindFileWithSuffix(files, u".hhc");
    if (m_indexPath.isEmpty() || !m_file.Contains(m_indexPath))
        m_indexPath = FindFileWithSuffix(files, u".hhk");

    // The tree stays empty when the object cannot be read or no path was found.
    if (const auto contents = m_file.Read(m_contentsPath); contents && !m_contentsPath.isEmpty())
        m_contents = ParseSitemap(DecodeSitemap(*contents));
    if (const auto index = m_file.Read(m_indexPath); index && !m_indexPath.isEmpty())
        m_index = ParseSitemap(DecodeSitemap(*index));

    const QStringList pages = ContentsPages();
    // Without a single page in the contents, the book is closed and reported as NoContents; an
    // index alone does not count.
    if (pages.isEmpty()) {
        m_file.Close();
        return m_status = Status::NoContents;
    }
    // The default page from #SYSTEM is kept only if its file, without the fragment, is in the help
    // file; otherwise the first contents page is used.
    if (m_defaultPage.isEmpty() || !m_file.Contains(m_defaultPage.section(u'#', 0, 0)))
        m_defaultPage = pages.first();
    return m_status = Status::Opened;
}

QStringList HelpBook::ContentsPages() const
{
    QStringList pages;
    CollectPages(m_contents, pages);
    return pages;
}

// The "#SYSTEM" object: a version number, then records of a 16-bit code, a
// 16-bit length and that many bytes. Code 0 names the contents file, 1 the
// index, 2 the default topic, 4 starts with the language identifier.
void HelpBook::ReadSystem()
{
    const auto system = m_file.Read(QStringLiteral("/#SYSTEM"));
    if (!system)
        return;
    const QByteArray& data = *system;
    // A field ends at its first NUL, and its bytes are read as Latin-1.
    auto text = [&](qsizetype at, qsizetype length) {
        QByteArray value = data.mid(at, length);
        const qsizetype nul = value.indexOf('\0');
        if (nul >= 0)
            value.truncate(nul);
        return QString::fromLatin1(value);
    };
    // Records start after the 4-byte version.
    qsizetype at = 4;
    while (at + 4 <= data.size()) {
        const quint16 code = qFromLittleEndian<quint16>(data.constData() + at);
        const quint16 length = qFromLittleEndian<quint16>(data.constData() + at + 2);
        at += 4;
        // A record running past the end stops the reading; the fields read so far stay.
        if (at + length > data.size())
            break;
        switch (code) {
        case 0:
            m_contentsPath = ObjectPath(text(at, length));
            break;
        case 1:
            m_indexPath = ObjectPath(text(at, length));
            break;
        case 2:
            m_defaultPage = ObjectPath(text(at, length));
            break;
        case 4:
            // Only the first 4 bytes of record 4 are taken as the identifier.
            if (length >= 4)
                m_lcid = qFromLittleEndian<quint32>(data.constData() + at);
            break;
        default:
            break;
        }
        at += length;
    }
}

QString HelpBook::DecodeSitemap(const QByteArray& bytes) const
{
    // The fallback depends on m_lcid, so the result is right only after ReadSystem has run.
    return platform::codepage::ToUnicode(SitemapCodePage(bytes, m_lcid), bytes);
}

QList<HelpTopic> HelpBook::ParseSitemap(const QString& html)
{
    // Only ul, object and param tags are looked at. li tags and all text between tags are ignored,
    // so a title comes only from a Name param.
    static const QRegularExpression tag(QStringLiteral(R"(<\s*(/?)\s*(ul|object|param)\b([^>]*)>)"),
                                        QRegularExpression::CaseInsensitiveOption);
    std::vector<FlatTopic> flat;
    int depth = -1; // inside the first list the entries are at depth 0
    bool inTopic = false;
    HelpTopic current;

    auto it = tag.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        const bool closing = !m.captured(1).isEmpty();
        const QString name = m.captured(2).toLower();
        if (name == u"ul") {
            // Deeper lists than any real help file has share the deepest level.
            depth = std::clamp(depth + (closing ? -1 : 1), -1, HelpBook::MaxContentsDepth);
        } else if (name == u"object") {
            if (!closing) {
                // Only objects of type text/sitemap are topics; the params of any other object are
                // skipped.
                inTopic = Attribute(m.captured(3), u"type")
                              .compare(u"text/sitemap", Qt::CaseInsensitive) == 0;
                current = {};
            } else if (inTopic) {
                inTopic = false;
                // An object with neither a title nor a page is dropped. Depth -1, from an object
                // before any list, is raised to 0.
                if (!current.title.isEmpty() || !current.page.isEmpty())
                    flat.push_back({qMax(depth, 0), current});
            }
        } else if (name == u"param" && inTopic) {
            const QString paramName = Attribute(m.captured(3), u"name");
            const QString value = Attribute(m.captured(3), u"value");
            // An index entry may name several pages; the first one is taken.
            if (paramName.compare(u"Name", Qt::CaseInsensitive) == 0 && current.title.isEmpty())
                current.title = value.trimmed();
            else if (paramName.compare(u"Local", Qt::CaseInsensitive) == 0 &&
                     current.page.isEmpty())
                current.page = ObjectPath(value.trimmed());
        }
    }
    return BuildTree(flat);
}

// Drops any text up to and including the first "::", turns backslashes into slashes and adds a
// leading slash. "x.chm::\html\a.htm" gives "/html/a.htm", "a.htm" gives "/a.htm", and an empty
// reference stays empty.
QString HelpBook::ObjectPath(const QString& local)
{
    QString path = local;
    const qsizetype inside = path.indexOf(u"::");
    if (inside >= 0)
        path = path.mid(inside + 2);
    path.replace(u'\\', u'/');
    if (path.isEmpty())
        return path;
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    return path;
}

} // namespace extras
