#include "RadioState.h"

namespace k4sim {

namespace {

QByteArray padded(const char *name, int value, int width, const char *separator = "")
{
    return QByteArray(name) + separator + QByteArray::number(value).rightJustified(width, '0') +
           ';';
}

// A flag such as VXC1 or LK0: empty argument asks, "0"/"1" sets.
bool flagCommand(bool &flag, const char *name, const Command &c, QByteArray *answer)
{
    if (c.isQuery()) {
        *answer = QByteArray(name) + (flag ? "1;" : "0;");
        return true;
    }
    if (c.argument == QLatin1String("0") || c.argument == QLatin1String("1")) {
        flag = c.argument == QLatin1String("1");
        return true;
    }
    return false;
}

bool execute(RadioState &s, const Command &c, QByteArray *answer)
{
    const QString &a = c.argument;
    if (c.name == QLatin1String("KS")) {
        if (c.isQuery()) {
            *answer = padded("KS", s.keyerSpeed, 3);
            return true;
        }
        if ((a.size() == 2 || a.size() == 3) && IsDigits(a)) {
            const int wpm = a.toInt();
            if (wpm >= MinKeyerSpeed && wpm <= MaxKeyerSpeed) {
                s.keyerSpeed = wpm;
                return true;
            }
        }
        return false;
    }
    if (c.name == QLatin1String("ME")) {
        // Only the TUNE LP menu entry is modelled.
        const QLatin1String entry("0069");
        if (a == entry) {
            *answer = padded("ME0069", s.tuneLp, 4, ".");
            return true;
        }
        if (!a.startsWith(entry + QLatin1Char('.')))
            return false;
        QString value = a.mid(entry.size() + 1);
        if (!IsDigits(value))
            return false;
        while (value.size() > 1 && value.startsWith(QLatin1Char('0')))
            value.remove(0, 1);
        if (value.size() > 4)
            return false;
        s.tuneLp = value.toInt();
        return true;
    }
    if (c.name == QLatin1String("VXC"))
        return flagCommand(s.vox, "VXC", c, answer);
    if (c.name == QLatin1String("LK"))
        return flagCommand(s.locked, "LK", c, answer);
    if (c.name == QLatin1String("TM"))
        return flagCommand(s.meterData, "TM", c, answer);
    if (c.name == QLatin1String("FA")) {
        if (c.isQuery()) {
            *answer = padded("FA", s.frequencyHz, 11);
            return true;
        }
        bool ok = false;
        const int hz = FaToHz(a, &ok);
        if (ok)
            s.frequencyHz = hz;
        return ok;
    }
    if (c.name == QLatin1String("BN")) {
        if (c.isQuery()) {
            *answer = padded("BN", s.band, 2);
            return true;
        }
        if (a.size() <= 2 && IsDigits(a) && a.toInt() <= MaxBand) {
            s.band = a.toInt();
            return true;
        }
        return false;
    }
    if (c.name == QLatin1String("MD")) {
        if (c.isQuery()) {
            *answer = padded("MD", s.mode, 1);
            return true;
        }
        if (a.size() == 1 && IsDigits(a) && a != QLatin1String("0")) {
            s.mode = a.toInt();
            return true;
        }
        return false;
    }
    if (c.name == QLatin1String("TU")) {
        if (c.isQuery()) {
            *answer = padded("TU", int(s.tune), 1);
            return true;
        }
        if (a == QLatin1String("0"))
            s.tune = Tune::Off;
        else if (a == QLatin1String("1"))
            s.tune = Tune::Full;
        else if (a == QLatin1String("2"))
            s.tune = Tune::LowPower;
        else
            return false;
        return true;
    }
    if (c.name == QLatin1String("KY")) {
        if (!a.startsWith(QLatin1Char(' ')))
            return false;
        const QString text = a.mid(1);
        if (text.size() > MaxMorseLength)
            return false;
        s.morseTexts << text;
        return true;
    }
    return false;
}

} // namespace

QByteArray Execute(RadioState &state, const Command &command)
{
    RadioState changed = state;
    QByteArray answer;
    if (!execute(changed, command, &answer))
        return command.text.toLatin1() + "?;";
    state = changed;
    return answer;
}

} // namespace k4sim
