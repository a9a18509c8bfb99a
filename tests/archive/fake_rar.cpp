// A stand-in for the RAR archiver's command line, for tests. Without a command
// it prints a banner shaped like the real one. With "C -z<file> <archive>" it
// records its arguments and the comment file's bytes in the folder named by
// FAKE_RAR_RECORD: "args" (one argument per line, NUL-separated) and
// "comment" (the bytes of the comment file).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::printf("\nRAR 7.01   Copyright (c) 1993-2024 Alexander Roshal   12 May 2024\n"
                    "Trial version             Type 'rar -?' for help\n\n"
                    "Usage:     rar <command> -<switch 1> -<switch N> <archive> <files...>\n");
        return 0;
    }
    const char* record = std::getenv("FAKE_RAR_RECORD");
    if (!record)
        return 2;
    const std::string folder(record);
    std::ofstream args(folder + "/args", std::ios::binary);
    for (int i = 1; i < argc; ++i)
        args << argv[i] << '\0';
    args.close();
    for (int i = 1; i < argc; ++i) {
        const std::string arg(argv[i]);
        if (arg.rfind("-z", 0) == 0) {
            std::ifstream comment(arg.substr(2), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(comment)),
                                    std::istreambuf_iterator<char>());
            std::ofstream copy(folder + "/comment", std::ios::binary);
            copy << bytes;
        }
    }
    std::ofstream done(folder + "/done");
    return 0;
}
