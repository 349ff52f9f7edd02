#include "util/CallSign.h"

QString TidyCallSign(const QString &text)
{
    QString tidy;
    tidy.reserve(text.size());
    for (const QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            tidy.append(c);
    }
    return tidy;
}

bool IsValidCallSign(const QString &upperCased)
{
    // The identification goes out as the Morse text "DE " + call sign, and the radio takes
    // at most 60 characters of Morse text in one command: a longer one would not be sent.
    constexpr int longestCallSign = 60 - 3;
    if (upperCased.size() < 3 || upperCased.size() > longestCallSign)
        return false;
    for (const QChar c : upperCased) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'/';
        if (!allowed)
            return false;
    }
    return true;
}
