#include "util/Strings.h"

#include <algorithm>

QString UpperCase(const QString &s)
{
    QString result = s;
    for (QChar &c : result) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            c = QChar(char16_t(u - (u'a' - u'A')));
    }
    return result;
}

QString LeadingZeros(const QString &s, int width)
{
    if (s.size() >= width)
        return s;
    return QString(width - s.size(), QLatin1Char('0')) + s;
}

namespace {

int DigitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int v = -1;
    if (u >= u'0' && u <= u'9')
        v = u - u'0';
    else if (base == 16 && u >= u'a' && u <= u'f')
        v = u - u'a' + 10;
    else if (base == 16 && u >= u'A' && u <= u'F')
        v = u - u'A' + 10;
    return v < base ? v : -1;
}

} // namespace

bool StrToInt32(const QString &s, qint32 &value)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n && s.at(i) == QLatin1Char(' '))
        ++i;

    bool negative = false;
    if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-'))) {
        negative = s.at(i) == QLatin1Char('-');
        ++i;
    }

    int base = 10;
    if (i < n && (s.at(i) == QLatin1Char('$') || s.at(i) == QLatin1Char('x') ||
                  s.at(i) == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < n && s.at(i) == QLatin1Char('0') &&
               (s.at(i + 1) == QLatin1Char('x') || s.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }

    if (i >= n)
        return false;

    // The magnitude may reach 2^31 only for a negative number.
    const qint64 limit = negative ? qint64(2147483648LL) : qint64(2147483647LL);
    qint64 magnitude = 0;
    for (; i < n; ++i) {
        const int d = DigitValue(s.at(i), base);
        if (d < 0)
            return false;
        magnitude = magnitude * base + d;
        if (magnitude > limit)
            return false;
    }
    value = qint32(negative ? -magnitude : magnitude);
    return true;
}

bool ValidInteger(const QString &s)
{
    qint32 ignored = 0;
    return StrToInt32(s, ignored);
}

QString ElideForLog(const QString &s, int max)
{
    if (s.size() <= max)
        return s;
    return s.left(std::max(0, max - 1)) + QChar(0x2026);
}

QString EscapeControls(const QString &s)
{
    QString shown;
    shown.reserve(s.size());
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F)
            shown += QStringLiteral("\\x") +
                     QString::number(u, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}
