// The settings file on any bytes: read, written back and read again. The values must hold
// no line break, and what was written must read back the same.

#include "util/SettingsFile.h"

#include "Require.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>

namespace {

QStringList Fields(const SettingsValues &v)
{
    return {v.CallSign, v.SerialNumber, v.Watts, v.Seconds, v.CWspeed};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The write syncs to disk; in memory that costs next to nothing.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/quillmere-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/quillmere-fuzz-XXXXXX"));
    static const QString input = dir.filePath(QStringLiteral("input.ini"));
    static const QString output = dir.filePath(QStringLiteral("Quillmere.ini"));
    Require(dir.isValid());

    QFile file(input);
    Require(file.open(QIODevice::WriteOnly) &&
            file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    file.close();

    SettingsValues values;
    Require(ReadSettingsFile(input, values));
    qsizetype longest = 0;
    for (const QString &field : Fields(values)) {
        Require(!field.contains(QLatin1Char('\r')) && !field.contains(QLatin1Char('\n')));
        longest = std::max(longest, field.toUtf8().size());
    }

    QString error;
    Require(WriteSettingsFile(output, values, &error));
    SettingsValues again;
    Require(ReadSettingsFile(output, again));
    // A first value that begins with U+FEFF reads back without it: the file's start is
    // where a byte-order mark is skipped.
    if (longest <= MaxSettingsLineSize && !values.CallSign.startsWith(QChar(0xFEFF)))
        Require(Fields(again) == Fields(values));
    return 0;
}
