#pragma once

#include <QString>

class QDialog;
class QPushButton;
class QTextEdit;

// The frame shared by the Help and Release Notes windows: caption and icon, a text
// control filling the window with a vertical scroll bar, and a centred "&OK" button that
// closes it with result OK and has the focus when it opens.
QTextEdit *BuildTextWindow(QDialog *dialog, const QString &objectName, const QString &caption,
                           QPushButton **okButton);
