#include "info/AppVersion.h"

#ifdef QUILLMERE_WINDOWS
#include "info/WindowsVersionResource.h"
#endif

#include <QFile>
#include <QList>

namespace {

const QByteArray *g_override = nullptr;

QByteArray CurrentBlock()
{
    return g_override ? *g_override : EmbeddedVersionBlock();
}

} // namespace

QByteArray EmbeddedVersionBlock()
{
    // Read once: the resource is compiled in and never changes at run time.
    static const QByteArray block = [] {
        QFile file(QStringLiteral(":/VersionBlock"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return block;
}

QString GetVersionInfo(const QByteArray &block, const QString &AIdent)
{
    if (AIdent.isEmpty())
        return QString();
    const QByteArray key = AIdent.toUtf8();
    const QList<QByteArray> lines = block.split('\n');
    for (const QByteArray &raw : lines) {
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        if (line.left(eq).trimmed() == key)
            return QString::fromUtf8(line.mid(eq + 1)).trimmed();
    }
    return QString();
}

QString GetVersionInfo(const QString &AIdent)
{
#ifdef QUILLMERE_WINDOWS
    // Windows shows the same strings in the executable's properties: read them from there.
    if (!g_override)
        return QString::fromStdWString(ReadVersionResource(AIdent.toStdWString()));
#endif
    return GetVersionInfo(CurrentBlock(), AIdent);
}

QString FileVersion()
{
    return GetVersionInfo(QStringLiteral("FileVersion"));
}

QString LegalCopyright()
{
    return GetVersionInfo(QStringLiteral("LegalCopyright"));
}

QString VersionLine()
{
    QString name = GetVersionInfo(QStringLiteral("ProductName"));
    if (name.isEmpty())
        name = QStringLiteral("Quillmere");
    const QString version = FileVersion();
    return version.isEmpty() ? name : name + QLatin1Char(' ') + version;
}

ScopedVersionBlock::ScopedVersionBlock(const QByteArray &block)
    : m_block(block), m_previous(g_override)
{
    g_override = &m_block;
}

ScopedVersionBlock::~ScopedVersionBlock()
{
    g_override = m_previous;
}
