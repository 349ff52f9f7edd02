#include "app/Application.h"
#include "info/AppVersion.h"
#include "util/CommandLine.h"
#include "util/RunningMark.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    // Answered before any window system is touched, so they work on a console too.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    switch (ReadCommandLine(arguments)) {
    case CommandLineRequest::Version:
        std::printf("%s\n", qUtf8Printable(VersionLine()));
        return 0;
    case CommandLineRequest::Help:
        std::printf("%s", qUtf8Printable(UsageText()));
        return 0;
    case CommandLineRequest::Refused:
        std::fprintf(stderr, "quillmere: cannot use the arguments \"%s\"\n%s",
                     qUtf8Printable(arguments.join(QLatin1Char(' '))), qUtf8Printable(UsageText()));
        return RefusedArgumentsExitCode;
    case CommandLineRequest::Run:
        break;
    }

    // From here on its files are in use: the installer waits for this copy to end.
    HoldRunningMark(ProgramRunningMark);
    QuillmereApplication app(argc, argv);
    return RunQuillmere();
}
