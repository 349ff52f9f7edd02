#include "util/RadioLock.h"

#include <QDir>
#include <QLockFile>

RadioLock::RadioLock(QString folder) : m_folder(std::move(folder)) {}

RadioLock::~RadioLock()
{
    Release();
}

QString RadioLock::PathFor(const QString &address, quint16 port) const
{
    // Only what a file name may hold on every system; an IPv6 address's colons become
    // underscores.
    QString name = address;
    for (QChar &c : name) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                           c == QLatin1Char('.') || c == QLatin1Char('-');
        if (!plain)
            c = QLatin1Char('_');
    }
    return QDir(m_folder).filePath(
        QStringLiteral("quillmere-radio-%1-%2.lock").arg(name).arg(port));
}

RadioLock::Outcome RadioLock::Fail(const QString &why)
{
    m_problem = QStringLiteral("The lock that keeps other copies of Quillmere off this radio "
                               "could not be made in \"%1\": %2.")
                    .arg(QDir::toNativeSeparators(m_folder), why);
    return Outcome::Failed;
}
