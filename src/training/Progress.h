#pragma once

#include <QString>

// numerator / denominator to the nearest integer, exact halves to the even neighbour
// (banker's rounding, as the classic Round does), in exact integer arithmetic.
// A denominator of 0 gives 0; a negative one flips both signs.
int RoundHalfEven(qint64 numerator, qint64 denominator);

// Filled pixels of a progress track `trackWidth` wide after pbPosition of pbMax steps.
int ProgressFillWidth(int trackWidth, int pbPosition, int pbMax);

// The percentage shown on the progress bar, e.g. "43%"; "0%" while pbMax is 0.
QString ProgressLabel(int pbPosition, int pbMax);
