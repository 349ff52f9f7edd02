#include "training/ReportWriter.h"

#include "training/ReportFile.h"
#include "util/CrossThread.h"

#include <algorithm>

ReportWriter::ReportWriter(QObject *parent)
    : QObject(parent), m_thread([this] { WriteWhileAsked(); })
{
}

ReportWriter::~ReportWriter()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_ending = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void ReportWriter::Save(const QString &path, const SwrReport &report)
{
    // The writer's thread gets stops of its own. A copy would share the caller's list, and
    // whether the caller's next change copies it first is decided from a count the other
    // thread's reads are not ordered with.
    SwrReport own = report;
    own.stops = QList<StopRecord>(report.stops.cbegin(), report.stops.cend());
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto same = std::find_if(m_waiting.begin(), m_waiting.end(),
                                       [&path](const auto &entry) { return entry.first == path; });
        if (same != m_waiting.end())
            same->second = std::move(own);
        else
            m_waiting.append({path, std::move(own)});
    }
    m_changed.notify_all();
}

void ReportWriter::Finish()
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting.isEmpty() && !m_writing; });
    }
    TellFailures();
}

void ReportWriter::WriteWhileAsked()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // What is waiting is written before the end, so the last report reaches the disk.
        m_changed.wait(lock, [this] { return !m_waiting.isEmpty() || m_ending; });
        if (m_waiting.isEmpty())
            return;
        const auto [path, report] = m_waiting.takeFirst();
        m_writing = true;
        lock.unlock();
        QString error;
        const bool saved = SaveSwrReport(path, report, &error);
        lock.lock();
        m_writing = false;
        if (!saved) {
            m_failures.append(error);
            RunInThreadOf(
                this, [this] { TellFailures(); }, Qt::QueuedConnection);
        }
        m_changed.notify_all();
    }
}

void ReportWriter::TellFailures()
{
    QStringList failures;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        failures.swap(m_failures);
    }
    for (const QString &error : std::as_const(failures))
        emit failed(error);
}
