/*
 * Runs the file dialogs for Dialogs. A "|"-separated filter is turned into Qt name filters, and a
 * typed name is checked. PrepareFileDialog must be called before any Show method. Each Show method
 * clears the previous answer and refusal, asks the FileDialogs seam, and keeps an answer only when
 * NameReachesFile accepts it. DialogFile() is therefore empty both on cancel and on refusal, and
 * Refusal() tells the two apart.
 */
#include "platform/dialogs.h"

#include "platform/filenames.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace platform
{

namespace
{

// The texts of this file, in the translation context "platform::Dialogs".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(platform::Dialogs)
};

QStringList SplitPatterns(const QString& text)
{
    // Any run of ";", "," or whitespace separates patterns, so "*.rar; *.zip" gives two, and
    // leading or trailing separators give no empty pattern.
    static const QRegularExpression separators(QStringLiteral("[;,\\s]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}

QString NameFilter(const QString& description, const QStringList& patterns)
{
    const QString qtPatterns = QStringLiteral("(") + patterns.join(u' ') + QStringLiteral(")");
    // "Text files (*.txt)" with the pattern "*.txt": keep the description's
    // own brackets rather than showing them twice.
    static const QRegularExpression trailing(QStringLiteral("\\s*\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch match = trailing.match(description);
    // Example: "Text files (*.txt)" with patterns ["*.txt"]: the bracket content splits to the
    // same list, so the result is "Text files (*.txt)". If the bracket held "*.doc", the whole
    // description would be kept and a second bracket appended.
    if (match.hasMatch() && SplitPatterns(match.captured(1)) == patterns)
        return description.left(match.capturedStart(0)) + u' ' + qtPatterns;
    return description + u' ' + qtPatterns;
}

} // namespace

QStringList ToQtNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList result;
    // Parts are read in pairs, so an odd last part without a pattern part is dropped: "A|*.a|B"
    // gives one filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        const QStringList patterns = SplitPatterns(parts.at(i + 1));
        // Everything after the first empty description or empty pattern list is ignored, not
        // skipped over.
        if (description.isEmpty() || patterns.isEmpty())
            break;
        result.append(NameFilter(description, patterns));
    }
    return result;
}

std::optional<QString> WholeTypedName(const QString& typed, QString* refusal)
{
    QString name = typed;
    // Quotes are taken off only when the name holds exactly the two enclosing ones, so "a" "b"
    // with four quotes stays as typed.
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"') && name.count(u'"') == 2)
        name = name.mid(1, name.size() - 2);
    auto refuse = [refusal](const QString& reason) -> std::optional<QString> {
        if (refusal)
            *refusal = reason;
        return std::nullopt;
    };
    // The check comes after the quotes are taken off, so a typed "" is refused as empty, as is a
    // name of spaces only.
    if (name.trimmed().isEmpty())
        return refuse(Text::tr("Имя файла не задано."));
#ifdef Q_OS_WIN
    if (name.contains(u'"'))
        return refuse(Text::tr("Имя файла не может содержать кавычки (\"): %1").arg(typed));
#endif
    return name;
}

void Dialogs::PrepareFileDialog(QObject* owner, const QString& filter, const QString& defaultName,
                                const QString& title)
{
    // The whole request is reset first, so no field of an earlier request carries over.
    m_request = DialogRequest{};
    m_request.owner = owner;
    m_request.filter = filter;
    m_request.nameFilters = ToQtNameFilters(filter);
    m_request.filterIndex = 0;
    m_request.fileName = defaultName;
    m_request.title = title;
    m_request.flags = DialogFlags;
}

void Dialogs::ShowOpenDialog()
{
    take(m_dialogs.GetOpenFileName(m_request));
}

void Dialogs::ShowSaveDialog()
{
    take(m_dialogs.GetSaveFileName(m_request));
}

void Dialogs::ShowOpenFilesDialog()
{
    const QStringList answers = m_dialogs.GetOpenFileNames(m_request);
    m_refusal.clear();
    m_dialogFile.clear();
    m_dialogFiles.clear();
    QStringList taken;
    for (const QString& answer : answers) {
        if (answer.isEmpty())
            continue;
        // The first refused name returns with both answers still empty, so none of the chosen
        // files is taken; m_refusal holds the reason.
        if (!platform::NameReachesFile(answer, &m_refusal))
            return;
        taken << answer;
    }
    m_dialogFiles = taken;
    if (!taken.isEmpty())
        m_dialogFile = taken.constFirst();
}

void Dialogs::take(const QString& answer)
{
    m_refusal.clear();
    m_dialogFile.clear();
    m_dialogFiles.clear();
    // An empty answer (cancel) is kept without a check and leaves m_refusal empty, so NoFileText
    // gives the cancelled text.
    if (!answer.isEmpty() && !platform::NameReachesFile(answer, &m_refusal))
        return;
    m_dialogFile = answer;
}

} // namespace platform
