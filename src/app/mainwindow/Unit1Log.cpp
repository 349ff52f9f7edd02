// The log as a whole: its colours in the current theme, and saving it to a file.

#include "app/mainwindow/Unit1.h"
#include "app/widgets/Dialogs.h"
#include "app/widgets/Shape.h"
#include "util/FileWrite.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

// Coloured log text carries its meaning as LogColorProperty in its character format, so a theme
// change can work out each colour afresh from that meaning and the current background.
// RecolourForTheme does so in place, after the status light, the ESC label and the Stop button.
// Saving runs from SaveLog1Click, which settles the file name, to SaveLogTo, which writes the
// plain text and shows any failure itself.
QColor TForm1::LogBackground() const
{
    const QWidget *viewport = RichEdit1->viewport();
    return viewport->palette().color(viewport->backgroundRole());
}

QColor TForm1::LogTextColor(LogColor color) const
{
    return ::LogTextColor(color, LogBackground(), RichEdit1->palette().color(QPalette::Text));
}

void TForm1::RecolourForTheme()
{
    StatusLight->SetBrushColor(StatusColor(m_run.LinkUp()));
    QPalette escPalette = ESClabel->palette();
    escPalette.setColor(QPalette::WindowText,
                        ::LogTextColor(LogColor::Notice, palette().color(QPalette::Window),
                                       palette().color(QPalette::WindowText)));
    ESClabel->setPalette(escPalette);
    QPalette stopPalette = StopBtn->palette();
    stopPalette.setColor(QPalette::ButtonText,
                         ::LogTextColor(LogColor::Notice, palette().color(QPalette::Button),
                                        palette().color(QPalette::ButtonText)));
    StopBtn->setPalette(stopPalette);

    QTextCursor cursor(RichEdit1->document());
    for (QTextBlock block = RichEdit1->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QVariant meaning = fragment.charFormat().property(LogColorProperty);
            // Text without a stored meaning keeps the format it has.
            if (!meaning.isValid())
                continue;
            // Only the foreground is set, so the merge leaves the rest of the format alone, the
            // stored meaning included, and the next theme change finds it again.
            QTextCharFormat format;
            format.setForeground(LogTextColor(LogColor(meaning.toInt())));
            // The first call drops the old selection, the second extends from there: a fragment at
            // 120 of length 15 selects 120 to 135.
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(format);
        }
    }
}

void TForm1::SaveLog1Click()
{
    if (Running())
        return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The time is written like 14-05, since Windows allows no colon in a file name.
    const QString suggested = QDir(folder).filePath(
        QStringLiteral("Quillmere log %1.txt")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm"))));
    const QString fileName =
        QFileDialog::getSaveFileName(this, QStringLiteral("Save Log"), suggested,
                                     QStringLiteral("Text files (*.txt);;All files (*)"));
    // The name is empty when the dialog was cancelled.
    if (!fileName.isEmpty())
        SaveLogTo(fileName);
}

bool TForm1::SaveLogTo(const QString &fileName)
{
    QString text = RichEdit1->toPlainText();
    // The file ends in a line break even when the log is empty.
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    QString reason;
    if (WriteRegularFile(fileName, text.toUtf8(), reason))
        return true;
    MessageDlg(QStringLiteral("The log could not be saved to \"%1\": %2")
                   .arg(QDir::toNativeSeparators(fileName), reason),
               DlgType::Error, mbOK, this);
    return false;
}
