// The string helpers and the call-sign check on any text.

#include "util/CallSign.h"
#include "util/Strings.h"

#include "Require.h"

#include <QString>

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int width = data[0]; // the rest is the text
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));

    const QString upper = UpperCase(text);
    Require(upper.size() == text.size());
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text.at(k);
        const bool lower = c >= QLatin1Char('a') && c <= QLatin1Char('z');
        Require(upper.at(k) == (lower ? QChar(c.unicode() - 'a' + 'A') : c));
    }

    const QString padded = LeadingZeros(text, width);
    Require(padded.size() == std::max<qsizetype>(text.size(), width) && padded.endsWith(text));

    qint32 value = 0;
    Require(ValidInteger(text) == StrToInt32(text, value));

    // What passes the check goes into "KY DE <call>;": nothing in it may end or steer it.
    const QString call = UpperCase(TidyCallSign(text));
    if (IsValidCallSign(call)) {
        Require(call.size() >= 3);
        for (const QChar c : call)
            Require((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                    (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('/'));
    }
    return 0;
}
