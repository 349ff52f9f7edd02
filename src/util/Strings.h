#pragma once

#include <QString>

// Raises the ASCII letters a..z only; every other character, accented letters included,
// stays as it is, so call signs and commands keep their exact bytes.
QString UpperCase(const QString &s);

// Prefixes "0" until the text is at least `width` long. Longer texts are never cut.
QString LeadingZeros(const QString &s, int width);

// True when the text is a whole 32-bit signed number in the classic Pascal notation:
// leading blanks, an optional "+" or "-", then decimal digits or a hexadecimal number
// marked by "$", "x" or "0x" (either case). Nothing may follow the digits.
// Hexadecimal values are read as magnitudes like decimal ones, so "$7FFFFFFF" and
// "-$80000000" are accepted while "$80000000" (a negative bit pattern) is not.
bool ValidInteger(const QString &s);

// The number ValidInteger accepts, in `value`; false (and `value` unchanged) otherwise.
bool StrToInt32(const QString &s, qint32 &value);

// At most `max` characters of `s` for a log line; a longer text is cut and ends in "…".
QString ElideForLog(const QString &s, int max);

// Text from outside shown in the log: each C0 control character and DEL becomes a visible
// escape ("\x00", "\x1B", "\x7F"), so none reaches the log, its saved file or assistive
// tools raw, and a line break from the radio cannot start a log line of its own.
QString EscapeControls(const QString &s);
