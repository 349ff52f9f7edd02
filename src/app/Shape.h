#pragma once

#include <QColor>
#include <QWidget>

// A filled rectangle or rounded square: the status light and the progress bar are
// drawn with it, so their colour is a plain property tests can read.
class Shape : public QWidget
{
    Q_OBJECT
public:
    enum Kind
    {
        Rectangle,
        RoundSquare
    };

    explicit Shape(Kind kind, QWidget *parent = nullptr);

    QColor BrushColor() const { return m_brush; }
    void SetBrushColor(const QColor &color);
    void SetPenColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    QColor m_brush = Qt::white;
    QColor m_pen = Qt::black;
};
