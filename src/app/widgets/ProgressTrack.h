#pragma once

#include "app/widgets/Shape.h"

class QLabel;

// The progress bar: a track with a fill that grows from the left and the percentage
// centred over both. The fill and the label follow the track when the window is resized,
// and the whole reports to assistive tools as one progress bar with its value.
class ProgressTrack : public Shape
{
    Q_OBJECT
public:
    explicit ProgressTrack(QWidget *parent = nullptr);

    Shape *Fill() const { return m_fill; }
    QLabel *Label() const { return m_label; }

    // Shows `position` of `maximum` steps done: the fill's share of the track (rounded as
    // the percentage is) and the percentage.
    void SetProgress(int position, int maximum);
    int Position() const { return m_position; }
    int Maximum() const { return m_maximum; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyPalette();
    void layoutFill();

    Shape *m_fill;
    QLabel *m_label;
    int m_position = 0;
    int m_maximum = 0;
};
