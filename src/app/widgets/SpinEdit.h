#pragma once

#include <QLineEdit>

// A numeric field with a range, in the manner the settings group needs.
//
// It refuses keys that cannot be part of a number (with a beep), steps with the arrow
// keys, and clamps a number into the range when it loses the focus. A text that is not
// a number (empty, a lone sign) stays as typed: the training run reports it.
class SpinEdit : public QLineEdit
{
    Q_OBJECT
    // Settable from a form file, in this order.
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int Value READ Value WRITE SetValue)
public:
    explicit SpinEdit(QWidget *parent = nullptr);
    explicit SpinEdit(int minValue, int maxValue, int value, QWidget *parent = nullptr);

    int MinValue() const { return m_min; }
    int MaxValue() const { return m_max; }
    void SetMinValue(int value) { m_min = value; }
    void SetMaxValue(int value) { m_max = value; }
    // The number in the field clamped into the range, or MinValue when the text is not a
    // number.
    int Value() const;
    void SetValue(int value);
    // Puts a number that lies outside the range back into it; other texts stay.
    void ClampIntoRange();

    // Wide enough for three digits, whatever the font: the field does not grow with the
    // window.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool parse(int *value) const;
    void step(int delta);

    int m_min = 0;
    int m_max = 0;
};
