// What a whole training run costs the machine while the transmitter is keyed: the main
// window (drawn offscreen), its log and progress, the report, the link's thread and the
// meter's frames, with the run's real pauses. The simulator runs as a process of its own
// (only the program's side is counted), once sending a TX meter frame every 100 ms, as the
// radio does, and once sending none; the two runs' CPU per keyed second and their ratio
// come from the same program run, so a busy machine moves both alike.
//
//     bench_keyedrun [seconds per stop, 10 to 24; 10 unless given]

#include "SimulatorProcess.h"
#include "WholeRun.h"
#include "app/mainwindow/Unit1.h"
#include "app/widgets/Dialogs.h"
#include "app/widgets/SpinEdit.h"
#include "training/Delay.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kBand = 5; // 30 m: two stops

struct Measured
{
    bool ok = false;
    double keyedSeconds = 0;
    double keyedCpuMs = 0;
    int frames = 0;
    double runSeconds = 0;
    double runCpuMs = 0;
};

Measured measureRun(const QStringList &simulatorOptions, int seconds)
{
    Measured result;
    SimulatorProcess sim;
    if (!sim.start(simulatorOptions)) {
        std::printf("the simulator %s did not start\n", K4SIM_PROGRAM);
        return result;
    }
    TForm1 form;
    // The benchmark's own folder, never the operator's report.
    form.Training().ReportPath = QDir::current().filePath(QStringLiteral("LastSwrReport.json"));
    form.show();
    FillInTheFields(form, seconds);
    if (!ConnectToSimulator(form, sim.port)) {
        std::printf("no link to the simulator\n");
        return result;
    }
    form.CheckBox(kBand)->setChecked(true);

    // A carrier is the one pause of the run that lasts the seconds per stop (as the run
    // took them from the field); it is keyed from the start of that pause to the start of
    // the next one.
    QElapsedTimer keyedClock;
    double keyedCpuFrom = -1;
    SetDelayObserverForTests([&](int ms) {
        const double now = cpuMilliseconds();
        if (keyedCpuFrom >= 0) {
            result.keyedCpuMs += now - keyedCpuFrom;
            result.keyedSeconds += static_cast<double>(keyedClock.elapsed()) / 1000.0;
            keyedCpuFrom = -1;
        }
        if (ms == form.Training().st.Checked.seconds * 1000) {
            keyedClock.start();
            keyedCpuFrom = cpuMilliseconds();
        }
    });
    QElapsedTimer runClock;
    runClock.start();
    const double runCpuFrom = cpuMilliseconds();
    RunUntilIdle(form);
    result.runCpuMs = cpuMilliseconds() - runCpuFrom;
    result.runSeconds = static_cast<double>(runClock.elapsed()) / 1000.0;
    SetDelayObserverForTests({});

    for (const StopRecord &stop : std::as_const(form.Training().LastReport.stops))
        result.frames += stop.readings;
    form.Client1.Disconnect();
    result.ok = result.keyedSeconds > 0;
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    // The range the window's field takes.
    if (seconds < 10 || seconds > 24) {
        std::printf("usage: bench_keyedrun [seconds per stop, 10 to 24]\n");
        return 2;
    }
    QTemporaryDir folder;
    if (!folder.isValid() || !QDir::setCurrent(folder.path()))
        return 1;
    // Every question answered as an operator who goes on would answer it.
    SetDialogHook([](const DialogRequest &request) {
        return request.buttons.contains(QStringLiteral("Yes")) ? ModalResult::Yes : ModalResult::OK;
    });

    std::printf("one band (30 m, two stops of %d s), the whole run with its window\n\n", seconds);
    std::printf("%-20s %8s %8s %12s %14s %8s %14s\n", "meter frames", "keyed s", "frames",
                "CPU ms keyed", "CPU ms per", "run s", "CPU ms per s");
    std::printf("%-20s %8s %8s %12s %14s %8s %14s\n", "", "", "", "", "keyed s", "", "of the run");
    struct Row
    {
        const char *name;
        QStringList options;
    };
    const Row rows[] = {
        {"none", {QStringLiteral("--no-meter")}},
        {"every 100 ms", {QStringLiteral("--meter-ms"), QStringLiteral("100")}},
    };
    double perKeyedSecond[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        const Measured m = measureRun(rows[k].options, seconds);
        if (!m.ok)
            return 1;
        perKeyedSecond[k] = m.keyedCpuMs / m.keyedSeconds;
        std::printf("%-20s %8.1f %8d %12.1f %14.2f %8.1f %14.2f\n", rows[k].name, m.keyedSeconds,
                    m.frames, m.keyedCpuMs, perKeyedSecond[k], m.runSeconds,
                    m.runCpuMs / m.runSeconds);
        std::fflush(stdout);
    }
    std::printf("\nframes every 100 ms against none, CPU per keyed second: %.2f times, %+.2f ms "
                "(%.3f %% of one core)\n",
                perKeyedSecond[0] > 0 ? perKeyedSecond[1] / perKeyedSecond[0] : 0.0,
                perKeyedSecond[1] - perKeyedSecond[0],
                (perKeyedSecond[1] - perKeyedSecond[0]) / 10.0);
    std::printf("(CPU is the whole process's: window, link thread and all; the simulator runs "
                "apart)\n");
    SetDialogHook({});
    return 0;
}
