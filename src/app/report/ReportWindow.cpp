/*
 * Builds the report dialog and keeps its summary, table, plot and buttons in step with one stored
 * report. A new report replaces the stored copy, and the summary, rows and plot are made from it;
 * saving later writes that same copy. Table cells carry a sort value beside their text, and the
 * result's value also decides which rows are marked as needing attention. The window starts no
 * training itself: it emits a signal, and its owner tells it when a run is allowed.
 */
#include "app/report/ReportWindow.h"

#include "app/report/ColumnWidths.h"
#include "app/report/SwrPlot.h"
#include "app/widgets/Dialogs.h"
#include "training/ReportCsv.h"
#include "util/FileWrite.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Sorted by value (Qt::UserRole); what is shown is the text.
QStandardItem *Cell(const QString &text, const QVariant &sortKey, bool number)
{
    // The cell has no parent here; the model takes ownership once the row is appended.
    auto *item = new QStandardItem(text);
    item->setData(sortKey, Qt::UserRole);
    item->setEditable(false);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Best first: a match, then what a retrain may still fix, then what was not tried.
int ResultRank(StopResult result)
{
    switch (result) {
    case StopResult::Matched:
        return 0;
    case StopResult::HighSwr:
        return 1;
    case StopResult::NoReading:
        return 2;
    case StopResult::Skipped:
    case StopResult::Stopped:
    case StopResult::TimedOut:
        return 3;
    case StopResult::Refused:
    case StopResult::NotReached:
        return 4;
    }
    // Reached only by a value outside the cases above. With no default label, a compiler that
    // checks switches over enums can point out a result that was added but not ranked.
    return 5;
}

// An SWR cell: "1.3:1", sorted by value; a stop without a reading sorts after every value.
QStandardItem *SwrCell(const StopRecord &stop, int tenths, const QLocale &locale)
{
    return Cell(stop.HasReading() ? SwrText(tenths, locale) + QStringLiteral(":1") : QString(),
                stop.HasReading() ? tenths : 100000, true);
}

} // namespace

TReportForm::TReportForm(QWidget *parent) : ScreenFittedDialog(parent)
{
    setObjectName(QStringLiteral("ReportForm"));
    setWindowTitle(QStringLiteral("SWR Report"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/quillmere.png")));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Summary = new QLabel(this);
    Summary->setObjectName(QStringLiteral("Summary"));
    Summary->setWordWrap(true);

    // The table shows the proxy, not this model, so a row number in the view need not be the row
    // number here. Code that walks the rows uses this model, which keeps the report's order.
    m_model = new QStandardItemModel(0, ColumnCount, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Band"), QStringLiteral("Frequency (MHz)"),
                                        QStringLiteral("Result"), QStringLiteral("Last SWR"),
                                        QStringLiteral("Lowest SWR"),
                                        QStringLiteral("Forward power")});
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(m_model);
    m_sorted->setSortRole(Qt::UserRole);

    Table = new QTableView(this);
    Table->setObjectName(QStringLiteral("Table"));
    Table->setModel(m_sorted);
    Table->setAccessibleName(QStringLiteral("SWR of every stop"));
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setAlternatingRowColors(true);
    Table->verticalHeader()->hide();
    // Set before sorting is switched on, because switching it on sorts at once by the column the
    // indicator shows.
    Table->horizontalHeader()->setSortIndicator(BandColumn, Qt::AscendingOrder);
    Table->setSortingEnabled(true);
    // The columns share the table's width whenever it changes (shareColumns).
    Table->viewport()->installEventFilter(this);

    Plot = new SwrPlot(this);
    auto *plotScroll = new QScrollArea(this);
    plotScroll->setWidget(Plot);
    plotScroll->setWidgetResizable(true);
    // Keeps the scroll area out of the Tab order.
    plotScroll->setFocusPolicy(Qt::NoFocus);

    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(Table);
    split->addWidget(plotScroll);
    split->setChildrenCollapsible(false);

    SavedLabel = new QLabel(this);
    SavedLabel->setObjectName(QStringLiteral("SavedLabel"));
    SavedLabel->setWordWrap(true);
    SavedLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Created in the order the row shows them, which is the order Tab visits them in.
    RetrainBtn = new QPushButton(QStringLiteral("&Train Unmatched Stops"), this);
    RetrainBtn->setObjectName(QStringLiteral("RetrainBtn"));
    RetrainBtn->setToolTip(QStringLiteral("Train again only the stops whose result is not "
                                          "\"matched\", with the same questions and settings as "
                                          "a run; their rows are updated."));
    RetrainStepByStep = new QCheckBox(QStringLiteral("Ste&p by step"), this);
    RetrainStepByStep->setObjectName(QStringLiteral("RetrainStepByStep"));
    RetrainStepByStep->setToolTip(
        QStringLiteral("Wait for you before the band and before each stop."));
    // The check box is read at the moment of the click, so the signal carries its current state.
    connect(RetrainBtn, &QPushButton::clicked, this,
            [this] { emit retrainRequested(RetrainStepByStep->isChecked()); });
    SaveReportBtn = new QPushButton(QStringLiteral("&Save Report..."), this);
    SaveReportBtn->setObjectName(QStringLiteral("SaveReportBtn"));
    connect(SaveReportBtn, &QPushButton::clicked, this, &TReportForm::SaveReportClick);
    Button1 = new QPushButton(QStringLiteral("&Close"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(RetrainBtn);
    buttons->addWidget(RetrainStepByStep);
    buttons->addStretch();
    buttons->addWidget(SaveReportBtn);
    buttons->addWidget(Button1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Summary);
    layout->addWidget(split, 1);
    layout->addWidget(SavedLabel);
    layout->addLayout(buttons);

    resize(760, 680);
    // Gives the labels, buttons, table and plot their empty state. It must come last, since it
    // uses nearly every widget and model created above.
    ShowReport(SwrReport());
}

void TReportForm::ShowReport(const SwrReport &report)
{
    // Stored first: the retrain button and the table below are worked out from this copy, not from
    // the argument.
    m_report = report;
    SavedLabel->clear();
    const int stops = int(report.stops.size());
    // Every stop that ToRetrain leaves out is counted as matched in the summary: with 12 stops and
    // 3 to train again, it says 9 matched.
    const int unmatched = int(report.ToRetrain().size());
    if (stops == 0) {
        Summary->setText(QStringLiteral("No run has been recorded yet."));
    } else {
        Summary->setText(
            QStringLiteral("The run started %1: %2 stops, %3 matched, %4 to train again. "
                           "Threshold %5:1.")
                .arg(locale().toString(report.started.toLocalTime(), QLocale::ShortFormat))
                .arg(stops)
                .arg(stops - unmatched)
                .arg(unmatched)
                .arg(SwrText(report.thresholdTenths, locale())));
    }
    SaveReportBtn->setEnabled(stops > 0);
    // The new report may have nothing left to train, so the button is worked out again here as
    // well as in SetTrainingAllowed.
    showRetrainState();
    fillTable();
    Plot->SetReport(report);
}

void TReportForm::ShowBeside(QWidget *owner, const QRect &keepClear, bool activate)
{
    // Asked before the window is shown, because showing it can move the keyboard away from the
    // owner and the answer would then be lost.
    const bool ownerHasKeys = owner->isActiveWindow();
    if (!isVisible()) {
        // Fitted first: a remembered place on a screen since made smaller may only come
        // over the owner once it is inside the screen.
        if (m_placed)
            FitIntoScreen(this);
        // A window never placed goes beside the owner; one already placed moves only if its frame,
        // title bar included, overlaps the area to keep clear. A window that is already visible
        // skips this whole block and is only raised.
        if (!m_placed || frameGeometry().intersects(keepClear))
            MoveBeside(this, owner, keepClear);
        m_placed = true;
        // Read when the window is shown, so it has to be set before show().
        setAttribute(Qt::WA_ShowWithoutActivating, !activate);
        show();
    }
    raise();
    if (activate)
        activateWindow();
    else if (ownerHasKeys)
        // Some window systems hand the keyboard to every new window regardless.
        owner->activateWindow();
}

void TReportForm::SetTrainingAllowed(bool allowed)
{
    m_trainingAllowed = allowed;
    showRetrainState();
}

void TReportForm::showRetrainState()
{
    // Both conditions change independently, so each setter calls this after storing its part.
    RetrainBtn->setEnabled(m_trainingAllowed && !m_report.ToRetrain().isEmpty());
}

void TReportForm::fillTable()
{
    // Removes the rows only; clearing the whole model would drop the column headings too.
    m_model->removeRows(0, m_model->rowCount());
    for (const StopRecord &stop : m_report.stops) {
        const bool read = stop.HasReading();
        // Brings both scales to tenths of a watt so that they sort together: a raw 50 on the watts
        // scale becomes 500, while a raw 50 on the other scale stays 50, which is 5 W.
        const int tenthsOfWatt =
            stop.scale == PowerScale::Watts ? stop.forwardRaw * 10 : stop.forwardRaw;
        // The band cell sorts by the stop's row first and by frequency within it: row 3 at
        // 14,100,000 Hz gives 314,100,000. The order holds while frequencies stay below
        // 100,000,000 Hz, and the 64-bit type is needed because row 22 would already overflow a
        // 32-bit int. A stop without a reading has the power value -1 and so sorts below any
        // reading of zero or more, whereas its SWR cells sort above the readings.
        m_model->appendRow({
            Cell(stop.Band(), qlonglong(stop.row) * 100000000 + stop.hz, false),
            Cell(stop.Megahertz(locale()), stop.hz, true),
            Cell(ResultText(stop.result), ResultRank(stop.result), false),
            SwrCell(stop, stop.lastSwrTenths, locale()),
            SwrCell(stop, stop.lowestSwrTenths, locale()),
            Cell(read ? stop.ForwardWatts(locale()) + QStringLiteral(" W") : QString(),
                 read ? tenthsOfWatt : -1, true),
        });
    }
    // Before the widths are shared, because bold text is wider and the columns are measured with
    // it.
    recolour();
    shareColumns();
}

void TReportForm::shareColumns()
{
    QHeaderView *header = Table->horizontalHeader();
    // Public as a view's, protected as a table's.
    const QAbstractItemView *view = Table;
    // A column needs room for its widest cell or its heading, whichever is wider.
    QList<int> content;
    for (int column = 0; column < ColumnCount; ++column)
        content.append(std::max(view->sizeHintForColumn(column), header->sectionSizeHint(column)));
    // For example, contents of 60, 100, 80, 70, 90 and 90 in a viewport of 690 leave 200 to spare.
    // The result column first gets 10 to reach 90, the widest of the ordinary columns. The other
    // 190 are shared with double weight for frequency and result, giving 83, 149, 139, 93, 113 and
    // 113, which add up to 690.
    const QList<int> widths =
        SharedColumnWidths(content, Table->viewport()->width(), {FrequencyColumn, ResultColumn});
    for (int column = 0; column < ColumnCount; ++column)
        header->resizeSection(column, widths[column]);
}

bool TReportForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only reacts to the resize and does not consume it: the event goes on to the base class,
    // whose answer is returned.
    if (watched == Table->viewport() && event->type() == QEvent::Resize)
        shareColumns();
    return ScreenFittedDialog::eventFilter(watched, event);
}

void TReportForm::recolour()
{
    // The window's own palette: in its change event the table has not been given the new
    // one yet, and it inherits it.
    const QColor warning = SwrPlot::WarningColor(palette());
    // Walks the source model, so the order the operator has sorted the table into makes no
    // difference.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        QStandardItem *result = m_model->item(row, ResultColumn);
        const auto rank = result->data(Qt::UserRole).toInt();
        // Bold as well as coloured: the colour is not the only sign.
        QFont font = Table->font();
        font.setBold(rank != ResultRank(StopResult::Matched));
        result->setFont(font);
        if (font.bold())
            result->setForeground(warning);
        else
            result->setData(QVariant(), Qt::ForegroundRole);
    }
}

void TReportForm::changeEvent(QEvent *event)
{
    ScreenFittedDialog::changeEvent(event);
    // The warning colour and the font are stored in the cells, so a change of theme does not reach
    // them until they are set again.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        recolour();
}

QString TReportForm::PlotFileName(const QString &csvFileName)
{
    const QFileInfo info(csvFileName);
    // The suffix is compared without regard to case: "run.CSV" becomes "run.png", while "run.txt"
    // becomes "run.txt.png". The result always differs from the name passed in, so the plot cannot
    // overwrite the CSV; even "run.png" gives "run.png.png".
    if (info.suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
        return csvFileName.left(csvFileName.size() - 3) + QStringLiteral("png");
    return csvFileName + QStringLiteral(".png");
}

void TReportForm::SaveReportClick()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A report without a start time, such as the empty one, takes the current time for the
    // suggested name.
    const QDateTime when =
        m_report.started.isValid() ? m_report.started.toLocalTime() : QDateTime::currentDateTime();
    // The time is written with a hyphen because Windows does not allow a colon in file names.
    const QString suggested =
        QDir(folder).filePath(QStringLiteral("Quillmere SWR report %1.csv")
                                  .arg(when.toString(QStringLiteral("yyyy-MM-dd HH-mm"))));
    const QString fileName =
        QFileDialog::getSaveFileName(this, QStringLiteral("Save Report"), suggested,
                                     QStringLiteral("CSV files (*.csv);;All files (*)"));
    // The name is empty when the operator cancels the dialog; nothing is written then.
    if (!fileName.isEmpty())
        SaveReportTo(fileName);
}

bool TReportForm::SaveReportTo(const QString &csvFileName)
{
    const QString pngFileName = PlotFileName(csvFileName);
    const QSize sizeHint = Plot->sizeHint();
    // Drawn at one and a half times the plot's preferred size and at least 600 wide, whatever the
    // window's size: a hint of 300 by 400 gives 600 by 600. The plot's own palette gives the image
    // the colours of the current theme.
    const QImage image = Plot->Image(
        QSize(std::max(sizeHint.width() * 3 / 2, 600), sizeHint.height() * 3 / 2), Plot->palette());

    QByteArray plot;
    QBuffer plotBuffer(&plot);
    QString reason;
    QString failed;
    // The steps run in order and stop at the first failure, which sets the file name for the
    // message. The PNG is encoded in memory before its file is written, so a failed encoding
    // leaves that file untouched. A CSV already written stays in place when the plot fails.
    if (!WriteRegularFile(csvFileName, ReportCsv(m_report), reason)) {
        failed = csvFileName;
    } else if (!plotBuffer.open(QIODevice::WriteOnly) || !image.save(&plotBuffer, "PNG")) {
        failed = pngFileName;
        reason = QStringLiteral("the plot could not be made into a PNG image");
    } else if (!WriteRegularFile(pngFileName, plot, reason)) {
        failed = pngFileName;
    }
    if (!failed.isEmpty()) {
        MessageDlg(QStringLiteral("The report could not be saved to \"%1\": %2")
                       .arg(QDir::toNativeSeparators(failed), reason),
                   DlgType::Error, mbOK, this);
        return false;
    }
    // Reached only when both files have been written; the next ShowReport clears the text, since
    // it speaks of the report shown before.
    SavedLabel->setText(
        QStringLiteral("Saved \"%1\" and \"%2\".")
            .arg(QDir::toNativeSeparators(csvFileName), QDir::toNativeSeparators(pngFileName)));
    return true;
}
