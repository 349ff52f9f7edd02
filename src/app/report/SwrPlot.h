#pragma once

#include "training/SwrReport.h"

#include <QImage>
#include <QList>
#include <QPalette>
#include <QPointF>
#include <QWidget>

class QPainter;

// The report as a picture: one panel per band, SWR against frequency, each stop's last
// SWR as a mark of its own (PlotMarks.h), the threshold as a dashed line. Marks are not
// joined: every stop stands for a tuner segment of its own, and a line between two would
// show readings between them that were never made. Stops that did not match are drawn in
// the warning colour; those without a reading on the bottom line. Drawn here with QPainter
// in the widget's palette and locale, so it follows the theme and writes its numbers as
// the table beside it does; a chart module would be one more Qt module to cross-build from
// source for Windows, for a handful of lines.
//
// The plot has no text of its own for assistive tools; its accessible description points
// to the report's table, which lists the same values.
class SwrPlot : public QWidget
{
    Q_OBJECT
public:
    explicit SwrPlot(QWidget *parent = nullptr);

    void SetReport(const SwrReport &report);

    // The plot drawn into an image of `size` in `palette` (for "Save Report").
    QImage Image(const QSize &size, const QPalette &palette) const;

    // Where stop `index` of the report is drawn in a plot of `size`, and how.
    struct Mark
    {
        int index;
        QPointF at;
        StopResult result;
        bool unmatched;
    };
    QList<Mark> Marks(const QSize &size) const;

    // A labelled tick on the frequency axis of a band's panel: every stop on a band of up
    // to twelve where their labels fit, else round frequencies evenly spaced.
    struct Tick
    {
        qint32 hz;
        qreal x;
        QRectF label; // where its text is drawn
        QString text;
    };
    QList<Tick> FrequencyTicks(int row, const QSize &size) const;

    // The legend's entries and where each is drawn (its sample and its words), wrapped into
    // as many lines as the width needs.
    struct LegendEntry
    {
        QString words;
        QRectF place;
    };
    QList<LegendEntry> Legend(int width) const;

    // The colours it draws in on `palette`: marks of matched stops, and the warning
    // colour of the others.
    static QColor PointColor(const QPalette &palette);
    static QColor WarningColor(const QPalette &palette);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The panels' band rows, in the report's order.
    QList<int> bandRows() const;
    qreal legendHeight(int width) const;
    // The plot area of the panel for band `row` in a drawing of `size`, and the panel.
    QRectF plotArea(int row, const QSize &size) const;
    QRectF panel(int row, const QSize &size) const;
    int topSwr() const; // tenths, the top of every panel's scale
    qreal xOf(qint32 hz, int row, const QRectF &area) const;
    QPointF place(const StopRecord &stop, const QRectF &area) const;
    QString swrText(int tenths) const;
    void drawPanel(QPainter &painter, int row, const QSize &size, const QPalette &palette) const;
    void draw(QPainter &painter, const QSize &size, const QPalette &palette) const;

    // What a panel's ticks depend on (SwrPlotTicks.cpp).
    struct TickPlace
    {
        int row;
        QRectF area;
        QRectF box;
        QString font;
        QString locale;
        bool operator==(const TickPlace &other) const;
    };
    QList<Tick> computeTicks(const TickPlace &place) const;

    SwrReport m_report;
    mutable QList<std::pair<TickPlace, QList<Tick>>> m_ticks;
};
