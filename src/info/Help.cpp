#include "info/Help.h"

#include "info/RtfReader.h"
#include "info/TextWindow.h"
#include "util/Contrast.h"

#include <QEvent>
#include <QFile>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// Where a piece of the guide keeps the colour the document gave it.
constexpr int kDocumentColor = QTextFormat::UserProperty + 1;

} // namespace

THelpForm *HelpForm = nullptr;

THelpForm::THelpForm(QWidget *parent) : ScreenFittedDialog(parent)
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
    AdaptColoursToTheme();
    RichEdit1->moveCursor(QTextCursor::Start);
    return ok;
}

void THelpForm::AdaptColoursToTheme()
{
    const QWidget *viewport = RichEdit1->viewport();
    const QColor background = viewport->palette().color(viewport->backgroundRole());
    QTextCursor cursor(RichEdit1->document());
    for (QTextBlock block = RichEdit1->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            QVariant own = format.property(kDocumentColor);
            if (!own.isValid()) {
                if (format.foreground().style() == Qt::NoBrush)
                    continue; // the theme's text colour
                own = format.foreground().color();
            }
            QTextCharFormat shade;
            shade.setProperty(kDocumentColor, own);
            shade.setForeground(ReadableOn(own.value<QColor>(), background));
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(shade);
        }
    }
}

void THelpForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        AdaptColoursToTheme();
}
