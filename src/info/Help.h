#pragma once

#include <QDialog>

class QPushButton;
class QTextEdit;

// "Help & Hints": the user guide, read from the embedded RTF document ":/HelpRtf".
// Created once and reused, so the reader finds the guide where they left it.
class THelpForm : public QDialog
{
    Q_OBJECT

public:
    explicit THelpForm(QWidget *parent = nullptr);

    // Loads the guide into RichEdit1; false when the embedded document is missing or damaged
    // (whatever could be read is shown all the same).
    bool LoadHelpDocument();

    QTextEdit *RichEdit1;
    QPushButton *Button1;
};

extern THelpForm *HelpForm;
