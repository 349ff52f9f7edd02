#pragma once

#include <QByteArray>
#include <QtGlobal>

// When the radio must stop transmitting, from the command lines that went out.
//
// A line with "TU1;" or "TU2;" keys a TUNE carrier and one with "KY " sends Morse; each
// may transmit for the time its sender stated plus MarginMs. "TU0;" ends the carrier, and
// any later line ends the Morse (its pause is over when the next line goes out). The link
// asks after each line when it must cut the transmission itself.
class TransmitGuard
{
public:
    static constexpr int MarginMs = 1000;

    enum class Keyed
    {
        Nothing,
        Carrier,
        Morse
    };

    // True when `line` keys the radio: a carrier or Morse.
    static bool Keys(const QByteArray &line);
    // `line` went out at `nowMs`; if it keys the radio, for at most `keyedMs`.
    void Wrote(const QByteArray &line, int keyedMs, qint64 nowMs);
    // The guard cut the transmission: nothing is keyed any more.
    void Clear() { m_keyed = Keyed::Nothing; }
    Keyed State() const { return m_keyed; }
    // When the transmission must end at the latest; only while something is keyed.
    qint64 DeadlineMs() const { return m_deadlineMs; }

private:
    Keyed m_keyed = Keyed::Nothing;
    qint64 m_deadlineMs = 0;
};
