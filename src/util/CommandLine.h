#pragma once

#include <QString>
#include <QStringList>

// What the program's arguments (the program name left out) ask for. Nothing else is
// accepted: an argument the program does not know is refused before any window or display
// is needed, so a typing mistake never starts a run in the wrong mode.
enum class CommandLineRequest
{
    Run,     // no argument, or "test" (the dry run; see TForm1::DryRunRequested)
    Version, // "--version"
    Help,    // "--help"
    Refused
};
CommandLineRequest ReadCommandLine(const QStringList &arguments);

// The usage text of "--help", also shown on standard error when arguments are refused.
QString UsageText();

// Exit status for refused arguments, as command-line programs use it for misuse.
constexpr int RefusedArgumentsExitCode = 2;
