#pragma once

#include "Commands.h"

#include <QByteArray>
#include <QStringList>

namespace k4sim {

enum class Tune
{
    Off = 0,      // TU0
    Full = 1,     // TU1: a full-power carrier, as the radio would really do
    LowPower = 2, // TU2: the TUNE LP carrier
};

constexpr int MinKeyerSpeed = 8;
constexpr int MaxKeyerSpeed = 100;
constexpr int MaxTuneLp = 9999; // the four digits of ME0069.nnnn
constexpr int MaxBand = 10;
constexpr int MaxMorseLength = 60;

// What the radio remembers between commands.
struct RadioState
{
    int keyerSpeed = 20;
    int tuneLp = 10; // the TUNE LP menu value (ME0069) as the radio reports it
    bool vox = false;
    int frequencyHz = 14000000;
    int band = 5;
    int mode = 3;
    bool locked = false;
    Tune tune = Tune::Off;
    bool meterData = false; // TM1: the transmit meter reports while a carrier is on
    QStringList morseTexts; // every KY text, in order

    bool isTransmitting() const { return tune != Tune::Off; }
};

// Carries out one command on `state` and returns what the radio answers: nothing for a
// setting it accepts, the value for a query, and the command echoed with "?;" for anything
// it cannot parse or refuses (then `state` is unchanged).
QByteArray Execute(RadioState &state, const Command &command);

} // namespace k4sim
