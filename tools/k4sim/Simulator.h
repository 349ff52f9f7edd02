#pragma once

#include "Commands.h"
#include "RadioState.h"
#include "Tuner.h"
#include "util/WineCloseWatch.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QStringList>
#include <QTimer>

class QTcpServer;
class QTcpSocket;

namespace k4sim {

struct Options
{
    // Only loopback addresses are accepted: the stand-in must never be reachable from
    // another machine.
    QHostAddress address{QHostAddress::LocalHost};
    quint16 port = 9200; // 0 picks a free port; port() tells which
    int keyerSpeed = 20;
    int tuneLp = 10;
    int tuneLpMin = 0; // the TUNE LP values ME0069 takes; others get the current one back
    int tuneLpMax = 100;
    bool vox = false;
    int frequencyHz = 14000000;
    int band = 5;
    int mode = 3;

    int replyDelayMs = 0;
    bool noReplies = false;    // carries out commands but never answers (not even "?;")
    QStringList unanswered;    // queries ("KS;") it never answers; send() can, at any time
    int unansweredTimes = 0;   // > 0: only the first this many of each goes unanswered
    bool splitReplies = false; // each answer goes out in two writes, splitGapMs apart
    int splitGapMs = 50;
    QByteArray unsolicited; // sent every unsolicitedEveryMs, and/or in front of each answer
    int unsolicitedEveryMs = 0;
    bool unsolicitedBeforeReply = false;
    // Right after each answer, as a radio in Auto-Info mode reports a control another
    // client changed (Polling vs. Auto-Info (AI)): a report that follows the answer.
    bool unsolicitedAfterReply = false;
    // Commands it refuses as if it could not parse them, echoing them with "?" (Commands.h,
    // IsChosen, says what an item names): a band change, a carrier, a Morse text refused.
    QStringList refuse;
    // They get a bare "?;" instead, which refuses whatever was sent last.
    bool refuseBare = false;
    int closeAfterCommands = 0; // the radio closes each link after this many commands
    int maxCarrierMs = 30000;   // a carrier lasting longer is warned about; 0: never

    // The tuner and the transmit meter (Tuner.h): while a carrier is on and TM1 is set, a
    // meter frame goes out every meterMinMs to meterMaxMs, at random.
    int meterMinMs = 100;
    int meterMaxMs = 200;
    int tunerSettleMs = 3000;    // carrier time until a segment is matched
    QList<int> neverMatchKHz;    // segments (kHz of VFO A) the tuner never matches
    bool noMeter = false;        // TM1 is taken, but no meter frame is ever sent
    bool badMeterFrames = false; // every meter frame is one no reading may come from
    QString transcriptFile;
    bool echoTranscriptToStdout = false;
};

// The radio: a TCP server for one client at a time (a new client replaces the old one).
// Lives in one thread; the accessors that return records and state are thread-safe
// snapshots, everything else must be called from the simulator's own thread.
//
// A TUNE carrier goes on transmitting when the link drops, as the radio's does; that is
// what makes a lost link while transmitting worth a warning.
//
// It answers as the K4 Programmer's Reference (rev. B12) says, each command after its own
// page (RadioState.cpp names them): a setting it takes is not answered, one it cannot parse
// is echoed with "?" ("BN4?;"), one in its form but out of range is answered with the
// current value ("KS200;" gets "KS020;"). A band change recalls the band's last frequency
// and mode. Forward power in the meter frames is in watts above 10 W and in tenths of a
// watt up to 10 W, the radio's QRP range (TM page).
//
// Choices where the radio's behaviour is not modelled exactly:
// - TU1; keys a carrier like TU2; (the radio would transmit at full power) and is warned
//   about, so a client that sends it by mistake is caught rather than merely refused.
// - KY text is recorded, not timed: the radio does not count as transmitting while it
//   sends Morse, and "KY;" always finds the buffer empty. Text sent while a carrier is on
//   is taken, as the KY page names no refusal, and warned about: a client that sends it
//   has not switched its carrier off first.
// - An FA frequency on another band does not change the band; only the BN forms with two
//   digits change it (not BN+, BN- or BN/), and only ME0069 of the menu is modelled.
// - "TM;" answers the TM1/TM0 switch as "LK;" does its own; meter frames are not listed
//   one by one in the transcript, only counted when the carrier ends.
class Simulator : public QObject
{
    Q_OBJECT
public:
    explicit Simulator(const Options &options = {}, QObject *parent = nullptr);
    ~Simulator() override;

    bool listen();
    QString errorString() const;
    // Stops listening, closes the link, warns if the carrier is still on.
    void shutdown();
    // Closes the current link from the radio's side.
    void dropClient();
    // Writes `bytes` to the link as they are, after anything already due.
    void send(const QByteArray &bytes) { queue(bytes, 0); }

    const Options &options() const { return m_options; }

    // Thread-safe.
    quint16 port() const;
    RadioState state() const;
    QStringList commands() const;
    QByteArray received() const;
    QByteArray sent() const;
    QStringList transcript() const;
    QStringList warnings() const;
    int clientCount() const;
    bool isClientConnected() const;
    void clear();

signals:
    void transcriptLine(const QString &line);

private:
    struct Outgoing
    {
        qint64 due;
        QByteArray bytes;
        bool inTranscript = true;
    };

    void onNewConnection();
    void onReadyRead();
    void onDisconnected();
    void handle(const QString &text);
    void carrierChanged(Tune before, Tune after);
    void onCarrierTooLong();
    // Starts or stops the meter frames as the carrier and the TM switch say.
    void meterChanged();
    void sendMeterFrame();
    int nextMeterInterval();
    void queue(const QByteArray &bytes, int delayMs, bool inTranscript = true);
    void queueAnswer(QByteArray answer);
    void pump();
    void write(const QByteArray &bytes, bool inTranscript);
    enum class Close
    {
        Gracefully,
        Abort
    };
    void detachClient(const QString &why, Close how, bool warnIfTransmitting = true);
    void note(const QString &text);
    void warn(const QString &text);
    void addLine(const QString &line, bool isWarning);

    const Options m_options;
    QTcpServer *m_server;
    QTimer m_sendTimer;
    QTimer m_carrierTimer;
    QTimer m_unsolicitedTimer;
    QTimer m_meterTimer;
    WineCloseWatch m_closeWatch;
    Tuner m_tuner;
    QRandomGenerator m_random{4}; // a fixed seed: every run sends at the same pace
    int m_carrierSegmentKHz = 0;
    int m_meterFrames = 0; // sent during the carrier in progress
    int m_lastMeterSwr = 0;
    QElapsedTimer m_clock;
    QElapsedTimer m_carrierClock;
    QFile m_transcriptFile;
    QString m_error;

    // Per link.
    QTcpSocket *m_socket = nullptr;
    int m_clientId = 0;
    QByteArray m_pending;
    QList<Outgoing> m_queue;
    qint64 m_lastDue = 0;
    int m_commandsOnLink = 0;
    QMap<QString, int> m_unansweredCount; // of the queries in Options::unanswered
    bool m_closing = false;

    // Shared with other threads.
    mutable QMutex m_mutex;
    RadioState m_radio;
    QStringList m_commands;
    QByteArray m_received;
    QByteArray m_sent;
    QStringList m_transcript;
    QStringList m_warnings;
    int m_clientCount = 0;
    bool m_clientConnected = false;
    quint16 m_port = 0;
};

} // namespace k4sim
