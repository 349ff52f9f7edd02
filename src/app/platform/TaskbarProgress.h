// Every platform: the window's one face of the taskbar progress; the backend is the one of
// the system it is built for (Windows' taskbar list, the Unix desktops' launcher entry).

#pragma once

#include <memory>

class QWidget;

// Progress on the program's taskbar button. The value is clamped to 0..maximum and
// every change republishes both, so a backend always shows a consistent pair. After a
// reset the value is 0 while the maximum keeps the last run's total.
class TaskbarProgress
{
public:
    virtual ~TaskbarProgress() = default;

    void setMaximum(int maximum);
    void setValue(int value);
    int maximum() const { return m_maximum; }
    int value() const { return m_value; }

protected:
    // Called after every change; the default shows nothing.
    virtual void publish(int value, int maximum);

private:
    int m_value = 0;
    int m_maximum = 0;
};

// The backend that fits the desktop the program runs on, or one that shows nothing, for
// the taskbar button of `window`.
std::unique_ptr<TaskbarProgress> CreateTaskbarProgress(QWidget *window);
