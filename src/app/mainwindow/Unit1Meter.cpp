// The transmit meter during a run: the readings of every carrier, the stop's result in the
// run's SWR report, the report kept on disk after each stop, and the report window.

#include "app/mainwindow/Unit1.h"
#include "app/report/ReportWindow.h"
#include "training/Delay.h"
#include "training/ReportFile.h"
#include "training/SwrThreshold.h"

void TForm1::LoadSwrFiles()
{
    const SwrThresholdRead threshold = ReadSwrThreshold(SwrThresholdPath(st.PreferredDir));
    m_swrThresholdTenths = threshold.tenths;
    if (!threshold.problem.isEmpty())
        LogAppendLine(QStringLiteral("  ") + threshold.problem, LogColor::Notice);
    const SwrReportLoad last = LoadSwrReport(ReportPath);
    if (last.loaded)
        LastReport = last.report;
    else if (!last.problem.isEmpty())
        LogAppendLine(QStringLiteral("  ") + last.problem, LogColor::Notice);
}

void TForm1::OpenMeter(int stopIndex)
{
    // Frames the radio sent before it took the last carrier's stop line can arrive after the
    // meter closed on that carrier; taken now, while it is closed, they count for no stop,
    // where read after it opened they would count for this one.
    if (!st.TestMode && Client1.Connected())
        TakeRadioOutput();
    m_meterStop = stopIndex;
    m_meter.Open();
    // Taken as they come, so a long carrier's frames never fill the link's input.
    if (!st.TestMode)
        MeterWatch.start(PacedInterval(100));
}

void TForm1::CarrierEnded(bool cutShort)
{
    if (!m_meter.IsOpen()) {
        SavePendingReport();
        return;
    }
    MeterWatch.stop();
    // What arrived up to now still belongs to the carrier.
    if (!st.TestMode && Client1.Connected())
        TakeRadioOutput();
    const StopReadings readings = m_meter.Close();
    if (m_meterStop < 0 || m_meterStop >= LastReport.stops.size())
        return;
    // TUNE LP of 10 W or less keeps the radio in its QRP range, where power comes in tenths.
    const PowerScale scale = st.Checked.watts <= 10 ? PowerScale::TenthsOfWatt : PowerScale::Watts;
    LastReport.Record(m_meterStop, readings, scale, cutShort);
    const StopRecord &stop = LastReport.stops.at(m_meterStop);
    const bool bad = stop.result == StopResult::HighSwr || stop.result == StopResult::NoReading;
    LogAppendLine(QStringLiteral("  ") + StopSummary(stop),
                  bad ? LogColor::Notice : LogColor::Description);
    LogScrollToEnd();
    // A carrier that ends normally is still keyed here: its stop-transmit line goes out
    // first, and the file (a write the disk may hold up) after it.
    m_reportUnsaved = true;
    if (cutShort)
        SavePendingReport();
}

void TForm1::SavePendingReport()
{
    if (!m_reportUnsaved)
        return;
    m_reportUnsaved = false;
    QString error;
    if (!SaveSwrReport(ReportPath, LastReport, &error))
        LogAppendLine(QStringLiteral("  The SWR report was not saved: ") + error, LogColor::Notice);
    // A window left open follows the run stop by stop, a retrain's rows included.
    if (ReportForm && ReportForm->isVisible())
        ReportForm->ShowReport(LastReport);
}

void TForm1::MeterWatchTimer()
{
    if (Client1.Connected())
        TakeRadioOutput();
}

TReportForm *TForm1::ReportWindow()
{
    if (!ReportForm) {
        ReportForm = new TReportForm(this);
        connect(ReportForm, &TReportForm::retrainRequested, this, &TForm1::TrainUnmatchedClick);
        ShowRetrainAllowed();
    }
    return ReportForm;
}

void TForm1::OpenReportWindow(bool activate)
{
    TReportForm *window = ReportWindow();
    window->ShowReport(LastReport);
    window->ShowBeside(this, QRect(Panel3->mapToGlobal(QPoint(0, 0)), Panel3->size()), activate);
}

void TForm1::ShowRetrainAllowed()
{
    if (ReportForm)
        ReportForm->SetTrainingAllowed(st.Life() == RunLife::Idle &&
                                       (st.TestMode || !m_linkShownClosed));
}

void TForm1::SwrReport1Click()
{
    OpenReportWindow(true);
}
