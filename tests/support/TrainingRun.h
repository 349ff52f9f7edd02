#pragma once

// A training run against the simulated radio, as the run tests drive it: the window with
// valid fields, every dialog answered, and each wait recorded with the log line it follows.

#include "support/Fixture.h"
#include "training/BandSteps.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <initializer_list>

using Step = QPair<QString, int>; // the log's "description\tcommand" and the wait after it

// The dialog when the run needs the link: one that was up and was lost, or one that never
// came up.
inline const QString kLinkLost = QStringLiteral("The connection to the K4 was lost.");
inline const QString kLinkDown = QStringLiteral(
    "Unable to connect to the K4.  Please ensure the K4 is on, is connected to the Internet, "
    "and that the serial number is correct.");

// Waits run 20 times faster: long enough for a query's answer to arrive within its pause.
constexpr int kDivisor = 20;

k4sim::Options radioWith(int keyerSpeed, int tuneLp, bool vox);
// The last "description\tcommand" line of the log (replies left out).
QString lastLogCommand(TForm1 *form);
// The command lines the radio received, without their CR LF.
QStringList wireLines(const QByteArray &received);
// What the fields of a Run hold (K1ABC, 30 W, 15 s, 24 WPM), as a run checks them.
RunSnapshot defaultFields();
// What a run reads from a radio started with `options`, before it has changed anything.
RadioFindings foundOn(const k4sim::Options &options);
// The steps of band `band` (its box captioned `caption`) a run logs and waits for, from the
// band's table, on a radio that reported `found`; `found` then holds what the band changed
// and put back, for the band after it. With `stops`, a retrain's: only those stops.
QList<Step> bandTranscript(int band, const QString &caption, RadioFindings &found, bool lastBand,
                           const RunSnapshot &checked = defaultFields(),
                           const QList<int> &stops = {});
// The three reads before the first band, as a run logs them.
QList<Step> runStartTranscript();
// The command lines of `steps`, as the radio receives them.
QStringList wireOf(const QList<Step> &steps);
// The steps of stop `stop` of band `band` a run logs and waits for, with the default fields.
QList<Step> stopSteps(int band, int stop);
// Idle as a run leaves the window: bands unchecked and enabled where a run could start (a
// link, or a dry run), fields enabled, training buttons disabled, progress and run labels
// reset.
bool windowIsIdle(TForm1 *form);

class Run
{
public:
    explicit Run(k4sim::Options options = radioWith(20, 10, false));
    ~Run();

    TForm1 *form() { return w.form.get(); }
    // Connects, waits until the radio has the link, and forgets what it received so far.
    bool connectAndForget();
    void check(std::initializer_list<int> bands);
    QStringList wire() { return wireLines(w.radio.received()); }
    // Closes the link from our side and waits until the radio has seen it close, so that
    // everything written before has been read by the radio.
    bool closeLinkAndSettle(int timeoutMs = 60000);

    DialogRecorder dialogs;
    WindowUnderTest w;
    QList<Step> steps;

private:
    bool m_radioAnswers;
    QStringList m_unanswered;
};
