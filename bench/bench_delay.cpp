// How well the paced wait keeps time, and what it costs while it waits.
//
// For waits from 10 ms to the 10 s of a carrier: the overshoot past the deadline (median
// and 99th percentile) and the CPU time the process uses per second waited. A wait that
// spins would show close to 1000 ms of CPU per second. A plain sleep of the same length is
// measured beside it: what the machine charges for any wake-up and how late the kernel
// lets it end, the floor Delay stands on.

#include "training/Delay.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

namespace {

double cpuMilliseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const PaceFlags flags;

    std::printf("%8s %5s %13s %11s %13s %13s %11s\n", "wait ms", "runs", "median over", "p99 over",
                "sleep median", "CPU ms/s", "sleep CPU");
    for (const auto &[wait, runs] : {std::pair{10, 200}, std::pair{100, 40}, std::pair{500, 10},
                                     std::pair{1000, 5}, std::pair{4500, 3}, std::pair{10000, 3}}) {
        std::vector<double> overshoot;
        double waitedMs = 0;
        const double cpuStart = cpuMilliseconds();
        for (int k = 0; k < runs; ++k) {
            QElapsedTimer clock;
            clock.start();
            Delay(wait, flags);
            const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            overshoot.push_back(elapsed - wait);
            waitedMs += elapsed;
        }
        const double cpuPerSecond = (cpuMilliseconds() - cpuStart) / (waitedMs / 1000.0);

        std::vector<double> sleepOvershoot;
        double sleptMs = 0;
        const double sleepCpuStart = cpuMilliseconds();
        for (int k = 0; k < runs; ++k) {
            QElapsedTimer clock;
            clock.start();
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
            const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            sleepOvershoot.push_back(elapsed - wait);
            sleptMs += elapsed;
        }
        const double sleepCpuPerSecond = (cpuMilliseconds() - sleepCpuStart) / (sleptMs / 1000.0);

        std::printf("%8d %5d %13.3f %11.3f %13.3f %13.3f %11.3f\n", wait, runs,
                    percentile(overshoot, 0.5), percentile(overshoot, 0.99),
                    percentile(sleepOvershoot, 0.5), cpuPerSecond, sleepCpuPerSecond);
        std::fflush(stdout);
    }
    std::printf("(overshoot in ms past the deadline; CPU in ms per second waited)\n");
    return 0;
}
