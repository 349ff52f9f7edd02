// What a flood of unrequested radio output costs: the link's peak memory, and how long an
// abort's stop line takes to reach the radio while the flood goes on.
//
// A peer on a loopback port sends `flood` MB of frames nobody asked for, as fast as the
// link takes them. The program side does what a run does in a carrier's pause: it waits in
// Delay, the reply watch takes what arrived every 100 ms (framing, the answer, a log line
// cut short), and at fixed moments an "Escape" (a posted event, as a key press is) writes
// "TU0;LK0;". The peer stamps the arrival of each stop line; the table shows the time from
// the key to the wire, and the process's peak resident memory.

#include "LinkUp.h"
#include "radio/ReplyParser.h"
#include "radio/TcpClient.h"
#include "training/Delay.h"
#include "util/Strings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Lives in its own thread: floods the first client and stamps each stop line it receives.
class Flooder : public QObject
{
public:
    explicit Flooder(qint64 bytes) : m_server(new QTcpServer(this)), m_left(bytes) {}
    void start()
    {
        m_server->listen(QHostAddress::LocalHost);
        m_port = m_server->serverPort();
        connect(m_server, &QTcpServer::newConnection, this, [this] {
            m_socket = m_server->nextPendingConnection();
            connect(m_socket, &QTcpSocket::bytesWritten, this, &Flooder::feed);
            connect(m_socket, &QTcpSocket::readyRead, this, [this] {
                m_incoming += m_socket->readAll();
                qsizetype at;
                while ((at = m_incoming.indexOf("TU0;LK0;\r\n")) >= 0) {
                    m_incoming.remove(0, at + 10);
                    QMutexLocker lock(&m_mutex);
                    m_arrivals.push_back(nowNs());
                }
            });
            feed();
        });
    }
    quint16 port() const { return m_port; }
    std::vector<qint64> arrivals()
    {
        QMutexLocker lock(&m_mutex);
        return m_arrivals;
    }
    std::atomic<bool> done{false};

private:
    void feed()
    {
        static const QByteArray chunk = [] {
            QByteArray bytes;
            while (bytes.size() < 64 * 1024)
                bytes += "FA00014074000;IF00014074000     -000000 0002000001 ;";
            return bytes;
        }();
        while (m_left > 0 && m_socket->bytesToWrite() < 1024 * 1024) {
            m_socket->write(chunk.left(std::min<qint64>(chunk.size(), m_left)));
            m_left -= chunk.size();
        }
        if (m_left <= 0 && m_socket->bytesToWrite() == 0)
            done = true;
    }

    QTcpServer *m_server; // a child, so it moves to the flood's thread with us
    QTcpSocket *m_socket = nullptr;
    quint16 m_port = 0;
    qint64 m_left;
    QByteArray m_incoming;
    QMutex m_mutex;
    std::vector<qint64> m_arrivals;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::printf("%9s %9s %14s %16s %14s\n", "flood MB", "seconds", "peak RSS MB",
                "Esc->wire med ms", "Esc->wire max");
    for (int mb : {0, 5, 50}) {
        QThread thread;
        Flooder flooder(qint64(mb) * 1024 * 1024);
        flooder.moveToThread(&thread);
        thread.start();
        QMetaObject::invokeMethod(&flooder, &Flooder::start, Qt::BlockingQueuedConnection);

        TcpClient client;
        client.Host = QStringLiteral("127.0.0.1");
        client.Port = flooder.port();
        if (!ConnectAndWait(client)) {
            std::printf("no link\n");
            return 1;
        }
        client.ExpectAnswer(QStringLiteral("KS;"));

        // The reply watch, as the window runs it: framing, the answer, a short log line.
        QString pending;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            client.Connected();
            if (client.InputBufferIsEmpty())
                return;
            pending += client.InputBufferAsString();
            const QStringList frames = TakeFrames(pending);
            const QString line =
                ElideForLog(frames.join(QString()), 120) + AnswerFor(frames, QStringLiteral("KS;"));
            Q_UNUSED(line);
        });
        watch.start(100);

        // Escapes every 250 ms while the flood runs (at least eight of them).
        std::vector<qint64> pressed;
        QTimer escape;
        QObject::connect(&escape, &QTimer::timeout, [&] {
            pressed.push_back(nowNs());
            client.WriteLn(QStringLiteral("TU0;LK0;"));
        });
        escape.start(250);

        QElapsedTimer clock;
        clock.start();
        const PaceFlags flags;
        while ((!flooder.done || pressed.size() < 8) && clock.elapsed() < 120000)
            Delay(100, flags);
        escape.stop();
        Delay(300, flags);
        const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;

        const std::vector<qint64> arrivals = flooder.arrivals();
        std::vector<double> latency;
        for (size_t k = 0; k < std::min(pressed.size(), arrivals.size()); ++k)
            latency.push_back(static_cast<double>(arrivals[k] - pressed[k]) / 1e6);
        const double worst =
            latency.empty() ? 0 : *std::max_element(latency.begin(), latency.end());
        std::printf("%9d %9.1f %14.1f %16.3f %14.3f\n", mb, seconds, peakRssMb(), median(latency),
                    worst);
        std::fflush(stdout);

        client.Disconnect();
        thread.quit();
        thread.wait();
    }
    std::printf("(peak RSS is the whole process's, so it only grows from row to row)\n");
    return 0;
}
