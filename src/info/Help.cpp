#include "info/Help.h"

#include "info/RtfReader.h"

#include <QFile>
#include <QFont>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

THelpForm *HelpForm = nullptr;

THelpForm::THelpForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("Help & Hints"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/quillmere.png")));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font(QStringLiteral("Calibri"));
    font.setPointSize(11);
    RichEdit1->setFont(font);
    RichEdit1->document()->setDefaultFont(font);

    Button1 = new QPushButton(QStringLiteral("&OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RichEdit1);
    layout->addLayout(buttons);

    resize(640, 560);
    Button1->setFocus();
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
