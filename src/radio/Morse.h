#pragma once

#include <QString>

// How long the radio takes to key `text` in Morse at `wpm` words per minute, in
// milliseconds, with the standard timing (a dot is 1200 / wpm ms; dash 3 dots; gaps of 1
// within a character, 3 between characters and 7 between words). Characters without a
// Morse code take no time.
int MorseDurationMs(const QString &text, int wpm);

// The pause after the identification ("DE " and the call sign) keyed at `wpm`: long enough
// for the radio to finish it before the next command, and never under the usual 4.5 s.
int IdentificationPauseMs(const QString &callSign, int wpm);
