// The SWR threshold and the last report as the program starts, and the report's window.

#include "app/mainwindow/Unit1.h"
#include "app/report/ReportWindow.h"
#include "training/ReportFile.h"
#include "training/SwrThreshold.h"

// Start-up values go into m_run, with problems noted in the log, while the report window is made
// on first demand and then reused. OpenReportWindow gets it from ReportWindow and fills it from
// m_run.LastReport. ShowRetrainAllowed does nothing before the window exists, so its creation ends
// with that call.
void TForm1::LoadSwrFiles()
{
    const SwrThresholdRead threshold = ReadSwrThreshold(SwrThresholdPath(m_preferredDir));
    // The threshold is taken over even when a problem is reported with it.
    m_run.SwrThresholdTenths = threshold.tenths;
    if (!threshold.problem.isEmpty())
        LogAppendLine(QStringLiteral("  ") + threshold.problem, LogColor::Notice);
    const SwrReportLoad last = LoadSwrReport(m_run.ReportPath);
    // With neither a report nor a problem, LastReport stays as it was and nothing is logged.
    if (last.loaded)
        m_run.LastReport = last.report;
    else if (!last.problem.isEmpty())
        LogAppendLine(QStringLiteral("  ") + last.problem, LogColor::Notice);
}

TReportForm *TForm1::ReportWindow()
{
    if (!ReportForm) {
        ReportForm = new TReportForm(this);
        connect(ReportForm, &TReportForm::retrainRequested, this, &TForm1::TrainUnmatchedClick);
        m_reportRefresh.setSingleShot(true);
        connect(&m_reportRefresh, &QTimer::timeout, this, &TForm1::ReportRefreshTimer);
        if (ReportWindowMade)
            ReportWindowMade(*ReportForm);
        ShowRetrainAllowed();
    }
    return ReportForm;
}

void TForm1::OpenReportWindow(bool activate)
{
    TReportForm *window = ReportWindow();
    // The window is filled afresh below, so a pending refresh has nothing left to do.
    m_reportRefresh.stop();
    m_reportBehind = false;
    window->ShowReport(m_run.LastReport);
    window->ShowBeside(this, QRect(Panel3->mapToGlobal(QPoint(0, 0)), Panel3->size()), activate);
}

void TForm1::ShowRetrainAllowed()
{
    if (ReportForm)
        ReportForm->SetTrainingAllowed(m_run.Life() == RunLife::Idle &&
                                       (m_run.st.TestMode || m_run.LinkUp()));
}

void TForm1::SwrReport1Click()
{
    OpenReportWindow(true);
}
