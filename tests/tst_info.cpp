/*
 * Checks the program's version data and its about, help and release notes windows against fixed
 * texts. The version tests feed a hand-written block to the lookup, first as an argument and then
 * through ScopedVersionBlock, which the parameterless getters read for as long as it lives. The
 * window tests build the real forms, read their public child widgets and click their buttons with
 * simulated mouse events. Qt Test runs the private slots as tests, calling a slot once for each
 * row its _data partner adds.
 */
#include "info/About.h"
#include "info/AppVersion.h"
#include "info/Help.h"
#include "info/ReleaseNotes.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

namespace {

// Each line sets up one case for versionInfo: a CRLF ending that must not stay in the value, an
// empty line, a value holding a second '=', a repeated FileVersion and a line with no '=' at all.
// The aboutTexts rows use the same block, so a changed value here has to be changed there too.
const QByteArray kBlock = "# generated\n"
                          "ProductName=Quillmere\r\n"
                          "FileVersion=2.3.4\n"
                          "\n"
                          "LegalCopyright=2026 Someone\n"
                          "Comments=a=b\n"
                          "FileVersion=9.9.9\n"
                          "broken line\n";

} // namespace

class TestInfo : public QObject
{
    Q_OBJECT

private slots:
    void versionInfo_data();
    void versionInfo();
    void embeddedVersion();
    void aboutTexts_data();
    void aboutTexts();
    void aboutWindow();
    void helpGuide();
    void helpWindowKeepsPosition();
    void releaseNotes_data();
    void releaseNotes();
    void releaseNotesWindow();
};

void TestInfo::versionInfo_data()
{
    QTest::addColumn<QString>("ident");
    QTest::addColumn<QString>("value");

    QTest::newRow("present") << "FileVersion"
                             << "2.3.4"; // and the first one wins
    QTest::newRow("CRLF line") << "ProductName"
                               << "Quillmere";
    // The line Comments=a=b is split at its first '=' only, so the ident is Comments and the value
    // keeps the second one.
    QTest::newRow("value with '='") << "Comments"
                                    << "a=b";
    // A failed lookup gives an empty string, not an error, and the remaining rows expect the same
    // result.
    QTest::newRow("missing") << "ProductVersion"
                             << "";
    QTest::newRow("case matters") << "fileversion"
                                  << "";
    QTest::newRow("comment is no entry") << "# generated"
                                         << "";
    QTest::newRow("line without '='") << "broken line"
                                      << "";
    QTest::newRow("empty ident") << ""
                                 << "";
}

// Runs each row through both overloads, so the one taking a block and the one reading the current
// block cannot drift apart.
void TestInfo::versionInfo()
{
    QFETCH(QString, ident);
    QFETCH(QString, value);
    QCOMPARE(GetVersionInfo(kBlock, ident), value);
    // The same through the seam the program's getters read.
    ScopedVersionBlock block(kBlock);
    QCOMPARE(GetVersionInfo(ident), value);
}

// No ScopedVersionBlock is alive here, so the getters read the block built into the program. The
// test therefore checks the shape of the version and not a number, which lets a release change it
// freely.
void TestInfo::embeddedVersion()
{
    // The anchors demand exactly three groups of digits: 2.3.4 matches, 2.3 and 2.3.4-beta do not.
    QVERIFY(
        QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(FileVersion()).hasMatch());
    QVERIFY(LegalCopyright().contains(QStringLiteral("Quillmere developers")));
    QCOMPARE(VersionLine(), QStringLiteral("Quillmere ") + FileVersion());
    QVERIFY(GetVersionInfo(QStringLiteral("NoSuchEntry")).isEmpty());
    QVERIFY(!QIcon(QStringLiteral(":/icons/quillmere.png")).isNull());
}

void TestInfo::aboutTexts_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("copyright");

    QTest::newRow("complete") << kBlock << "Version 2.3.4"
                              << "Copyright 2026 Someone, 73 de the Quillmere developers";
    // A missing entry leaves the fixed words around it standing, down to the blank after
    // "Version", which the comparison counts.
    QTest::newRow("no version") << QByteArray("LegalCopyright=2026 Someone\n") << "Version "
                                << "Copyright 2026 Someone, 73 de the Quillmere developers";
    QTest::newRow("empty block") << QByteArray() << "Version "
                                 << "Copyright , 73 de the Quillmere developers";
}

// The form is built before the test block is put in place, so its texts come from the built-in
// block at first. SetVersionTexts() has to run after that to pick up the row's values.
void TestInfo::aboutTexts()
{
    QFETCH(QByteArray, block);
    QFETCH(QString, version);
    QFETCH(QString, copyright);

    TAboutForm form;
    ScopedVersionBlock scoped(block);
    form.SetVersionTexts();
    QCOMPARE(form.VersionText->text(), version);
    QCOMPARE(form.CopyrightText->text(), copyright);
    // The caption is worked out at the call, so this has to happen while scoped is still alive.
    QCOMPARE(MainWindowCaption(),
             QStringLiteral("Quillmere KAT500 Tuner Trainer by the Quillmere developers, ") +
                 version);
}

// Checks the form while it is hidden, then shown, then closed. The parts that depend on layout,
// visibility or position come after show(), because they mean nothing earlier.
void TestInfo::aboutWindow()
{
    QWidget main;
    main.setGeometry(60, 40, 680, 500); // inside the 800x600 offscreen screen
    main.show();
    TAboutForm form(&main);
    QCOMPARE(form.VersionText->text(), QStringLiteral("Version ") + FileVersion());

    QCOMPARE(form.Title->text(), QStringLiteral("Quillmere"));
    QCOMPARE(form.Title->font().family(), QStringLiteral("Arial"));
    QCOMPARE(form.Title->font().pointSize(), 18);
    QVERIFY(form.Title->font().italic());
    QVERIFY(form.Label1->font().underline());
    QCOMPARE(form.Label1->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QCOMPARE(form.Label1->text(), MakerWebAddress());
    QCOMPARE(form.Panel1->frameShadow(), QFrame::Sunken);
    QVERIFY(!form.Image1->pixmap().isNull());
    for (QLabel *label :
         {form.Image1, form.Title, form.VersionText, form.CopyrightText, form.Label1})
        QCOMPARE(label->parentWidget(), form.Panel1);

    // Of the title-bar buttons, the close button alone.
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    for (Qt::WindowType unwanted : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                    Qt::WindowContextHelpButtonHint})
        QVERIFY(!flags.testFlag(unwanted));

    // Clicking the address opens it, through the seam only.
    QList<QUrl> opened;
    // SetUrlOpener() returns the opener it replaces. The lambda holds a reference to the local
    // list, so it must not stay installed after this function returns.
    const UrlOpener previous = SetUrlOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    QTest::mouseClick(form.Label1, Qt::LeftButton);
    // The old opener goes back before the comparison, since a failing QCOMPARE returns from the
    // function at once and would leave the lambda with a dangling reference.
    SetUrlOpener(previous);
    QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://quillmere.example.org"))});

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QCOMPARE(form.focusWidget(), form.Button1);
    QVERIFY(form.Button1->isDefault());
    // The allowance of a few pixels covers rounding when odd and even sizes are centred on each
    // other.
    QVERIFY((form.frameGeometry().center() - main.frameGeometry().center()).manhattanLength() < 4);
    const auto *licence = form.Panel1->findChild<QLabel *>(QStringLiteral("LicenceText"));
    QVERIFY(licence && licence->isVisible());
    QCOMPARE(
        licence->text(),
        QStringLiteral("Free software under the GNU General Public License, version 3 or later"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(!form.isVisible());
}

// Walks the document block by block, keeping in red whether the current paragraph belongs to the
// warning, and checks the format of each text fragment against that. Empty blocks have no
// fragments, so only their effect on red counts.
void TestInfo::helpGuide()
{
    THelpForm form;
    QVERIFY(form.LoadHelpDocument());
    const QTextDocument *doc = form.RichEdit1->document();

    const QStringList headings = {QStringLiteral("Introduction:"),
                                  QStringLiteral("WARNING!"),
                                  QStringLiteral("Training Process:"),
                                  QStringLiteral("Speeding Up and Aborting Training:"),
                                  QStringLiteral("Step-by-Step Training:"),
                                  QStringLiteral("Necessary Files:")};
    QStringList found;
    bool red = false;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (headings.contains(block.text())) {
            found << block.text();
            // Only the WARNING! heading turns red on. It stays on for the paragraphs below until
            // another listed heading, a line ending in ':' or an empty block turns it off.
            red = block.text() == QLatin1String("WARNING!");
        } else if (block.text().endsWith(QLatin1Char(':')) || block.text().isEmpty()) {
            red = false; // a heading of its own, or the end
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QString where = block.text().left(30);
            QCOMPARE(f.fontFamilies().toStringList(), QStringList{QStringLiteral("Calibri")});
            QCOMPARE(f.fontPointSize(), 11.0);
            // Red in a shade that reads on the window's background (4.5:1, tst_desktop).
            const QColor c = f.foreground().color();
            // Hue 0 with some saturation accepts red at any brightness, such as (192, 0, 0). Black
            // and greys have no hue and Qt reports -1 for them, so they count as not red.
            const bool shownRed =
                f.foreground().style() != Qt::NoBrush && c.hsvHue() == 0 && c.hsvSaturation() > 0;
            QVERIFY2(shownRed == red, qPrintable(where));
            if (headings.contains(block.text()))
                QVERIFY2(f.fontWeight() == QFont::Bold, qPrintable(where));
        }
    }
    // Comparing whole lists also catches a heading that is repeated or out of order.
    QCOMPARE(found, headings);

    // The six steps, in order.
    const QString text = doc->toPlainText();
    qsizetype at = text.indexOf(QStringLiteral("Training Process:"));
    for (int step = 1; step <= 6; ++step) {
        // Each search starts at the previous hit, so step 3 is found only after step 2, and
        // numbered lines above the heading are passed over.
        at = text.indexOf(QStringLiteral("\n%1. ").arg(step), at);
        QVERIFY2(at > 0, qPrintable(QString::number(step)));
    }
    for (const char *fact :
         {"page 27", "24 WPM", "10 to 30 seconds", "7 to 50 watts", "\"Quillmere.ini\"",
          "\"Desktop\"", "\"Documents\"", "K4-SN01234.local", "libnss-mdns", "mdns4_minimal"})
        QVERIFY2(text.contains(QLatin1String(fact)), fact);
}

void TestInfo::helpWindowKeepsPosition()
{
    THelpForm form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Help & Hints"));
    QCOMPARE(form.Button1->text(), QStringLiteral("&OK"));
    QVERIFY(form.RichEdit1->isReadOnly());
    QVERIFY(form.LoadHelpDocument());
    // The small window forces the guide to scroll. With a maximum of 0 the position would be 0
    // before and after, and the last comparison would prove nothing.
    form.resize(300, 200);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.focusWidget(), form.Button1);
    QScrollBar *bar = form.RichEdit1->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum() / 2);
    const int position = bar->value();
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(bar->value(), position);
}

void TestInfo::releaseNotes_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");

    const char *const lines[] = {
        "12/28/2023\tInitial release",
        "",
        "12/29/2023\tAllow advance to next frequency if segment training done",
        "\t\tAdded help file",
        "12/30/2023\tEnabled additional error prevention features",
        "",
        "01/01/2024\tAdded ability to read & restore current settings",
        "\t\tModified Help documentaion and file name",
        "\t\tChanged TUNE LP setting instead of Power for trx level",
        "",
        "01/02/2024\tSped up read & restore timings",
        "",
        "01/03/2024\tSimplified startup routines",
        "\t\tReads & restores VOX setting",
        "",
        "01/12/2024\tEmbedded help file in application",
        "",
        "01/24/2024\tFixed an issue with not changing keyer speed",
        "",
        "02/14/2024\tAllowed for IP address & SN for connection",
        nullptr, // no line past the last entry
    };
    int n = 0;
    // The index n is both the row's name and the line number looked up. An empty entry becomes an
    // empty string that is not null, while nullptr becomes a null one, and releaseNotes() tells
    // the two apart with isNull().
    for (const char *line : lines) {
        QTest::addRow("line %d", n) << n << (line ? QString::fromLatin1(line) : QString());
        ++n;
    }
}

void TestInfo::releaseNotes()
{
    QFETCH(int, line);
    QFETCH(QString, text);
    const QStringList lines = ReleaseNotesText().split(QLatin1Char('\n'));
    if (text.isNull())
        QCOMPARE(lines.size(), line);
    else
        QCOMPARE(lines.value(line), text);
}

void TestInfo::releaseNotesWindow()
{
    TReleaseNotesForm form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Quillmere - Releaes Notes"));
    QCOMPARE(form.RichEdit1->toPlainText(), ReleaseNotesText());
    QCOMPARE(form.RichEdit1->lineWrapMode(), QTextEdit::NoWrap);
    QVERIFY(!form.RichEdit1->isReadOnly());
    QCOMPARE(form.Button1->text(), QStringLiteral("&OK"));
}

// Widgets need a QApplication, which this macro creates. The class is declared in a .cpp file, so
// its moc output has to be included below it.
QTEST_MAIN(TestInfo)
#include "tst_info.moc"
