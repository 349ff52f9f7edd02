#include "app/Application.h"
#include "info/AppVersion.h"

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    // Answered before any window system is touched, so they work on a console too.
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", qUtf8Printable(VersionLine()));
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("Usage: %s [test | --version | --help]\n"
                    "Trains a KAT500 antenna tuner from an Elecraft K4 over the network.\n"
                    "\n"
                    "  test       dry run: sends nothing but the stop-transmit line, asks no\n"
                    "             safety questions and shortens every pause a thousandfold\n"
                    "  --version  print the version and exit\n"
                    "  --help     print this help and exit\n",
                    "quillmere");
        return 0;
    }

    QuillmereApplication app(argc, argv);
    return RunQuillmere();
}
