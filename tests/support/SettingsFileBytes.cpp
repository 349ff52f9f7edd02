#include "support/SettingsFileBytes.h"

#include <QFile>

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList Fields(const SettingsValues &values)
{
    return {values.CallSign, values.SerialNumber, values.Watts, values.Seconds, values.CWspeed};
}

const QByteArray kOldBytes("OLD1CALL\r\n12345\r\n10\r\n5\r\n20\r\n");

const SettingsValues kNewValues{QStringLiteral("K1ABC"), QStringLiteral("1"), QStringLiteral("2"),
                                QStringLiteral("3"), QStringLiteral("4")};
const QByteArray kNewBytes("K1ABC\r\n1\r\n2\r\n3\r\n4\r\n");
