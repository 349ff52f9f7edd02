#pragma once

#include "info/ScreenFit.h"

class QPushButton;
class QTextEdit;

// "Help & Hints": the user guide, read from the embedded RTF document ":/HelpRtf".
// Created once and reused, so the reader finds the guide where they left it.
class THelpForm : public ScreenFittedDialog
{
    Q_OBJECT

public:
    explicit THelpForm(QWidget *parent = nullptr);

    // Loads the guide into RichEdit1; false when the embedded document is missing or damaged
    // (whatever could be read is shown all the same).
    bool LoadHelpDocument();

    // The document's own text colours (the red warning) in the shade that reads on the
    // window's background in the current theme, as the log's colours do.
    void AdaptColoursToTheme();

    QTextEdit *RichEdit1;
    QPushButton *Button1;

protected:
    void changeEvent(QEvent *event) override;
};

extern THelpForm *HelpForm;
