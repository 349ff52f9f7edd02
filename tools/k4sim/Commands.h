#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace k4sim {

// One command as the radio sees it: the text up to, not including, its ';'.
struct Command
{
    QString text;     // e.g. "KS018", "KY DE N0CALL"
    QString name;     // the leading capital letters: "KS", "VXC", "KY"
    QString argument; // everything after the name: "018", " DE N0CALL", "" for a query

    bool isQuery() const { return argument.isEmpty(); }
    static Command parse(const QString &text);
};

// Takes every complete command (text without its ';') off the front of `pending` and leaves
// an incomplete tail there. CR, LF and blanks between commands are skipped; a lone ';' is
// no command. Bytes are read as Latin-1.
QStringList SplitCommands(QByteArray &pending);

// The frequency rule of FA: 1 or 2 digits are MHz, 3 to 5 kHz, 6 or more Hz. The result
// must lie from 100 kHz to 54 MHz. On any failure returns 0 and sets *ok to false.
int FaToHz(const QString &digits, bool *ok);

// True for a non-empty string of ASCII digits only.
bool IsDigits(const QString &text);

} // namespace k4sim
