// The log's lines, and what the run shows and asks (RunDisplay).

#include "app/mainwindow/Unit1.h"
#include "app/report/ReportWindow.h"
#include "app/widgets/Dialogs.h"
#include "app/widgets/Shape.h"
#include "app/widgets/SpinEdit.h"
#include "training/TimeLeft.h"

#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

void TForm1::LogInsert(const QString &text, LogColor color)
{
    QTextCursor cursor(RichEdit1->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(LogTextColor(color));
    format.setProperty(LogColorProperty, int(color));
    const QStringList lines = text.split(QLatin1Char('\n'));
    cursor.beginEditBlock();
    for (int k = 0; k < lines.size(); ++k) {
        if (k > 0)
            cursor.insertBlock();
        if (!lines[k].isEmpty())
            cursor.insertText(lines[k], format);
    }
    cursor.endEditBlock();
}

void TForm1::LogAppendLine(const QString &text, LogColor color)
{
    if (!RichEdit1->document()->lastBlock().text().isEmpty())
        LogInsert(QStringLiteral("\n"), color);
    LogInsert(text + QLatin1Char('\n'), color);
}

void TForm1::LogScrollToEnd(bool takeFocus)
{
    if (takeFocus)
        RichEdit1->setFocus();
    QTextCursor cursor = RichEdit1->textCursor();
    cursor.movePosition(QTextCursor::End);
    RichEdit1->setTextCursor(cursor);
    RichEdit1->ensureCursorVisible();
}

void TForm1::ShowProgress(int position, int max)
{
    ProgressBarBkg->SetProgress(position, max);
    WinTaskbar1->setValue(position);
}

void TForm1::ShowTimeLeft(qint64 pacedMs)
{
    m_runEnds.setRemainingTime(pacedMs);
    CountDown.start();
    CountDownTimer();
}

void TForm1::ShowBand(const QString &text)
{
    BandLabel->setText(text);
}

void TForm1::ShowFrequency(const QString &text)
{
    FreqLabel->setText(text);
}

int TForm1::MorseSpeed()
{
    CWspeed->ClampIntoRange();
    return CWspeed->Value();
}

void TForm1::Ask(const QString &question)
{
    // Window-modal and without a loop of its own: the run waits in its own state, and
    // Escape, the Stop button, a signal or a lost link end the run as they would in a pause.
    m_question =
        AskDlg(question, DlgType::Confirmation, mbYes | mbCancel, this, [this](ModalResult result) {
            m_question = nullptr;
            m_run.Answer(result != ModalResult::Cancel);
        });
}

void TForm1::CancelQuestion()
{
    if (!m_question)
        return;
    QMessageBox *question = std::exchange(m_question, nullptr);
    question->disconnect(this);
    DropDlg(question);
}

void TForm1::ReportChanged(const SwrReport &report)
{
    // A window left open follows the run stop by stop, a retrain's rows included; where
    // stops come faster than anyone reads them (a dry run), at most every kReportRefreshMs,
    // as redrawing its table and plot takes longer than such a stop.
    if (!ReportForm || !ReportForm->isVisible())
        return;
    if (m_reportRefresh.isActive()) {
        m_reportBehind = true;
        return;
    }
    ReportForm->ShowReport(report);
    m_reportRefresh.start(kReportRefreshMs);
}

void TForm1::ReportRefreshTimer()
{
    if (std::exchange(m_reportBehind, false) && ReportForm && ReportForm->isVisible()) {
        ReportForm->ShowReport(m_run.LastReport);
        m_reportRefresh.start(kReportRefreshMs);
    }
}

void TForm1::LinkFailed()
{
    LinkLost();
}
