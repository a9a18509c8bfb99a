// Writes the hostile archive shapes (archive_shapes.h) into a folder, as a
// corpus for the fuzz targets: archive_corpus_gen <folder>. The RAR 5 ones
// lose their signature, which the RAR 5 target puts in front of every input.

#include "archive_shapes.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: archive_corpus_gen <folder>\n");
        return 2;
    }
    const QDir folder(QFile::decodeName(argv[1]));
    for (const char* sub : {"rar5", "zip"})
        folder.mkpath(QString::fromLatin1(sub));
    for (const auto& [name, bytes] : archiveshapes::Hostile()) {
        const bool rar = name.startsWith(QLatin1String("rar5"));
        QFile file(folder.filePath((rar ? QStringLiteral("rar5/") : QStringLiteral("zip/")) + name +
                                   QStringLiteral(".bin")));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(rar ? bytes.mid(archiveshapes::Rar5Signature.size()) : bytes) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
