#pragma once

#include "training/SwrReport.h"

#include <QImage>
#include <QList>
#include <QPalette>
#include <QPointF>
#include <QWidget>

class QPainter;

// The report as a picture: one panel per band, SWR against frequency, each stop's last
// SWR as a point, the threshold as a dashed line. Stops that did not match are drawn as
// squares in the warning colour (filled where there is a reading, hollow on the bottom
// line where there is none), so shape tells them apart as well as colour does. Drawn here
// with QPainter in the widget's palette, so it follows the theme; a chart module would be
// one more Qt module to cross-build from source for Windows, for a handful of lines.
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
        bool unmatched;
    };
    QList<Mark> Marks(const QSize &size) const;
    // The colours it draws in on `palette`: points of matched stops, and the warning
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
    // The plot area of the panel for band `row` in a drawing of `size`.
    QRectF plotArea(int row, const QSize &size) const;
    int topSwr() const; // tenths, the top of every panel's scale
    QPointF place(const StopRecord &stop, const QRectF &area) const;
    void draw(QPainter &painter, const QSize &size, const QPalette &palette) const;

    SwrReport m_report;
};
