#include "app/widgets/Shape.h"

#include <QPainter>

Shape::Shape(Kind kind, QWidget *parent) : QWidget(parent), m_kind(kind) {}

void Shape::setKind(Kind kind)
{
    m_kind = kind;
    update();
}

void Shape::SetBrushColor(const QColor &color)
{
    m_brush = color;
    update();
}

void Shape::SetPenColor(const QColor &color)
{
    m_pen = color;
    update();
}

void Shape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, m_kind == RoundSquare);
    painter.setPen(m_pen);
    painter.setBrush(m_brush);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_kind == RoundSquare) {
        const qreal side = qMin(box.width(), box.height());
        const QRectF square(box.topLeft(), QSizeF(side, side));
        painter.drawRoundedRect(square, side / 4, side / 4);
    } else {
        painter.drawRect(box);
    }
}
