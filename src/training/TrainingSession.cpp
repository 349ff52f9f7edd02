// The run's start, its walk over the bands' steps, and its one end.

#include "training/TrainingSession.h"

#include "radio/K4Commands.h"
#include "radio/ReplyParser.h"
#include "radio/TcpClient.h"
#include "training/BandPlan.h"
#include "training/Delay.h"
#include "training/RadioChanges.h"
#include "training/TimeLeft.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace {

qint64 NowNs()
{
    return QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs();
}

} // namespace

TrainingSession::TrainingSession(TcpClient &link, RunDisplay &display, QObject *parent)
    : QObject(parent), m_link(link), m_display(display)
{
    m_pace.setSingleShot(true);
    m_pace.setTimerType(Qt::PreciseTimer);
    connect(&m_pace, &QTimer::timeout, this, &TrainingSession::PauseEnded);
    connect(&m_watching, &QTimer::timeout, this, &TrainingSession::WatchingTimer);
    connect(&m_stopWatching, &QTimer::timeout, this, &TrainingSession::WatchingTimer);
    connect(&m_meterWatch, &QTimer::timeout, this, &TrainingSession::MeterWatchTimer);
    connect(&m_reportWriter, &ReportWriter::failed, this, [this](const QString &error) {
        m_display.LogAppendLine(QStringLiteral("  The SWR report was not saved: ") + error,
                                LogColor::Notice);
    });
}

TrainingSession::~TrainingSession()
{
    GuardExit(false);
}

bool TrainingSession::Start(const RunSnapshot &checked, const QList<int> &bands,
                            const QMap<int, QList<int>> &retrainStops, bool stepByStep,
                            const QStringList &captions)
{
    if (st.Life() != RunLife::Idle || bands.isEmpty())
        return false;
    st.SetLife(RunLife::Running);
    GuardExit(true);
    m_stopReason = StopReason::None;
    m_captions = captions;
    m_stepByStep = stepByStep;
    m_carrierUnidentified = false;
    m_identEndsNs = 0;
    m_asking = false;
    m_carrierRefused = false;
    m_stopRefused = false;
    m_bandUntrained = false;
    m_refusals.Clear();
    m_holdQueries.clear();
    m_holdUntilNs = 0;
    m_held = false;
    st.ForceNext = false;
    st.AllowForceNext = false;
    st.Checked = checked;
    st.Bands = bands;
    st.RetrainStops = retrainStops;
    // Values read in an earlier run are stale: an abort before this run's first queries
    // must not put them back into a radio the operator may have changed since.
    st.OldKeyerSpeed.clear();
    st.OldTuneLP.clear();
    st.OldVOX.clear();
    st.OldBand.clear();
    st.OldMode.clear();
    st.OldFrequency.clear();
    st.KeyerSpeedChanged = false;
    st.TuneLPChanged = false;
    st.VOXChanged = false;
    st.MeterTurnedOn = false;
    st.OperatorBandVisited = false;
    st.Unrestored = RadioChanges();
    m_reads.Clear();
    // A retrain keeps the report: the rows of the stops it visits again are updated.
    if (retrainStops.isEmpty())
        LastReport = SwrReport::Planned(bands, SwrThresholdTenths);
    st.pbMax = 0;
    for (int band : bands) {
        for (const BandStep &step : PlanBand(band))
            st.pbMax += step.kind == StepKind::StopFrequency ? 1 : 0;
    }
    st.pbPosition = 0;
    m_display.RunStarting(st.pbMax);

    m_phase = Phase::StartReads;
    m_k = 0;
    m_stepStartNs = NowNs();
    Walk();
    return true;
}

void TrainingSession::Walk()
{
    while (!m_pace.isActive() && !m_asking) {
        const bool more = st.Life() == RunLife::Running    ? RunStep()
                          : st.Life() == RunLife::Stopping ? StopStep()
                                                           : false;
        if (!more)
            return;
    }
}

void TrainingSession::PauseEnded()
{
    const qint64 leftNs = m_pauseEndsNs - NowNs();
    if (leftNs > 0) {
        // The timer wakes a little early (the kernel may let a timed wait run late by up to
        // 1 % of it); what is left below a millisecond is slept.
        const int wakeMs = WakeAfterMs(leftNs);
        if (wakeMs > 0) {
            m_pace.start(wakeMs);
            return;
        }
        std::this_thread::sleep_for(std::chrono::nanoseconds(leftNs));
    }
    if (HoldForAnswers())
        return;
    // The next step starts where this pause was due to end, so the handling of either
    // does not add up over a band.
    m_stepStartNs = m_pauseEndsNs;
    TakeRefusal();
    if (auto after = std::exchange(m_after, {}))
        after();
    Walk();
}

void TrainingSession::ArmUntil(qint64 deadlineNs)
{
    m_pauseEndsNs = deadlineNs;
    m_pace.start(WakeAfterMs(deadlineNs - NowNs()));
}

void TrainingSession::ArmPause(int wait, const PaceFlags &pace)
{
    int ms = pace.TestMode ? wait / 1000 : wait;
    ms = ms > 0 ? ms / DelayDivisor() : 0;
    const qint64 pauseNs = qint64(ms) * 1'000'000;
    // From the step's start; but never less than the pause less a millisecond after the
    // line went out, whatever the step's handling took.
    ArmUntil(std::max(m_stepStartNs + pauseNs, NowNs() + pauseNs - 1'000'000));
}

bool TrainingSession::RunStep()
{
    switch (m_phase) {
    case Phase::StartReads: {
        const QList<BandStep> reads = RunStartSteps();
        if (m_k < reads.size()) {
            const BandStep step = reads.at(m_k++);
            GetRadioResponse(step.description, step.command, step.pauseMs);
            // Decided only at the first band's set-up: the last read's pause waits for all.
            if (m_k == reads.size() && m_pace.isActive()) {
                for (const BandStep &read : reads)
                    m_holdQueries << read.command;
            }
            return true;
        }
        m_phase = Phase::BandStart;
        m_bandIndex = 0;
        return true;
    }
    case Phase::BandStart:
        if (m_bandIndex >= st.Bands.size()) {
            EndRun();
            return false;
        }
        st.RunOnce = true;
        m_phase = Phase::BandSetUp;
        if (m_stepByStep) {
            Ask(QStringLiteral("Begin radio configuration to train tuner?"));
            return false;
        }
        return true;
    case Phase::BandSetUp: {
        const int band = st.Bands.at(m_bandIndex);
        m_display.ShowBand(QStringLiteral("Band: ") +
                           QLatin1String(frequency[static_cast<std::size_t>(band - 1)].band));
        // Their answers count until now, the step-by-step question included; not later: a
        // band change brings back that band's mode and frequency, which the radio may report.
        DecideRead(BandQuery);
        DecideRead(ModeQuery);
        DecideRead(FrequencyQuery);
        m_steps = PlanBand(band);
        ShowTimeLeft(band, m_steps);
        m_k = 0;
        m_stopBegun = false;
        m_bandUntrained = false;
        m_phase = Phase::BandSteps;
        return true;
    }
    case Phase::BandSteps:
        return WalkBand();
    default:
        return false;
    }
}

bool TrainingSession::WalkBand()
{
    const int band = st.Bands.at(m_bandIndex);
    if (m_k >= m_steps.size()) {
        ++m_bandIndex;
        m_phase = Phase::BandStart;
        return true;
    }
    const BandStep step = m_steps.at(m_k);
    // A refused carrier is owed no ID; a stop whose frequency was refused keys nothing, it
    // only unlocks; a band whose set-up was refused was not trained: no "DONE.".
    const bool keyingRow = step.kind == StepKind::Carrier || step.kind == StepKind::Unkey ||
                           step.kind == StepKind::Ident;
    if ((step.kind == StepKind::Ident && std::exchange(m_carrierRefused, false)) ||
        (keyingRow && m_stopRefused) || (step.kind == StepKind::Done && m_bandUntrained)) {
        ++m_k;
        return true;
    }
    if (step.kind == StepKind::StopFrequency && !m_stopBegun) {
        m_stopBegun = true;
        if (m_stepByStep) {
            Ask(QStringLiteral("Ready to train on ") +
                (st.pbPosition == 0 ? QStringLiteral("first") : QStringLiteral("next")) +
                QStringLiteral(" frequency?"));
            return false;
        }
    }
    m_stopBegun = false;
    if (step.kind == StepKind::SetUpRead && step.setting == RadioSetting::KeyerSpeed) {
        // The Morse speed field stays editable during a run: each band takes it, in range,
        // before it asks for the radio's keyer speed.
        const int speed = m_display.MorseSpeed();
        if (speed > 0)
            st.Checked.morseSpeed = speed;
    }
    if (step.kind == StepKind::StopFrequency)
        BeginStop(band, m_steps.mid(m_k));
    if (step.kind == StepKind::Carrier)
        OpenMeter(LastReport.IndexOf(band, step.frequencyHz));
    else if (step.kind == StepKind::Unkey)
        CarrierEnded(m_carrierRefused ? StopResult::Refused : StopResult::NotReached);
    TakeStep(step);
    if (st.Life() != RunLife::Running)
        return true;
    auto own = std::exchange(m_after, {});
    m_after = [this, own, kind = step.kind, band] {
        if (own)
            own();
        if (kind == StepKind::Unkey)
            SavePendingReport();
        // What the radio answered decides which set-up commands go out, and what the band
        // changed which restores do; the steps stay the same, in the same places.
        if (kind == StepKind::SetUpRead || kind == StepKind::BandEnd)
            m_steps = PlanBand(band);
        ++m_k;
    };
    if (!m_pace.isActive())
        std::exchange(m_after, {})();
    return true;
}

void TrainingSession::TakeStep(const BandStep &step)
{
    if (!step.sent)
        return;
    switch (step.kind) {
    case StepKind::SetUpRead:
        GetRadioResponse(step.description, step.command, step.pauseMs);
        if (m_pace.isActive()) {
            m_holdQueries = QStringList{step.command};
            m_after = [this, query = step.command] { DecideRead(query); };
        } else
            DecideRead(step.command);
        return;
    case StepKind::Ident:
        SendIdentification(step, st);
        return;
    case StepKind::Carrier:
        m_carrierUnidentified = true;
        break;
    default:
        break;
    }
    if (SendPaced(step.description, step.command, step.pauseMs, st, &step))
        m_after = [this, step] { NoteRestored(step); };
}

void TrainingSession::NoteRestored(const BandStep &step)
{
    if (!m_lineRefused)
        NoteWritten(step, st);
}

void TrainingSession::Ask(const QString &question)
{
    m_asking = true;
    m_display.Ask(question);
}

void TrainingSession::Answer(bool yes)
{
    if (!m_asking)
        return;
    m_asking = false;
    if (!yes) {
        Stop(StopReason::QuestionCancelled);
        return;
    }
    m_stepStartNs = NowNs();
    Walk();
}

void TrainingSession::BeginStop(int band, const QList<BandStep> &stepsLeft)
{
    m_carrierRefused = false;
    m_stopRefused = false;
    m_display.LogAppendLine(QString(), LogColor::Description);
    IncrementProgress();
    ShowTimeLeft(band, stepsLeft);
    QString megahertz;
    QString radioText;
    qint32 hz = stepsLeft.first().frequencyHz;
    FormatStrings(megahertz, radioText, hz, band, stepsLeft.first().stop);
    m_display.ShowFrequency(QStringLiteral("Frequency: ") + megahertz + QStringLiteral(" MHz"));
}

void TrainingSession::IncrementProgress()
{
    st.pbPosition += 1;
    m_display.ShowProgress(st.pbPosition, st.pbMax);
}

void TrainingSession::ShowTimeLeft(int band, const QList<BandStep> &stepsLeft)
{
    qint64 ms = PausesMs(stepsLeft);
    for (int later : std::as_const(st.Bands)) {
        if (later > band)
            ms += PausesMs(PlanBand(later));
    }
    // Paced as the pauses are: a dry run (and a test) waits only a fraction.
    if (st.TestMode)
        ms /= 1000;
    m_display.ShowTimeLeft(PacedInterval(int(ms)));
}

QList<BandStep> TrainingSession::PlanBand(int band) const
{
    QList<BandStep> steps =
        BandSteps(st.Checked, band, m_captions.value(band - 1), st, band == st.Bands.last());
    if (st.RetrainStops.contains(band))
        steps = OnlyStops(steps, st.RetrainStops.value(band));
    // A dry run reads no meter: it asks for no data it would not take.
    if (st.TestMode) {
        for (BandStep &step : steps) {
            if (step.setting == RadioSetting::Meter)
                step.sent = false;
        }
    }
    return steps;
}

void TrainingSession::EndRun()
{
    m_pace.stop();
    m_after = {};
    m_phase = Phase::Ended;
    // A carrier the link or a close ended still has its readings.
    CarrierEnded(StopResult::Stopped);
    // The run is over once its report is on disk, or said not to be.
    m_reportWriter.Finish();
    StopWatchingTimer();
    m_refusals.Clear();
    m_holdQueries.clear();
    // What the radio may still hold from the run: the operator sets it back. A lost link
    // said so already.
    if (!st.TestMode) {
        for (const QString &line :
             {SetBackByHandLine(st.Unrestored, st), UnknownOriginalsLine(st.Unrestored, st)}) {
            if (!line.isEmpty())
                m_display.LogAppendLine(QStringLiteral("  ") + line, LogColor::Notice);
        }
        st.Unrestored = RadioChanges();
    }
    if (st.Life() != RunLife::Closing)
        st.SetLife(RunLife::Idle);
    m_display.RunEnded(m_stopReason);
}
