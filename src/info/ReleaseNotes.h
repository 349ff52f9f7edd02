#pragma once

#include "info/ScreenFit.h"

#include <QString>

class QPushButton;
class QTextEdit;

// The program's change history, one entry per line: date, tab, change; further changes of
// the same date on lines of their own starting with two tabs.
QString ReleaseNotesText();

class TReleaseNotesForm : public ScreenFittedDialog
{
    Q_OBJECT

public:
    explicit TReleaseNotesForm(QWidget *parent = nullptr);

    QTextEdit *RichEdit1;
    QPushButton *Button1;
};

extern TReleaseNotesForm *ReleaseNotesForm;
