#include "training/SwrThreshold.h"

#include "util/FileWrite.h"
#include "util/RegularFile.h"
#include "util/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString SwrThresholdPath(const QString &preferredDir)
{
    return FileInSettingsFolder(preferredDir, QStringLiteral("QuillmereSWR.txt"));
}

int ParseSwrThreshold(QStringView text)
{
    text = text.trimmed();
    if (text.endsWith(QLatin1String(":1")))
        text.chop(2);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const QStringView whole = dot < 0 ? text : text.left(dot);
    const QStringView fraction = dot < 0 ? QStringView() : text.mid(dot + 1);
    const auto digits = [](QStringView part) {
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        return true;
    };
    // A dot needs its one decimal: "2." is a slip, not a value.
    if (whole.isEmpty() || whole.size() > 2 || !digits(whole) ||
        (dot >= 0 && (fraction.size() != 1 || !digits(fraction))))
        return 0;
    const int tenths = whole.toInt() * 10 + (fraction.isEmpty() ? 0 : fraction.toInt());
    return tenths >= MinSwrThresholdTenths && tenths <= MaxSwrThresholdTenths ? tenths : 0;
}

SwrThresholdRead ReadSwrThreshold(const QString &path)
{
    SwrThresholdRead read;
    QFile file;
    if (!OpenRegularFileForReading(file, path)) {
        read.found = QFileInfo::exists(path);
        if (read.found)
            read.problem = QStringLiteral("The SWR threshold file \"%1\" could not be read; "
                                          "%2:1 is used.")
                               .arg(QDir::toNativeSeparators(path), SwrText(read.tenths));
        return read;
    }
    read.found = true;
    QByteArray bytes = file.read(MaxSwrThresholdFileSize + 1);
    if (bytes.startsWith("\xEF\xBB\xBF")) // as some editors save UTF-8
        bytes.remove(0, 3);
    const int tenths =
        bytes.size() > MaxSwrThresholdFileSize ? 0 : ParseSwrThreshold(QString::fromLatin1(bytes));
    if (tenths == 0) {
        read.problem = QStringLiteral("The SWR threshold in \"%1\" is not a value from %2 to %3 "
                                      "such as 2.0; %4:1 is used.")
                           .arg(QDir::toNativeSeparators(path), SwrText(MinSwrThresholdTenths),
                                SwrText(MaxSwrThresholdTenths), SwrText(read.tenths));
        return read;
    }
    read.tenths = tenths;
    return read;
}

bool WriteSwrThreshold(const QString &path, int tenths, QString *error)
{
    QString reason;
    if (WriteRegularFile(path, (SwrText(tenths) + QStringLiteral("\r\n")).toLatin1(), reason))
        return true;
    if (error)
        *error = reason;
    return false;
}
