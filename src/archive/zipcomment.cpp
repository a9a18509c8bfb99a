#include "archive/zipcomment.h"

#include "platform/filenames.h"
#include "platform/splicewrite.h"

#include <QFile>
#include <QUtf8StringView>
#include <QtEndian>

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

namespace archive
{

namespace
{

// The texts of this file, in the translation context "archive::ZipComment".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(archive::ZipComment)
};

// The parts of the end of a ZIP archive the writer touches.
constexpr char CentralSignature[] = "PK\x01\x02";
constexpr qint64 EndCommentLengthAt = 20; // in the end record
constexpr qint64 Zip64LocatorSize = 20;   // just before it

QString shown(const QString& path)
{
    return platform::ShownName(path);
}

// Why the splice writer failed, as the message of a failed attach.
QString failed(const QString& path, const platform::SpliceError& failure)
{
    using Kind = platform::SpliceError::Kind;
    const QString cannot = Text::tr("Не удалось добавить комментарий в архив \"%1\": %2.");
    switch (failure.kind) {
    case Kind::ReadOnly:
        return cannot.arg(shown(path), Text::tr("архив доступен только для чтения (его права "
                                                "не разрешают запись)"));
    case Kind::Changed:
        return cannot.arg(shown(path), Text::tr("архив изменился, пока в него писался "
                                                "комментарий; комментарий не добавлен"));
    default:
        break;
    }
    const QString message = Text::tr("Не удалось добавить комментарий в архив \"%1\". %2")
                                .arg(shown(path), failure.reason);
    return failure.keptCopy.isEmpty() ? message + Text::tr(" Архив остался прежним.") : message;
}

} // namespace

bool WriteZipComment(const QString& path, QByteArrayView comment, QString* error,
                     const std::function<void()>& beforeReplace)
{
    const QString cannot = Text::tr("Не удалось добавить комментарий в архив \"%1\": %2.");
    if (comment.size() > ZipCommentLimit) {
        *error = cannot.arg(shown(path), Text::tr("комментарий занимает %1 байт, а архив "
                                                  "ZIP вмещает не больше %2")
                                             .arg(comment.size())
                                             .arg(ZipCommentLimit));
        return false;
    }
    if (!QUtf8StringView(comment).isValidUtf8()) {
        *error = cannot.arg(shown(path), Text::tr("комментарий ZIP записывается в UTF-8, "
                                                  "а этот в другой кодировке"));
        return false;
    }
    platform::SpliceWriter writer(path);
    writer.SetBeforeReplace(beforeReplace);
    platform::SpliceError failure;
    if (!writer.Open(&failure)) {
        *error = failed(path, failure);
        return false;
    }
    FileSource source(writer.Source());
    QString problem;
    const std::optional<ZipEnd> end = FindZipEnd(source, &problem);
    if (!source.Error().isEmpty()) {
        *error = cannot.arg(shown(path), source.Error());
        return false;
    }
    if (!end) {
        *error = cannot.arg(shown(path), problem.isEmpty()
                                             ? Text::tr("записи конца каталога ZIP в нём нет")
                                             : problem);
        return false;
    }
    // Where more than one end record could be meant, or bytes after the
    // comment would be dropped, no comment is written.
    if (!end->refuseWriting.isEmpty()) {
        *error = cannot.arg(shown(path), end->refuseWriting);
        return false;
    }
    // Readers look for the end record from the end of the file: one inside
    // the new comment would be taken for the archive's.
    if (!CommentKeepsZipEnd(*end, comment)) {
        *error = cannot.arg(shown(path), Text::tr("в комментарии есть подпись записи конца "
                                                  "каталога ZIP (PK 05 06), по которой "
                                                  "программы чтения приняли бы его за конец "
                                                  "архива"));
        return false;
    }
    if (end->entries == 0) {
        *error = cannot.arg(shown(path), Text::tr("в архиве нет ни одного файла"));
        return false;
    }
    // The central directory begins where the end record says.
    const qint64 directory = end->prefix + end->directoryOffset;
    const QByteArray directoryStart = source.Read(directory, 4);
    if (directoryStart != QByteArrayView(CentralSignature, 4)) {
        *error = cannot.arg(shown(path), Text::tr("его каталог не согласуется с содержимым "
                                                  "(архив повреждён)"));
        return false;
    }
    if (end->comment == comment)
        return true; // it has this comment already
    // Every byte up to the comment's length stays; the record's length field
    // and the comment follow.
    const qint64 lengthAt = end->recordOffset + EndCommentLengthAt;
    QByteArray added(2, Qt::Uninitialized);
    qToLittleEndian(quint16(comment.size()), added.data());
    added.append(comment.data(), comment.size());
    // What the plan was made from: the end record with its comment, the
    // ZIP64 locator before it, and the directory's signature.
    const qint64 checkedFrom =
        end->zip64 ? std::max<qint64>(0, end->recordOffset - Zip64LocatorSize) : end->recordOffset;
    const std::vector<platform::SpliceCheck> checks{
        {checkedFrom, source.Read(checkedFrom, source.Size() - checkedFrom)},
        {directory, directoryStart}};
    if (!writer.Write({platform::SplicePiece::Kept(0, lengthAt),
                       platform::SplicePiece::Added(std::move(added))},
                      checks, &failure)) {
        *error = failed(path, failure);
        return false;
    }
    return true;
}

} // namespace archive
