// What a dry run of every band (`quillmere test`) costs beside the pauses it must take.
//
// A dry run sends nothing and waits a thousandth of each pause, so what is left of its
// wall time is the program's own work per step: the log, the progress, the report and its
// file. The run goes through the window drawn offscreen, as the operator starts it; the
// pauses it asked for are counted as it takes them, so the floor and the run come from the
// same program run. A second row runs without the report's file, to show that file's
// share, and a third with the report's window open beside the main window (as a run
// after the first finds it), which follows the run stop by stop.
//
//     bench_dryrun [runs, 3 unless given]

#include "WholeRun.h"
#include "app/mainwindow/Unit1.h"
#include "app/widgets/Dialogs.h"
#include "training/BandPlan.h"
#include "training/Delay.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sys/resource.h>

namespace {

double cpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

struct Measured
{
    double wallMs = 0;
    double cpuMs = 0;
    double pauseMs = 0;
    int pauses = 0;
    int stops = 0;
};

enum class Report
{
    Saved,
    NotSaved,
    SavedAndShown,
};

Measured dryRun(Report report)
{
    const bool writeReport = report != Report::NotSaved;
    Measured result;
    TForm1 form;
    form.Training().ReportPath =
        writeReport ? QDir::current().filePath(QStringLiteral("LastSwrReport.json")) : QString();
    form.Training().st.TestMode = true;
    form.show();
    FillInTheFields(form, 10);
    for (int n = 1; n <= BandCount; ++n)
        form.CheckBox(n)->setChecked(true);
    if (report == Report::SavedAndShown)
        form.SwrReport1Click();

    // A dry run waits a thousandth of each pause, in whole milliseconds.
    SetDelayObserverForTests([&](int ms) {
        result.pauseMs += ms / 1000;
        ++result.pauses;
    });
    QElapsedTimer clock;
    clock.start();
    const double cpuFrom = cpuMilliseconds();
    RunUntilIdle(form);
    result.cpuMs = cpuMilliseconds() - cpuFrom;
    result.wallMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    SetDelayObserverForTests({});
    result.stops = static_cast<int>(form.Training().LastReport.stops.size());
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTemporaryDir folder;
    if (!folder.isValid() || !QDir::setCurrent(folder.path()))
        return 1;
    SetDialogHook([](const DialogRequest &request) {
        return request.buttons.contains(QStringLiteral("Yes")) ? ModalResult::Yes : ModalResult::OK;
    });

    std::printf("a dry run of all %d bands through the window, median of %d runs\n\n", BandCount,
                runs);
    std::printf("%-22s %6s %7s %10s %9s %8s %12s %10s\n", "report", "stops", "pauses", "floor ms",
                "wall ms", "wall /", "CPU ms", "CPU ms");
    std::printf("%-22s %6s %7s %10s %9s %8s %12s %10s\n", "", "", "", "", "", "floor", "",
                "per stop");
    const auto name = [](Report report) {
        switch (report) {
        case Report::Saved:
            return "saved after each stop";
        case Report::NotSaved:
            return "not saved";
        case Report::SavedAndShown:
            return "saved, window open";
        }
        return "";
    };
    for (const Report report : {Report::Saved, Report::NotSaved, Report::SavedAndShown}) {
        std::vector<double> wall, cpu;
        Measured last;
        for (int k = 0; k < runs; ++k) {
            last = dryRun(report);
            wall.push_back(last.wallMs);
            cpu.push_back(last.cpuMs);
        }
        const double w = median(wall), c = median(cpu);
        std::printf("%-22s %6d %7d %10.0f %9.0f %8.2f %12.0f %10.2f\n", name(report), last.stops,
                    last.pauses, last.pauseMs, w, last.pauseMs > 0 ? w / last.pauseMs : 0.0, c,
                    last.stops > 0 ? c / last.stops : 0.0);
        std::fflush(stdout);
    }
    SetDialogHook({});
    return 0;
}
