// Every file the program writes, where something other than a regular file has its name: a
// FIFO, a link to a device node, a folder. Nothing is opened or replaced, and the message
// names the path. A link to a regular file is written through, where the file is.

#include "app/report/ReportWindow.h"
#include "support/Fixture.h"
#include "support/SwrReports.h"
#include "training/ReportFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Each value is one way the program saves a file. Write() turns it into the real saving call and
// FileName() into the name that call ends up using, so a new value needs a case in both and a row
// in the data function.
enum class Writer
{
    SwrReport,
    ReportCsv,
    ReportPlot,
    SavedLog,
    Settings,
};

// What is planted under the file's name before the write. FileLink alone expects the write to
// succeed; the others expect a refusal.
enum class Thing
{
    Fifo,
    DeviceLink,
    Folder,
    FileLink,
};

// A snapshot of the path, taken before and after the write and compared field by field.
struct Status
{
    bool ok = false;
    mode_t mode = 0;
    dev_t device = 0;
    QString link;
};

Status StatusOf(const QString &path)
{
    Status status;
    struct stat info;
    // stat() follows links, so a link to a device shows the device's type and number. A link with
    // no target leaves ok false.
    status.ok = ::stat(QFile::encodeName(path).constData(), &info) == 0;
    if (status.ok) {
        status.mode = info.st_mode & S_IFMT;
        status.device = info.st_rdev;
    }
    // This looks at the link itself, which stat() cannot show; it is empty when the path is no
    // link.
    status.link = QFileInfo(path).symLinkTarget();
    return status;
}

// Writes with `writer` to a file at `path` the way the program does, and returns what the
// operator is told (a dialog, through its real event loop, or the line for the log).
QString Write(Writer writer, const QString &folder, const QString &path)
{
    // Declared ahead of the forms, so that it is there for any dialog they raise; its texts are
    // the return value of every case but the first.
    RealDialogAnswerer screen;
    QString said;
    switch (writer) {
    // This writer reports through a string and not a dialog, hence the early return.
    case Writer::SwrReport:
        SaveSwrReport(path, SmallSwrReport(), &said);
        return said;
    case Writer::ReportCsv:
    case Writer::ReportPlot: {
        TReportForm form;
        form.ShowReport(SmallSwrReport());
        // The form is given the CSV's name even for the plot, whose report.png is expected beside
        // it. For the plot, then, the CSV's own name is free and only the picture's is taken.
        form.SaveReportTo(writer == Writer::ReportCsv
                              ? path
                              : QDir(folder).filePath(QStringLiteral("report.csv")));
        break;
    }
    case Writer::SavedLog: {
        TForm1 form;
        form.SaveLogTo(path);
        break;
    }
    case Writer::Settings: {
        TForm1 form;
        // Only the folder is handed over, so FileName() has to match the name the form picks
        // itself.
        form.SetSettingsFolder(folder);
        form.Controls().CallSign->setText(
            QStringLiteral("K1ABC")); // a change, worth a word if lost
        form.SaveSettings();
        break;
    }
    }
    return screen.texts.join(QLatin1Char('\n'));
}

QString FileName(Writer writer)
{
    switch (writer) {
    case Writer::SwrReport:
        return QStringLiteral("LastSwrReport.json");
    case Writer::ReportCsv:
        return QStringLiteral("report.csv");
    case Writer::ReportPlot:
        return QStringLiteral("report.png");
    case Writer::SavedLog:
        return QStringLiteral("log.txt");
    case Writer::Settings:
        return QStringLiteral("Quillmere.ini");
    }
    return QString();
}

} // namespace

// QFETCH and addColumn need the enums known to Qt's meta-type system, and the macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(Thing)

class SpecialFilesTest : public QObject
{
    Q_OBJECT
private slots:
    void nothingButARegularFileIsWritten_data();
    void nothingButARegularFileIsWritten();
};

void SpecialFilesTest::nothingButARegularFileIsWritten_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<Thing>("thing");
    const QList<QPair<const char *, Writer>> writers{{"SWR report", Writer::SwrReport},
                                                     {"report CSV", Writer::ReportCsv},
                                                     {"report plot", Writer::ReportPlot},
                                                     {"saved log", Writer::SavedLog},
                                                     {"settings", Writer::Settings}};
    const QList<QPair<const char *, Thing>> things{{"FIFO", Thing::Fifo},
                                                   {"link to a device", Thing::DeviceLink},
                                                   {"folder", Thing::Folder},
                                                   {"link to a file", Thing::FileLink}};
    // Every writer meets every thing: 5 times 4 gives 20 rows, named like "saved log, FIFO".
    for (const auto &writer : writers) {
        for (const auto &thing : things)
            QTest::addRow("%s, %s", writer.first, thing.first) << writer.second << thing.second;
    }
}

void SpecialFilesTest::nothingButARegularFileIsWritten()
{
    QFETCH(Writer, writer);
    QFETCH(Thing, thing);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString folder = scratch.path();
    const QString path = QDir(folder).filePath(FileName(writer));
    const QByteArray pathBytes = QFile::encodeName(path);

    // Root would replace the machine's own /dev/null: its device node is made here instead.
    QString device = QStringLiteral("/dev/null");
    // Making a device node takes root's rights, so an ordinary user links to the system's node
    // instead.
    if (::geteuid() == 0) {
        device = QDir(folder).filePath(QStringLiteral("null"));
        QCOMPARE(::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    const QString elsewhere = QDir(folder).filePath(QStringLiteral("elsewhere"));
    switch (thing) {
    case Thing::Fifo:
        // Nothing reads this FIFO, so a plain blocking open for writing would hang the test
        // instead of failing it.
        QCOMPARE(::mkfifo(pathBytes.constData(), 0600), 0);
        break;
    case Thing::DeviceLink:
        QVERIFY(QFile::link(device, path));
        break;
    case Thing::Folder:
        QVERIFY(QDir(folder).mkdir(FileName(writer)));
        break;
    case Thing::FileLink: {
        QFile file(elsewhere);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
        file.close();
        QVERIFY(QFile::link(elsewhere, path));
        break;
    }
    }
    const Status before = StatusOf(path);
    QVERIFY(before.ok);

    const QString said = Write(writer, folder, path);

    const Status after = StatusOf(path);
    QVERIFY(after.ok);
    // A FIFO or folder replaced by a regular file changes the mode; a replaced link changes its
    // target.
    QCOMPARE(after.mode, before.mode);
    QCOMPARE(after.device, before.device);
    QCOMPARE(after.link, before.link);
    if (thing == Thing::FileLink) {
        // Written where the link ends, the link kept.
        QVERIFY2(said.isEmpty(), qPrintable(said));
        QFile file(elsewhere);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file held the 3 bytes of "old", so a larger size shows that new content arrived
        // through the link.
        QVERIFY(file.size() > 3);
        return;
    }
    QVERIFY2(said.contains(QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path))),
             qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("not a regular file")), qPrintable(said));
    // The comparisons above would miss a file put inside the folder, since its type stays the
    // same.
    if (thing == Thing::Folder)
        QVERIFY(QDir(path).isEmpty());
    // Nothing left behind beside it either.
    const QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                                    QDir::NoDotAndDotDot);
    // Allowed are the planted thing, root's device node and, for the plot, the CSV saved along
    // with it. A leftover temporary file, for instance, fails here.
    for (const QString &name : left) {
        QVERIFY2(name == FileName(writer) || name == QStringLiteral("null") ||
                     (writer == Writer::ReportPlot && name == QStringLiteral("report.csv")),
                 qPrintable(name));
    }
}

QTEST_MAIN(SpecialFilesTest)
#include "tst_specialfiles.moc"
