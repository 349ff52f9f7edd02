#pragma once

// What the benchmarks that drive the simulator share: the process's CPU time, and the
// simulator started as a process of its own (so only the program's side of the link is
// counted) on a free port, its carrier guard off.

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <sys/resource.h>

inline double cpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

struct SimulatorProcess
{
    QProcess process;
    quint16 port = 0;

    bool start(const QStringList &options)
    {
        process.start(QStringLiteral(K4SIM_PROGRAM),
                      QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                                  QStringLiteral("--max-carrier-ms"), QStringLiteral("0")} +
                          options);
        const QRegularExpression listening(QStringLiteral("listening on [^:]+:(\\d+)"));
        QByteArray out;
        while (port == 0 && process.waitForReadyRead(5000)) {
            out += process.readAllStandardOutput();
            const QRegularExpressionMatch match = listening.match(QString::fromLatin1(out));
            if (match.hasMatch())
                port = static_cast<quint16>(match.captured(1).toUInt());
        }
        return port != 0;
    }
    ~SimulatorProcess()
    {
        process.terminate();
        process.waitForFinished(5000);
    }
};
