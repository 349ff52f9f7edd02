#include "training/RadioChanges.h"

#include "radio/K4Commands.h"
#include "radio/ReplyParser.h"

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
    // A level the radio does not take back was said not to be restored; it is no value to set.
    add(changes.tuneLp && TuneLpRestorable(saved.OldTuneLP), saved.OldTuneLP,
        QStringLiteral("TUNE LP %1 W").arg(saved.OldTuneLP));
    add(changes.vox, saved.OldVOX,
        saved.OldVOX == QLatin1String("1") ? QStringLiteral("VOX on") : QStringLiteral("VOX off"));
    // A band change brings back that band's own mode and frequency: once any of the three
    // moved, all three are set back, as the run's own restore does.
    const bool place =
        (changes.band || changes.mode || changes.frequency) && !changes.placeRecalled;
    add(place, saved.OldBand, QStringLiteral("band ") + BandName(saved.OldBand));
    add(place, saved.OldMode, QStringLiteral("mode ") + ModeName(saved.OldMode));
    add(place, saved.OldFrequency, QStringLiteral("VFO A ") + MegahertzText(saved.OldFrequency));
    add(changes.vfoLock, QStringLiteral("1"), QStringLiteral("VFO A lock off"));
    add(changes.meterData, QStringLiteral("1"), QStringLiteral("TX meter data off"));
    if (items.isEmpty())
        return QString();
    return QStringLiteral("Set back by hand: ") + items.join(QStringLiteral(", ")) +
           QLatin1Char('.');
}

void NoteSwitches(const QString &line, RadioChanges &changes)
{
    // The commands of a line are taken in order, so "TU0;LK0;" after "LK1;" unlocks.
    for (const QString &command : line.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (command == QLatin1String("LK1"))
            changes.vfoLock = true;
        else if (command == QLatin1String("LK0"))
            changes.vfoLock = false;
        else if (command == QLatin1String("TM1"))
            changes.meterData = true;
        else if (command == QLatin1String("TM0"))
            changes.meterData = false;
    }
}

QString UnknownOriginalsLine(const RadioChanges &changes, const SavedRadioValues &saved)
{
    QStringList items;
    auto add = [&items](bool unknown, const QString &query) {
        if (unknown)
            items << SettingName(query);
    };
    add(changes.keyerSpeed && saved.OldKeyerSpeed.isEmpty(), KeyerSpeedQuery);
    add(changes.tuneLp && !TuneLpRestorable(saved.OldTuneLP), TuneLpQuery);
    add(changes.vox && saved.OldVOX.isEmpty(), VoxQuery);
    add(changes.band && saved.OldBand.isEmpty(), BandQuery);
    add(changes.mode && !changes.placeRecalled && saved.OldMode.isEmpty(), ModeQuery);
    add(changes.frequency && !changes.placeRecalled && saved.OldFrequency.isEmpty(),
        FrequencyQuery);
    if (items.isEmpty())
        return QString();
    return QStringLiteral("Changed without a value to put back: ") +
           items.join(QStringLiteral(", ")) + QStringLiteral(". Check them at the radio.");
}
