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
    if (upperCased.size() < 3)
        return false;
    for (const QChar c : upperCased) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'/';
        if (!allowed)
            return false;
    }
    return true;
}
