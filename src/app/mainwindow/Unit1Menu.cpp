// The window's close, a termination signal, and the menu's information windows.

#include "app/mainwindow/Unit1.h"
#include "app/widgets/Dialogs.h"
#include "info/About.h"
#include "info/Help.h"
#include "info/ReleaseNotes.h"

#include <QCloseEvent>
#include <QCoreApplication>

void TForm1::closeEvent(QCloseEvent *event)
{
    // A run puts the radio back before the window goes: the close stops it as Escape does,
    // and the window closes once the run has ended.
    if (Running()) {
        if (m_run.Life() == RunLife::Running) {
            m_closeAfterRun = true;
            m_run.Stop(m_closeReason);
        }
        connect(this, &TForm1::ReturningToIdle, this, &QWidget::close,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
        event->ignore();
        return;
    }
    if (!Terminated())
        FormClose();
    event->accept();
}

void TForm1::FormClose()
{
    Loading.stop();
    // A run this close stopped has sent its stop line already. Otherwise the stop line is
    // for a carrier this copy may have keyed, never for another program's on the same radio;
    // a dry run keeps its direct stop line.
    if (!std::exchange(m_closeAfterRun, false) && Client1.Connected() &&
        (m_run.st.TestMode || Client1.KeyedSinceConnect()))
        m_run.SendStopTransmit();
    m_run.StopWatchingTimer();

    if (!m_run.st.TestMode && m_run.st.RunOnce)
        MessageDlg(QStringLiteral("You may now put your tuner back in Manual mode."),
                   DlgType::Information, mbOK, this);

    // Closed before the file was read (a signal during the disclaimer): the fields hold
    // only defaults, which must not overwrite the operator's settings.
    if (m_settingsRead)
        SaveSettings();

    // Nothing more of a run is sent, and no wait holds the program open.
    m_run.SetClosing();
    disconnect(&Client1, &TcpClient::disconnected, this, &TForm1::Client1Disconnected);
    disconnect(&Client1, &TcpClient::lost, this, &TForm1::LinkLost);
    Client1.Disconnect();
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void TForm1::Exit1Click()
{
    close();
}

void TForm1::TerminationRequested()
{
    CloseDialogsAsCancelled();
    // Queued, so the cancelled dialogs return first and the close runs from the event loop
    // beneath them; during a run it stops the run as Escape does.
    m_closeReason = StopReason::Termination;
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// A modal window runs its own event loop, and a run's pause cannot end beneath it: opened
// during a TUNE step it would keep the carrier on until the operator closed it. During a
// run the information windows therefore open without blocking.
void TForm1::MakeInfoWindowsOnce()
{
    if (auto make = std::exchange(MakeInfoWindows, {}))
        make();
}

void TForm1::ShowInfoWindow(QDialog *window)
{
    if (!window)
        return;
    if (Running()) {
        window->show();
        window->raise();
        window->activateWindow();
    } else {
        // Left open from a run, it is modeless: exec() on a visible window would not make
        // it modal.
        if (window->isVisible())
            window->hide();
        window->exec();
    }
}

void TForm1::Help1Click()
{
    MakeInfoWindowsOnce();
    ShowInfoWindow(HelpForm);
}

void TForm1::ReleaseNotesClick()
{
    MakeInfoWindowsOnce();
    ShowInfoWindow(ReleaseNotesForm);
}

void TForm1::About1Click()
{
    MakeInfoWindowsOnce();
    ShowInfoWindow(AboutForm);
}
