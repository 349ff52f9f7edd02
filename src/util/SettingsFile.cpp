#include "util/SettingsFile.h"

#include "util/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

const QLatin1String kFileName("Quillmere.ini");

bool IsSeparator(QChar c)
{
#ifdef Q_OS_WIN
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
#else
    return c == QLatin1Char('/');
#endif
}

// Windows-1252 differs from Latin-1 only in 0x80..0x9F. Its five unassigned bytes there
// keep their own code point, as Windows itself does when converting them. Kept as a table
// here so loading never hinges on which codecs the Qt build carries.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
};

QString FromCp1252(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        text.append(QChar(b >= 0x80 && b <= 0x9F ? kCp1252High[b - 0x80] : char16_t(b)));
    }
    return text;
}

// `cut`: the bytes are the first part of a longer file, so a character they end in the
// middle of is dropped rather than taken for a sign of Windows-1252.
QString DecodeSettings(QByteArray bytes, bool cut)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringConverter::Utf8,
                        cut ? QStringConverter::Flag::Default : QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return FromCp1252(bytes);
}

bool WriteAtomically(const QString &path, const QByteArray &bytes, QString &reason)
{
    QSaveFile file(path);
    // Qt's own fallback truncates the old file before writing; WriteInPlace does not.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        reason = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        reason = file.errorString();
        return false;
    }
    return true;
}

bool Fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

QString PreferredDirFor(const QString &workingDir)
{
    qsizetype end = workingDir.size();
    while (end > 0 && IsSeparator(workingDir.at(end - 1)))
        --end;
    qsizetype start = end;
    while (start > 0 && !IsSeparator(workingDir.at(start - 1)))
        --start;
    if (QStringView(workingDir).mid(start, end - start) != QLatin1String("Desktop"))
        return workingDir;
    return workingDir.left(start) + QLatin1String("Documents");
}

QString SettingsFilePath(const QString &preferredDir)
{
    if (preferredDir.isEmpty())
        return kFileName;
    if (IsSeparator(preferredDir.back()))
        return preferredDir + kFileName;
    return preferredDir + QLatin1Char('/') + kFileName;
}

bool ReadSettingsFile(const QString &path, SettingsValues &values)
{
    QByteArray bytes;
    bool cut = false;
    if (!ReadRegularFileHead(path, MaxSettingsFileSize, bytes, cut))
        return false;
    const QString text = DecodeSettings(bytes, cut);

    QString *const fields[] = {&values.CallSign, &values.SerialNumber, &values.Watts,
                               &values.Seconds, &values.CWspeed};
    for (QString *field : fields)
        field->clear();

    qsizetype pos = 0;
    for (QString *field : fields) {
        if (pos >= text.size())
            break;
        qsizetype end = pos;
        while (end < text.size() && text.at(end) != QLatin1Char('\r') &&
               text.at(end) != QLatin1Char('\n'))
            ++end;
        *field = text.mid(pos, end - pos);
        pos = end;
        if (pos < text.size() && text.at(pos) == QLatin1Char('\r'))
            ++pos;
        if (pos < text.size() && text.at(pos) == QLatin1Char('\n'))
            ++pos;
    }
    return true;
}

bool WriteSettingsFile(const QString &path, const SettingsValues &values, QString *error)
{
    const QString *const fields[] = {&values.CallSign, &values.SerialNumber, &values.Watts,
                                     &values.Seconds, &values.CWspeed};
    QByteArray bytes;
    for (const QString *field : fields) {
        QString line = *field;
        line.remove(QLatin1Char('\r'));
        line.remove(QLatin1Char('\n'));
        bytes += line.toUtf8();
        bytes += "\r\n";
    }

    // Renaming over a FIFO or a link to a device would replace it, and writing into one
    // could block: only a regular file, or none yet, is written.
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isFile())
        return Fail(error, QStringLiteral("Not a regular file."));

    QString reason;
    if (WriteAtomically(path, bytes, reason))
        return true;
    // A folder that takes no new file may still hold a writable one: the operator's change
    // is worth more than the atomic replacement.
    if (existing.isFile() && OverwriteRegularFile(path, bytes))
        return true;
    return Fail(error, reason);
}
