#include "training/ReportWriter.h"

#include "training/ReportFile.h"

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
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto same = std::find_if(m_waiting.begin(), m_waiting.end(),
                                       [&path](const auto &entry) { return entry.first == path; });
        if (same != m_waiting.end())
            same->second = report;
        else
            m_waiting.append({path, report});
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
            QMetaObject::invokeMethod(this, &ReportWriter::TellFailures, Qt::QueuedConnection);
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
