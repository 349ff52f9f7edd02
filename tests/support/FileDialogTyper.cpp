#include "support/FileDialogTyper.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

FileDialogTyper::FileDialogTyper(const QString &path)
{
    auto *poll = new QTimer;
    m_poll.reset(poll);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [this, path] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || typed)
            return;
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name) {
            dialog->reject(); // not the dialog a person would type into: the test fails
            return;
        }
        typed = true;
        suggested = name->text();
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
    poll->start();
}

FileDialogTyper::~FileDialogTyper() = default;
