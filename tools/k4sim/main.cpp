// k4sim: a stand-in for the radio's remote-control port, for scripts and manual trials.
// Prints a transcript on standard output, one flushed line per event.

#include "Simulator.h"
#include "util/RunningMark.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>

namespace {

// Turns the command line into a k4sim::Options, then runs one Simulator on the Qt event loop until
// SIGINT or SIGTERM arrives. Option values come out of the parser as text, are checked, and are
// stored before the Simulator is built from them; the first bad value ends the program with a
// message on standard error. Stopping goes through this flag: the signal handler sets it, and a
// timer on the event loop sees it, shuts the simulator down and quits.
volatile std::sig_atomic_t g_stopRequested = 0;

// Does nothing but set the flag, because a signal may land in the middle of any code and few
// calls, Qt's included, may be made from a handler.
void requestStop(int)
{
    g_stopRequested = 1;
}

// One row of the table in main that checks whole-number options; min and max are both allowed
// values.
struct IntOption
{
    const char *name;
    int min;
    int max;
    // Written only once the text has parsed and lies in range.
    int *target;
};

} // namespace

int main(int argc, char *argv[])
{
    HoldRunningMark(SimulatorRunningMark);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("k4sim"));

    k4sim::Options o;
    // No option turns this off; --transcript adds a file beside standard output.
    o.echoTranscriptToStdout = true;

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Simulates the radio's remote-control port on a loopback address."));
    parser.addHelpOption();
    // Registers an option that takes a value. The fallback is text, which parser.value() returns
    // when the option is absent, so defaults pass through the same checks below as typed values.
    const auto valueOption = [&parser](const char *name, const QString &help, const char *valueName,
                                       const QString &fallback) {
        QCommandLineOption option(QLatin1String(name), help, QLatin1String(valueName), fallback);
        parser.addOption(option);
    };
    valueOption("address", QStringLiteral("Loopback address to listen on."), "A",
                QStringLiteral("127.0.0.1"));
    // Defaults taken from o keep the help text and the Options initial values from drifting apart.
    valueOption("port", QStringLiteral("TCP port; 0 picks a free one."), "P",
                QString::number(o.port));
    valueOption("keyer-speed", QStringLiteral("Initial keyer speed, WPM."), "N",
                QString::number(o.keyerSpeed));
    valueOption("tune-lp", QStringLiteral("Initial TUNE LP menu value (ME0069)."), "N",
                QString::number(o.tuneLp));
    valueOption("tune-lp-range",
                QStringLiteral("TUNE LP values ME0069 takes; others are answered with the "
                               "current value."),
                "MIN-MAX", QStringLiteral("%1-%2").arg(o.tuneLpMin).arg(o.tuneLpMax));
    valueOption("vox", QStringLiteral("Initial VOX, 0 or 1."), "0|1", QStringLiteral("0"));
    valueOption("reply-delay-ms", QStringLiteral("Delay before each answer."), "N",
                QStringLiteral("0"));
    parser.addOption({QStringLiteral("no-replies"), QStringLiteral("Never answer.")});
    parser.addOption({QStringLiteral("split-replies"),
                      QStringLiteral("Send each answer in two writes, 50 ms apart.")});
    valueOption("unsolicited", QStringLiteral("Text the radio sends unasked."), "TEXT", QString());
    valueOption("unsolicited-ms", QStringLiteral("Send the unsolicited text every N ms."), "N",
                QStringLiteral("0"));
    parser.addOption({QStringLiteral("unsolicited-before-reply"),
                      QStringLiteral("Put the unsolicited text in front of every answer.")});
    valueOption("close-after", QStringLiteral("Close each link after N commands; 0: never."), "N",
                QStringLiteral("0"));
    valueOption("refuse",
                QStringLiteral("Refuse these commands, echoing them with \"?\": BN refuses "
                               "every band change, TU2 the TUNE LP carrier, KS; the keyer-speed "
                               "query."),
                "CMD[,CMD...]", QString());
    parser.addOption({QStringLiteral("refuse-bare"),
                      QStringLiteral("Refuse the --refuse commands with a bare \"?;\" instead of "
                                     "their echo.")});
    valueOption("max-carrier-ms",
                QStringLiteral("Warn when a carrier lasts longer than N ms; 0: never."), "N",
                QString::number(o.maxCarrierMs));
    valueOption("transcript", QStringLiteral("Also write the transcript to FILE."), "FILE",
                QString());
    valueOption("meter-ms",
                QStringLiteral("While keyed after TM1;, send a TX meter frame every N ms; 0: "
                               "every 100 to 200 ms, at random."),
                "N", QStringLiteral("0"));
    valueOption("tuner-settle-ms",
                QStringLiteral("Carrier time until the tuner matches a segment."), "N",
                QString::number(o.tunerSettleMs));
    valueOption("never-match",
                QStringLiteral("Segments the tuner never matches: the kHz VFO A is on, as in "
                               "FA10130; (60 m too: 5332 for FA5332000;)."),
                "KHZ[,KHZ...]", QString());
    parser.addOption(
        {QStringLiteral("no-meter"), QStringLiteral("Take TM1; but never send a TX meter frame.")});
    parser.addOption({QStringLiteral("bad-meter-frames"),
                      QStringLiteral("Send only TX meter frames no reading may come from.")});
    // Handles --help and unknown options by itself and exits the process, so the code below sees
    // only registered options. Their values are still unchecked text.
    parser.process(app);

    // Returns the exit status for a bad option, 2, so that callers can print and leave main in one
    // statement.
    const auto fail = [](const QString &message) {
        std::fprintf(stderr, "k4sim: %s\n", qPrintable(message));
        return 2;
    };

    // The table holds int pointers, so values that end up in another form, or in two fields as
    // meterMs does, are collected here first.
    int port = 0;
    int vox = 0;
    int meterMs = 0;
    const IntOption ints[] = {
        {"port", 0, 65535, &port},
        {"keyer-speed", k4sim::MinKeyerSpeed, k4sim::MaxKeyerSpeed, &o.keyerSpeed},
        {"tune-lp", 0, k4sim::MaxTuneLp, &o.tuneLp},
        {"vox", 0, 1, &vox},
        {"reply-delay-ms", 0, 3600000, &o.replyDelayMs},
        {"unsolicited-ms", 0, 3600000, &o.unsolicitedEveryMs},
        {"close-after", 0, 1000000000, &o.closeAfterCommands},
        {"max-carrier-ms", 0, 86400000, &o.maxCarrierMs},
        {"meter-ms", 0, 60000, &meterMs},
        {"tuner-settle-ms", 0, 3600000, &o.tunerSettleMs},
    };
    for (const IntOption &option : ints) {
        const QString text = parser.value(QLatin1String(option.name));
        bool ok = false;
        const int value = text.toInt(&ok);
        // toInt() gives 0 for unreadable text, and 0 is in range for many rows, so ok has to be
        // tested too. For example, "--port abc" fails on ok, and "--port 70000" parses but exceeds
        // 65535.
        if (!ok || value < option.min || value > option.max) {
            return fail(QStringLiteral("--%1 wants a whole number from %2 to %3, not \"%4\"")
                            .arg(QLatin1String(option.name))
                            .arg(option.min)
                            .arg(option.max)
                            .arg(text));
        }
        *option.target = value;
    }
    // The cast loses nothing, since the table has limited port to 0 through 65535.
    o.port = quint16(port);
    o.vox = vox != 0;

    const QStringList range = parser.value(QStringLiteral("tune-lp-range")).split(QLatin1Char('-'));
    bool minOk = false;
    bool maxOk = false;
    // Exactly two parts are needed: "10-50" gives 10 and 50, while "10" gives one part and "-5-10"
    // gives three. In those cases both flags stay false and the check below refuses the text.
    if (range.size() == 2) {
        o.tuneLpMin = range.at(0).toInt(&minOk);
        o.tuneLpMax = range.at(1).toInt(&maxOk);
    }
    if (!minOk || !maxOk || o.tuneLpMin < 0 || o.tuneLpMin > o.tuneLpMax ||
        o.tuneLpMax > k4sim::MaxTuneLp)
        return fail(QStringLiteral("--tune-lp-range wants MIN-MAX, whole numbers from 0 to %1")
                        .arg(k4sim::MaxTuneLp));
    // Needs both the table loop and the range to be done. The default start value is checked as
    // well, so a range that excludes it is refused unless --tune-lp is given too.
    if (o.tuneLp < o.tuneLpMin || o.tuneLp > o.tuneLpMax)
        return fail(QStringLiteral("--tune-lp must lie in --tune-lp-range"));
    const QString refuse = parser.value(QStringLiteral("refuse"));
    if (!refuse.isEmpty()) {
        for (const QString &item : refuse.split(QLatin1Char(','))) {
            // An empty item is an error, not skipped: "TU2,KS;" gives two commands, but "TU2,"
            // ends in an empty one and is refused.
            if (item.trimmed().isEmpty())
                return fail(QStringLiteral("--refuse wants commands separated by commas"));
            o.refuse.append(item.trimmed());
        }
    }

    // Takes numeric addresses only; no name lookup is done, so "localhost" is refused.
    if (!o.address.setAddress(parser.value(QStringLiteral("address"))))
        return fail(QStringLiteral("--address wants an IP address"));
    o.noReplies = parser.isSet(QStringLiteral("no-replies"));
    o.splitReplies = parser.isSet(QStringLiteral("split-replies"));
    o.unsolicited = parser.value(QStringLiteral("unsolicited")).toLatin1();
    o.unsolicitedBeforeReply = parser.isSet(QStringLiteral("unsolicited-before-reply"));
    o.transcriptFile = parser.value(QStringLiteral("transcript"));
    // Equal bounds make the interval fixed: 250 sets both to 250. With 0, the bounds already in
    // Options stay.
    if (meterMs > 0) {
        o.meterMinMs = meterMs;
        o.meterMaxMs = meterMs;
    }
    o.noMeter = parser.isSet(QStringLiteral("no-meter"));
    o.refuseBare = parser.isSet(QStringLiteral("refuse-bare"));
    o.badMeterFrames = parser.isSet(QStringLiteral("bad-meter-frames"));
    const QString neverMatch = parser.value(QStringLiteral("never-match"));
    if (!neverMatch.isEmpty()) {
        for (const QString &item : neverMatch.split(QLatin1Char(','))) {
            bool ok = false;
            const int kHz = item.trimmed().toInt(&ok);
            // Spaces around an item are fine, but an empty one fails to parse and is refused, as
            // in "10130,".
            if (!ok || kHz < 100 || kHz > 54000)
                return fail(QStringLiteral("--never-match wants kilohertz from 100 to 54000, "
                                           "not \"%1\"")
                                .arg(item));
            o.neverMatchKHz.append(kHz);
        }
    }

    k4sim::Simulator simulator(o);
    // Subtracting 1 from fail's 2 gives exit status 1, which tells a failure to listen from a bad
    // option.
    if (!simulator.listen())
        return fail(simulator.errorString()) - 1;

    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    // Polls the flag from the event loop, where Qt calls are allowed; a stop request therefore
    // waits up to about 100 ms.
    QTimer stopPoll;
    QObject::connect(&stopPoll, &QTimer::timeout, &app, [&] {
        if (g_stopRequested) {
            // The flag is never cleared, so the timer is stopped first to keep this block from
            // running twice. The simulator shuts down before the loop is told to end.
            stopPoll.stop();
            simulator.shutdown();
            QCoreApplication::quit();
        }
    });
    stopPoll.start(100);

    // Returns 0 after the quit() above, so a stop by signal counts as success.
    return app.exec();
}
