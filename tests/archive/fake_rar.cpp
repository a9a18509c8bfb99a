// A stand-in for the RAR archiver's command line, for tests.
//
// Archives: a file that starts with the RAR 4 signature "Rar!\x1a\x07\x00" (a RAR 4
// archive, whose comment only the archiver reads);
// whatever follows it is the archive's comment (none when nothing follows).
//
// Commands:
//   (none)                 prints a banner shaped like the real one.
//   C -z<file> <archive>   makes the bytes of <file> the archive's comment.
//   cw [-y] <archive> <file>
//                          writes the archive's comment to <file>; nothing is
//                          written for an archive without one. Without -y an
//                          existing <file> is a question read from standard
//                          input.
// Failures: a missing archive "Cannot open" (6), a file that is not an archive
// (2), an unknown command (7).
//
// Environment:
//   FAKE_RAR_RECORD=<folder>  C only records, touching no archive: its
//                             arguments in <folder>/args (each ends in a
//                             NUL), the comment file's bytes in
//                             <folder>/comment, then creates <folder>/done.
//   FAKE_RAR_GATE=<path>      any command first waits until <path> exists (exit 9 when
//                             its folder is removed first).
//   FAKE_RAR_EXIT=<code>      any command prints FAKE_RAR_OUTPUT (lines
//                             separated by "|") and exits with <code>.
//   FAKE_RAR_CRASH=1          any command aborts.
//   FAKE_RAR_ASK=1            any command first asks for a password on
//                             standard input; at its end it gives up (255).
//   FAKE_RAR_LOG=<file>       every run appends to <file> a line "start <time>
//                             <pid> <arguments separated by 0x1f>" as it
//                             begins and "end <time> <pid>" as it ends (the
//                             times in nanoseconds of the steady clock).
//   FAKE_RAR_SLEEP_MS=<ms>    every run sleeps this long before its work.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

const std::string Signature("Rar!\x1a\x07\x00", 7);

bool exists(const std::string& path)
{
    struct stat st {
    };
    return ::stat(path.c_str(), &st) == 0;
}

bool readAll(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The archive's comment; exits like the archiver when it is no archive.
std::string openArchive(const std::string& archive)
{
    std::string bytes;
    if (!readAll(archive, bytes)) {
        std::printf("\nCannot open %s\nNo such file or directory\n", archive.c_str());
        std::exit(6);
    }
    if (bytes.compare(0, Signature.size(), Signature) != 0) {
        std::printf("\n%s is not RAR archive\n", archive.c_str());
        std::exit(2);
    }
    return bytes.substr(Signature.size());
}

int setComment(const std::vector<std::string>& args)
{
    std::string commentFile;
    std::string archive;
    for (const std::string& arg : args) {
        if (arg.rfind("-z", 0) == 0)
            commentFile = arg.substr(2);
        else if (arg.rfind("-", 0) != 0)
            archive = arg;
    }
    if (const char* record = std::getenv("FAKE_RAR_RECORD")) {
        // Records only: the archive is not touched.
        const std::string folder(record);
        std::ofstream out(folder + "/args", std::ios::binary);
        out << "C" << '\0';
        for (const std::string& arg : args)
            out << arg << '\0';
        out.close();
        std::string bytes;
        readAll(commentFile, bytes);
        std::ofstream(folder + "/comment", std::ios::binary) << bytes;
        std::ofstream(folder + "/done");
        return 0;
    }
    int code = 0;
    if (archive.empty() || commentFile.empty()) {
        std::printf("\nERROR: wrong command line\n");
        code = 7;
    } else {
        openArchive(archive);
        std::string comment;
        if (!readAll(commentFile, comment)) {
            std::printf("\nCannot open %s\n", commentFile.c_str());
            code = 6;
        } else {
            std::ofstream(archive, std::ios::binary | std::ios::trunc) << Signature << comment;
            std::printf("\nAdding data to %s\nDone\n", archive.c_str());
        }
    }
    return code;
}

int writeComment(const std::vector<std::string>& args)
{
    bool yes = false;
    std::vector<std::string> names;
    for (const std::string& arg : args) {
        if (arg == "-y")
            yes = true;
        else
            names.push_back(arg);
    }
    if (names.size() != 2) {
        std::printf("\nERROR: wrong command line\n");
        return 7;
    }
    const std::string comment = openArchive(names[0]);
    if (comment.empty())
        return 0;
    if (exists(names[1]) && !yes) {
        std::printf("\n%s already exists. Overwrite it ?\n[Y]es, [N]o, [A]ll, n[E]ver, "
                    "[R]ename, [Q]uit ",
                    names[1].c_str());
        std::fflush(stdout);
        std::string answer;
        if (!std::getline(std::cin, answer) || answer != "Y")
            return 255;
    }
    std::ofstream out(names[1], std::ios::binary | std::ios::trunc);
    out << comment;
    return out ? 0 : 5;
}

const char* g_log = nullptr;

// One line in one write, so that runs at the same time do not mix lines.
void appendLog(const std::string& line)
{
    const int fd = ::open(g_log, O_WRONLY | O_APPEND | O_CREAT, 0600);
    if (fd < 0)
        return;
    [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
}

std::string logPrefix(const char* event)
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::string(event) + ' ' +
           std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) + ' ' +
           std::to_string(::getpid());
}

void logEnd()
{
    appendLog(logPrefix("end") + '\n');
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::printf("\nRAR 7.01   Copyright (c) 1993-2024 Alexander Roshal   12 May 2024\n"
                    "Trial version             Type 'rar -?' for help\n\n"
                    "Usage:     rar <command> -<switch 1> -<switch N> <archive> <files...>\n");
        return 0;
    }
    if ((g_log = std::getenv("FAKE_RAR_LOG"))) {
        std::string line = logPrefix("start") + ' ';
        for (int i = 1; i < argc; ++i)
            line += (i > 1 ? "\x1f" : "") + std::string(argv[i]);
        appendLog(line + '\n');
        std::atexit(logEnd);
    }
    if (const char* sleep = std::getenv("FAKE_RAR_SLEEP_MS"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(sleep)));
    if (const char* gate = std::getenv("FAKE_RAR_GATE")) {
        // A test that ended without opening the gate has removed its folder:
        // then there is nothing left to wait for.
        const std::string path = gate;
        const std::string folder = path.substr(0, path.find_last_of('/') + 1) + '.';
        while (!exists(path)) {
            if (!exists(folder))
                return 9;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    if (std::getenv("FAKE_RAR_CRASH"))
        std::abort();
    if (const char* code = std::getenv("FAKE_RAR_EXIT")) {
        std::string output = std::getenv("FAKE_RAR_OUTPUT") ? std::getenv("FAKE_RAR_OUTPUT") : "";
        for (char& c : output)
            if (c == '|')
                c = '\n';
        std::printf("%s\n", output.c_str());
        return std::atoi(code);
    }
    if (std::getenv("FAKE_RAR_ASK")) {
        std::printf("\nEnter password (will not be echoed) for the archive: ");
        std::fflush(stdout);
        std::string password;
        if (!std::getline(std::cin, password)) {
            std::printf("\nProgram aborted\n");
            return 255;
        }
    }
    const std::string command(argv[1]);
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "C" || command == "c")
        return setComment(args);
    if (command == "cw")
        return writeComment(args);
    std::printf("\nERROR: Unknown command: %s\n", command.c_str());
    return 7;
}
