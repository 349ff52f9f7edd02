#pragma once

#include <QString>
#include <QStringList>

// Decodes the reply TempStr to the query LastCommand (both with their ";") into its value:
// the reply's characters after the command, without the final ";", a leading "." and
// (except for "VXC;" and "BN;") leading zeros; a reply no longer than the query gives an
// empty value. The values of six queries ("KS;", "ME0069;", "VXC;", "BN;", "MD;", "FA;")
// go back into the radio after a run, so a reply to them counts only in the radio's
// documented form: "KS" + three digits from 008 to 100, "ME0069." + four digits up to
// MaxTuneLpWatts, "VXC0" or "VXC1", "BN" + two digits from 00 to 10, "MD" + a mode digit
// (1 to 7, or 9), "FA" + eleven digits from 100 kHz to 54 MHz, each with its ";". Any
// other reply to them is no answer: the value is empty. A TUNE LP of 0000 is read as 0
// watts, but TuneLpRestorable says no to it. Never reads outside its input.
QString ReplyValue(const QString &TempStr, const QString &LastCommand);

// A value of one of those six queries as the log shows it, " (Keyer Speed = 20 WPM)";
// for any other query the value itself.
QString DescribeValue(const QString &LastCommand, const QString &value);

// A saved TUNE LP level the radio takes back: 1 to MaxTuneLpWatts watts.
bool TuneLpRestorable(const QString &watts);

// The setting one of the six queries reads, as the log's lines name it ("the keyer
// speed"); "" for any other query.
QString SettingName(const QString &query);

// Longest unterminated tail kept in `pending`. The radio's frames are far shorter; of a
// longer tail only its last MaxPendingReply characters are kept, so a babbling peer
// cannot grow memory and an answer that ends it still counts.
constexpr int MaxPendingReply = 4096;

// Removes the complete ";"-terminated frames from the front of `pending` and returns
// them, each with its ";". CR, LF, tabs and blanks between frames are dropped and so
// are empty frames. An unterminated tail stays in `pending` (without the blanks in
// front of it), cut to its last MaxPendingReply characters.
QStringList TakeFrames(QString &pending);

// The answer to `query` (e.g. "IF;") that ends the first frame ending in one: the query's
// command, then only digits or "." (at least one), then ";"; for the six queries above
// only the documented form ReplyValue accepts. Whatever came before it in its
// frame is left off. "" when no frame ends in an answer.
QString AnswerFor(const QStringList &frames, const QString &query);

// For one of the six queries above: the first frame that answers it in its command's
// numeric shape but not in the documented form or range ("KS999999;", "ME0069.9999;"),
// so the radio did answer, with a value that cannot go back; "" when there is none.
QString UndocumentedAnswerFor(const QStringList &frames, const QString &query);
