// How the main window fits a Linux desktop: titles as the window system gets them, colours
// readable in light and dark themes, a layout that fits a small screen at 125 %, what
// screen readers are told, and the usual keys.
//
// The whole program runs at a scale of 125 % here (set before the application starts).

#include "app/Application.h"
#include "app/widgets/Dialogs.h"
#include "app/widgets/ProgressTrack.h"
#include "app/widgets/Shape.h"
#include "app/widgets/SpinEdit.h"
#include "info/About.h"
#include "info/Help.h"
#include "info/ReleaseNotes.h"
#include "support/Fixture.h"
#include "util/Contrast.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QWindow>
#include <QtTest>

namespace {

// What a desktop's title bar shows for `window`: the platform plugins of X11 and Wayland
// append " — " and the application display name unless the title already ends with it.
QString titleOnTheDesktop(const QWidget *widget)
{
    // A widget has no window handle until its native window exists, so callers show the widget
    // first. With an empty display name endsWith is true and the title comes back unchanged.
    const QString title = widget->windowHandle()->title();
    const QString name = QGuiApplication::applicationDisplayName();
    return title.endsWith(name) ? title : title + QStringLiteral(" \u2014 ") + name;
}

// A dark theme of the kind Plasma and GNOME ship.
QPalette darkPalette()
{
    // Setting a role without naming a group sets it for active, inactive and disabled alike, so
    // disabled text gets the same colour here. Roles not listed keep what a new QPalette gives.
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x31, 0x36, 0x3B));
    p.setColor(QPalette::WindowText, QColor(0xFC, 0xFC, 0xFC));
    p.setColor(QPalette::Base, QColor(0x23, 0x26, 0x29));
    p.setColor(QPalette::AlternateBase, QColor(0x31, 0x36, 0x3B));
    p.setColor(QPalette::Text, QColor(0xFC, 0xFC, 0xFC));
    p.setColor(QPalette::Button, QColor(0x31, 0x36, 0x3B));
    p.setColor(QPalette::ButtonText, QColor(0xFC, 0xFC, 0xFC));
    p.setColor(QPalette::Highlight, QColor(0x3D, 0xAE, 0xE9));
    p.setColor(QPalette::HighlightedText, QColor(0xFC, 0xFC, 0xFC));
    p.setColor(QPalette::Mid, QColor(0x4D, 0x53, 0x59));
    p.setColor(QPalette::ToolTipBase, QColor(0x31, 0x36, 0x3B));
    p.setColor(QPalette::ToolTipText, QColor(0xFC, 0xFC, 0xFC));
    return p;
}

// The light counterpart. It sets fewer roles than the dark one: AlternateBase and the tooltip
// colours stay at their defaults.
QPalette lightPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0xEF, 0xF0, 0xF1));
    p.setColor(QPalette::WindowText, QColor(0x23, 0x26, 0x29));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, QColor(0x23, 0x26, 0x29));
    p.setColor(QPalette::Button, QColor(0xFC, 0xFC, 0xFC));
    p.setColor(QPalette::ButtonText, QColor(0x23, 0x26, 0x29));
    p.setColor(QPalette::Highlight, QColor(0x3D, 0xAE, 0xE9));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Mid, QColor(0xB0, 0xB2, 0xB4));
    return p;
}

// The colour the log's text of meaning `tone` is drawn in.
QColor logTextColor(TForm1 &form, LogColor tone)
{
    // Emptied first, so that the "x" is the first piece of text in the first block, which is where
    // the colour is read.
    form.Controls().RichEdit1->clear();
    form.LogInsert(QStringLiteral("x"), tone);
    const QTextBlock block = form.Controls().RichEdit1->document()->firstBlock();
    // Taken from the text's format and not from pixels, since smoothed edges of a letter would
    // give mixed colours.
    return block.begin().fragment().charFormat().foreground().color();
}

// The log's background as drawn on the screen, away from any text.
QColor logBackgroundAsDrawn(TForm1 &form)
{
    form.Controls().RichEdit1->clear();
    // Grabbing renders the viewport into an image, so the form need not be on the screen.
    const QImage image = form.Controls().RichEdit1->viewport()->grab().toImage();
    // Three pixels in from the lower right corner; the log was emptied above, so no letter can lie
    // there.
    return image.pixelColor(image.width() - 3, image.height() - 3);
}

} // namespace

// The tests share one application object, and with it the palette and the font. A test that
// changes either must see it put back: cleanup() does so for the palette, a scope guard for the
// font.
class DesktopTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void windowTitles();
    void programIconOnItsWindows();
    void dialogTitles_data();
    void dialogTitles();
    void contrast_data();
    void contrast();
    void fitsASmallScreenAt125Percent_data();
    void fitsASmallScreenAt125Percent();
    void growingGivesTheLogTheRoom();
    void labelsAreBuddies_data();
    void labelsAreBuddies();
    void spinFieldsAndProgressReportValues();
    void connectionLightHasWords();
    void menuKeys();
    void buttonIconsComeWithoutMovingAnything();
    void helpOptionPrintsUsage();
    void unknownArgumentsAreRefusedWithoutADisplay_data();
    void unknownArgumentsAreRefusedWithoutADisplay();
};

void DesktopTest::initTestCase()
{
    SetApplicationIdentity();
    // Sends the standard locations to separate test folders, so that the user's own settings are
    // neither read nor written through them.
    QStandardPaths::setTestModeEnabled(true);
}

void DesktopTest::cleanup()
{
    // Runs after each test and each data row, also a failed one, and undoes the theme that
    // contrast() sets.
    QApplication::setPalette(QPalette());
}

// The program's icon reaches its windows, the first one included once it has been drawn
// (the icon waits for that, under the program's own application object).
void DesktopTest::programIconOnItsWindows()
{
    // A plain widget that sets no icon itself, so whatever icon turns up has come from the
    // application.
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Polled, because the icon may come some time after the window has first been drawn.
    QTRY_VERIFY(!window.windowHandle()->icon().isNull());
    // QIcon has no comparison of its own, so the sizes on offer stand for the picture.
    QCOMPARE(window.windowHandle()->icon().availableSizes(),
             QIcon(QStringLiteral(":/icons/quillmere.png")).availableSizes());
}

void DesktopTest::windowTitles()
{
    DialogRecorder dialogs; // the disclaimer
    TForm1 form;
    // These windows have the form as parent and also live on the stack. They are declared after it
    // and so are destroyed before it; in the other order the form would delete them first.
    TAboutForm about(&form);
    THelpForm help(&form);
    TReleaseNotesForm notes(&form);
    form.show();
    // The casts give the list one element type, which the loop needs. Each window is shown because
    // its title is read from the native window.
    for (QWidget *window : {static_cast<QWidget *>(&about), static_cast<QWidget *>(&help),
                            static_cast<QWidget *>(&notes)})
        window->show();

    QCOMPARE(titleOnTheDesktop(&form), MainWindowCaption());
    QCOMPARE(titleOnTheDesktop(&about), QStringLiteral("About Quillmere"));
    QCOMPARE(titleOnTheDesktop(&help), QStringLiteral("Help & Hints"));
    QCOMPARE(titleOnTheDesktop(&notes), QStringLiteral("Quillmere - Releaes Notes"));
}

void DesktopTest::dialogTitles_data()
{
    // The kind travels as a plain int, which needs no registration with the meta-type system, and
    // is cast back for the call.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::newRow("warning") << int(DlgType::Warning) << "Warning";
    QTest::newRow("error") << int(DlgType::Error) << "Error";
    QTest::newRow("information") << int(DlgType::Information) << "Information";
    QTest::newRow("confirm") << int(DlgType::Confirmation) << "Confirm";
}

void DesktopTest::dialogTitles()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    QString seen;
    // Set up before the call below, because MessageDlg does not return until its box is closed.
    // The lambda runs inside the box's own event loop.
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        seen = titleOnTheDesktop(box);
        // Closes the box and so lets MessageDlg return; the title has been stored by then.
        box->done(0);
    });
    MessageDlg(QStringLiteral("text"), DlgType(kind), mbOK);
    QCOMPARE(seen, title);
}

void DesktopTest::contrast_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("what");
    // These names also steer contrast(), which picks what to measure by their beginnings and
    // endings. A new name without a branch of its own there would end up measuring the Stop
    // button.
    const QStringList things = {QStringLiteral("description"),
                                QStringLiteral("command"),
                                QStringLiteral("reply"),
                                QStringLiteral("hint"),
                                QStringLiteral("notice"),
                                QStringLiteral("percentage on track"),
                                QStringLiteral("percentage on fill"),
                                QStringLiteral("Esc hint"),
                                QStringLiteral("Stop button"),
                                QStringLiteral("Help warning heading"),
                                QStringLiteral("Help warning text"),
                                QStringLiteral("connection light off"),
                                QStringLiteral("connection light on")};
    // Thirteen things in two themes give 26 rows.
    for (bool dark : {false, true}) {
        for (const QString &what : things)
            QTest::addRow("%s, %s", dark ? "dark" : "light", qPrintable(what)) << dark << what;
    }
}

void DesktopTest::contrast()
{
    QFETCH(bool, dark);
    QFETCH(QString, what);
    // Set before the form is built, so that the colours it works out start from this theme.
    QApplication::setPalette(dark ? darkPalette() : lightPalette());
    TForm1 form;
    form.resize(form.minimumSizeHint());

    static const QMap<QString, LogColor> tones = {
        {QStringLiteral("description"), LogColor::Description},
        {QStringLiteral("command"), LogColor::Command},
        {QStringLiteral("reply"), LogColor::Reply},
        {QStringLiteral("hint"), LogColor::Hint},
        {QStringLiteral("notice"), LogColor::Notice}};
    QColor text;
    QColor background;
    // The least ratio for text; only the connection light lowers it.
    double minimum = 4.5;
    if (tones.contains(what)) {
        text = logTextColor(form, tones.value(what));
        background = logBackgroundAsDrawn(form);
        // The background sampled is the one the program computes its colours against.
        QCOMPARE(background, form.LogBackground());
    } else if (what.startsWith(QLatin1String("percentage"))) {
        // One label colour is measured against both track and fill, because the label covers the
        // whole track and the fill moves beneath it.
        text = form.ProgressBarLabel->palette().color(QPalette::WindowText);
        background = what.endsWith(QLatin1String("track"))
                         ? form.Controls().ProgressBarBkg->BrushColor()
                         : form.ProgressBar->BrushColor();
    } else if (what.startsWith(QLatin1String("Help warning"))) {
        // The guide's red section, as the Help window draws it in this theme.
        THelpForm help;
        // If the guide does not load there is nothing to search, so the test ends here.
        QVERIFY(help.LoadHelpDocument());
        const QString words = what.endsWith(QLatin1String("heading"))
                                  ? QStringLiteral("WARNING!")
                                  : QStringLiteral("This program makes your K4 transmit.");
        // find() returns a cursor with the words selected and its position at their end, so
        // charFormat() describes the last letter found. A null cursor means the guide no longer
        // contains these exact words.
        const QTextCursor found = help.RichEdit1->document()->find(words);
        QVERIFY(!found.isNull());
        text = found.charFormat().foreground().color();
        // A format with no colour of its own has a brush of style NoBrush, whose colour reads as
        // black. The ratio would then be measured for a colour nobody sees.
        QVERIFY(found.charFormat().foreground().style() != Qt::NoBrush); // its own colour
        const QWidget *viewport = help.RichEdit1->viewport();
        background = viewport->palette().color(viewport->backgroundRole());
        minimum = 4.5;
    } else if (what.startsWith(QLatin1String("connection light"))) {
        // Calls the handler directly, so no radio is needed. For the "off" row the light stays as
        // a new form shows it.
        if (what.endsWith(QLatin1String("on")))
            form.Client1Connected(); // as a connection shows it
        text = form.Controls().StatusLight->BrushColor();
        const QWidget *panel = form.Controls().StatusLight->parentWidget();
        background = panel->palette().color(panel->backgroundRole());
        minimum = 3.0; // a mark, not text
    } else if (what == QLatin1String("Esc hint")) {
        text = form.Controls().ESClabel->palette().color(QPalette::WindowText);
        background = form.Controls().Panel5->palette().color(QPalette::Window);
    } else {
        text = form.Controls().StopBtn->palette().color(QPalette::ButtonText);
        background = form.Controls().StopBtn->palette().color(QPalette::Button);
    }
    const double ratio = ContrastRatio(text, background);
    // On failure the message names both colours and the ratio with two decimals, enough to see how
    // far off it is.
    QVERIFY2(ratio >= minimum, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                              .arg(text.name(), background.name())
                                              .arg(ratio, 0, 'f', 2)));
}

void DesktopTest::fitsASmallScreenAt125Percent_data()
{
    QTest::addColumn<int>("pointSize");
    // Zero is not a size: it means the font is left as it is.
    QTest::newRow("default font") << 0;
    QTest::newRow("11 pt, as GNOME's") << 11;
}

void DesktopTest::fitsASmallScreenAt125Percent()
{
    QFETCH(int, pointSize);
    const QFont before = QApplication::font();
    if (pointSize > 0) {
        QFont font = before;
        font.setPointSize(pointSize);
        QApplication::setFont(font);
    }
    // The font belongs to the whole application. The guard puts it back even when a failed check
    // leaves the function early.
    auto restore = qScopeGuard([&] { QApplication::setFont(before); });
    DialogRecorder dialogs;
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const qreal scale = form.windowHandle()->devicePixelRatio();
    // The scale comes from the variable set in main(). The sums below are in device pixels and
    // mean nothing at another scale.
    QCOMPARE(scale, 1.25);

    // 1366 × 768 device pixels, less a panel (48) and a title bar (40).
    const QSize smallest = form.minimumSizeHint() * scale;
    // 768 - 48 - 40 leaves 680 device pixels, which is 544 units of layout height at 1.25. A hint
    // of 545 gives 681 and fails. For the width 1093 units still round to 1366, and 1094 do not
    // fit.
    QVERIFY2(smallest.width() <= 1366 && smallest.height() <= 768 - 48 - 40,
             qPrintable(QStringLiteral("%1 × %2").arg(smallest.width()).arg(smallest.height())));
    // And it shrinks that far, with nothing forced wider or taller.
    form.resize(form.minimumSizeHint());
    // A fixed or minimum size on some part that the hint does not account for would hold the
    // window larger than asked.
    QCOMPARE(form.size(), form.minimumSizeHint());
    // Even at its smallest the window must leave the log room for three lines.
    QVERIFY(form.Controls().RichEdit1->height() >=
            3 * form.Controls().RichEdit1->fontMetrics().lineSpacing());
}

void DesktopTest::growingGivesTheLogTheRoom()
{
    DialogRecorder dialogs;
    TForm1 form;
    form.show();
    form.resize(form.minimumSizeHint());
    // Lets the layout settle before the sizes are taken; otherwise the growth would be measured
    // from stale numbers.
    QApplication::processEvents();
    const QSize log = form.Controls().RichEdit1->size();
    const int fieldWidth = form.Controls().Watts->width();
    const int trackWidth = form.Controls().ProgressBarBkg->width();

    form.resize(form.size() + QSize(300, 200));
    QApplication::processEvents();
    // The log must take all of the 200 added, so no other row may grow. Its width only has to
    // increase, since the 300 may be shared with its neighbours.
    QCOMPARE(form.Controls().RichEdit1->height(), log.height() + 200);
    QVERIFY(form.Controls().RichEdit1->width() > log.width());
    // Numeric fields keep a width for three digits.
    QCOMPARE(form.Controls().Watts->width(), fieldWidth);
    QVERIFY(form.Controls().Watts->width() >
            form.Controls().Watts->fontMetrics().horizontalAdvance(QStringLiteral("000")));
    // The progress track widens and its fill and percentage stay on it.
    QVERIFY(form.Controls().ProgressBarBkg->width() > trackWidth);
    form.Controls().ProgressBarBkg->SetProgress(1, 2);
    // The label's geometry is in its parent's coordinates and rect() starts at 0,0, so they match
    // only if the label sits at the track's origin and covers it.
    QCOMPARE(form.ProgressBarLabel->geometry(), form.Controls().ProgressBarBkg->rect());
    // Half of an odd width cannot be exact: on a track of 301 a fill of 150 doubles to 300, one
    // short, which is allowed.
    QVERIFY(qAbs(2 * form.ProgressBar->width() - form.Controls().ProgressBarBkg->width()) <= 1);
}

void DesktopTest::labelsAreBuddies_data()
{
    // The object name of the field, by which the test finds it in the form.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    QTest::newRow("call sign") << "CallSign"
                               << "Call (to ID during trx):";
    QTest::newRow("serial number") << "SerialNumber"
                                   << "K4 Serial Number or IP:";
    QTest::newRow("watts") << "Watts"
                           << "Watts needed to train:";
    QTest::newRow("seconds") << "Seconds"
                             << "Seconds needed to train:";
    QTest::newRow("Morse speed") << "CWspeed"
                                 << "CW Speed when IDing";
}

void DesktopTest::labelsAreBuddies()
{
    QFETCH(QString, field);
    QFETCH(QString, name);
    TForm1 form;
    auto *widget = form.findChild<QWidget *>(field);
    QVERIFY(widget);
    bool hasBuddy = false;
    for (QLabel *label : form.findChildren<QLabel *>())
        hasBuddy |= label->buddy() == widget && label->text() == name;
    QVERIFY(hasBuddy);
    // Qt keeps these interfaces in a cache of its own and frees them with the widget, so the tests
    // do not delete them.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    // A screen reader must be told the same words as the label shows, colon included where there
    // is one.
    QCOMPARE(accessible->text(QAccessible::Name), name);
}

void DesktopTest::spinFieldsAndProgressReportValues()
{
    TForm1 form;
    for (SpinEdit *field :
         {form.Controls().Watts, form.Controls().Seconds, form.Controls().CWspeed}) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(field);
        QCOMPARE(accessible->role(), QAccessible::SpinBox);
        QAccessibleValueInterface *value = accessible->valueInterface();
        // Null for a widget that offers no values to screen readers; checked before it is used
        // below.
        QVERIFY(value);
        QCOMPARE(value->minimumValue().toInt(), field->MinValue());
        QCOMPARE(value->maximumValue().toInt(), field->MaxValue());
        QCOMPARE(value->currentValue().toInt(), field->Value());
    }
    // Changes the text directly, without key presses; the reported number has to follow at once.
    form.Controls().Seconds->setText(QStringLiteral("12"));
    QAccessibleInterface *seconds = QAccessible::queryAccessibleInterface(form.Controls().Seconds);
    QCOMPARE(seconds->valueInterface()->currentValue().toInt(), 12);
    QCOMPARE(seconds->text(QAccessible::Value), QStringLiteral("12"));

    QAccessibleInterface *progress =
        QAccessible::queryAccessibleInterface(form.Controls().ProgressBarBkg);
    QCOMPARE(progress->role(), QAccessible::ProgressBar);
    form.Controls().ProgressBarBkg->SetProgress(3, 7);
    // The interface reports the raw step, 3 of 7, and leaves the percentage to the text.
    QCOMPARE(progress->valueInterface()->currentValue().toInt(), 3);
    QCOMPARE(progress->valueInterface()->maximumValue().toInt(), 7);
    // 3 / 7 is 42.86 %, so the text is rounded to the nearest whole number and not cut to 42.
    QCOMPARE(progress->text(QAccessible::Value), QStringLiteral("43%"));
}

void DesktopTest::connectionLightHasWords()
{
    DialogRecorder dialogs;
    WindowUnderTest w;
    TForm1 *form = w.form.get();
    // Fetched once and asked again after connecting, so the name has to be worked out at each
    // question and not stored at the first.
    QAccessibleInterface *light =
        QAccessible::queryAccessibleInterface(form->Controls().StatusLight);
    // The state stands in words beside the light, so it can be read without telling the colours
    // apart.
    QCOMPARE(form->Controls().StatusText->text(), QStringLiteral("Not connected"));
    QCOMPARE(light->text(QAccessible::Name), QStringLiteral("Connection Status: Not connected"));
    QVERIFY(w.connect());
    QCOMPARE(form->Controls().StatusText->text(), QStringLiteral("Connected"));
    QCOMPARE(light->text(QAccessible::Name), QStringLiteral("Connection Status: Connected"));
    QCOMPARE(form->Controls().StatusLight->BrushColor(), TForm1::StatusGreen);
}

void DesktopTest::menuKeys()
{
    // Only the key assigned is read here; F1 is not pressed, so no Help window opens.
    QCOMPARE(TForm1().Controls().Help1->shortcut(), QKeySequence(Qt::Key_F1));
    DialogRecorder dialogs;
    TForm1 form;
    form.show();
    // Shortcuts act in the active window only; a key sent earlier could be lost.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QSignalSpy closing(form.Controls().Exit1, &QAction::triggered);
    QTest::keyClick(&form, Qt::Key_Q, Qt::ControlModifier);
    // Once exactly: the key must reach the menu's action, and that action alone.
    QCOMPARE(closing.count(), 1);
    QVERIFY(form.Terminated());
    QVERIFY(!form.isVisible());
}

void DesktopTest::buttonIconsComeWithoutMovingAnything()
{
    // An icon counts as drawn once one pixel is not fully transparent. A transparent placeholder
    // is not null and has a size, so isNull() could not tell the two apart.
    const auto drawn = [](const QIcon &icon) {
        const QImage image = icon.pixmap(16, 16).toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) != 0)
                    return true;
            }
        }
        return false;
    };
    DialogRecorder dialogs;
    TForm1 form;
    const QList<QPushButton *> buttons{form.Controls().TuneBtn, form.Controls().ManualTuneBtn,
                                       form.Controls().StopBtn};
    QList<QSize> sizes;
    // Measured before the window is shown and so before the real icons are looked up.
    for (QPushButton *button : buttons)
        sizes.append(button->sizeHint());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Looked up once the window has been drawn, in the room kept for them.
    for (int k = 0; k < buttons.size(); ++k) {
        QTRY_VERIFY2(drawn(buttons[k]->icon()), qPrintable(buttons[k]->objectName()));
        // The same size hint as before the icon came means the layout had no cause to move.
        QCOMPARE(buttons[k]->sizeHint(), sizes[k]);
    }
}

void DesktopTest::helpOptionPrintsUsage()
{
    QProcess program;
    // Starts the built program as a process of its own, from the path the build passes in the
    // macro, because its exit code and output are what is tested.
    program.start(QStringLiteral(QUILLMERE_PROGRAM), {QStringLiteral("--help")});
    // Also false when the program could not be started at all.
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 0);
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    for (const char *word : {"Usage: quillmere", "test", "--version", "--help"})
        QVERIFY2(out.contains(QLatin1String(word)), qPrintable(out));
}

void DesktopTest::unknownArgumentsAreRefusedWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--bogus")};
    // The word is accepted in small letters only, so capitals are an unknown argument and must not
    // start a normal run.
    QTest::newRow("dry run in capitals") << QStringList{QStringLiteral("TEST")};
    QTest::newRow("extra after test")
        << QStringList{QStringLiteral("test"), QStringLiteral("extra")};
}

void DesktopTest::unknownArgumentsAreRefusedWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    // A platform that needs a display, and none: the refusal must come before the toolkit
    // looks for one (it would abort).
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The rest of the environment is inherited; only what could lead to a display is taken out.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Replaces whatever platform the test run itself uses, such as one without a screen, under
    // which a late refusal would go unnoticed.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUILLMERE_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(30000));
    const QString err = QString::fromUtf8(program.readAllStandardError());
    // An abort counts as a crash exit. It is checked before the exit code, which has a meaning
    // only after a normal end.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 2, qPrintable(err));
    // The arguments have to appear together, as in "test extra", so that the user sees what was
    // refused.
    QVERIFY2(err.contains(arguments.join(QLatin1Char(' '))), qPrintable(err));
    QVERIFY2(err.contains(QLatin1String("Usage: quillmere")), qPrintable(err));
    // Refusal and usage go to the error stream alone, unlike the text for --help, which is read
    // from standard output.
    QVERIFY(program.readAllStandardOutput().isEmpty());
}

int main(int argc, char *argv[])
{
    // Qt reads the variable while the application object is built, so it must be set first. That
    // is one reason for a main() of its own here in place of QTEST_MAIN.
    qputenv("QT_SCALE_FACTOR", "1.25");
    // The program's own application object, which decides when the program's icon comes.
    QuillmereApplication app(argc, argv);
    DesktopTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktop.moc"
