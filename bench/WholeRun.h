#pragma once

// What the benchmarks of a whole run through the window share: the fields filled in as an
// operator fills them, the link to the simulator, and the run from the click until the
// window is idle again.

#include "LinkUp.h"
#include "app/mainwindow/Unit1.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QString>

#include <functional>

inline void FillInTheFields(TForm1 &form, int secondsPerStop)
{
    form.Controls().CallSign->setText(QStringLiteral("N0CALL"));
    form.Controls().Watts->setText(QStringLiteral("30"));
    form.Controls().Seconds->setText(QString::number(secondsPerStop));
    form.Controls().CWspeed->setText(QStringLiteral("24"));
}

// The radio's address typed in and the link opened, as the window does; true once it is up.
inline bool ConnectToSimulator(TForm1 &form, quint16 port)
{
    form.Controls().SerialNumber->setText(QStringLiteral("127.0.0.1"));
    form.Client1.Port = port;
    form.AttemptConnection();
    return WaitForAttempt(form.Client1);
}

// Clicks the training button and turns the event loop until the window is idle again (the
// run takes its steps from the event loop). `atIdle`, if given, is called as the window
// returns to idle, before anything the window then opens.
inline void RunUntilIdle(TForm1 &form, const std::function<void()> &atIdle = {})
{
    QEventLoop untilEnded;
    if (atIdle)
        QObject::connect(&form, &TForm1::ReturningToIdle, &form, atIdle);
    QObject::connect(&form, &TForm1::ReturningToIdle, &untilEnded, &QEventLoop::quit,
                     Qt::QueuedConnection);
    form.TuneBtnClick(form.Controls().TuneBtn);
    if (form.Running())
        untilEnded.exec();
}
