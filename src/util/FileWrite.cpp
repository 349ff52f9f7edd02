#include "util/FileWrite.h"

#include "util/AtomicFile.h"
#include "util/RegularFile.h"

#include <QFileInfo>

namespace {

QString Refusal(const QString &what)
{
    return QStringLiteral("it is %1, not a regular file; nothing was written").arg(what);
}

} // namespace

QString WritableTarget(const QString &path, QString &reason)
{
    const QFileInfo info(path);
    if (info.isSymbolicLink()) {
        // Followed through every link to its end; empty when it ends nowhere.
        const QString target = info.canonicalFilePath();
        const QFileInfo end(target);
        if (target.isEmpty() || !end.exists()) {
            reason = Refusal(QStringLiteral("a link to nothing"));
            return QString();
        }
        if (!end.isFile()) {
            const QString kind = NotRegularKind(target);
            reason = Refusal(kind.isEmpty() ? QStringLiteral("a link to something else")
                                            : QStringLiteral("a link to ") + kind);
            return QString();
        }
        return target;
    }
    if (info.exists() && !info.isFile()) {
        const QString kind = NotRegularKind(path);
        reason = Refusal(kind.isEmpty() ? QStringLiteral("something else") : kind);
        return QString();
    }
    return path;
}

bool WriteRegularFile(const QString &path, const QByteArray &bytes, QString &reason)
{
    const QString target = WritableTarget(path, reason);
    return !target.isEmpty() && WriteFileAtomically(target, bytes, reason);
}
