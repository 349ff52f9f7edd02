#include "info/ReleaseNotes.h"

#include "info/TextWindow.h"

#include <QFontMetricsF>
#include <QTextEdit>

TReleaseNotesForm *ReleaseNotesForm = nullptr;

QString ReleaseNotesText()
{
    // Kept as written at the time, spelling included.
    return QStringLiteral("12/28/2023\tInitial release\n"
                          "\n"
                          "12/29/2023\tAllow advance to next frequency if segment training done\n"
                          "\t\tAdded help file\n"
                          "12/30/2023\tEnabled additional error prevention features\n"
                          "\n"
                          "01/01/2024\tAdded ability to read & restore current settings\n"
                          "\t\tModified Help documentaion and file name\n"
                          "\t\tChanged TUNE LP setting instead of Power for trx level\n"
                          "\n"
                          "01/02/2024\tSped up read & restore timings\n"
                          "\n"
                          "01/03/2024\tSimplified startup routines\n"
                          "\t\tReads & restores VOX setting\n"
                          "\n"
                          "01/12/2024\tEmbedded help file in application\n"
                          "\n"
                          "01/24/2024\tFixed an issue with not changing keyer speed\n"
                          "\n"
                          "02/14/2024\tAllowed for IP address & SN for connection");
}

TReleaseNotesForm::TReleaseNotesForm(QWidget *parent) : ScreenFittedDialog(parent)
{
    RichEdit1 = BuildTextWindow(this, QStringLiteral("ReleaseNotesForm"),
                                QStringLiteral("Quillmere - Releaes Notes"), &Button1);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setAcceptRichText(true);
    // One tab after a date and two tabs at the start of a continuation line should land in the
    // same column: a stop a little wider than half a date does that.
    const qreal dateWidth =
        QFontMetricsF(RichEdit1->font()).horizontalAdvance(QStringLiteral("00/00/0000"));
    RichEdit1->setTabStopDistance(dateWidth * 0.6);
    RichEdit1->setPlainText(ReleaseNotesText());
    resize(560, 400);
}
