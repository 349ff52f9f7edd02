#include "util/CommandLine.h"

CommandLineRequest ReadCommandLine(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return CommandLineRequest::Run;
    if (arguments.size() > 1)
        return CommandLineRequest::Refused;
    const QString &argument = arguments.front();
    if (argument == QLatin1String("test"))
        return CommandLineRequest::Run;
    if (argument == QLatin1String("--version"))
        return CommandLineRequest::Version;
    if (argument == QLatin1String("--help"))
        return CommandLineRequest::Help;
    return CommandLineRequest::Refused;
}

QString UsageText()
{
    return QStringLiteral(
        "Usage: quillmere [test | --version | --help]\n"
        "Trains a KAT500 antenna tuner from an Elecraft K4 over the network.\n"
        "\n"
        "  test       dry run: sends nothing but the stop-transmit line, asks no\n"
        "             safety questions and shortens every pause a thousandfold\n"
        "  --version  print the version and exit\n"
        "  --help     print this help and exit\n");
}
