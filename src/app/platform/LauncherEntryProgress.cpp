// Linux and the other Unix desktops only, where Qt has D-Bus (QUILLMERE_LAUNCHER_ENTRY).

#include "app/platform/LauncherEntryProgress.h"

#include <QDBusMessage>
#include <QVariantMap>

LauncherEntryProgress::LauncherEntryProgress(const QString &desktopId)
    : m_appUri(QStringLiteral("application://") + desktopId)
{
}

LauncherEntryProgress::LauncherEntryProgress(const QDBusConnection &connection,
                                             const QString &desktopId)
    : m_appUri(QStringLiteral("application://") + desktopId), m_connection(connection)
{
}

QString LauncherEntryProgress::objectPath()
{
    return QStringLiteral("/com/canonical/unity/launcherentry/quillmere");
}

void LauncherEntryProgress::publish(int value, int maximum)
{
    if (!m_busAvailable) {
        // Looking up the session bus is deferred to here so a program that never shows
        // progress never touches D-Bus. isConnected() itself prints nothing.
        if (!m_connection)
            m_connection = QDBusConnection::sessionBus();
        m_busAvailable = m_connection->isConnected();
    }
    if (!*m_busAvailable)
        return;

    const double progress = maximum > 0 ? double(value) / double(maximum) : 0.0;
    QVariantMap properties;
    properties.insert(QStringLiteral("progress"), progress);
    properties.insert(QStringLiteral("progress-visible"), maximum > 0 && value > 0);

    QDBusMessage signal = QDBusMessage::createSignal(
        objectPath(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
        QStringLiteral("Update"));
    signal << m_appUri << properties;
    m_connection->send(signal);
}
