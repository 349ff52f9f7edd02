#include "util/SettingsFile.h"

#include "util/AtomicFile.h"
#include "util/FileWrite.h"
#include "util/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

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

// Reads a file's lines one at a time, each bounded on its own, without ever holding more
// than one chunk of the file and the bytes kept of one line.
class LineReader
{
public:
    explicit LineReader(QFile &file) : m_file(file) {}

    // The next line without its break (CR LF, LF or CR), at most `limit` bytes of it; the
    // rest of a longer line is skipped and `cut` set. False at the end of the file.
    bool readLine(QByteArray &line, qsizetype limit, bool &cut)
    {
        line.clear();
        cut = false;
        if (!fill())
            return false;
        while (fill()) {
            qsizetype end = m_pos;
            while (end < m_chunk.size() && m_chunk.at(end) != '\r' && m_chunk.at(end) != '\n')
                ++end;
            const qsizetype room = limit - line.size();
            const qsizetype take = std::min(end - m_pos, room);
            line.append(m_chunk.constData() + m_pos, take);
            cut = cut || end - m_pos > room;
            m_pos = end;
            if (m_pos < m_chunk.size()) {
                if (m_chunk.at(m_pos++) == '\r' && fill() && m_chunk.at(m_pos) == '\n')
                    ++m_pos;
                break;
            }
        }
        return true;
    }

    bool failed() const { return m_failed; }

private:
    // Bytes to read at m_pos; false at the end of the file or after a read error.
    bool fill()
    {
        if (m_pos < m_chunk.size())
            return true;
        m_chunk = m_file.read(64 * 1024);
        m_pos = 0;
        if (m_chunk.isEmpty())
            m_failed = m_failed || m_file.error() != QFileDevice::NoError;
        return !m_chunk.isEmpty();
    }

    QFile &m_file;
    QByteArray m_chunk;
    qsizetype m_pos = 0;
    bool m_failed = false;
};

struct RawLine
{
    QByteArray bytes;
    bool cut = false; // a character the cut falls inside is dropped, not taken for 1252
};

// All lines as UTF-8 when every one of them is valid UTF-8 (a leading BOM skipped), else
// all as Windows-1252: the file was written in one encoding or the other.
QStringList DecodeSettings(QList<RawLine> lines)
{
    if (!lines.isEmpty() && lines.front().bytes.startsWith("\xEF\xBB\xBF"))
        lines.front().bytes.remove(0, 3);
    QStringList texts;
    for (const RawLine &line : lines) {
        // Each line has a decoder of its own, which would take a U+FEFF opening any line for
        // a byte-order mark and drop it; the file's own mark is gone already.
        QStringConverter::Flags flags = QStringConverter::Flag::ConvertInitialBom;
        if (!line.cut)
            flags |= QStringConverter::Flag::Stateless;
        QStringDecoder utf8(QStringConverter::Utf8, flags);
        texts.append(utf8.decode(line.bytes));
        if (utf8.hasError()) {
            texts.clear();
            for (const RawLine &raw : lines)
                texts.append(FromCp1252(raw.bytes));
            return texts;
        }
    }
    return texts;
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

QString FileInSettingsFolder(const QString &preferredDir, const QString &name)
{
    if (preferredDir.isEmpty())
        return name;
    if (IsSeparator(preferredDir.back()))
        return preferredDir + name;
    return preferredDir + QLatin1Char('/') + name;
}

QString SettingsFilePath(const QString &preferredDir)
{
    return FileInSettingsFolder(preferredDir, kFileName);
}

bool ReadSettingsFile(const QString &path, SettingsValues &values, bool *whole)
{
    QFile file;
    if (!OpenRegularFileForReading(file, path))
        return false;
    LineReader reader(file);
    QList<RawLine> lines;
    bool anyCut = false;
    RawLine line;
    while (lines.size() < 5 && reader.readLine(line.bytes, MaxSettingsLineSize, line.cut)) {
        anyCut = anyCut || line.cut;
        lines.append(line);
    }
    const QStringList texts = DecodeSettings(lines);

    QString *const fields[] = {&values.CallSign, &values.SerialNumber, &values.Watts,
                               &values.Seconds, &values.CWspeed};
    for (int k = 0; k < 5; ++k)
        *fields[k] = k < texts.size() ? texts.at(k) : QString();
    if (whole)
        *whole = !anyCut && !reader.failed();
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

    QString reason;
    const QString target = WritableTarget(path, reason);
    if (target.isEmpty())
        return Fail(error, reason);
    if (WriteFileAtomically(target, bytes, reason))
        return true;
    // A folder that takes no new file may still hold a writable one: the operator's change
    // is worth more than the atomic replacement.
    if (QFileInfo(target).isFile() && OverwriteRegularFile(target, bytes))
        return true;
    return Fail(error, reason);
}
