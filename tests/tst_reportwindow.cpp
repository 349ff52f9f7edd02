// The SWR report window: its table and plot against a small report, in a light and a dark
// theme, what assistive tools get, and "Save Report..." through the real file dialog.

#include "app/report/ReportWindow.h"
#include "app/report/SwrPlot.h"
#include "support/FileDialogTyper.h"
#include "support/Fixture.h"
#include "support/SwrReports.h"
#include "training/ReportCsv.h"
#include "util/Contrast.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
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
        QVERIFY(marks[index].unmatched);
        QCOMPARE(colourAt(marks[index].at), warning);
    }
    for (const int index : {0, 5}) { // matches
        QVERIFY(!marks[index].unmatched);
        QCOMPARE(colourAt(marks[index].at), point);
    }
    // A stop just above the threshold lies above its line, a match at it on it.
    QVERIFY(marks[6].at.y() < marks[5].at.y());
    // Not reached: hollow, on the bottom line; its side is two pixels wide, so one pixel
    // across it is the colour itself however the edges are smoothed.
    QVERIFY(marks[4].unmatched);
    QVERIFY(colourAt(marks[4].at) != warning);
    bool side = false;
    for (qreal dx = 2; dx <= 7; dx += 1)
        side = side || colourAt(marks[4].at + QPointF(dx, 0)) == warning;
    QVERIFY(side);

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
