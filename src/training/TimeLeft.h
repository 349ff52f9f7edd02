#pragma once

#include <QList>
#include <QString>

// How long the rest of a training run takes: the sum of the pauses still to come, as the
// run sends them. A band starts with its set-up (band, mode, three queries and up to three
// changes), then every stop (frequency, TUNE for the chosen seconds, unkey, the
// identification's pause, unlock), then its wrap-up (a blank step, up to three restores,
// "DONE."). After the last band's restores come the band, mode and VFO A the run found.
// Changes and restores are counted as if all were needed, so the estimate errs long
// rather than short.
constexpr int BandSetUpMs = 1000 + 1000 + 3 * 500 + 3 * 500;
constexpr int BandWrapUpMs = 500 + 3 * 500 + 500;
constexpr int RunWrapUpMs = 3 * 1000;

// The pauses of one stop.
int StopPausesMs(int secondsPerStop, int identPauseMs);

struct RunTimeLeft
{
    int secondsPerStop = 15;
    int identPauseMs = 4500;
    bool setUpDone = false; // the band in progress is past its set-up
    int stopsLeft = 0;      // stops of the band in progress not yet begun
    QList<int> laterBands;  // the stops of each band still to come after it

    qint64 Milliseconds() const;
};

// "Time left: 12:40" (minutes and seconds, hours in front from one hour on), rounded up to
// a whole second so it reaches 0:00 only when the time is up.
QString TimeLeftText(qint64 milliseconds);
