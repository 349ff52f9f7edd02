#include "app/widgets/SpinEdit.h"

#include "util/Strings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

SpinEdit::SpinEdit(QWidget *parent) : QLineEdit(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

SpinEdit::SpinEdit(int minValue, int maxValue, int value, QWidget *parent) : SpinEdit(parent)
{
    m_min = minValue;
    m_max = maxValue;
    SetValue(value);
}

QSize SpinEdit::sizeHint() const
{
    // Three digits and a little air, inside the frame and margins the style draws.
    const QFontMetrics metrics = fontMetrics();
    const QMargins margins = textMargins();
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QSize content(metrics.horizontalAdvance(QStringLiteral("000")) +
                            metrics.averageCharWidth() + margins.left() + margins.right() + 4,
                        QLineEdit::sizeHint().height());
    const QSize styled = style()->sizeFromContents(QStyle::CT_LineEdit, &option, content, this);
    return {styled.width(), QLineEdit::sizeHint().height()};
}

QSize SpinEdit::minimumSizeHint() const
{
    return sizeHint();
}

bool SpinEdit::parse(int *value) const
{
    qint32 number = 0;
    if (!StrToInt32(text(), number))
        return false;
    *value = number;
    return true;
}

int SpinEdit::Value() const
{
    int value = m_min;
    return parse(&value) ? std::clamp(value, m_min, m_max) : m_min;
}

void SpinEdit::SetValue(int value)
{
    setText(QString::number(std::clamp(value, m_min, m_max)));
}

void SpinEdit::ClampIntoRange()
{
    int value = 0;
    if (parse(&value))
        SetValue(value);
}

void SpinEdit::step(int delta)
{
    int value = 0;
    SetValue(parse(&value) ? value + delta : m_min);
    selectAll();
}

void SpinEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        step(1);
        return;
    case Qt::Key_Down:
        step(-1);
        return;
    default:
        break;
    }

    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (printable) {
        const QString decimalPoint = locale().decimalPoint();
        for (QChar c : typed) {
            const bool allowed = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                                 c == QLatin1Char('+') || c == QLatin1Char('-') ||
                                 decimalPoint.contains(c);
            if (!allowed) {
                QApplication::beep();
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void SpinEdit::focusOutEvent(QFocusEvent *event)
{
    // A dialog or menu taking the focus is not the operator leaving the field.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        ClampIntoRange();
    QLineEdit::focusOutEvent(event);
}
