#include "info/Help.h"

#include "info/RtfReader.h"
#include "info/TextWindow.h"

#include <QFile>
#include <QFont>
#include <QTextEdit>

THelpForm *HelpForm = nullptr;

THelpForm::THelpForm(QWidget *parent) : QDialog(parent)
{
    RichEdit1 =
        BuildTextWindow(this, QStringLiteral("HelpForm"), QStringLiteral("Help & Hints"), &Button1);
    RichEdit1->setReadOnly(true);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font(QStringLiteral("Calibri"));
    font.setPointSize(11);
    RichEdit1->setFont(font);
    RichEdit1->document()->setDefaultFont(font);
    resize(640, 560);
}

bool THelpForm::LoadHelpDocument()
{
    QFile file(QStringLiteral(":/HelpRtf"));
    if (!file.open(QIODevice::ReadOnly)) {
        RichEdit1->clear();
        return false;
    }
    const bool ok = ReadRtf(file.readAll(), RichEdit1->document());
    RichEdit1->moveCursor(QTextCursor::Start);
    return ok;
}
