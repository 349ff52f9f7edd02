#pragma once

#include "training/BandSteps.h"

#include <QList>
#include <QString>

// How long `steps` take: the sum of their pauses. Every row counts, sent or not, so an
// estimate made before the radio has answered errs long rather than short.
qint64 PausesMs(const QList<BandStep> &steps);

// "Time left: 12:40" (minutes and seconds, hours in front from one hour on), rounded up to
// a whole second so it reaches 0:00 only when the time is up.
QString TimeLeftText(qint64 milliseconds);
