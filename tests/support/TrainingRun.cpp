#include "support/TrainingRun.h"

#include "app/widgets/Shape.h"
#include "app/widgets/SpinEdit.h"
#include "training/Delay.h"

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
    const QStringList lines = form->Controls().RichEdit1->toPlainText().split(QLatin1Char('\n'));
    for (qsizetype k = lines.size() - 1; k >= 0; --k) {
        if (lines[k].contains(QLatin1Char('\t')) &&
            !lines[k].startsWith(QStringLiteral("  Reply:")))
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

RunSnapshot defaultFields()
{
    return {QStringLiteral("K1ABC"), 30, 15, 24};
}

RadioFindings foundOn(const k4sim::Options &options)
{
    RadioFindings found;
    found.OldKeyerSpeed = QString::number(options.keyerSpeed);
    found.OldTuneLP = QString::number(options.tuneLp);
    found.OldVOX = options.vox ? QStringLiteral("1") : QStringLiteral("0");
    found.OldBand = QStringLiteral("%1").arg(options.band, 2, 10, QLatin1Char('0'));
    found.OldMode = QString::number(options.mode);
    found.OldFrequency = QString::number(options.frequencyHz);
    return found;
}

namespace {

Step logged(const BandStep &step)
{
    return {step.description + QLatin1Char('\t') + step.command, step.pauseMs};
}

} // namespace

QList<Step> bandTranscript(int band, const QString &caption, RadioFindings &found, bool lastBand,
                           const RunSnapshot &checked, const QList<int> &stops)
{
    const auto table = [&] {
        const QList<BandStep> all = BandSteps(checked, band, caption, found, lastBand);
        return stops.isEmpty() ? all : OnlyStops(all, stops);
    };
    // What the band's set-up and stops change decides what its wrap-up puts back.
    for (const BandStep &step : table()) {
        if (step.sent)
            NoteWriting(step, found);
    }
    QList<Step> steps;
    for (const BandStep &step : table()) {
        if (step.sent) {
            steps << logged(step);
            NoteWritten(step, found);
        }
    }
    return steps;
}

QList<Step> runStartTranscript()
{
    QList<Step> steps;
    for (const BandStep &step : RunStartSteps())
        steps << logged(step);
    return steps;
}

QStringList wireOf(const QList<Step> &steps)
{
    QStringList lines;
    for (const Step &step : steps)
        lines << step.first.section(QLatin1Char('\t'), 1);
    return lines;
}

QList<Step> stopSteps(int band, int stop)
{
    QList<Step> steps;
    for (const BandStep &step : BandSteps(defaultFields(), band, QString(), {}, false)) {
        if (step.stop == stop)
            steps << logged(step);
    }
    return steps;
}

bool windowIsIdle(TForm1 *form)
{
    // The bands are offered again only where a run could start.
    const bool bandsOffered = form->Training().st.TestMode || form->Training().LinkUp();
    for (int n = 1; n <= 11; ++n) {
        if (form->CheckBox(n)->isChecked() || form->CheckBox(n)->isEnabled() != bandsOffered)
            return false;
    }
    return !form->Controls().TuneBtn->isEnabled() && !form->Controls().ManualTuneBtn->isEnabled() &&
           form->Controls().CallSign->isEnabled() && form->Controls().SerialNumber->isEnabled() &&
           form->Controls().Watts->isEnabled() && form->Controls().Seconds->isEnabled() &&
           form->Controls().ESClabel->isHidden() && form->Controls().StopBtn->isHidden() &&
           !form->Controls().StopBtn->isEnabled() && form->Training().st.pbPosition == 0 &&
           form->ProgressBarLabel->text() == QLatin1String("0%");
}

Run::Run(k4sim::Options options)
    : w(options, kDivisor), m_radioAnswers(!options.noReplies), m_unanswered(options.unanswered)
{
    QLocale::setDefault(QLocale::c());
    const RunSnapshot fields = defaultFields();
    form()->Controls().CallSign->setText(fields.callSign);
    form()->Controls().Watts->setText(QString::number(fields.watts));
    form()->Controls().Seconds->setText(QString::number(fields.seconds));
    form()->Controls().CWspeed->setText(QString::number(fields.morseSpeed));
    SetDelayObserverForTests([this](int ms) {
        const QString step = lastLogCommand(form());
        steps.append({step, ms});
        // A query's pause is 25 ms here, and a loaded machine may not let the radio's
        // thread answer that soon. The run's path must not depend on it: before the
        // query's pause, wait until the answer (or whatever the radio said) was taken.
        const QString awaited = form()->Training().st.LastCommand;
        const bool query = step.endsWith(QLatin1Char('\t') + awaited);
        if (!m_radioAnswers || !query || m_unanswered.contains(awaited) ||
            !form()->Training().AwaitingAnswer())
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
            [&] { return !form()->Training().AwaitingAnswer() || replies() > before; }, 30000);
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
