// Replays saved fuzz inputs (files, or every file in the folders given)
// through the fuzz target, for builds without libFuzzer.

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdint>
#include <cstdio>

// Defined by the fuzz target linked into this program; every saved input goes through it the same
// way libFuzzer would hand it over.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        const QString path = QFile::decodeName(argv[i]);
        // A folder is walked with its subfolders, files only; any other argument is taken as a
        // file, so a missing path stops the run when it fails to open.
        if (QFileInfo(path).isDir()) {
            QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                files.append(it.next());
        } else {
            files.append(path);
        }
    }
    // Sorting keeps the replay order the same from run to run.
    files.sort();
    int count = 0;
    for (const QString& path : std::as_const(files)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        const QByteArray data = file.readAll();
        // The return value is ignored: a failing check aborts the process inside the target, so
        // reaching the count means every input passed.
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(data.constData()),
                               std::size_t(data.size()));
        ++count;
    }
    std::printf("replayed %d inputs\n", count);
    return 0;
}
