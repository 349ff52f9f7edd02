#include "training/SavedRadioValues.h"

#include "radio/K4Commands.h"
#include "radio/ReplyParser.h"

namespace {

// Where `saved` keeps the value `query` reads; nowhere for other queries.
QString *SavedValue(SavedRadioValues &saved, const QString &query)
{
    if (query == KeyerSpeedQuery)
        return &saved.OldKeyerSpeed;
    if (query == TuneLpQuery)
        return &saved.OldTuneLP;
    if (query == VoxQuery)
        return &saved.OldVOX;
    if (query == BandQuery)
        return &saved.OldBand;
    if (query == ModeQuery)
        return &saved.OldMode;
    if (query == FrequencyQuery)
        return &saved.OldFrequency;
    return nullptr;
}

} // namespace

QString ParseRadioRespones(const QString &TempStr, const QString &LastCommand,
                           SavedRadioValues &saved)
{
    const QString value = ReplyValue(TempStr, LastCommand);
    QString *slot = SavedValue(saved, LastCommand);
    if (!slot || value.isEmpty())
        return value;
    *slot = value;
    return DescribeValue(LastCommand, value);
}

QString UnreadValueWarning(const QString &query, const SavedRadioValues &saved,
                           const PaceFlags &flags)
{
    // A dry run asks nothing, and after an abort nothing more is asked or restored.
    if (flags.TestMode || flags.Quit)
        return QString();
    if (query == TuneLpQuery && !saved.OldTuneLP.isEmpty() && !TuneLpRestorable(saved.OldTuneLP))
        return QStringLiteral("The radio reported TUNE LP %1 W; it will not be restored.")
            .arg(saved.OldTuneLP);
    const bool unread = (query == KeyerSpeedQuery && saved.OldKeyerSpeed.isEmpty()) ||
                        (query == TuneLpQuery && saved.OldTuneLP.isEmpty()) ||
                        (query == VoxQuery && saved.OldVOX.isEmpty()) ||
                        (query == BandQuery && saved.OldBand.isEmpty()) ||
                        (query == ModeQuery && saved.OldMode.isEmpty()) ||
                        (query == FrequencyQuery && saved.OldFrequency.isEmpty());
    if (!unread)
        return QString();
    return QStringLiteral("Could not read ") + SettingName(query) +
           QStringLiteral("; it will not be restored.");
}
