// Every window opens within the available area of its screen, and the main window keeps
// fitting while a run fills its progress group. CTest runs this program once per screen
// size and scale (see CMakeLists.txt): 1366 × 768 and 1920 × 1080 at 100 %, 125 %, 150 %
// and 200 %.

#include "app/Application.h"
#include "app/report/ReportWindow.h"
#include "info/About.h"
#include "info/Help.h"
#include "info/ReleaseNotes.h"
#include "support/Fixture.h"
#include "support/GlobalWindow.h"
#include "support/LayoutFaults.h"
#include "support/WorkingFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <optional>

namespace {

QString describe(const QRect &r)
{
    return QStringLiteral("%1 × %2 at (%3, %4)")
        .arg(r.width())
        .arg(r.height())
        .arg(r.x())
        .arg(r.y());
}

QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// `frame` (a window's, frame included) lies within the screen's available area.
void verifyOnScreen(const QRect &frame)
{
    QVERIFY2(available().contains(frame),
             qPrintable(describe(frame) + QStringLiteral(" on ") + describe(available())));
}

// `frame` is centred on the available area, but where it fills the area in that direction;
// across only, or both ways.
void verifyCentred(const QRect &frame, Qt::Orientations directions = Qt::Horizontal | Qt::Vertical)
{
    const QPoint off = frame.center() - available().center();
    const bool across = qAbs(off.x()) <= 1 || frame.width() >= available().width();
    const bool down = qAbs(off.y()) <= 1 || frame.height() >= available().height() ||
                      !directions.testFlag(Qt::Vertical);
    QVERIFY2(across && down, qPrintable(describe(frame) + QStringLiteral(" is not centred on ") +
                                        describe(available())));
}

// The windows as the program creates them, each known to the main window's menu.
struct ProgramWindows
{
    ProgramWindows() : about(&form), help(&form), notes(&form) {}
    TForm1 form;
    TAboutForm about;
    THelpForm help;
    TReleaseNotesForm notes;
    GlobalWindow<TAboutForm> aboutKnown{AboutForm, &about};
    GlobalWindow<THelpForm> helpKnown{HelpForm, &help};
    GlobalWindow<TReleaseNotesForm> notesKnown{ReleaseNotesForm, &notes};
};

} // namespace

class ScreenFitTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void mainWindow();
    void runningWindow();
    void reportWindow();
    void informationWindows_data();
    void informationWindows();
    void disclaimer();

private:
    QTemporaryDir m_folder; // the settings file the window reads and writes
    // Entered once the test has started: Qt Test opens a results file named by -o first.
    std::optional<WorkingFolder> m_here;
};

void ScreenFitTest::initTestCase()
{
    SetApplicationIdentity();
    QStandardPaths::setTestModeEnabled(true);
    m_here.emplace(m_folder.path());
    QVERIFY(m_here->entered());
    qInfo("available area: %s, scale %.2f", qPrintable(describe(available())),
          QGuiApplication::primaryScreen()->devicePixelRatio());
}

void ScreenFitTest::mainWindow()
{
    DialogRecorder dialogs;
    ProgramWindows windows;
    TForm1 &form = windows.form;
    // As at the program's first start: no placement kept from an earlier one.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    verifyOnScreen(form.frameGeometry());
    verifyCentred(form.frameGeometry());

    // Nothing is squeezed below its least size: where the screen has too little room for
    // that, the controls scroll, and the scroll range reaches every one of them.
    QWidget *content = form.ContentScroll->widget();
    const QSize least = content->minimumSizeHint();
    QVERIFY(content->width() >= least.width());
    QVERIFY(content->height() >= least.height());
    const QWidget *viewport = form.ContentScroll->viewport();
    qInfo("controls %d × %d (least %d × %d) in a view of %d × %d", content->width(),
          content->height(), least.width(), least.height(), viewport->width(), viewport->height());
    QCOMPARE(form.ContentScroll->verticalScrollBar()->maximum(),
             qMax(0, content->height() - viewport->height()));
    // Every screen here is wide enough for the controls beside a vertical scroll bar.
    QCOMPARE(form.ContentScroll->horizontalScrollBar()->maximum(), 0);
    // The log gave up its room before anything scrolls.
    if (content->height() > viewport->height())
        QCOMPARE(content->height(), least.height());
}

namespace {

// A dry run of every band, step by step, held at its question before the second stop:
// the progress group shows everything a run shows, the longest time left included.
// `look` runs there. True once the run has ended.
bool HoldRunAtSecondStop(TForm1 &form, DialogRecorder &dialogs, const std::function<void()> &look)
{
    form.Training().st.TestMode = true;
    form.Training().ReportPath = QDir::current().filePath(QStringLiteral("LastSwrReport.json"));
    form.Controls().CallSign->setText(QStringLiteral("K1ABC"));
    form.Controls().Seconds->setText(QStringLiteral("24"));
    form.Controls().CWspeed->setText(QStringLiteral("10"));
    for (int n = 1; n <= 11; ++n)
        form.CheckBox(n)->setChecked(true);
    dialogs.onDialog(QStringLiteral("Ready to train on next frequency?"), ModalResult::Cancel,
                     [look] {
                         QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                         look();
                     });
    form.Controls().ManualTuneBtn->click();
    return waitForRunEnd(&form);
}

} // namespace

void ScreenFitTest::runningWindow()
{
    DialogRecorder dialogs;
    ProgramWindows windows;
    TForm1 &form = windows.form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QStringList atRest = LayoutFaults(&form);

    QStringList running;
    QString shown;
    const bool ended = HoldRunAtSecondStop(form, dialogs, [&] {
        running = LayoutFaults(&form);
        shown = form.Controls().FreqLabel->text() + QLatin1Char(' ') +
                form.Controls().TimeLeftLabel->text();
        if (!available().contains(form.frameGeometry()))
            running << QStringLiteral("the window left the screen");
        if (!form.Controls().StopBtn->isVisible())
            running << QStringLiteral("no Stop button");
    });
    qInfo("while running (%s): window %s", qPrintable(shown),
          qPrintable(describe(form.frameGeometry())));
    QVERIFY(ended);
    QVERIFY2(!shown.isEmpty(), "the run never reached its second stop");
    QVERIFY2(atRest.isEmpty(), qPrintable(atRest.join(QStringLiteral("; "))));
    QVERIFY2(running.isEmpty(), qPrintable(running.join(QStringLiteral("; "))));
    // And once the run has ended.
    const QStringList afterwards = LayoutFaults(&form);
    QVERIFY2(afterwards.isEmpty(), qPrintable(afterwards.join(QStringLiteral("; "))));
}

void ScreenFitTest::reportWindow()
{
    DialogRecorder dialogs;
    ProgramWindows windows;
    TForm1 &form = windows.form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The report of a whole run of every band opens when the run ends.
    QVERIFY(HoldRunAtSecondStop(form, dialogs, [] {}));
    TReportForm *report = form.ReportForm;
    QVERIFY(report && report->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(report));
    qInfo("report %s beside the window at %s", qPrintable(describe(report->frameGeometry())),
          qPrintable(describe(form.frameGeometry())));

    verifyOnScreen(report->frameGeometry());
    const QStringList faults = LayoutFaults(report);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    // Never over the log, the progress and the Stop button; where the screen has room for
    // both windows side by side or one above the other, over no part of the main window.
    const QRect runDisplay(form.Controls().Panel3->mapToGlobal(QPoint(0, 0)),
                           form.Controls().Panel3->size());
    QVERIFY(!report->frameGeometry().intersects(runDisplay));
    const QSize least = report->minimumSizeHint();
    const QRect main = form.frameGeometry();
    const QRect screen = available();
    if (screen.right() - main.right() >= least.width() ||
        main.left() - screen.left() >= least.width() ||
        screen.bottom() - main.bottom() >= least.height() ||
        main.top() - screen.top() >= least.height())
        QVERIFY(!report->frameGeometry().intersects(main));
    // The main window keeps the keyboard.
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget *>(&form));
}

void ScreenFitTest::informationWindows_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("Help") << "Help";
    QTest::newRow("About") << "About";
    QTest::newRow("Release Notes") << "Release Notes";
}

void ScreenFitTest::informationWindows()
{
    QFETCH(QString, window);
    ProgramWindows windows;
    {
        DialogRecorder disclaimer;
        windows.form.show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(&windows.form));

    // Opened from the menu as the operator does, each in its own event loop.
    RealDialogAnswerer answerer;
    if (window == QLatin1String("Help"))
        windows.form.Controls().Help1->trigger();
    else if (window == QLatin1String("About"))
        windows.form.Controls().About1->trigger();
    else
        windows.form.Controls().ReleaseNotes->trigger();
    QCOMPARE(answerer.frames.size(), 1);
    verifyOnScreen(answerer.frames.first());
    QVERIFY(answerer.buttonsShown.first());
    if (window == QLatin1String("Help")) // long enough to scroll on every screen here
        QVERIFY(windows.help.RichEdit1->verticalScrollBar()->maximum() > 0);
}

void ScreenFitTest::disclaimer()
{
    // The longest message the program shows, on the screen as it is at start-up.
    ProgramWindows windows;
    RealDialogAnswerer answerer;
    windows.form.show();
    QCOMPARE(answerer.texts.size(), 1);
    QVERIFY(answerer.texts.first().startsWith(QLatin1String("This software")));
    verifyOnScreen(answerer.frames.first());
    QVERIFY(answerer.buttonsShown.first());
    // Asked before the main window is on the screen: a window of its own, centred.
    QVERIFY(!answerer.owned.first());
    verifyCentred(answerer.frames.first());
}

QTEST_MAIN(ScreenFitTest)
#include "tst_screenfit.moc"
