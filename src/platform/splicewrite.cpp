/*
 * Holds what both sides of the splice writer share: recording a failure in a SpliceError, checking
 * a plan's pieces against the old size, running the caller's check on the new file, finding where
 * it first differs, and wording the reasons.
 */
#include "platform/splicewrite.h"

#include "platform/filenames.h"
#include "platform/splicewrite_p.h"

#include <QCoreApplication>
#include <QLocale>
#include <cerrno>

namespace platform::splice
{

namespace
{

// The texts of this file, in the translation context "platform::SpliceWrite".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(platform::SpliceWrite)
};

} // namespace

bool Fail(SpliceError* error, SpliceError::Kind kind, const QString& path, int number,
          const QString& reason)
{
    if (error) {
        error->kind = kind;
        error->number = number;
        error->path = path;
        // An empty reason is worded from the error number; keptCopy is cleared because only a
        // later step sets it.
        error->reason = reason.isEmpty() ? WriteErrorReason(number) : reason;
        error->keptCopy.clear();
    }
    return false;
}

bool CheckPieces(const std::vector<SplicePiece>& pieces, qint64 oldSize, qint64* newSize,
                 const QString& path, SpliceError* error)
{
    qint64 size = 0;
    for (const SplicePiece& piece : pieces) {
        // A kept range must end inside the file; comparing the length with oldSize minus offset
        // avoids overflowing a sum. With oldSize 100, Kept(90, 10) fits and Kept(90, 11) does not.
        const bool fits = piece.IsKept() ? piece.length >= 0 && piece.offset <= oldSize &&
                                               piece.length <= oldSize - piece.offset
                                         : piece.length == piece.bytes.size();
        if (!fits)
            return Fail(error, SpliceError::Kind::Plan, path, EINVAL,
                        Text::tr("Часть нового файла лежит за концом старого; запись отменена."));
        size += piece.length;
    }
    *newSize = size;
    return true;
}

bool CheckWritten(const SpliceWriter::WrittenCheck& check, QFile& written, const QString& path,
                  SpliceError* error)
{
    if (!check)
        return true;
    QString problem;
    // The check gets the file from its start; a failed seek is EIO.
    if (!written.seek(0))
        return Fail(error, SpliceError::Kind::System, path, EIO, written.errorString() + u'.');
    if (check(written, &problem))
        return true;
    // A failed check has no system error, so the number is 0 and the check's own problem text is
    // the reason.
    return Fail(error, SpliceError::Kind::Unverified, path, 0, problem);
}

qint64 FirstChange(const std::vector<SplicePiece>& pieces)
{
    qint64 at = 0;
    for (const SplicePiece& piece : pieces) {
        // Stops at the first added piece or kept piece not at its own offset: Kept(0, 100),
        // Kept(100, 50), Added gives 150.
        if (!piece.IsKept() || piece.offset != at)
            break;
        at += piece.length;
    }
    return at;
}

QString ChangedReason()
{
    return Text::tr("Файл изменила другая программа, пока писался новый; он оставлен таким, "
                    "каким она его оставила.");
}

QString ReadOnlyReason()
{
    return Text::tr("Файл доступен только для чтения: его права не разрешают запись.");
}

QString FolderReason(const QString& folder, int number)
{
    return Text::tr("Нельзя создать новый файл в папке \"%1\": %2")
        .arg(ShownName(folder), WriteErrorReason(number));
}

QString TooLargeReason(qint64 tail)
{
    return Text::tr("У файла есть другие имена (жёсткие ссылки), а часть, которую пришлось бы "
                    "переписать на месте (%1), больше допустимой (%2).")
        .arg(QLocale().formattedDataSize(tail), QLocale().formattedDataSize(MaxInPlaceTail));
}

QString ModeReason(uint wanted, uint got)
{
    return Text::tr("Система не даёт новому файлу права старого (%1, получилось %2); файл "
                    "не заменён.")
        .arg(QString::number(wanted, 8).rightJustified(4, u'0'),
             QString::number(got, 8).rightJustified(4, u'0'));
}

QString KeptCopyReason(const QString& reason, const QString& copy)
{
    return Text::tr("%1 Файл мог остаться повреждённым; полный новый файл сохранён рядом: "
                    "\"%2\".")
        .arg(reason, ShownName(copy));
}

} // namespace platform::splice
