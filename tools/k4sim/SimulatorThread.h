#pragma once

#include "Simulator.h"

#include <QThread>

#include <functional>
#include <memory>

namespace k4sim {

// Runs a Simulator in its own thread, so a test whose thread blocks (as the program's link
// does while it waits for an answer) never stalls the radio.
class SimulatorThread
{
public:
    explicit SimulatorThread(Options o = {});
    ~SimulatorThread(); // stops the simulator and its thread
    SimulatorThread(const SimulatorThread &) = delete;
    SimulatorThread &operator=(const SimulatorThread &) = delete;

    bool start(); // listens; false if it could not
    QString errorString() const;
    quint16 port() const;
    // The simulator lives in the worker thread: connect to its signals, do not call its
    // thread-bound functions directly.
    Simulator *simulator() const { return m_sim.get(); }

    QStringList commands() const; // with ';', e.g. "TU0;"
    QByteArray received() const;
    QByteArray sent() const;
    QStringList transcript() const;
    QStringList warnings() const;
    bool isTransmitting() const;
    int keyerSpeed() const;
    int tuneLp() const;
    bool vox() const;
    int band() const;
    int mode() const;
    int frequencyHz() const;
    bool locked() const;
    QStringList morseTexts() const;
    RadioState state() const;
    int clientCount() const;
    bool isClientConnected() const;
    // Processes the calling thread's events while it waits, so a client socket living in
    // that thread still gets its bytes out.
    bool waitForCommands(int n, int timeoutMs) const;
    void clear(); // forgets commands, bytes, transcript, warnings and Morse texts
    void dropClient();
    // Returns once the bytes are on their way to the client.
    void send(const QByteArray &bytes);

private:
    void runInSimulatorThread(const std::function<void()> &work) const;

    QThread m_thread;
    std::unique_ptr<Simulator> m_sim;
    QString m_error;
};

} // namespace k4sim
