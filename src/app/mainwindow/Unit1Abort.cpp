// Abort (Escape, the Stop button) and skip (space bar) forwarded to the run, and the return
// of the window to idle.

#include "app/mainwindow/Unit1.h"
#include "app/widgets/Shape.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

void TForm1::RichEdit1KeyPress(QChar &Key)
{
    if (Key == QChar(27))
        TerminateProc();
    if (m_run.st.AllowForceNext && Key == QChar(32))
        ForceNextProc();
    Key = QChar();
}

void TForm1::TerminateProc(StopReason reason)
{
    // Before any run the carrier stop still goes out, and the window is reset.
    if (m_run.TerminateProc(reason))
        ResetCheckBoxesButtons();
}

void TForm1::ForceNextProc()
{
    m_run.ForceNextProc();
}

void TForm1::ResetCheckBoxesButtons()
{
    emit ReturningToIdle();
    m_logKeysAttached = false;
    m_run.StopWatchingTimer();
    CountDown.stop();
    m_run.st.pbPosition = 0;
    ProgressBarBkg->SetProgress(0, m_run.st.pbMax);
    WinTaskbar1->setValue(0);
    SetRunControls(false);

    for (QCheckBox *box : std::as_const(m_bandBoxes))
        box->setChecked(false);
    CheckBox(1)->setFocus();
    repaint();
}
