#include "radio/TransmitGuard.h"

#include <QList>

namespace {

bool KeysCarrier(const QByteArray &command)
{
    return command == "TU1" || command == "TU2";
}

bool KeysMorse(const QByteArray &command)
{
    return command.startsWith("KY ");
}

} // namespace

bool TransmitGuard::Keys(const QByteArray &line)
{
    for (const QByteArray &part : line.split(';')) {
        const QByteArray command = part.trimmed();
        if (KeysCarrier(command) || KeysMorse(command))
            return true;
    }
    return false;
}

void TransmitGuard::Wrote(const QByteArray &line, int keyedMs, qint64 nowMs)
{
    const qint64 deadline = nowMs + qMax(keyedMs, 0) + MarginMs;
    bool sawCommand = false;
    for (const QByteArray &part : line.split(';')) {
        const QByteArray command = part.trimmed();
        if (command.isEmpty())
            continue;
        sawCommand = true;
        if (KeysCarrier(command)) {
            // A carrier keyed again keeps the deadline of the first: it never grows.
            if (m_keyed != Keyed::Carrier)
                m_deadlineMs = deadline;
            m_keyed = Keyed::Carrier;
        } else if (command == "TU0") {
            m_keyed = Keyed::Nothing;
        } else if (KeysMorse(command)) {
            if (m_keyed != Keyed::Carrier) {
                m_keyed = Keyed::Morse;
                m_deadlineMs = deadline;
            }
        } else if (m_keyed == Keyed::Morse) {
            m_keyed = Keyed::Nothing;
        }
    }
    // An empty line, too, means the Morse pause is over.
    if (!sawCommand && m_keyed == Keyed::Morse)
        m_keyed = Keyed::Nothing;
}
