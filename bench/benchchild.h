#pragma once
// What the benchmarks that start the program need: a comment file the program
// restores at start, and a child process timed from the fork to its exit.

#include "files/commentfiles.h"
#include "platform/settings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTextDocument>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace bench
{

// Saves `document` as the comment file `path` and makes it the comment saved
// last in the settings under `configHome` (XDG_CONFIG_HOME is set to it).
inline bool saveAsLastComment(const QTextDocument& document, const QString& path,
                              const QString& configHome)
{
    QString error;
    if (!files::SaveFile(document, path, &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(error));
        return false;
    }
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome));
    const std::unique_ptr<settings::Store> store = settings::CreateSystemStore();
    return store->WriteString(settings::UserScope, settings::SettingsKey(),
                              settings::LastCommentValue(), path);
}

struct Run {
    double ms;
    double peakMb;
};

// Starts `program` with `arguments` in `environment` and waits for it: wall
// time from the fork to its exit, and its maximum resident set.
inline Run runChild(const QString& program, const QStringList& arguments,
                    const QProcessEnvironment& environment)
{
    std::vector<QByteArray> storage;
    storage.push_back(QFile::encodeName(program));
    for (const QString& argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> envStorage;
    for (const QString& item : environment.toStringList())
        envStorage.push_back(item.toLocal8Bit());
    std::vector<char*> envp;
    for (QByteArray& item : envStorage)
        envp.push_back(item.data());
    envp.push_back(nullptr);

    QElapsedTimer timer;
    timer.start();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {
    };
    ::wait4(pid, &status, 0, &usage);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", qPrintable(program), status);
        std::exit(1);
    }
    return {ms, double(usage.ru_maxrss) / 1024.0}; // ru_maxrss is in KiB
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace bench
