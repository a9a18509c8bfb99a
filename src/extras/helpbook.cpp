#include "extras/helpbook.h"

#include "platform/codepage.h"

#include <QFile>
#include <QRegularExpression>
#include <QtEndian>

#include <utility>
#include <vector>

namespace extras
{

namespace
{

struct FlatTopic {
    int depth;
    HelpTopic topic;
};

QList<HelpTopic> BuildTree(const std::vector<FlatTopic>& flat, std::size_t& pos, int depth)
{
    QList<HelpTopic> level;
    while (pos < flat.size() && flat[pos].depth >= depth) {
        if (flat[pos].depth > depth) {
            // Deeper entries without a parent of their own hang under the last one.
            QList<HelpTopic> deeper = BuildTree(flat, pos, flat[pos].depth);
            if (level.isEmpty())
                level.append(deeper);
            else
                level.last().children.append(deeper);
            continue;
        }
        level.append(flat[pos].topic);
        ++pos;
    }
    return level;
}

QString DecodeEntities(QString text)
{
    static const QRegularExpression entity(QStringLiteral("&(#x[0-9a-fA-F]+|#[0-9]+|[a-zA-Z]+);"));
    QString out;
    qsizetype last = 0;
    auto it = entity.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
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
    return {};
}

// Code page of a sitemap: its own charset declaration, else the language of
// the help file, else Western.
int SitemapCodePage(const QByteArray& bytes, quint32 lcid)
{
    static const QRegularExpression charset(
        QStringLiteral(R"(charset\s*=\s*["']?\s*([-A-Za-z0-9_]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = charset.match(QString::fromLatin1(bytes.left(2048)));
    if (m.hasMatch()) {
        const QString name = m.captured(1).toLower();
        if (name == u"utf-8" || name == u"utf8")
            return 65001;
        static const QRegularExpression numbered(QStringLiteral("^(?:windows-|cp|x-cp)(\\d+)$"));
        const auto n = numbered.match(name);
        if (n.hasMatch())
            return n.captured(1).toInt();
        if (name == u"koi8-r")
            return 20866;
    }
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

void CollectPages(const QList<HelpTopic>& topics, QStringList& pages)
{
    for (const HelpTopic& topic : topics) {
        if (!topic.page.isEmpty()) {
            const QString page = topic.page.section(u'#', 0, 0);
            if (!pages.contains(page))
                pages.append(page);
        }
        CollectPages(topic.children, pages);
    }
}

QString FindFileWithSuffix(const QStringList& files, QStringView suffix)
{
    for (const QString& file : files) {
        if (file.endsWith(suffix, Qt::CaseInsensitive))
            return file;
    }
    return {};
}

} // namespace

HelpBook::Status HelpBook::Open(const QString& path)
{
    m_contents.clear();
    m_index.clear();
    m_contentsPath.clear();
    m_indexPath.clear();
    m_defaultPage.clear();
    m_lcid = 0;

    if (!QFile::exists(path))
        return m_status = Status::Missing;
    if (!m_file.Open(path))
        return m_status = Status::Unreadable;

    ReadSystem();
    const QStringList files = m_file.Files();
    if (m_contentsPath.isEmpty() || !m_file.Contains(m_contentsPath))
        m_contentsPath = FindFileWithSuffix(files, u".hhc");
    if (m_indexPath.isEmpty() || !m_file.Contains(m_indexPath))
        m_indexPath = FindFileWithSuffix(files, u".hhk");

    if (const auto contents = m_file.Read(m_contentsPath); contents && !m_contentsPath.isEmpty())
        m_contents = ParseSitemap(DecodeSitemap(*contents));
    if (const auto index = m_file.Read(m_indexPath); index && !m_indexPath.isEmpty())
        m_index = ParseSitemap(DecodeSitemap(*index));

    const QStringList pages = ContentsPages();
    if (pages.isEmpty()) {
        m_file.Close();
        return m_status = Status::NoContents;
    }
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
    auto text = [&](qsizetype at, qsizetype length) {
        QByteArray value = data.mid(at, length);
        const qsizetype nul = value.indexOf('\0');
        if (nul >= 0)
            value.truncate(nul);
        return QString::fromLatin1(value);
    };
    qsizetype at = 4;
    while (at + 4 <= data.size()) {
        const quint16 code = qFromLittleEndian<quint16>(data.constData() + at);
        const quint16 length = qFromLittleEndian<quint16>(data.constData() + at + 2);
        at += 4;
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
    return platform::codepage::ToUnicode(SitemapCodePage(bytes, m_lcid), bytes);
}

QList<HelpTopic> HelpBook::ParseSitemap(const QString& html)
{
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
            depth += closing ? -1 : 1;
        } else if (name == u"object") {
            if (!closing) {
                inTopic = Attribute(m.captured(3), u"type")
                              .compare(u"text/sitemap", Qt::CaseInsensitive) == 0;
                current = {};
            } else if (inTopic) {
                inTopic = false;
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
    std::size_t pos = 0;
    QList<HelpTopic> topics;
    while (pos < flat.size())
        topics.append(BuildTree(flat, pos, flat[pos].depth));
    return topics;
}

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
