#include "training/RadioChanges.h"

#include "radio/K4Commands.h"

#include <QStringList>

QString SetBackByHandLine(const RadioChanges &changes, const SavedRadioValues &saved)
{
    QStringList items;
    auto add = [&items](bool changed, const QString &value, const QString &text) {
        if (changed && !value.isEmpty())
            items << text;
    };
    add(changes.keyerSpeed, saved.OldKeyerSpeed,
        QStringLiteral("keyer speed %1 WPM").arg(saved.OldKeyerSpeed));
    add(changes.tuneLp, saved.OldTuneLP, QStringLiteral("TUNE LP %1 W").arg(saved.OldTuneLP));
    add(changes.vox, saved.OldVOX,
        saved.OldVOX == QLatin1String("1") ? QStringLiteral("VOX on") : QStringLiteral("VOX off"));
    add(changes.band, saved.OldBand, QStringLiteral("band ") + BandName(saved.OldBand));
    add(changes.mode, saved.OldMode, QStringLiteral("mode ") + ModeName(saved.OldMode));
    add(changes.frequency, saved.OldFrequency,
        QStringLiteral("VFO A ") + MegahertzText(saved.OldFrequency));
    if (items.isEmpty())
        return QString();
    return QStringLiteral("Set back by hand: ") + items.join(QStringLiteral(", ")) +
           QLatin1Char('.');
}
