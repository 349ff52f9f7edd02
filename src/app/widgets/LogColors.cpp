#include "app/widgets/LogColors.h"

#include "util/Contrast.h"

#include <QPalette>

namespace {

bool isDark(const QColor &background)
{
    return ContrastRatio(Qt::white, background) > ContrastRatio(Qt::black, background);
}

} // namespace

QColor LogTextColor(LogColor tone, const QColor &background, const QColor &text)
{
    const bool dark = isDark(background);
    QColor wanted;
    switch (tone) {
    case LogColor::Description:
        wanted = text.isValid() ? text : (dark ? QColor(0xE0, 0xE0, 0xE0) : QColor(Qt::black));
        break;
    case LogColor::Command:
        wanted = dark ? QColor(0xA8, 0xA8, 0xA8) : QColor(0x6E, 0x6E, 0x6E);
        break;
    case LogColor::Reply:
        wanted = dark ? QColor(0x5F, 0xD7, 0x5F) : QColor(0x00, 0x80, 0x00);
        break;
    case LogColor::Hint:
        wanted = dark ? QColor(0x8A, 0xB4, 0xF8) : QColor(0x00, 0x00, 0xFF);
        break;
    case LogColor::Notice:
        wanted = dark ? QColor(0xFF, 0x7B, 0x72) : QColor(0xC8, 0x00, 0x00);
        break;
    }
    // A theme of its own (a tinted or high-contrast one) may still need a nudge.
    return ReadableOn(wanted, background);
}

ProgressColors ProgressColorsFor(const QPalette &palette)
{
    ProgressColors colors;
    colors.track = palette.color(QPalette::Base);
    colors.border = palette.color(QPalette::Mid);
    // A tint of the selection colour: the percentage over it stays readable.
    colors.fill = MixColors(palette.color(QPalette::Highlight), colors.track, 0.45);
    const QColor text = ReadableOn(palette.color(QPalette::Text), colors.fill);
    colors.label = ReadableOn(text, colors.track);
    return colors;
}
