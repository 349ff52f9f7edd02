#include "RadioState.h"

namespace k4sim {

std::array<BandMemory, BandCount> FactoryBandMemory()
{
    constexpr int Lsb = 1;
    constexpr int Usb = 2;
    return {{{1830000, Lsb},
             {3550000, Lsb},
             {5332000, Usb},
             {7050000, Lsb},
             {10120000, Usb},
             {14050000, Usb},
             {18090000, Usb},
             {21050000, Usb},
             {24910000, Usb},
             {28050000, Usb},
             {50100000, Usb}}};
}

int RadioState::meterForward() const
{
    const int watts = tune == Tune::Full ? FullPowerWatts : tuneLp;
    // TM page: forward power in watts in QRO mode, in tenths of a watt in QRP mode.
    return watts <= QrpMaxWatts ? watts * 10 : watts;
}

namespace {

QByteArray padded(const char *name, int value, int width, const char *separator = "")
{
    return QByteArray(name) + separator + QByteArray::number(value).rightJustified(width, '0') +
           ';';
}

// Error Checking: a command in its documented form whose value is out of range is answered
// with the current setting, as its query would be, and changes nothing.
bool answerCurrent(const QByteArray &current, QByteArray *answer)
{
    *answer = current;
    return true;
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

bool keyerSpeed(RadioState &s, const Command &c, QByteArray *answer)
{
    // KS page: "KSnnn;", three digits, 8 to 100 WPM.
    const QByteArray current = padded("KS", s.keyerSpeed, 3);
    if (c.isQuery())
        return answerCurrent(current, answer);
    if (c.argument.size() != 3 || !IsDigits(c.argument))
        return false;
    const int wpm = c.argument.toInt();
    if (wpm < MinKeyerSpeed || wpm > MaxKeyerSpeed)
        return answerCurrent(current, answer);
    s.keyerSpeed = wpm;
    return true;
}

bool tuneLp(RadioState &s, const Command &c, QByteArray *answer)
{
    // ME page: only the TUNE LP entry (menu 0069) is modelled. A value has four digits, the
    // form of the answer (settings and answers share one form, Protocol and Syntax); the
    // range is the simulator's choice, as the radio describes its menu ranges only at run
    // time (MEDF).
    const QLatin1String entry("0069");
    const QByteArray current = padded("ME0069", s.tuneLp, 4, ".");
    if (c.argument == entry)
        return answerCurrent(current, answer);
    if (!c.argument.startsWith(entry + QLatin1Char('.')))
        return false;
    const QString value = c.argument.mid(entry.size() + 1);
    if (value.size() != 4 || !IsDigits(value))
        return false;
    const int watts = value.toInt();
    if (watts < s.tuneLpMin || watts > s.tuneLpMax)
        return answerCurrent(current, answer);
    s.tuneLp = watts;
    return true;
}

bool bandNumber(RadioState &s, const Command &c, QByteArray *answer)
{
    // BN page: "BNnn;", two digits, 00 (160 m) to 10 (6 m); 11 to 15 are reserved and 16 to
    // 25 are transverter bands, which this radio has none of.
    const QByteArray current = padded("BN", s.band, 2);
    if (c.isQuery())
        return answerCurrent(current, answer);
    if (c.argument.size() != 2 || !IsDigits(c.argument))
        return false;
    const int band = c.argument.toInt();
    if (band > MaxBand)
        return answerCurrent(current, answer);
    // Each band keeps its own VFO A frequency and mode (the MA page's per-band mode
    // selections): leaving a band stores them, coming back recalls them.
    if (band != s.band) {
        s.memoryOf(s.band) = {s.frequencyHz, s.mode};
        s.band = band;
        s.frequencyHz = s.memoryOf(band).frequencyHz;
        s.mode = s.memoryOf(band).mode;
    }
    return true;
}

bool mode(RadioState &s, const Command &c, QByteArray *answer)
{
    // MD page: one digit; 0 and 8 are "N/A", no mode at all.
    if (c.isQuery())
        return answerCurrent(padded("MD", s.mode, 1), answer);
    const QString &a = c.argument;
    if (a.size() != 1 || !IsDigits(a) || a == QLatin1String("0") || a == QLatin1String("8"))
        return false;
    s.mode = a.toInt();
    return true;
}

bool frequency(RadioState &s, const Command &c, QByteArray *answer)
{
    // FA page: 1 to 11 digits (1 or 2 are MHz, 3 to 5 kHz, 6 or more Hz), 100 kHz to
    // 54 MHz; the answer is always eleven digits of hertz.
    const QByteArray current = padded("FA", s.frequencyHz, 11);
    if (c.isQuery())
        return answerCurrent(current, answer);
    if (!IsDigits(c.argument) || c.argument.size() > 11)
        return false;
    bool ok = false;
    const int hz = FaToHz(c.argument, &ok);
    if (!ok)
        return answerCurrent(current, answer);
    s.frequencyHz = hz;
    return true;
}

bool tune(RadioState &s, const Command &c, QByteArray *answer)
{
    // TU0 ends a carrier, TU1 keys TUNE at full power, TU2 keys TUNE LP. The TU page's own
    // text was not at hand when this was written: these are the forms K4Commands.h sends,
    // and the switch table's TUNE and TUNE LP (SW page).
    if (c.isQuery())
        return answerCurrent(padded("TU", int(s.tune), 1), answer);
    if (c.argument == QLatin1String("0"))
        s.tune = Tune::Off;
    else if (c.argument == QLatin1String("1"))
        s.tune = Tune::Full;
    else if (c.argument == QLatin1String("2"))
        s.tune = Tune::LowPower;
    else
        return false;
    return true;
}

bool morse(RadioState &s, const Command &c, QByteArray *answer)
{
    // KY page: the query answers "KYn;", 1 while the text buffer is full; this radio takes
    // each text at once, so its buffer never is.
    if (c.isQuery())
        return answerCurrent("KY0;", answer);
    // "KY*[text];": * is a blank, R (repeat) or W (wait until sent), then 0 to 60 characters.
    const QChar how = c.argument.at(0);
    if (how != QLatin1Char(' ') && how != QLatin1Char('R') && how != QLatin1Char('W'))
        return false;
    const QString text = c.argument.mid(1);
    if (text.size() > MaxMorseLength)
        return false;
    s.morseTexts << text;
    return true;
}

bool execute(RadioState &s, const Command &c, QByteArray *answer)
{
    if (c.name == QLatin1String("KS"))
        return keyerSpeed(s, c, answer);
    if (c.name == QLatin1String("ME"))
        return tuneLp(s, c, answer);
    // VXC (CW VOX) and LK (VFO A lock): 0 or 1. Their pages' text was not at hand either;
    // the forms are those K4Commands.h sends and reads.
    if (c.name == QLatin1String("VXC"))
        return flagCommand(s.vox, "VXC", c, answer);
    if (c.name == QLatin1String("LK"))
        return flagCommand(s.locked, "LK", c, answer);
    // TM page: "TMx;" switches the meter frames on (1) and off (0).
    if (c.name == QLatin1String("TM"))
        return flagCommand(s.meterData, "TM", c, answer);
    if (c.name == QLatin1String("FA"))
        return frequency(s, c, answer);
    if (c.name == QLatin1String("BN"))
        return bandNumber(s, c, answer);
    if (c.name == QLatin1String("MD"))
        return mode(s, c, answer);
    if (c.name == QLatin1String("TU"))
        return tune(s, c, answer);
    if (c.name == QLatin1String("KY"))
        return morse(s, c, answer);
    return false;
}

} // namespace

QByteArray Execute(RadioState &state, const Command &command)
{
    RadioState changed = state;
    QByteArray answer;
    // Error Checking: what cannot be parsed is echoed with "?" and the ";" terminator.
    if (!execute(changed, command, &answer))
        return command.text.toLatin1() + "?;";
    state = changed;
    return answer;
}

} // namespace k4sim
