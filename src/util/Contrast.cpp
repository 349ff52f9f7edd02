#include "util/Contrast.h"

#include <cmath>

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

QColor MixColors(const QColor &from, const QColor &to, double share)
{
    const auto blend = [share](double a, double b) { return a + (b - a) * share; };
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    return QColor::fromRgbF(float(blend(a.redF(), b.redF())), float(blend(a.greenF(), b.greenF())),
                            float(blend(a.blueF(), b.blueF())));
}

double RelativeLuminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor &wanted, const QColor &background, double minRatio)
{
    if (ContrastRatio(wanted, background) >= minRatio)
        return wanted;
    const QColor extreme =
        ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background) ? Qt::black
                                                                                     : Qt::white;
    // On the way to the extreme the luminance moves one way only, so once the contrast is
    // enough it stays enough: find the smallest step that is, so the colour keeps as much
    // of its hue as it can.
    double low = 0.0;
    double high = 1.0;
    for (int k = 0; k < 20; ++k) {
        const double middle = (low + high) / 2;
        if (ContrastRatio(MixColors(wanted, extreme, middle), background) >= minRatio)
            high = middle;
        else
            low = middle;
    }
    return MixColors(wanted, extreme, high);
}
