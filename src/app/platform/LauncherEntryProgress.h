// Linux and the other Unix desktops only, where Qt has D-Bus (QUILLMERE_LAUNCHER_ENTRY).

#pragma once

#include "app/platform/TaskbarProgress.h"

#include <QDBusConnection>
#include <QString>

#include <optional>

// Progress on the launcher icon of desktops that follow the launcher-entry convention
// (GNOME docks, KDE Plasma, ...): an "Update" signal on the session bus carrying the
// fraction done and whether to show it. Without a session bus it does nothing, quietly.
class LauncherEntryProgress : public TaskbarProgress
{
public:
    // Uses the session bus, looked up on the first change.
    explicit LauncherEntryProgress(const QString &desktopId = installedDesktopId());
    // Uses `connection` instead (tests hand in a private bus or a disconnected one).
    LauncherEntryProgress(const QDBusConnection &connection,
                          const QString &desktopId = installedDesktopId());

    // The desktop picks the icon to show the progress on by its desktop entry's file name.
    static QString installedDesktopId() { return QStringLiteral(QUILLMERE_APP_ID ".desktop"); }
    static QString objectPath();

protected:
    // "progress" is value / maximum (0 while the maximum is 0); "progress-visible" is
    // true while some of a planned run is done, so a reset to 0 hides the bar.
    void publish(int value, int maximum) override;

private:
    QString m_appUri;
    std::optional<QDBusConnection> m_connection;
    std::optional<bool> m_busAvailable; // decided once, on the first publish
};
