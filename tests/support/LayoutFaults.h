#pragma once

#include <QStringList>

class QWidget;

// What a person would find wrong with the window `top` as it is laid out now, one line per
// fault: a control outside its parent, one squeezed below its least size (a cut-off text or
// button), two controls of one layout over each other, or a scroll bar on a scroll area
// that holds controls (the log, the table and a picture scroll as they should). Only what
// is visible counts.
QStringList LayoutFaults(const QWidget *top);
