/*
 * Turns received bytes into commands and judges their values. SplitCommands cuts the buffer at
 * each ';', Command::parse divides one such text into name and argument, and IsChosen matches the
 * result against a list. FaToHz relies on IsDigits before converting. The only state kept between
 * calls is the caller's buffer.
 */
#include "Commands.h"

namespace k4sim {

namespace {

bool isSeparator(char c)
{
    return c == '\r' || c == '\n' || c == ' ' || c == '\t';
}

void dropLeadingSeparators(QByteArray &bytes)
{
    qsizetype skip = 0;
    while (skip < bytes.size() && isSeparator(bytes.at(skip)))
        ++skip;
    bytes.remove(0, skip);
}

} // namespace

bool Command::isQuery() const
{
    // "ME0069" asks, "ME0069.0030" sets.
    return argument.isEmpty() ||
           (name == QLatin1String("ME") && !argument.contains(QLatin1Char('.')));
}

Command Command::parse(const QString &text)
{
    Command c;
    c.text = text;
    qsizetype n = 0;
    if (text.startsWith(QLatin1String("KY"), Qt::CaseInsensitive)) {
        n = 2;
    } else {
        // isLetter also accepts letters such as é, so the ASCII limit ends the name there.
        while (n < text.size() && text.at(n).isLetter() && text.at(n).unicode() < 0x80)
            ++n;
    }
    c.name = text.left(n).toUpper();
    c.argument = text.mid(n);
    return c;
}

bool IsChosen(const QStringList &items, const Command &command)
{
    for (const QString &item : items) {
        // The text has lost its ';', so it is put back for the exact comparison. An empty item is
        // skipped below because every text starts with it.
        if (item.endsWith(QLatin1Char(';'))) {
            if (item.compare(command.text + QLatin1Char(';'), Qt::CaseInsensitive) == 0)
                return true;
        } else if (!item.isEmpty() && !command.isQuery() &&
                   command.text.startsWith(item, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

QStringList SplitCommands(QByteArray &pending)
{
    QStringList commands;
    for (;;) {
        dropLeadingSeparators(pending);
        const qsizetype end = pending.indexOf(';');
        if (end < 0)
            break;
        const QString text = QString::fromLatin1(pending.constData(), end);
        // Removing the ';' as well is what lets the loop advance past an empty command.
        pending.remove(0, end + 1);
        if (!text.isEmpty())
            commands << text;
    }
    return commands;
}

bool IsDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

int FaToHz(const QString &digits, bool *ok)
{
    constexpr qint64 LowestHz = 100000;
    constexpr qint64 HighestHz = 54000000;
    bool good = false;
    qint64 hz = 0;
    // More than 11 digits cannot be an answer's form either; refusing them also keeps the
    // arithmetic away from overflow.
    if (IsDigits(digits) && digits.size() <= 11) {
        const qint64 value = digits.toLongLong();
        // Leading zeros count as digits: "14" gives 14 MHz, but "00014" gives 14 kHz and is
        // refused as too low.
        if (digits.size() <= 2)
            hz = value * 1000000;
        else if (digits.size() <= 5)
            hz = value * 1000;
        else
            hz = value;
        good = hz >= LowestHz && hz <= HighestHz;
    }
    if (ok)
        *ok = good;
    return good ? int(hz) : 0;
}

} // namespace k4sim
