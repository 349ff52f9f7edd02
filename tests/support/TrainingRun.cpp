#include "support/TrainingRun.h"

#include "app/Shape.h"
#include "app/SpinEdit.h"
#include "radio/Delay.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

k4sim::Options radioWith(int keyerSpeed, int tuneLp, bool vox)
{
    k4sim::Options options;
    options.keyerSpeed = keyerSpeed;
    options.tuneLp = tuneLp;
    options.vox = vox;
    return options;
}

QString lastLogCommand(TForm1 *form)
{
    const QStringList lines = form->RichEdit1->toPlainText().split('\n');
    for (int k = lines.size() - 1; k >= 0; --k) {
        if (lines[k].contains('\t') && !lines[k].startsWith(QStringLiteral("  Reply:")))
            return lines[k].mid(2);
    }
    return {};
}

QStringList wireLines(const QByteArray &received)
{
    QStringList lines = QString::fromLatin1(received).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QList<Step> stopSteps(const QString &mhz, const QString &fa)
{
    return {{"Changing frequency to " + mhz + " MHz.\tFA" + fa + ";LK1;", 1000},
            {"Training tuner...\tTU2;", 15000},
            {"End transmit.\tTU0;", 1000},
            {"Sending ID.\tKY DE K1ABC;", 4500},
            {"End transmit.\tLK0;", 1000}};
}

bool windowIsIdle(TForm1 *form)
{
    for (int n = 1; n <= 11; ++n) {
        if (form->CheckBox(n)->isChecked() || !form->CheckBox(n)->isEnabled())
            return false;
    }
    return !form->TuneBtn->isEnabled() && !form->ManualTuneBtn->isEnabled() &&
           form->CallSign->isEnabled() && form->SerialNumber->isEnabled() &&
           form->Watts->isEnabled() && form->Seconds->isEnabled() && form->ESClabel->isHidden() &&
           form->StopBtn->isHidden() && !form->StopBtn->isEnabled() && form->st.pbPosition == 0 &&
           form->ProgressBarLabel->text() == QLatin1String("0%");
}

Run::Run(k4sim::Options options)
    : w(options, kDivisor), m_radioAnswers(!options.noReplies), m_unanswered(options.unanswered)
{
    QLocale::setDefault(QLocale::c());
    form()->CallSign->setText(QStringLiteral("K1ABC"));
    form()->Watts->setText(QStringLiteral("30"));
    form()->Seconds->setText(QStringLiteral("15"));
    form()->CWspeed->setText(QStringLiteral("24"));
    SetDelayObserverForTests([this](int ms) {
        const QString step = lastLogCommand(form());
        steps.append({step, ms});
        // A query's pause is 25 ms here, and a loaded machine may not let the radio's
        // thread answer that soon. The run's path must not depend on it: before the
        // query's pause, wait until the answer (or whatever the radio said) was taken.
        const QString awaited = form()->st.LastCommand;
        const bool query = step.endsWith(QLatin1Char('\t') + awaited);
        if (!m_radioAnswers || !query || m_unanswered.contains(awaited) ||
            !form()->Watching.isActive())
            return;
        // Some reply naming the query's command; another query's late answer is not it.
        const QString command = awaited.chopped(1);
        const auto replies = [this, command] {
            int n = 0;
            for (const QString &line : w.log().split(QLatin1Char('\n'))) {
                if (line.startsWith(QStringLiteral("  Reply: ")) && line.contains(command))
                    ++n;
            }
            return n;
        };
        const int before = replies();
        [[maybe_unused]] const bool answered = QTest::qWaitFor(
            [&] { return !form()->Watching.isActive() || replies() > before; }, 30000);
    });
}

Run::~Run()
{
    SetDelayObserverForTests({});
}

bool Run::connectAndForget()
{
    if (!w.connect() || !QTest::qWaitFor([this] { return w.radio.isClientConnected(); }, 5000))
        return false;
    w.radio.clear();
    return true;
}

void Run::check(std::initializer_list<int> bands)
{
    for (int n : bands)
        form()->CheckBox(n)->setChecked(true);
}

bool Run::closeLinkAndSettle(int timeoutMs)
{
    form()->Client1.Disconnect();
    return QTest::qWaitFor([this] { return !w.radio.isClientConnected(); }, timeoutMs);
}
