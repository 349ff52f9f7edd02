// The SWR report window: its table and plot against a small report, in a light and a dark
// theme and in a locale with a decimal comma, what assistive tools get, where it opens, and
// "Save Report..." through the real file dialog.

#include "app/report/PlotMarks.h"
#include "app/report/ReportWindow.h"
#include "app/report/SwrPlot.h"
#include "info/ScreenFit.h"
#include "support/FileDialogTyper.h"
#include "support/Fixture.h"
#include "support/LayoutFaults.h"
#include "support/SwrReports.h"
#include "training/BandPlan.h"
#include "training/ReportCsv.h"
#include "util/Contrast.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList Column(const QTableView *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        texts.append(table->model()->index(row, column).data().toString());
    return texts;
}

QPalette DarkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    dark.setColor(QPalette::Base, QColor(0x12, 0x12, 0x12));
    dark.setColor(QPalette::AlternateBase, QColor(0x1C, 0x1C, 0x1C));
    dark.setColor(QPalette::Text, QColor(0xE8, 0xE8, 0xE8));
    dark.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::ButtonText, QColor(0xE0, 0xE0, 0xE0));
    dark.setColor(QPalette::Highlight, QColor(0x3D, 0x7A, 0xC8));
    return dark;
}

} // namespace

class TestReportWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void tableSortsByValue();
    void plotMarksWhatDidNotMatch_data();
    void plotMarksWhatDidNotMatch();
    void eachResultHasAMarkOfItsOwn();
    void frequencyTicks_data();
    void frequencyTicks();
    void oneDecimalSeparatorPerView();
    void columnsShareTheWidth_data();
    void columnsShareTheWidth();
    void placeBeside_data();
    void placeBeside();
    void opensClearOfTheRunDisplay();
    void closesUpWhereTheRoomIsLow();
    void assistiveToolsReadTheTable();
    void saveReportThroughTheFileDialog();
    void saveReportFailureIsReported();
    void plotFileName_data();
    void plotFileName();
};

void TestReportWindow::tableSortsByValue()
{
    TReportForm form;
    form.ShowReport(SmallSwrReport());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QTableView *table = form.Table;
    QCOMPARE(table->model()->rowCount(), 7);
    QVERIFY(form.Summary->text().contains(QStringLiteral("7 stops, 2 matched, 5 to train again")));

    // The run's order to begin with; the row above the threshold says so.
    QCOMPARE(
        Column(table, TReportForm::FrequencyColumn),
        (QStringList{QStringLiteral("5.3320"), QStringLiteral("5.3480"), QStringLiteral("5.3585"),
                     QStringLiteral("5.3730"), QStringLiteral("5.4050"), QStringLiteral("10.110"),
                     QStringLiteral("10.130")}));
    QStringList row;
    for (int column = 0; column < TReportForm::ColumnCount; ++column)
        row.append(table->model()->index(6, column).data().toString());
    QCOMPARE(row, (QStringList{QStringLiteral("30m"), QStringLiteral("10.130"),
                               QStringLiteral("high SWR"), QStringLiteral("2.1:1"),
                               QStringLiteral("1.9:1"), QStringLiteral("29 W")}));
    QCOMPARE(table->model()->index(0, TReportForm::PowerColumn).data().toString(),
             QStringLiteral("9.5 W"));

    // Numbers sort by value, not as text ("10.5" before "2.0" as text), and the stops
    // without a reading come after every value. A click on the header does it.
    QHeaderView *header = table->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(TReportForm::LastSwrColumn) + 5,
                             header->height() / 2));
    QCOMPARE(header->sortIndicatorSection(), int(TReportForm::LastSwrColumn));
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(Column(table, TReportForm::LastSwrColumn),
             (QStringList{QStringLiteral("1.3:1"), QStringLiteral("2.0:1"), QStringLiteral("2.1:1"),
                          QStringLiteral("4.0:1"), QStringLiteral("10.5:1"), QStringLiteral(""),
                          QStringLiteral("")}));
    form.Table->sortByColumn(TReportForm::PowerColumn, Qt::AscendingOrder);
    QCOMPARE(Column(table, TReportForm::PowerColumn).mid(2),
             (QStringList{QStringLiteral("9.5 W"), QStringLiteral("29 W"), QStringLiteral("30 W"),
                          QStringLiteral("30 W"), QStringLiteral("30 W")}));
    form.Table->sortByColumn(TReportForm::ResultColumn, Qt::AscendingOrder);
    QCOMPARE(Column(table, TReportForm::ResultColumn),
             (QStringList{QStringLiteral("matched"), QStringLiteral("matched"),
                          QStringLiteral("high SWR"), QStringLiteral("high SWR"),
                          QStringLiteral("skipped"), QStringLiteral("not reached"),
                          QStringLiteral("not reached")}));
}

void TestReportWindow::plotMarksWhatDidNotMatch_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestReportWindow::plotMarksWhatDidNotMatch()
{
    QFETCH(bool, dark);
    TReportForm form;
    if (dark)
        form.setPalette(DarkPalette());
    form.ShowReport(SmallSwrReport());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // What the screen shows of the plot, where the marks are.
    const QImage shown = form.Plot->grab().toImage();
    const QPalette palette = form.Plot->palette();
    const QColor warning = SwrPlot::WarningColor(palette);
    const QColor point = SwrPlot::PointColor(palette);
    QVERIFY(ContrastRatio(warning, palette.color(QPalette::Base)) >= kNonTextContrast);
    QVERIFY(ContrastRatio(point, palette.color(QPalette::Base)) >= kNonTextContrast);
    const QList<SwrPlot::Mark> marks = form.Plot->Marks(form.Plot->size());
    QCOMPARE(marks.size(), 7);
    const auto colourAt = [&](const QPointF &at) {
        return shown.pixelColor((at * shown.devicePixelRatio()).toPoint());
    };
    for (const int index : {1, 6}) { // far off and just above: filled squares
        QCOMPARE(marks[index].result, StopResult::HighSwr);
        QCOMPARE(colourAt(marks[index].at), warning);
    }
    for (const int index : {0, 5}) { // matches
        QVERIFY(!marks[index].unmatched);
        QCOMPARE(colourAt(marks[index].at), point);
    }
    // A stop just above the threshold lies above its line, a match at it on it.
    QVERIFY(marks[6].at.y() < marks[5].at.y());
    // Skipped after a reading of 4.0: a hollow diamond where that reading was, not a miss
    // of its own; its side is two pixels wide, so one pixel across it is the colour itself
    // however the edges are smoothed.
    QCOMPARE(marks[2].result, StopResult::Skipped);
    QVERIFY(colourAt(marks[2].at) != warning);
    bool side = false;
    for (qreal dx = 2; dx <= 8; dx += 1)
        side = side || colourAt(marks[2].at + QPointF(dx, 0)) == warning;
    QVERIFY(side);
    // Not reached: a cross on the bottom line, below every reading.
    QCOMPARE(marks[4].result, StopResult::NotReached);
    QCOMPARE(colourAt(marks[4].at), warning);
    QVERIFY(marks[4].at.y() > marks[0].at.y());

    // The table's results that need another training, in the same colour and in bold.
    const QModelIndex high = form.Table->model()->index(6, TReportForm::ResultColumn);
    QCOMPARE(high.data(Qt::ForegroundRole).value<QBrush>().color(), warning);
    QVERIFY(high.data(Qt::FontRole).value<QFont>().bold());
    const QModelIndex matched = form.Table->model()->index(5, TReportForm::ResultColumn);
    QVERIFY(!matched.data(Qt::FontRole).value<QFont>().bold());

    // A change of theme while it is open recolours the table too.
    form.setPalette(dark ? QApplication::palette() : DarkPalette());
    QCOMPARE(high.data(Qt::ForegroundRole).value<QBrush>().color(),
             SwrPlot::WarningColor(form.Table->palette()));
}

void TestReportWindow::eachResultHasAMarkOfItsOwn()
{
    // Drawn alone, in one colour: no two results look alike, and none is listed twice.
    QList<StopResult> results;
    QList<QImage> drawn;
    for (const ResultMark &mark : ResultMarks()) {
        const StopResult result = mark.result;
        QVERIFY2(!results.contains(result), qPrintable(ResultText(result)));
        results.append(result);
        QImage image(24, 24, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        DrawMark(painter, result, QPointF(12, 12), Qt::black);
        painter.end();
        for (const QImage &other : std::as_const(drawn))
            QVERIFY2(image != other, qPrintable(ResultText(result)));
        drawn.append(image);
    }
    // Every result a stop can have is among them.
    for (const StopResult result :
         {StopResult::NotReached, StopResult::Matched, StopResult::HighSwr, StopResult::NoReading,
          StopResult::Skipped, StopResult::Stopped, StopResult::TimedOut, StopResult::Refused})
        QVERIFY2(results.contains(result), qPrintable(ResultText(result)));

    // The legend names each of them and the threshold, every entry within the plot and
    // none over another, in one line or several.
    for (const int width : {900, 200}) {
        SwrPlot plot;
        plot.SetReport(SmallSwrReport());
        const QList<SwrPlot::LegendEntry> legend = plot.Legend(width);
        QStringList words;
        for (qsizetype k = 0; k < legend.size(); ++k) {
            words.append(legend[k].words);
            QVERIFY(legend[k].place.left() >= 0 && legend[k].place.right() <= width);
            for (qsizetype j = 0; j < k; ++j)
                QVERIFY(!legend[k].place.intersects(legend[j].place));
        }
        QCOMPARE(words, (QStringList{QStringLiteral("matched"), QStringLiteral("high SWR"),
                                     QStringLiteral("no reading"), QStringLiteral("skipped"),
                                     QStringLiteral("not reached"), QStringLiteral("stopped"),
                                     QStringLiteral("timed out"), QStringLiteral("refused"),
                                     QStringLiteral("threshold 2.0:1")}));
    }
}

void TestReportWindow::frequencyTicks_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("everyStop");
    QTest::newRow("30m, two stops") << 5 << 300 << true;
    QTest::newRow("60m, five channels") << 3 << 500 << true;
    QTest::newRow("12m, six stops") << 9 << 500 << true;
    QTest::newRow("12m in a narrow panel") << 9 << 170 << false;
    QTest::newRow("80m, 25 stops") << 2 << 500 << false;
    QTest::newRow("6m, 20 stops, wide") << 11 << 1200 << false;
}

void TestReportWindow::frequencyTicks()
{
    QFETCH(int, band);
    QFETCH(int, width);
    QFETCH(bool, everyStop);
    SwrPlot plot;
    plot.SetReport(SwrReport::Planned({band}, 20));
    const QSize size(width, 300);
    const QList<SwrPlot::Tick> ticks = plot.FrequencyTicks(band, size);
    QVERIFY(ticks.size() >= 2);

    // Every label whole, inside the plot, apart from its neighbours and under its tick.
    for (qsizetype k = 0; k < ticks.size(); ++k) {
        const SwrPlot::Tick &tick = ticks[k];
        QVERIFY2(tick.label.left() >= 0 && tick.label.right() <= width, qPrintable(tick.text));
        QVERIFY(tick.label.left() <= tick.x && tick.x <= tick.label.right());
        QCOMPARE(tick.label.width(), QFontMetricsF(plot.font()).horizontalAdvance(tick.text));
        if (k > 0)
            QVERIFY2(tick.label.left() > ticks[k - 1].label.right(), qPrintable(tick.text));
    }
    QList<qint32> hzs;
    for (const SwrPlot::Tick &tick : ticks)
        hzs.append(tick.hz);
    if (everyStop) {
        QCOMPARE(hzs, BandStops(band));
        StopRecord stop;
        stop.row = band;
        stop.hz = hzs.last();
        QCOMPARE(ticks.last().text, stop.Megahertz());
        return;
    }
    // Round frequencies, evenly spaced, each labelled with its own value.
    const qint32 step = hzs[1] - hzs[0];
    for (qsizetype k = 1; k < hzs.size(); ++k)
        QCOMPARE(hzs[k] - hzs[k - 1], step);
    QCOMPARE(hzs[0] % step, 0);
    for (const SwrPlot::Tick &tick : ticks)
        QCOMPARE(plot.locale().toDouble(tick.text) * 1e6, double(tick.hz));
}

void TestReportWindow::oneDecimalSeparatorPerView()
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TReportForm form;
    QLocale::setDefault(before);
    form.ShowReport(SmallSwrReport());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // The table, the summary and the plot write their numbers alike: a comma throughout.
    QStringList row;
    for (int column = 0; column < TReportForm::ColumnCount; ++column)
        row.append(form.Table->model()->index(0, column).data().toString());
    QCOMPARE(row, (QStringList{QStringLiteral("60m"), QStringLiteral("5,3320"),
                               QStringLiteral("matched"), QStringLiteral("2,0:1"),
                               QStringLiteral("1,1:1"), QStringLiteral("9,5 W")}));
    QVERIFY(form.Summary->text().contains(QStringLiteral("Threshold 2,0:1.")));
    QCOMPARE(form.Plot->Legend(form.Plot->width()).last().words, QStringLiteral("threshold 2,0:1"));
    for (const int band : {3, 5}) {
        for (const SwrPlot::Tick &tick : form.Plot->FrequencyTicks(band, form.Plot->size())) {
            QVERIFY2(tick.text.contains(QLatin1Char(',')), qPrintable(tick.text));
            QVERIFY2(!tick.text.contains(QLatin1Char('.')), qPrintable(tick.text));
        }
    }
    QVERIFY(form.Plot->accessibleDescription().contains(QStringLiteral("2,0:1")));
    // The file keeps its dots.
    QVERIFY(ReportCsv(form.Report()).contains("60m,5.3320,matched,2.0,1.1,9.5,9"));
}

void TestReportWindow::columnsShareTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("wide") << 900;
    QTest::newRow("as it opens") << 0;
    QTest::newRow("narrower than the columns") << 300;
}

void TestReportWindow::columnsShareTheWidth()
{
    QFETCH(int, width);
    TReportForm form;
    form.ShowReport(SmallSwrReport());
    if (width > 0)
        form.resize(width, form.height());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Table->sortByColumn(TReportForm::LastSwrColumn, Qt::AscendingOrder);

    const QHeaderView *header = form.Table->horizontalHeader();
    const QAbstractItemView *view = form.Table;
    int total = 0;
    int widestOther = 0;
    for (int column = 0; column < TReportForm::ColumnCount; ++column) {
        const int content =
            std::max(view->sizeHintForColumn(column), header->sectionSizeHint(column));
        QVERIFY2(header->sectionSize(column) >= content, qPrintable(QString::number(column)));
        total += header->sectionSize(column);
        if (column != TReportForm::FrequencyColumn && column != TReportForm::ResultColumn)
            widestOther = std::max(widestOther, header->sectionSize(column));
    }
    const int room = form.Table->viewport()->width();
    if (total > room) // too narrow: each column as its content, and the table scrolls
        return;
    QCOMPARE(total, room);
    QVERIFY(header->sectionSize(TReportForm::FrequencyColumn) >= widestOther);
    QVERIFY(header->sectionSize(TReportForm::ResultColumn) >= widestOther);
    // Sorting still goes by value.
    QCOMPARE(form.Table->model()->index(0, TReportForm::LastSwrColumn).data().toString(),
             QStringLiteral("1.3:1"));
}

void TestReportWindow::placeBeside_data()
{
    // A screen of 1000 × 800; the report wants 500 × 400 and needs 300 × 200 at least.
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<QRect>("keepClear");
    QTest::addColumn<QRect>("placed");
    QTest::newRow("room on the right")
        << QRect(0, 0, 400, 600) << QRect(0, 300, 400, 300) << QRect(400, 0, 500, 400);
    QTest::newRow("less room on the right: smaller")
        << QRect(0, 100, 650, 600) << QRect(0, 400, 650, 300) << QRect(650, 100, 350, 400);
    QTest::newRow("too little on the right: below")
        << QRect(100, 0, 800, 300) << QRect(100, 150, 800, 150) << QRect(100, 300, 500, 400);
    QTest::newRow("owner on the right: left of it")
        << QRect(500, 200, 500, 600) << QRect(500, 500, 500, 300) << QRect(0, 200, 500, 400);
    QTest::newRow("owner fills the screen: over its top, clear of the run display")
        << QRect(0, 0, 1000, 800) << QRect(0, 450, 1000, 350) << QRect(0, 50, 500, 400);
    QTest::newRow("no room anywhere: on the screen at its least")
        << QRect(0, 0, 1000, 800) << QRect(0, 100, 1000, 700) << QRect(0, 0, 500, 200);
}

void TestReportWindow::placeBeside()
{
    QFETCH(QRect, owner);
    QFETCH(QRect, keepClear);
    QFETCH(QRect, placed);
    QCOMPARE(
        PlaceBeside(QRect(0, 0, 1000, 800), owner, keepClear, QSize(500, 400), QSize(300, 200)),
        placed);
}

void TestReportWindow::opensClearOfTheRunDisplay()
{
    // The main window stands in as a plain window; its lower half is the run display.
    QWidget owner;
    owner.setGeometry(0, 0, 300, 300);
    owner.show();
    QVERIFY(QTest::qWaitForWindowActive(&owner));
    const QRect keepClear(owner.mapToGlobal(QPoint(0, 150)), QSize(300, 150));
    TReportForm form(&owner);
    form.ShowReport(SmallSwrReport());

    // Opened when a run ends: beside the owner, which keeps the keyboard.
    form.ShowBeside(&owner, keepClear, false);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(!form.frameGeometry().intersects(owner.frameGeometry()));
    QCOMPARE(QApplication::activeWindow(), &owner);

    // Closed and opened again after the main window has moved: it stays where it was, which
    // is still clear of the run display...
    form.hide();
    const QRect left = form.geometry();
    owner.move(0, 50);
    const QRect movedClear(owner.mapToGlobal(QPoint(0, 150)), QSize(300, 150));
    form.ShowBeside(&owner, movedClear, true);
    QCOMPARE(form.geometry(), left);
    QVERIFY(QTest::qWaitForWindowActive(&form));

    // ...but not where it would cover the run display.
    form.hide();
    form.move(movedClear.topLeft());
    form.ShowBeside(&owner, movedClear, true);
    QVERIFY(!form.frameGeometry().intersects(movedClear));
}

void TestReportWindow::closesUpWhereTheRoomIsLow()
{
    // The main window fills the screen, as on a small one at a large scale, and the room
    // above its run display is a little lower than the report at its least.
    QWidget owner;
    const QRect screen = owner.screen()->availableGeometry();
    owner.setGeometry(screen);
    owner.show();
    QVERIFY(QTest::qWaitForWindowActive(&owner));
    TReportForm form(&owner);
    form.ShowReport(SmallSwrReport());
    const int frameHeight = owner.frameGeometry().height() - owner.height();
    const int least = form.minimumSizeHint().height() + frameHeight;
    const QRect keepClear(screen.left(), screen.top() + least - 10, screen.width(),
                          screen.height() - least + 10);

    form.ShowBeside(&owner, keepClear, false);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Its controls closer together, it fits there: nothing of the run display is covered,
    // and nothing of the report is squeezed or cut off.
    QVERIFY2(!form.frameGeometry().intersects(keepClear),
             qPrintable(QStringLiteral("%1 high at (%2, %3)")
                            .arg(form.frameGeometry().height())
                            .arg(form.frameGeometry().x())
                            .arg(form.frameGeometry().y())));
    const QStringList faults = LayoutFaults(&form);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void TestReportWindow::assistiveToolsReadTheTable()
{
    TReportForm form;
    form.ShowReport(SmallSwrReport());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(form.Table);
    QVERIFY(table && table->tableInterface());
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->text(QAccessible::Name), QStringLiteral("SWR of every stop"));
    QAccessibleInterface *cell = table->tableInterface()->cellAt(6, TReportForm::ResultColumn);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("high SWR"));
    QCOMPARE(table->tableInterface()->columnDescription(TReportForm::LastSwrColumn),
             QStringLiteral("Last SWR"));

    QAccessibleInterface *plot = QAccessible::queryAccessibleInterface(form.Plot);
    QVERIFY(plot);
    QCOMPARE(plot->role(), QAccessible::Chart);
    QVERIFY(!plot->text(QAccessible::Name).isEmpty());
    QVERIFY(plot->text(QAccessible::Description).contains(QStringLiteral("2.0:1")));
    QVERIFY(plot->text(QAccessible::Description).contains(QStringLiteral("table")));
}

void TestReportWindow::saveReportThroughTheFileDialog()
{
    TReportForm form;
    const SwrReport report = SmallSwrReport();
    form.ShowReport(report);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTemporaryDir dir;
    const QString csvPath = dir.filePath(QStringLiteral("tuner.csv"));

    FileDialogTyper dialog(csvPath);
    QTest::mouseClick(form.SaveReportBtn, Qt::LeftButton);
    QVERIFY(dialog.typed);
    QVERIFY(dialog.suggested.endsWith(QLatin1String(".csv")));

    QFile csv(csvPath);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QCOMPARE(csv.readAll(), ReportCsv(report));
    const QImage png(dir.filePath(QStringLiteral("tuner.png")));
    QVERIFY(!png.isNull());
    QVERIFY(png.width() >= 600);
    // The picture is the plot: the unmatched stop's square is in it.
    const QList<SwrPlot::Mark> marks = form.Plot->Marks(png.size());
    QCOMPARE(png.pixelColor(marks[6].at.toPoint()), SwrPlot::WarningColor(form.Plot->palette()));
    QVERIFY(form.SavedLabel->text().contains(QStringLiteral("tuner.png")));
}

void TestReportWindow::saveReportFailureIsReported()
{
    DialogRecorder dialogs;
    TReportForm form;
    form.ShowReport(SmallSwrReport());
    QTemporaryDir dir;
    QVERIFY(!form.SaveReportTo(dir.filePath(QStringLiteral("no such folder/tuner.csv"))));
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown.first().kind, DlgType::Error);
    QVERIFY(dialogs.shown.first().text.startsWith(QStringLiteral("The report could not be saved")));
    QVERIFY(form.SavedLabel->text().isEmpty());

    // Nothing to save before any run.
    form.ShowReport(SwrReport());
    QVERIFY(!form.SaveReportBtn->isEnabled());
}

void TestReportWindow::plotFileName_data()
{
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QString>("png");
    QTest::newRow("csv") << "/a/tuner.csv"
                         << "/a/tuner.png";
    QTest::newRow("upper case") << "/a/tuner.CSV"
                                << "/a/tuner.png";
    QTest::newRow("other suffix") << "/a/tuner.txt"
                                  << "/a/tuner.txt.png";
    QTest::newRow("none") << "/a.b/tuner"
                          << "/a.b/tuner.png";
}

void TestReportWindow::plotFileName()
{
    QFETCH(QString, csv);
    QFETCH(QString, png);
    QCOMPARE(TReportForm::PlotFileName(csv), png);
}

QTEST_MAIN(TestReportWindow)
#include "tst_reportwindow.moc"
