#pragma once

#include "training/SwrReport.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

// Keeps the run's report on disk (SaveSwrReport) from a thread of its own, so a disk that
// takes its time over a file (a safe save waits for the data to reach it) never holds up a
// run's next step. Of the reports handed over for one path, only the newest still waiting is
// written: it holds all an older one would have said.
class ReportWriter : public QObject
{
    Q_OBJECT
public:
    explicit ReportWriter(QObject *parent = nullptr);
    // Waits for the write under way and the one waiting.
    ~ReportWriter() override;

    void Save(const QString &path, const SwrReport &report);
    // Returns once every report handed over has been written or has failed; the failures
    // are told (failed) before it returns.
    void Finish();

signals:
    // `error` names the path and the reason (SaveSwrReport), in the owner's thread.
    void failed(const QString &error);

private:
    void WriteWhileAsked();
    void TellFailures();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    QList<std::pair<QString, SwrReport>> m_waiting; // one a path, in the order handed over
    bool m_writing = false;
    bool m_ending = false;
    QStringList m_failures;
    std::thread m_thread;
};
