// How long the program's first window takes to appear, beside a bare Qt window's.
//
// Each program is started as a child process on an X server of the bench's own (Xvfb) and
// says when its first window has been drawn (QUILLMERE_PRINT_FIRST_FRAME); its start-up is
// the time from just before it was started to that frame. The programs take turns, run by
// run, so a load on the machine falls on all of them alike; a first round of each is not
// counted (it fills the disk cache and leaves the program's files as a second start finds
// them). They start in a scratch home without a session bus, where the last run's report
// is that of a whole training of all eleven bands, as the program finds it after one.
//
//     bench_firstwindow [runs, 20 unless given] [another build of quillmere, to compare]

#include "training/ReportFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

long long nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Lines read from `fd` until one starts with `prefix` (its rest returned) or `timeoutMs`
// passes or the writer closes (empty).
std::string readLineStarting(int fd, const std::string &prefix, int timeoutMs)
{
    std::string buffer;
    const long long deadline = nowNs() + static_cast<long long>(timeoutMs) * 1000000;
    for (;;) {
        std::size_t end;
        while ((end = buffer.find('\n')) != std::string::npos) {
            const std::string line = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            if (line.compare(0, prefix.size(), prefix) == 0)
                return line.substr(prefix.size());
        }
        const long long left = (deadline - nowNs()) / 1000000;
        if (left <= 0)
            return {};
        pollfd watched{fd, POLLIN, 0};
        if (poll(&watched, 1, static_cast<int>(left)) <= 0)
            continue;
        char chunk[4096];
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got <= 0)
            return {};
        buffer.append(chunk, static_cast<std::size_t>(got));
    }
}

// Ends `pid` with `signal`, and for good after a while.
void endChild(pid_t pid, int signal)
{
    kill(pid, signal);
    for (int k = 0; k < 500; ++k) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

pid_t spawn(const std::vector<std::string> &arguments, const std::vector<std::string> &environment,
            int stderrTo)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    posix_spawn_file_actions_adddup2(&actions, devNull, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, devNull, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, stderrTo >= 0 ? stderrTo : devNull, STDERR_FILENO);
    std::vector<char *> argv, envp;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    for (const std::string &variable : environment)
        envp.push_back(const_cast<char *>(variable.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(devNull);
    return pid;
}

struct XServer
{
    pid_t pid = -1;
    std::string display;

    bool start()
    {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return false;
        // Xvfb picks a free display and writes its number to the pipe.
        std::vector<std::string> environment;
        for (char **variable = environ; *variable; ++variable)
            environment.emplace_back(*variable);
        pid = spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-nolisten", "tcp",
                     "-screen", "0", "1920x1080x24"},
                    environment, -1);
        close(pipeFds[1]);
        if (pid < 0) {
            close(pipeFds[0]);
            return false;
        }
        std::string number;
        char c;
        pollfd watched{pipeFds[0], POLLIN, 0};
        while (poll(&watched, 1, 10000) > 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(pipeFds[0]);
        display = ":" + number;
        return !number.empty();
    }
    ~XServer()
    {
        if (pid > 0)
            endChild(pid, SIGTERM);
    }
};

struct Program
{
    const char *name;
    std::vector<std::string> arguments;
    std::vector<double> startUpMs;
};

// Milliseconds from just before the start to the first frame; negative when none came.
double startUp(const Program &program, const std::vector<std::string> &environment)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return -1;
    const long long started = nowNs();
    const pid_t pid = spawn(program.arguments, environment, pipeFds[1]);
    close(pipeFds[1]);
    if (pid < 0) {
        close(pipeFds[0]);
        return -1;
    }
    const std::string frame = readLineStarting(pipeFds[0], "first frame ", 30000);
    // Ended the way a desktop's logout ends it: the program closes as it would.
    endChild(pid, SIGTERM);
    close(pipeFds[0]);
    if (frame.empty())
        return -1;
    return static_cast<double>(std::atoll(frame.c_str()) - started) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    char scratch[] = "/tmp/bench_firstwindow-XXXXXX";
    if (!mkdtemp(scratch)) {
        std::perror("bench_firstwindow: scratch folder");
        return 1;
    }
    XServer server;
    if (!server.start()) {
        std::fprintf(stderr, "bench_firstwindow: Xvfb did not start\n");
        return 1;
    }
    // The settings file is kept in the folder the program starts in.
    if (chdir(scratch) != 0)
        return 1;
    const std::string home = scratch;
    const char *path = std::getenv("PATH");
    const std::vector<std::string> environment = {
        "DISPLAY=" + server.display,
        "QT_QPA_PLATFORM=xcb",
        "HOME=" + home,
        "XDG_CONFIG_HOME=" + home + "/config",
        "XDG_DATA_HOME=" + home + "/data",
        "XDG_STATE_HOME=" + home + "/state",
        "XDG_CACHE_HOME=" + home + "/cache",
        "XDG_RUNTIME_DIR=" + home,
        "DBUS_SESSION_BUS_ADDRESS=disabled:",
        "QUILLMERE_PRINT_FIRST_FRAME=1",
        std::string("PATH=") + (path ? path : "/usr/bin:/bin"),
    };

    SwrReport report = SwrReport::Planned({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 20);
    for (int k = 0; k < report.stops.size(); ++k)
        report.Record(k, StopReadings{12, 13 + k % 20, 11 + k % 9, 200, 0}, ScaleForCarrier(30),
                      StopResult::NotReached);
    const QString reportPath =
        QString::fromStdString(home + "/config/Quillmere/LastSwrReport.json");
    if (!SaveSwrReport(reportPath, report)) {
        std::fprintf(stderr, "bench_firstwindow: the report file could not be written\n");
        return 1;
    }

    struct RemoveScratch
    {
        std::string folder;
        ~RemoveScratch() { std::filesystem::remove_all(folder); }
    } removeScratch{home};

    std::vector<Program> programs = {
        {"bare Qt window", {BARE_WINDOW_PROGRAM}, {}},
        {"quillmere test", {QUILLMERE_PROGRAM, "test"}, {}},
        {"quillmere (disclaimer)", {QUILLMERE_PROGRAM}, {}},
    };
    if (argc > 2) {
        programs.push_back({"other test", {argv[2], "test"}, {}});
        programs.push_back({"other (disclaimer)", {argv[2]}, {}});
    }
    for (int k = -1; k < runs; ++k) {
        for (Program &program : programs) {
            const double ms = startUp(program, environment);
            if (ms < 0) {
                std::fprintf(stderr, "bench_firstwindow: %s showed no window\n", program.name);
                return 1;
            }
            if (k >= 0)
                program.startUpMs.push_back(ms);
        }
    }

    std::printf("start to first frame under Xvfb, median of %d runs each, taking turns\n\n", runs);
    std::printf("%-24s %10s %10s %10s %10s\n", "program", "median ms", "fastest", "slowest",
                "/ bare");
    const double anchor = median(programs.front().startUpMs);
    for (const Program &program : programs) {
        const double m = median(program.startUpMs);
        std::printf("%-24s %10.0f %10.0f %10.0f %10.2f\n", program.name, m,
                    *std::min_element(program.startUpMs.begin(), program.startUpMs.end()),
                    *std::max_element(program.startUpMs.begin(), program.startUpMs.end()),
                    m / anchor);
    }
    return 0;
}
