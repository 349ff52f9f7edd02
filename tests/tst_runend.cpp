// The one end of a run: however a run ends, the window goes back to idle exactly once, and
// nothing of the run's display (progress, time left, band and frequency, the countdown)
// moves once the run was stopped.

#include "app/platform/TaskbarProgress.h"
#include "app/widgets/ProgressTrack.h"
#include "support/TrainingRun.h"

#include <QLabel>
#include <QtTest>

namespace {

// The progress on the taskbar button as the desktop is told it, every value in order.
class RecordedTaskbar : public TaskbarProgress
{
public:
    QList<int> values;

protected:
    void publish(int value, int) override { values << value; }
};

// What the progress group shows.
struct ProgressGroup
{
    int progress = -1;
    QString band;
    QString frequency;
    QString timeLeft;
    bool countingDown = false;
};

ProgressGroup displayOf(TForm1 *form)
{
    return {form->Controls().ProgressBarBkg->Position(), form->Controls().BandLabel->text(),
            form->Controls().FreqLabel->text(), form->Controls().TimeLeftLabel->text(),
            form->CountDown.isActive()};
}

} // namespace

class RunEndTest : public QObject
{
    Q_OBJECT
private slots:
    void oneEndPerRun_data();
    void oneEndPerRun();
};

void RunEndTest::oneEndPerRun_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<QList<int>>("bands");
    QTest::newRow("last band done") << "last band done" << QList<int>{5};
    QTest::newRow("Escape at the first stop of two bands") << "Escape" << QList<int>{5, 6};
    QTest::newRow("lost link") << "lost link" << QList<int>{5, 6};
    QTest::newRow("step-by-step Cancel") << "Cancel" << QList<int>{5, 6};
}

void RunEndTest::oneEndPerRun()
{
    QFETCH(QString, end);
    QFETCH(QList<int>, bands);
    int resets = 0;
    ProgressGroup atReset;
    ProgressGroup atStop;
    qsizetype publishedAtStop = -1;

    Run run;
    TForm1 *form = run.form();
    auto *taskbar = new RecordedTaskbar;
    form->WinTaskbar1.reset(taskbar);
    QVERIFY(run.connectAndForget());
    for (int band : bands)
        form->CheckBox(band)->setChecked(true);
    QObject::connect(form, &TForm1::ReturningToIdle, form, [&] {
        if (resets++ == 0)
            atReset = displayOf(form);
    });
    const auto stopped = [&] {
        atStop = displayOf(form);
        publishedAtStop = taskbar->values.size();
    };
    if (end == QStringLiteral("Escape")) {
        WhenLogShows(form, QStringLiteral("Training tuner..."), [&] {
            QTest::keyClick(form->Controls().RichEdit1, Qt::Key_Escape);
            stopped(); // the radio is back as it was: the run stops at its next step
        });
    } else if (end == QStringLiteral("lost link")) {
        WhenLogShows(form, QStringLiteral("Training tuner..."), [&] {
            QVERIFY(QTest::qWaitFor([&] { return run.w.radio.isTransmitting(); }, 30000));
            run.w.radio.dropClient();
        });
        run.dialogs.onDialog(kLinkLost, ModalResult::OK, stopped);
    } else if (end == QStringLiteral("Cancel")) {
        // Seen as the question comes; the stop that follows it puts the radio back.
        run.dialogs.onDialog(QStringLiteral("Ready to train on first frequency?"),
                             ModalResult::Cancel, stopped);
    }
    form->TuneBtnClick(end == QStringLiteral("Cancel") ? form->Controls().ManualTuneBtn
                                                       : form->Controls().TuneBtn);
    QVERIFY(waitForRunEnd(form));

    QCOMPARE(resets, 1);
    QVERIFY(windowIsIdle(form));
    QVERIFY(!form->CountDown.isActive());
    QCOMPARE(taskbar->values.last(), 0);
    if (end == QStringLiteral("last band done"))
        return;
    QVERIFY(publishedAtStop >= 0);
    // From the stop to the window's reset: no progress, no band or frequency, no new
    // estimate of the time left, the countdown as it was; then the reset's 0 alone.
    QCOMPARE(atReset.progress, atStop.progress);
    QCOMPARE(atReset.band, atStop.band);
    QCOMPARE(atReset.frequency, atStop.frequency);
    QCOMPARE(atReset.countingDown, atStop.countingDown);
    // Where the stop itself waited after the snapshot, its countdown went on meanwhile.
    if (end != QStringLiteral("Cancel"))
        QCOMPARE(atReset.timeLeft, atStop.timeLeft);
    QCOMPARE(taskbar->values.mid(publishedAtStop), QList<int>{0});
    QVERIFY(!run.w.log().contains(QStringLiteral("Setting band to 20m")));
}

QTEST_MAIN(RunEndTest)
#include "tst_runend.moc"
