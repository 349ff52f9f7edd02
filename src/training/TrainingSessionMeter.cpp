// The transmit meter during a run: the readings of every carrier, the stop's result in the
// run's SWR report, and the report kept on disk after each stop.

#include "training/TrainingSession.h"

#include "radio/TcpClient.h"
#include "training/Delay.h"

void TrainingSession::OpenMeter(int stopIndex)
{
    // Frames the radio sent before it took the last carrier's stop line can arrive after the
    // meter closed on that carrier; taken now, while it is closed, they count for no stop,
    // where read after it opened they would count for this one.
    if (!st.TestMode && m_link.Connected())
        TakeRadioOutput();
    m_meterStop = stopIndex;
    m_meter.Open();
    // Taken as they come, so a long carrier's frames never fill the link's input.
    if (!st.TestMode)
        m_meterWatch.start(PacedInterval(100));
}

void TrainingSession::CarrierEnded(StopResult how)
{
    const bool cutShort = how != StopResult::NotReached;
    if (!m_meter.IsOpen()) {
        SavePendingReport();
        return;
    }
    m_meterWatch.stop();
    // What arrived up to now still belongs to the carrier.
    if (!st.TestMode && m_link.Connected())
        TakeRadioOutput();
    const StopReadings readings = m_meter.Close();
    if (m_meterStop < 0 || m_meterStop >= LastReport.stops.size())
        return;
    // The carrier is the TUNE LP one, at the run's power.
    const PowerScale scale = ScaleForCarrier(st.Checked.watts);
    LastReport.Record(m_meterStop, readings, scale, how);
    const StopRecord &stop = LastReport.stops.at(m_meterStop);
    // A dry run reads no meter: its stops have no reading, as expected.
    const bool bad = stop.result == StopResult::HighSwr || stop.result == StopResult::Refused ||
                     (stop.result == StopResult::NoReading && !st.TestMode);
    m_display.LogAppendLine(QStringLiteral("  ") + StopSummary(stop),
                            bad ? LogColor::Notice : LogColor::Description);
    m_display.LogScrollToEnd(false);
    // A carrier that ends normally is still keyed here: its stop-transmit line goes out
    // first, and the file (a write the disk may hold up) after it.
    m_reportUnsaved = true;
    if (cutShort)
        SavePendingReport();
}

void TrainingSession::RecordRefusedStop(int stopIndex)
{
    OpenMeter(stopIndex);
    CarrierEnded(StopResult::Refused);
}

void TrainingSession::SavePendingReport()
{
    if (!m_reportUnsaved)
        return;
    m_reportUnsaved = false;
    // Written from a thread of its own: the next step does not wait for the disk.
    m_reportWriter.Save(ReportPath, LastReport);
    m_display.ReportChanged(LastReport);
}

void TrainingSession::MeterWatchTimer()
{
    if (m_link.Connected())
        TakeRadioOutput();
}
