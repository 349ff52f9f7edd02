// How closely a keyed run keeps its pauses, and how soon Escape reaches the wire.
//
// Pacing: one band (30 m, two stops) against the simulator, with the window (offscreen).
// The run's wall time, from the click to the window's return to idle, over the sum of the
// pauses the run asked for; and the shortest gap between two lines less the pause between
// them (a negative figure is a pause cut short).
//
// Escape: one second into the first carrier, an Escape key press is sent to the window
// as a key press reaches it; the time until "TU0;" arrives at the simulator (in this
// process, in a thread of its own, timed as it reads the line) is the stop's latency.
//
//     bench_pacing [pacing runs, 1 to 20; 3 unless given] [Escape runs; 5 unless given]

#include "SimulatorThread.h"
#include "WholeRun.h"
#include "app/mainwindow/Unit1.h"
#include "app/widgets/Dialogs.h"
#include "training/Delay.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

constexpr int kBand = 5; // 30 m: two stops
constexpr int kSeconds = 10;

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Pause
{
    qint64 atNs;
    int ms;
};

struct Measured
{
    bool ok = false;
    double wallMs = 0;
    double pausesMs = 0;
    double shortestGapLessPauseMs = 0;
    // Where the wall time over the pauses went: before the first line, past the pauses
    // between lines, and after the last pause's end.
    double beforeFirstMs = 0;
    double lateMs = 0;
    double afterLastMs = 0;
    double escapeToWireMs = -1;
};

// One run; with `escape`, stopped by Escape one second into its first carrier.
Measured measureRun(bool escape)
{
    Measured result;
    k4sim::Options options;
    options.port = 0;
    options.maxCarrierMs = 0;
    k4sim::SimulatorThread radio(options);
    if (!radio.start()) {
        std::printf("the simulator did not start: %s\n", qPrintable(radio.errorString()));
        return result;
    }
    std::atomic<qint64> escapeSentNs{0};
    std::atomic<qint64> stopOnWireNs{0};
    // In the simulator's thread, as it reads each command.
    QObject::connect(
        radio.simulator(), &k4sim::Simulator::transcriptLine, radio.simulator(),
        [&](const QString &line) {
            if (escapeSentNs.load() != 0 && stopOnWireNs.load() == 0 &&
                line.contains(QLatin1String("<- TU0;")))
                stopOnWireNs.store(nowNs());
        },
        Qt::DirectConnection);

    TForm1 form;
    form.Training().ReportPath = QDir::current().filePath(QStringLiteral("LastSwrReport.json"));
    form.show();
    FillInTheFields(form, kSeconds);
    if (!ConnectToSimulator(form, radio.port())) {
        std::printf("no link to the simulator\n");
        return result;
    }
    form.CheckBox(kBand)->setChecked(true);

    std::vector<Pause> pauses;
    pauses.reserve(256);
    bool escapeArmed = false;
    SetDelayObserverForTests([&](int ms) {
        pauses.push_back({nowNs(), ms});
        if (escape && !escapeArmed && ms == kSeconds * 1000) {
            escapeArmed = true;
            QTimer::singleShot(1000, Qt::PreciseTimer, &form, [&form, &escapeSentNs] {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
                escapeSentNs.store(nowNs());
                QApplication::sendEvent(form.Controls().RichEdit1, &press);
                QApplication::sendEvent(form.Controls().RichEdit1, &release);
            });
        }
    });
    // The run is over when the window returns to idle; what the window then opens (the
    // report) is not the run's.
    qint64 endNs = 0;
    const qint64 startNs = nowNs();
    RunUntilIdle(form, [&endNs] { endNs = nowNs(); });
    SetDelayObserverForTests({});
    form.Client1.Disconnect();

    result.wallMs = double(endNs - startNs) / 1e6;
    double shortest = std::numeric_limits<double>::max();
    for (size_t k = 0; k < pauses.size(); ++k) {
        result.pausesMs += pauses[k].ms;
        if (k + 1 < pauses.size()) {
            const double over = double(pauses[k + 1].atNs - pauses[k].atNs) / 1e6 - pauses[k].ms;
            shortest = std::min(shortest, over);
            result.lateMs += over;
        }
    }
    if (!pauses.empty()) {
        result.beforeFirstMs = double(pauses.front().atNs - startNs) / 1e6;
        result.afterLastMs = double(endNs - pauses.back().atNs) / 1e6 - double(pauses.back().ms);
    }
    result.shortestGapLessPauseMs = pauses.size() > 1 ? shortest : 0;
    if (escape && escapeSentNs.load() != 0 && stopOnWireNs.load() != 0)
        result.escapeToWireMs = double(stopOnWireNs.load() - escapeSentNs.load()) / 1e6;
    result.ok = endNs != 0 && !pauses.empty() && (!escape || result.escapeToWireMs >= 0);
    return result;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int pacingRuns = argc > 1 ? std::atoi(argv[1]) : 3;
    const int escapeRuns = argc > 2 ? std::atoi(argv[2]) : 5;
    if (pacingRuns < 1 || pacingRuns > 20 || escapeRuns < 0 || escapeRuns > 20) {
        std::printf("usage: bench_pacing [pacing runs, 1 to 20] [Escape runs, 0 to 20]\n");
        return 2;
    }
    QTemporaryDir folder;
    if (!folder.isValid() || !QDir::setCurrent(folder.path()))
        return 1;
    SetDialogHook([](const DialogRequest &request) {
        return request.buttons.contains(QStringLiteral("Yes")) ? ModalResult::Yes : ModalResult::OK;
    });

    std::printf("one band (30 m, two stops of %d s) against the simulator, with the window\n\n",
                kSeconds);
    std::printf("%-6s %10s %10s %12s %12s %12s %12s %12s\n", "run", "wall ms", "pauses ms",
                "wall/pauses", "shortest gap", "before the", "past the", "after the");
    std::printf("%-6s %10s %10s %12s %12s %12s %12s %12s\n", "", "", "", "", "- pause ms",
                "first ms", "pauses ms", "last ms");
    std::vector<double> ratios;
    double shortest = std::numeric_limits<double>::max();
    for (int k = 0; k < pacingRuns; ++k) {
        const Measured m = measureRun(false);
        if (!m.ok)
            return 1;
        ratios.push_back(m.wallMs / m.pausesMs);
        shortest = std::min(shortest, m.shortestGapLessPauseMs);
        std::printf("%-6d %10.1f %10.0f %12.5f %12.3f %12.1f %12.1f %12.1f\n", k + 1, m.wallMs,
                    m.pausesMs, ratios.back(), m.shortestGapLessPauseMs, m.beforeFirstMs, m.lateMs,
                    m.afterLastMs);
        std::fflush(stdout);
    }
    std::printf("median wall/pauses %.5f; shortest gap less its pause %.3f ms\n", median(ratios),
                shortest);

    if (escapeRuns > 0) {
        std::printf("\n%-6s %20s\n", "run", "Escape to TU0; ms");
        std::vector<double> latencies;
        for (int k = 0; k < escapeRuns; ++k) {
            const Measured m = measureRun(true);
            if (!m.ok)
                return 1;
            latencies.push_back(m.escapeToWireMs);
            std::printf("%-6d %20.3f\n", k + 1, m.escapeToWireMs);
            std::fflush(stdout);
        }
        std::printf("median Escape to \"TU0;\" on the wire %.3f ms (in-process key event)\n",
                    median(latencies));
    }
    SetDialogHook({});
    return 0;
}
