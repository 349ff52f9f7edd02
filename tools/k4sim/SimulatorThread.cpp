/*
 * Owns a Simulator and the thread it runs in. start() moves the simulator there and has it listen;
 * calls that touch its socket or timers go through runInSimulatorThread(), which blocks until they
 * are done. The getters call the simulator's mutex-guarded snapshots directly from the calling
 * thread. On destruction the simulator shuts down and returns to the destroying thread before its
 * own thread ends.
 */
#include "SimulatorThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "util/CrossThread.h"

namespace k4sim {

SimulatorThread::SimulatorThread(Options o) : m_sim(std::make_unique<Simulator>(o))
{
    m_thread.setObjectName(QStringLiteral("k4sim"));
}

SimulatorThread::~SimulatorThread()
{
    if (m_thread.isRunning()) {
        QThread *home = QThread::currentThread();
        // Both steps must run in the simulator's thread: its sockets and timers belong there, and
        // Qt lets an object be moved only from the thread it lives in.
        runInSimulatorThread([this, home] {
            m_sim->shutdown();
            m_sim->moveToThread(home);
        });
        m_thread.quit();
        m_thread.wait();
    }
    m_sim.reset();
}

bool SimulatorThread::start()
{
    // A second call does not listen again; it reports whether the first one succeeded, as the port
    // stays 0 after a failure.
    if (m_thread.isRunning())
        return m_sim->port() != 0;
    m_sim->moveToThread(&m_thread);
    m_thread.start();
    bool ok = false;
    // The caller is blocked meanwhile, so ok and m_error can be written without a lock.
    runInSimulatorThread([this, &ok] {
        ok = m_sim->listen();
        m_error = m_sim->errorString();
    });
    return ok;
}

void SimulatorThread::runInSimulatorThread(const std::function<void()> &work) const
{
    // Before start() there is no event loop to post to, and a blocking call from the thread to
    // itself would deadlock.
    if (!m_thread.isRunning() || QThread::currentThread() == &m_thread) {
        work();
        return;
    }
    RunInThreadOf(m_sim.get(), work, Qt::BlockingQueuedConnection);
}

QString SimulatorThread::errorString() const
{
    return m_error;
}

quint16 SimulatorThread::port() const
{
    return m_sim->port();
}

QStringList SimulatorThread::commands() const
{
    return m_sim->commands();
}

QByteArray SimulatorThread::received() const
{
    return m_sim->received();
}

QByteArray SimulatorThread::sent() const
{
    return m_sim->sent();
}

QStringList SimulatorThread::transcript() const
{
    return m_sim->transcript();
}

QStringList SimulatorThread::warnings() const
{
    return m_sim->warnings();
}

// Each of these getters takes its own snapshot; use state() for values that must belong together.
bool SimulatorThread::isTransmitting() const
{
    return m_sim->state().isTransmitting();
}

int SimulatorThread::keyerSpeed() const
{
    return m_sim->state().keyerSpeed;
}

int SimulatorThread::tuneLp() const
{
    return m_sim->state().tuneLp;
}

bool SimulatorThread::vox() const
{
    return m_sim->state().vox;
}

int SimulatorThread::band() const
{
    return m_sim->state().band;
}

int SimulatorThread::mode() const
{
    return m_sim->state().mode;
}

int SimulatorThread::frequencyHz() const
{
    return m_sim->state().frequencyHz;
}

bool SimulatorThread::locked() const
{
    return m_sim->state().locked;
}

QStringList SimulatorThread::morseTexts() const
{
    return m_sim->state().morseTexts;
}

RadioState SimulatorThread::state() const
{
    return m_sim->state();
}

int SimulatorThread::clientCount() const
{
    return m_sim->clientCount();
}

bool SimulatorThread::isClientConnected() const
{
    return m_sim->isClientConnected();
}

bool SimulatorThread::waitForCommands(int n, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Tested before the deadline, so a timeout of 0 still checks once. The count starts over
        // after clear().
        if (m_sim->commands().size() >= n)
            return true;
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
    }
}

void SimulatorThread::clear()
{
    m_sim->clear();
}

void SimulatorThread::dropClient()
{
    runInSimulatorThread([this] { m_sim->dropClient(); });
}

void SimulatorThread::send(const QByteArray &bytes)
{
    runInSimulatorThread([this, &bytes] { m_sim->send(bytes); });
}

} // namespace k4sim
