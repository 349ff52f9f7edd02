#pragma once

#include <QColor>
#include <QWidget>

// A filled rectangle or rounded square: the status light and the progress bar are
// drawn with it, so their colour is a plain property tests can read.
class Shape : public QWidget
{
    Q_OBJECT
    // Settable from a form file.
    Q_PROPERTY(Kind kind READ kind WRITE setKind)
public:
    enum Kind
    {
        Rectangle,
        RoundSquare
    };
    Q_ENUM(Kind)

    explicit Shape(QWidget *parent = nullptr) : Shape(Rectangle, parent) {}
    explicit Shape(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);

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
