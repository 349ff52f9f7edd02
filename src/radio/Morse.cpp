/*
 * Estimates how long keying a text takes: each character's dots, dashes and gaps are summed in dot
 * units, then converted to milliseconds.
 */
#include "radio/Morse.h"

#include <algorithm>

namespace {

// Dots and dashes for what a call-sign identification can hold.
const char *codeFor(QChar c)
{
    static const char *const letters[26] = {".-",   "-...", "-.-.", "-..",  ".",    "..-.", "--.",
                                            "....", "..",   ".---", "-.-",  ".-..", "--",   "-.",
                                            "---",  ".--.", "--.-", ".-.",  "...",  "-",    "..-",
                                            "...-", ".--",  "-..-", "-.--", "--.."};
    static const char *const digits[10] = {"-----", ".----", "..---", "...--", "....-",
                                           ".....", "-....", "--...", "---..", "----."};
    const char16_t u = c.toUpper().unicode();
    if (u >= u'A' && u <= u'Z')
        return letters[u - u'A'];
    if (u >= u'0' && u <= u'9')
        return digits[u - u'0'];
    if (u == u'/')
        return "-..-.";
    return nullptr;
}

} // namespace

int MorseDurationMs(const QString &text, int wpm)
{
    if (wpm <= 0)
        return 0;
    long units = 0;
    bool afterCharacter = false;
    bool pendingWordGap = false;
    for (QChar c : text) {
        if (c == QLatin1Char(' ')) {
            // Leading blanks add nothing and a run of blanks counts as one gap; a trailing blank's
            // gap is never added, since only the next coded character adds it.
            pendingWordGap = afterCharacter;
            continue;
        }
        const char *code = codeFor(c);
        if (!code)
            continue;
        if (afterCharacter)
            units += pendingWordGap ? 7 : 3;
        pendingWordGap = false;
        // Each element after the first brings a one-unit gap, so ".-" is 1 + (3 + 1) = 5 units.
        for (const char *element = code; *element; ++element)
            units += (*element == '-' ? 3 : 1) + (element == code ? 0 : 1);
        afterCharacter = true;
    }
    // Multiplying first keeps precision: "E E" is 1 + 7 + 1 = 9 units, 540 ms at 20 wpm.
    return int(units * 1200 / wpm);
}

int IdentificationPauseMs(const QString &callSign, int wpm)
{
    // A speed of zero or less gives a duration of 0, so the 4500 floor applies.
    return std::max(4500, MorseDurationMs(QStringLiteral("DE ") + callSign, wpm) + 250);
}
