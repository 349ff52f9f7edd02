#include "info/TextWindow.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

QTextEdit *BuildTextWindow(QDialog *dialog, const QString &objectName, const QString &caption,
                           QPushButton **okButton)
{
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(caption);
    dialog->setWindowIcon(QIcon(QStringLiteral(":/icons/quillmere.png")));
    dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *text = new QTextEdit(dialog);
    text->setObjectName(QStringLiteral("RichEdit1"));
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *button = new QPushButton(QStringLiteral("&OK"), dialog);
    button->setObjectName(QStringLiteral("Button1"));
    button->setDefault(true);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(text);
    layout->addLayout(buttons);

    button->setFocus();
    *okButton = button;
    return text;
}
