// Unix only: built for Linux and every other system but Windows, where WindowsTermination
// takes its place.

#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGINT, SIGTERM and SIGHUP into a Qt signal on the user-interface thread, so
// Ctrl+C in a terminal or a logout closes the main window the normal way: the close
// handler then sends the stop-transmit line before the program ends. Without this, a
// signal during a TUNE step would end the program with the carrier still keyed.
class UnixSignals : public QObject
{
    Q_OBJECT
public:
    explicit UnixSignals(QObject *parent = nullptr);
    ~UnixSignals() override;

    bool isInstalled() const { return m_notifier != nullptr; }

signals:
    void terminationRequested();

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};
