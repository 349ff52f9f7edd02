#pragma once

#include "Commands.h"

#include <QByteArray>
#include <QStringList>

#include <array>
#include <cstddef>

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
constexpr int BandCount = MaxBand + 1;
constexpr int MaxMorseLength = 60;
// The power of a TU1 carrier, and the highest power of the radio's low (QRP) range: the
// transmit meter reports a carrier up to it in tenths of a watt (TM page). The TM page names
// the two ranges but not where one ends: 10 W is the simulator's choice.
constexpr int FullPowerWatts = 100;
constexpr int QrpMaxWatts = 10;

// What the radio keeps of a band while it is on another one.
struct BandMemory
{
    int frequencyHz = 0;
    int mode = 0;
};

// Each band as a radio fresh from the factory holds it: near the band's lower edge, in
// its default sideband (the MA page: LSB on 160, 80 and 40 m, USB elsewhere).
std::array<BandMemory, BandCount> FactoryBandMemory();

// What the radio remembers between commands.
struct RadioState
{
    int keyerSpeed = 20;
    int tuneLp = 10; // the TUNE LP menu value (ME0069) as the radio reports it
    // The TUNE LP values the radio takes; a value outside is answered with the current one.
    int tuneLpMin = 0;
    int tuneLpMax = 100;
    bool vox = false;
    int frequencyHz = 14000000;
    int band = 5;
    int mode = 3;
    // The other bands' last frequency and mode; the current band's entry is stale until the
    // radio leaves it.
    std::array<BandMemory, BandCount> bands = FactoryBandMemory();
    bool locked = false;
    Tune tune = Tune::Off;
    bool meterData = false; // TM1: the transmit meter reports while a carrier is on
    QStringList morseTexts; // every KY text, in order

    bool isTransmitting() const { return tune != Tune::Off; }
    BandMemory &memoryOf(int n) { return bands[static_cast<std::size_t>(n)]; }
    // The forward-power field of a meter frame for the carrier that is on.
    int meterForward() const;
};

// Carries out one command on `state` and returns what the radio answers (Error Checking,
// under Protocol and Syntax): nothing for a setting it takes, the value for a query, the
// current value for a well-formed setting whose value is out of range, and the command
// echoed with "?;" for anything it cannot parse. Only a setting it takes changes `state`.
QByteArray Execute(RadioState &state, const Command &command);

} // namespace k4sim
