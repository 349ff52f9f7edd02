#include "app/widgets/ProgressTrack.h"

#include "app/widgets/LogColors.h"
#include "training/Progress.h"

#include <QAccessible>
#include <QEvent>
#include <QLabel>

ProgressTrack::ProgressTrack(QWidget *parent)
    : Shape(Rectangle, parent), m_fill(new Shape(Rectangle, this)), m_label(new QLabel(this))
{
    m_fill->setObjectName(QStringLiteral("ProgressBar"));
    m_label->setObjectName(QStringLiteral("ProgressBarLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setText(ProgressLabel(0, 0));
    // The track speaks for the fill and the label.
    m_fill->setAccessibleName(QString());
    m_label->setAccessibleName(QString());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    applyPalette();
    layoutFill();
}

void ProgressTrack::SetProgress(int position, int maximum)
{
    m_position = position;
    m_maximum = maximum;
    m_label->setText(ProgressLabel(position, maximum));
    layoutFill();
    m_fill->repaint();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, position);
        QAccessible::updateAccessibility(&event);
    }
}

QSize ProgressTrack::sizeHint() const
{
    const QSize text = m_label->sizeHint();
    return {text.width() * 8, text.height() + 4};
}

QSize ProgressTrack::minimumSizeHint() const
{
    const QSize text = m_label->sizeHint();
    return {text.width() * 3, text.height() + 4};
}

void ProgressTrack::resizeEvent(QResizeEvent *event)
{
    Shape::resizeEvent(event);
    layoutFill();
}

void ProgressTrack::changeEvent(QEvent *event)
{
    Shape::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        applyPalette();
}

void ProgressTrack::applyPalette()
{
    const ProgressColors colors = ProgressColorsFor(palette());
    SetBrushColor(colors.track);
    SetPenColor(colors.border);
    m_fill->SetBrushColor(colors.fill);
    m_fill->SetPenColor(colors.border);
    QPalette labelPalette = m_label->palette();
    labelPalette.setColor(QPalette::WindowText, colors.label);
    m_label->setPalette(labelPalette);
}

void ProgressTrack::layoutFill()
{
    m_fill->setGeometry(0, 0, ProgressFillWidth(width(), m_position, m_maximum), height());
    m_label->setGeometry(rect());
}
