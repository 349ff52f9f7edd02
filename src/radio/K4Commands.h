#pragma once

#include <QString>

// The K4 command texts a run sends, built in one place. Each ends in ";"; the link adds
// the line end. Numbers are zero-padded to the widths the radio documents.

// "BN" + band-plan row - 1 in two digits: "BN00;" is 160 m, "BN10;" is 6 m.
QString BandCommand(int row);
// "KS" + the speed in three digits, for setting and restoring alike.
QString KeyerSpeedCommand(const QString &wpm);
// "ME0069." + the TUNE LP watts in four digits (30 W gives ME0069.0030;).
QString TuneLpCommand(const QString &watts);
// "VXC" + "0" or "1".
QString VoxCommand(const QString &state);
// Tune to the stop and lock the VFO: "FA" + the radio's frequency text + ";LK1;".
QString FrequencyCommand(const QString &faText);
// The station's identification in Morse: "KY DE " + call sign.
QString IdentCommand(const QString &callSign);

// Where the operator was, put back after the run in the radio's documented forms: the
// band number in two digits ("BN05;"), the mode digit ("MD2;"), VFO A in hertz, eleven
// digits ("FA00007150000;").
QString BandRestoreCommand(const QString &band);
QString ModeRestoreCommand(const QString &mode);
QString FrequencyRestoreCommand(const QString &hz);
// For the operator: "40 m" for band number 3, "USB" for mode 2, "7.150 MHz" for 7150000
// (at least three decimals, more where the hertz need them).
QString BandName(const QString &band);
QString ModeName(const QString &mode);
QString MegahertzText(const QString &hz);

inline const QString BandQuery = QStringLiteral("BN;");
inline const QString ModeQuery = QStringLiteral("MD;");
inline const QString FrequencyQuery = QStringLiteral("FA;");
inline const QString KeyerSpeedQuery = QStringLiteral("KS;");
inline const QString TuneLpQuery = QStringLiteral("ME0069;");
// The highest TUNE LP level, in watts, taken from the radio. The programmer's reference
// gives the menu parameter's format but no range of its own (the radio describes its menu
// ranges at run time), so the bound is the K4's own power limit, 100 W. 0 W is a value
// the radio may report, but no level the reference documents, so it is never sent back.
constexpr int MaxTuneLpWatts = 100;
inline const QString VoxQuery = QStringLiteral("VXC;");
// A band's mode: CW, mode digit 3.
inline const QString CwMode = QStringLiteral("3");
inline const QString CwModeCommand = QStringLiteral("MD3;");
// The TUNE carrier on and off, and the VFO unlocked after a stop.
inline const QString TuneOnCommand = QStringLiteral("TU2;");
inline const QString TuneOffCommand = QStringLiteral("TU0;");
inline const QString UnlockCommand = QStringLiteral("LK0;");
// Carrier off and VFO unlocked, in one line: sent on abort, on skip and at close.
inline const QString StopTransmit = QStringLiteral("TU0;LK0;");

// Why `line` must not go to the radio, or "" when it may. A CR or LF would end the line
// early and start another; a ";" inside the Morse text of a "KY" command would end that
// command and let the rest run as commands of their own (a TUNE, for one).
QString CommandLineRefusal(const QString &line);
