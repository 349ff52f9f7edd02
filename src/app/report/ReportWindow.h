#pragma once

#include "info/ScreenFit.h"
#include "training/SwrReport.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;
class SwrPlot;

// "SWR Report": the last run, stop by stop. A table (band, frequency, result, last and
// lowest SWR, forward power) that sorts by any column, numbers by value, and the plot of
// the same stops; "Save Report..." writes the table as CSV and the plot as PNG beside it.
// The table is what a screen reader reads; the plot points to it. "Train Unmatched Stops"
// asks for a run of the stops that need another training, where the operator sees them.
class TReportForm : public ScreenFittedDialog
{
    Q_OBJECT
public:
    enum Column
    {
        BandColumn,
        FrequencyColumn,
        ResultColumn,
        LastSwrColumn,
        LowestSwrColumn,
        PowerColumn,
        ColumnCount
    };

    explicit TReportForm(QWidget *parent = nullptr);

    void ShowReport(const SwrReport &report);
    const SwrReport &Report() const { return m_report; }

    // The standard file dialog for the CSV's name, then SaveReportTo.
    void SaveReportClick();
    // Writes the CSV to `csvFileName` and the plot to PlotFileName of it; false (after
    // telling the operator) when either fails.
    bool SaveReportTo(const QString &csvFileName);
    // The PNG beside the CSV: its name with ".png" in place of ".csv" (added to any other).
    static QString PlotFileName(const QString &csvFileName);
    // Shows the window beside `owner`, clear of `keepClear` (in global coordinates; see
    // MoveBeside). A window placed before (by the operator, or from a remembered place)
    // stays where it is unless it now covers `keepClear`. Only with `activate` does it take
    // the keyboard: when a run ends the owner keeps it, for Escape and the space bar.
    void ShowBeside(QWidget *owner, const QRect &keepClear, bool activate);
    // It has a place of its own (a remembered one) before it is first shown.
    void SetPlaced() { m_placed = true; }
    // Whether a run could start now; "Train Unmatched Stops" is enabled only then, and
    // only while the report has stops to train again.
    void SetTrainingAllowed(bool allowed);

    QLabel *Summary;
    QTableView *Table;
    SwrPlot *Plot;
    QLabel *SavedLabel;
    QPushButton *SaveReportBtn;
    QPushButton *RetrainBtn;
    QCheckBox *RetrainStepByStep; // the retrain asks before the band and each stop
    QPushButton *Button1;         // Close

signals:
    void retrainRequested(bool stepByStep);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillTable();
    // Each column as wide as its content at least, the frequency and the result widest,
    // together as wide as the table, so no empty band is left beside them.
    void shareColumns();
    // The results that need another training in the warning colour of the current theme.
    void recolour();
    void showRetrainState();

    SwrReport m_report;
    QStandardItemModel *m_model;
    QSortFilterProxyModel *m_sorted;
    bool m_trainingAllowed = false;
    bool m_placed = false;
};
