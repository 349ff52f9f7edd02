// Windows only: built into the Windows program; on Linux, tst_windowstermination runs it
// over stand-ins for its two Win32 leaves.

#pragma once

#include "app/platform/WindowsCloseEvents.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

// The Windows counterpart of UnixSignals: Ctrl+C, Ctrl+Break or closing the console, and
// the end of the user's session, become one Qt signal on the user-interface thread, so
// they close the main window the normal way and its close handler sends the stop-transmit
// line before the program ends.
class WindowsTermination : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit WindowsTermination(QObject *parent = nullptr);

    bool isInstalled() const { return m_console.isInstalled(); }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    void terminationRequested();

private:
    ConsoleControlWatch m_console;
    bool m_sessionEnding = false;
};
