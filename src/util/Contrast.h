#pragma once

#include <QColor>

// Legibility of text colours, by the WCAG 2 definitions: relative luminance of an sRGB
// colour (0 for black, 1 for white) and the contrast ratio of two colours (1 to 21).
double RelativeLuminance(const QColor &color);
double ContrastRatio(const QColor &a, const QColor &b);

// The contrast normal-size text needs to be read comfortably (WCAG level AA).
constexpr double kReadableContrast = 4.5;
// The contrast a mark that is not text (an indicator light) needs against what surrounds it.
constexpr double kNonTextContrast = 3.0;

// `share` of the way from `from` to `to`, channel by channel in sRGB.
QColor MixColors(const QColor &from, const QColor &to, double share);

// `wanted`, or the nearest colour of its hue towards black or white (whichever leaves
// the background further behind) that reaches `minRatio` against `background`. Every
// background admits at least 4.5:1 against black or white, so AA is always reachable.
QColor ReadableOn(const QColor &wanted, const QColor &background,
                  double minRatio = kReadableContrast);
