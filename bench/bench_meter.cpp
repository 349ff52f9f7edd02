// What the transmit meter costs the program.
//
// First the decoding alone: nanoseconds per frame for a reading, a malformed frame, and
// the reply path a look at the link runs (framing, splitting the meter's frames off, the
// readings) with ten frames a look.
//
// Then the client side while the simulator (a process of its own, so only the program's
// side is counted) keeps a carrier on and sends meter frames every N ms: the link's thread
// and a watch every 100 ms that takes the input, frames it and splits the meter's frames
// off, as the window's reply watch does. The process's CPU time per second of carrier is
// what the program costs the machine while it trains; the radio itself sends a frame every
// 100 to 200 ms, the faster rows show the margin.

#include "LinkUp.h"
#include "SimulatorProcess.h"
#include "radio/ReplyParser.h"
#include "radio/TcpClient.h"
#include "radio/TxMeter.h"
#include "training/Delay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

template <typename Work> double nanosecondsEach(int times, Work work)
{
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < times; ++k)
        work();
    const auto spent = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::nano>(spent).count() / times;
}

void decodingTable()
{
    std::printf("%-44s %14s\n", "decoding", "ns per frame");
    const QString reading = QStringLiteral("TM000000030013;");
    const QString malformed = QStringLiteral("TM00a000000015;");
    int sink = 0;
    const int times = 2000000;
    std::printf("%-44s %14.1f\n", "DecodeMeterFrame, a reading",
                nanosecondsEach(times, [&] { sink += DecodeMeterFrame(reading) ? 1 : 0; }));
    std::printf("%-44s %14.1f\n", "DecodeMeterFrame, malformed",
                nanosecondsEach(times, [&] { sink += DecodeMeterFrame(malformed) ? 1 : 0; }));
    const QString look = reading.repeated(9) + QStringLiteral("KS020;");
    TxMeter meter;
    meter.Open();
    const double perLook = nanosecondsEach(times / 10, [&] {
        QString pending = look;
        sink += int(SplitOffMeterFrames(TakeFrames(pending), meter).size());
    });
    std::printf("%-44s %14.1f\n", "framing + split, 10 frames a look", perLook / 10);
    // Printed so the compiler cannot leave the work out.
    std::printf("(%d results, the last SWR %s)\n\n", sink,
                qPrintable(SwrText(meter.Current().lastSwrTenths)));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    decodingTable();

    const int seconds = 5;
    std::printf("%-22s %8s %10s %10s %13s %13s\n", "carrier, meter every", "seconds", "frames",
                "CPU ms", "CPU ms per s", "us per frame");
    const PaceFlags flags;
    for (const int meterMs : {0, 100, 10, 1}) {
        SimulatorProcess sim;
        const QStringList options =
            meterMs == 0 ? QStringList{QStringLiteral("--no-meter")}
                         : QStringList{QStringLiteral("--meter-ms"), QString::number(meterMs)};
        if (!sim.start(options)) {
            std::printf("the simulator %s did not start\n", K4SIM_PROGRAM);
            return 1;
        }
        TcpClient client;
        client.Host = QStringLiteral("127.0.0.1");
        client.Port = sim.port;
        if (!ConnectAndWait(client))
            return 1;

        TxMeter meter;
        QString pending;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!client.Connected() || client.InputBufferIsEmpty())
                return;
            pending += client.InputBufferAsString();
            SplitOffMeterFrames(TakeFrames(pending), meter);
        });
        // Keyed for the whole row, or the link's transmit guard ends the carrier.
        client.WriteLn(QStringLiteral("FA10110;TM1;TU2;"), (seconds + 1) * 1000);
        meter.Open();
        watch.start(100);
        Delay(300, flags); // the first frames, and the link settled

        QElapsedTimer clock;
        clock.start();
        const double cpuStart = cpuMilliseconds();
        const int framesBefore = meter.Current().count;
        Delay(seconds * 1000, flags);
        const double cpu = cpuMilliseconds() - cpuStart;
        const double elapsed = static_cast<double>(clock.elapsed()) / 1000.0;
        const int frames = meter.Current().count - framesBefore;

        client.WriteLn(QStringLiteral("TU0;TM0;"));
        meter.Close();
        client.Disconnect();
        std::printf("%-22s %8.1f %10d %10.1f %13.2f %13.2f\n",
                    meterMs == 0 ? "no frames" : qPrintable(QStringLiteral("%1 ms").arg(meterMs)),
                    elapsed, frames, cpu, cpu / elapsed, frames > 0 ? cpu * 1000 / frames : 0.0);
        std::fflush(stdout);
    }
    std::printf("(CPU is the whole process's, the link's thread included; the simulator runs "
                "apart)\n");
    return 0;
}
