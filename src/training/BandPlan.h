#pragma once

#include <QList>
#include <QLocale>
#include <QString>

#include <array>

// One band of the run: the first stop, the last frequency that may be visited, the
// distance between stops (all in Hz), the number of stops and the band's name.
struct Tvalues
{
    qint32 start;
    qint32 stop;
    qint32 step;
    qint32 seg;
    const char *band;
};

constexpr int BandCount = 11;
constexpr int Band60m = 3;

// Row i (1..BandCount) is frequency[i - 1].
extern const std::array<Tvalues, BandCount> frequency;

// 60 m is a set of fixed channels, not a range: its stops are these frequencies.
extern const std::array<qint32, 5> freq60m;

// Prepares the texts for the stop `count` (1-based) of row `i`.
// xmtStr is for people: MHz with the locale's decimal separator, three decimals
// (four on 60 m). xmt2Str is for the radio: plain ASCII digits, kHz (Hz on 60 m).
// On 60 m currentFreq is first replaced by channel `count`; a count outside the
// channels leaves it unchanged.
void FormatStrings(QString &xmtStr, QString &xmt2Str, qint32 &currentFreq, int i, int count,
                   const QLocale &locale = QLocale());

// The frequencies the run visits on row i, in order; empty for a row outside 1..BandCount.
QList<qint32> BandStops(int i);
