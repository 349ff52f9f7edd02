#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace k4sim {

// One command as the radio sees it: the text up to, not including, its ';'.
struct Command
{
    QString text;     // as sent, e.g. "KS018", "KY DE N0CALL"
    QString name;     // the leading letters in capitals: "KS", "VXC", "KY"
    QString argument; // everything after the name: "018", " DE N0CALL", "" for a query

    // A GET: the name alone, or for a menu entry (ME) its number without a value.
    bool isQuery() const;
    // Protocol and Syntax: letters may come in either case. "KY" is a name of its own
    // whatever follows it, since its text may start with a letter ("KYW", "KYR").
    static Command parse(const QString &text);
};

// Whether the chosen `items` (the --refuse list) name `command`, in either case. An item
// ending in ";" names that one command ("KS;" is the keyer-speed query); any other names
// every setting that starts with it: "BN" refuses "BN04" and "BN10" but still answers
// "BN;", "TU2" refuses the TUNE LP carrier only.
bool IsChosen(const QStringList &items, const Command &command);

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
