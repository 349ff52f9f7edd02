/*
 * Turns a count of steps into the progress bar's pixel width and percent text, both through the
 * same integer rounding.
 */
#include "training/Progress.h"

int RoundHalfEven(qint64 numerator, qint64 denominator)
{
    if (denominator == 0)
        return 0;
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    // Floor division, so the remainder is always in 0..denominator-1.
    qint64 quotient = numerator / denominator;
    qint64 remainder = numerator % denominator;
    if (remainder < 0) {
        quotient -= 1;
        remainder += denominator;
    }
    // For 5 / 2 both parts are 1 and the even quotient 2 stays; for 7 / 2 the odd 3 becomes 4.
    const qint64 rest = denominator - remainder; // compared instead of doubling: no overflow
    if (remainder > rest || (remainder == rest && quotient % 2 != 0))
        quotient += 1;
    return int(quotient);
}

int ProgressFillWidth(int trackWidth, int pbPosition, int pbMax)
{
    // Widened to 64 bits before multiplying, so the product cannot overflow an int.
    return RoundHalfEven(qint64(trackWidth) * pbPosition, pbMax);
}

QString ProgressLabel(int pbPosition, int pbMax)
{
    return QString::number(RoundHalfEven(qint64(pbPosition) * 100, pbMax)) + QLatin1Char('%');
}
