#include "app/Application.h"
#include "info/AppVersion.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    // Answered before any window system is touched, so it works on a console too.
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", qUtf8Printable(VersionLine()));
        return 0;
    }

    QApplication app(argc, argv);
    return RunQuillmere();
}
