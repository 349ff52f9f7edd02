#include "training/BandSteps.h"

#include "radio/K4Commands.h"
#include "radio/Morse.h"
#include "radio/ReplyParser.h"
#include "radio/TxMeter.h"
#include "training/BandPlan.h"

namespace {

BandStep Row(StepKind kind, RadioSetting setting, const QString &description,
             const QString &command, int pauseMs)
{
    BandStep step;
    step.kind = kind;
    step.setting = setting;
    step.description = description;
    step.command = command;
    step.pauseMs = pauseMs;
    return step;
}

// A set-up command that goes out only where the radio differs from what the run needs.
BandStep WhereItDiffers(BandStep step, bool differs)
{
    step.sent = differs;
    step.changes = differs;
    return step;
}

BandStep Restore(RadioSetting setting, bool due, const QString &description, const QString &command,
                 int pauseMs)
{
    BandStep step = Row(StepKind::Restore, setting, description, command, pauseMs);
    step.sent = due;
    return step;
}

} // namespace

QList<BandStep> RunStartSteps()
{
    return {Row(StepKind::SetUpRead, RadioSetting::Band, QStringLiteral("Requesting band."),
                BandQuery, 500),
            Row(StepKind::SetUpRead, RadioSetting::Mode, QStringLiteral("Requesting mode."),
                ModeQuery, 500),
            Row(StepKind::SetUpRead, RadioSetting::Frequency,
                QStringLiteral("Requesting VFO A frequency."), FrequencyQuery, 500)};
}

QList<BandStep> BandSteps(const RunSnapshot &checked, int band, const QString &caption,
                          const RadioFindings &found, bool lastBand)
{
    QList<BandStep> steps;
    BandStep setBand = Row(StepKind::SetUpCommand, RadioSetting::Band,
                           QStringLiteral("Setting band to ") + caption + QStringLiteral(" band."),
                           BandCommand(band), 1000);
    setBand.changes = found.OldBand.isEmpty() || found.OldBand.toInt() != band - 1;
    BandStep setMode = Row(StepKind::SetUpCommand, RadioSetting::Mode,
                           QStringLiteral("Change to CW mode."), CwModeCommand, 1000);
    setMode.changes = found.OldMode != CwMode;
    steps << setBand << setMode;

    const QString speed = QString::number(checked.morseSpeed);
    steps << Row(StepKind::SetUpRead, RadioSetting::KeyerSpeed,
                 QStringLiteral("Requesting CW keyer speed."), KeyerSpeedQuery, 500)
          << WhereItDiffers(
                 Row(StepKind::SetUpCommand, RadioSetting::KeyerSpeed,
                     QStringLiteral("Set keyer speed to ") + speed + QStringLiteral(" WPM."),
                     KeyerSpeedCommand(speed), 500),
                 found.OldKeyerSpeed != speed);
    const QString watts = QString::number(checked.watts);
    steps << Row(StepKind::SetUpRead, RadioSetting::TuneLp,
                 QStringLiteral("Requesting TUNE LP level."), TuneLpQuery, 500)
          << WhereItDiffers(Row(StepKind::SetUpCommand, RadioSetting::TuneLp,
                                QStringLiteral("Setting TUNE LP level to ") + watts +
                                    QStringLiteral(" watts."),
                                TuneLpCommand(watts), 500),
                            found.OldTuneLP != watts);
    // Only a VOX read as off is turned on: an unread one is left as it is.
    steps << Row(StepKind::SetUpRead, RadioSetting::Vox, QStringLiteral("Requesting VOX setting."),
                 VoxQuery, 500)
          << WhereItDiffers(Row(StepKind::SetUpCommand, RadioSetting::Vox,
                                QStringLiteral("Turning on VOX."), VoxCommand(QStringLiteral("1")),
                                500),
                            found.OldVOX == QLatin1String("0"));
    // Last of the set-up, so the readings that come belong to the carriers of the stops.
    BandStep meterOn = Row(StepKind::SetUpCommand, RadioSetting::Meter,
                           QStringLiteral("Turning on TX meter data."), MeterOnCommand, 500);
    meterOn.changes = true;
    steps << meterOn;

    const BandStep ident = IdentStep(checked);
    const QList<qint32> stops = BandStops(band);
    for (int count = 1; count <= int(stops.size()); ++count) {
        qint32 hz = stops[count - 1];
        QString megahertz;
        QString radioText;
        FormatStrings(megahertz, radioText, hz, band, count);
        BandStep tune =
            Row(StepKind::StopFrequency, RadioSetting::Frequency,
                QStringLiteral("Changing frequency to ") + megahertz + QStringLiteral(" MHz."),
                FrequencyCommand(radioText), 1000);
        tune.changes = found.OldFrequency.toLongLong() != hz;
        BandStep carrier = Row(StepKind::Carrier, RadioSetting::None, CarrierDescription,
                               TuneOnCommand, checked.seconds * 1000);
        carrier.keys = true;
        for (BandStep step : {tune, carrier,
                              Row(StepKind::Unkey, RadioSetting::None,
                                  QStringLiteral("End transmit."), TuneOffCommand, 1000),
                              ident,
                              Row(StepKind::Unlock, RadioSetting::None,
                                  QStringLiteral("End transmit."), UnlockCommand, 1000)}) {
            step.stop = count;
            step.frequencyHz = hz;
            steps << step;
        }
    }

    steps << Row(StepKind::BandEnd, RadioSetting::None, QString(), QString(), 500)
          << RestoreSteps(found, lastBand)
          << Row(StepKind::Done, RadioSetting::None, QStringLiteral("DONE."), QString(), 500);
    return steps;
}

QList<BandStep> OnlyStops(QList<BandStep> steps, const QList<int> &stops)
{
    steps.removeIf(
        [&stops](const BandStep &step) { return step.stop != 0 && !stops.contains(step.stop); });
    return steps;
}

QList<BandStep> RestoreSteps(const RadioFindings &found, bool wholeRun)
{
    QList<BandStep> steps;
    // First, so the radio stops reporting before the lines that follow.
    steps << Restore(RadioSetting::Meter, found.MeterTurnedOn,
                     QStringLiteral("Turning off TX meter data."), MeterOffCommand, 500);
    // The radio documents only the three-digit form of the speed command.
    steps << Restore(RadioSetting::KeyerSpeed,
                     !found.OldKeyerSpeed.isEmpty() && found.KeyerSpeedChanged,
                     QStringLiteral("Restoring keyer speed to ") + found.OldKeyerSpeed +
                         QStringLiteral(" WPM."),
                     KeyerSpeedCommand(found.OldKeyerSpeed), 500)
          << Restore(RadioSetting::TuneLp, TuneLpRestorable(found.OldTuneLP) && found.TuneLPChanged,
                     QStringLiteral("Restoring TUNE LP level to ") + found.OldTuneLP +
                         QStringLiteral(" watts."),
                     TuneLpCommand(found.OldTuneLP), 500)
          << Restore(RadioSetting::Vox, !found.OldVOX.isEmpty() && found.VOXChanged,
                     QStringLiteral("Restoring VOX setting to ") +
                         (found.OldVOX == QLatin1String("1") ? QStringLiteral("On.")
                                                             : QStringLiteral("Off.")),
                     VoxCommand(found.OldVOX), 500);
    if (!wholeRun)
        return steps;
    // All three, in this order: a band change brings back that band's own mode and
    // frequency, which are then set to what the operator had.
    const bool due = found.Unrestored.band || found.Unrestored.mode || found.Unrestored.frequency;
    steps << Restore(RadioSetting::Band, due && !found.OldBand.isEmpty(),
                     QStringLiteral("Restoring band to ") + BandName(found.OldBand) +
                         QLatin1Char('.'),
                     BandRestoreCommand(found.OldBand), 1000)
          << Restore(RadioSetting::Mode, due && !found.OldMode.isEmpty(),
                     QStringLiteral("Restoring mode to ") + ModeName(found.OldMode) +
                         QLatin1Char('.'),
                     ModeRestoreCommand(found.OldMode), 1000)
          << Restore(RadioSetting::Frequency, due && !found.OldFrequency.isEmpty(),
                     QStringLiteral("Restoring VFO A to ") + MegahertzText(found.OldFrequency) +
                         QLatin1Char('.'),
                     FrequencyRestoreCommand(found.OldFrequency), 1000);
    return steps;
}

BandStep IdentStep(const RunSnapshot &checked)
{
    BandStep ident = Row(StepKind::Ident, RadioSetting::None, QStringLiteral("Sending ID."),
                         IdentCommand(checked.callSign),
                         IdentificationPauseMs(checked.callSign, checked.morseSpeed));
    ident.keys = true; // the radio keys the Morse itself
    return ident;
}

namespace {

// The flag that says `setting` is still to be put back; none for a row about no setting.
bool *UnrestoredFlag(RadioChanges &changes, RadioSetting setting)
{
    switch (setting) {
    case RadioSetting::KeyerSpeed:
        return &changes.keyerSpeed;
    case RadioSetting::TuneLp:
        return &changes.tuneLp;
    case RadioSetting::Vox:
        return &changes.vox;
    case RadioSetting::Band:
        return &changes.band;
    case RadioSetting::Mode:
        return &changes.mode;
    case RadioSetting::Frequency:
        return &changes.frequency;
    case RadioSetting::Meter: // nothing to set back by hand: the data stops with the link
    case RadioSetting::None:
        break;
    }
    return nullptr;
}

} // namespace

void NoteWriting(const BandStep &step, RadioFindings &found)
{
    if (step.kind == StepKind::SetUpCommand && step.setting == RadioSetting::Band &&
        (found.OldBand.isEmpty() || step.command == BandRestoreCommand(found.OldBand)))
        found.OperatorBandVisited = true;
    if (step.setting == RadioSetting::Meter && step.kind == StepKind::SetUpCommand)
        found.MeterTurnedOn = true;
    bool *unrestored = UnrestoredFlag(found.Unrestored, step.setting);
    if (!step.changes || !unrestored)
        return;
    *unrestored = true;
    if (step.setting == RadioSetting::Band || step.setting == RadioSetting::Mode ||
        step.setting == RadioSetting::Frequency)
        found.Unrestored.placeRecalled = false;
    if (step.setting == RadioSetting::KeyerSpeed)
        found.KeyerSpeedChanged = true;
    else if (step.setting == RadioSetting::TuneLp)
        found.TuneLPChanged = true;
    else if (step.setting == RadioSetting::Vox)
        found.VOXChanged = true;
}

void NoteWritten(const BandStep &step, RadioFindings &found)
{
    bool *unrestored = UnrestoredFlag(found.Unrestored, step.setting);
    if (step.kind == StepKind::Restore && unrestored)
        *unrestored = false;
    // Back on a band the run never set up, the radio recalls the mode and frequency the
    // operator left it with.
    if (step.kind == StepKind::Restore && step.setting == RadioSetting::Band &&
        !found.OperatorBandVisited)
        found.Unrestored.placeRecalled = true;
}
