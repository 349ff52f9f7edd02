#pragma once

// Shared pieces of the window tests: a recorder that answers every message dialog, a
// simulated radio on a free loopback port, and a way to act while a run is waiting.

#include "app/mainwindow/Unit1.h"
#include "app/widgets/Dialogs.h"

#include "SimulatorThread.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QTextEdit>

#include <functional>
#include <memory>

// Answers dialogs without a person. Scripted answers are used in order; when they run
// out, a dialog gets Yes if it has one, else OK.
class DialogRecorder
{
public:
    DialogRecorder();
    ~DialogRecorder();

    void answer(ModalResult result) { m_script.append(result); }
    // Runs `action` (inside the dialog's place in the call stack) when a dialog whose text
    // contains `text` comes up, and answers it with `result`.
    void onDialog(const QString &text, ModalResult result, std::function<void()> action = {});

    QList<DialogRequest> shown;
    QStringList texts() const;
    int count(const QString &text) const;

private:
    QList<ModalResult> m_script;
    struct Rule
    {
        QString text;
        ModalResult result;
        std::function<void()> action;
    };
    QList<Rule> m_rules;
    DialogHook m_previous;
};

// A window wired to a simulated radio; waits run 100 times faster (dry-run waits are
// real production code paths, only shortened).
struct WindowUnderTest
{
    explicit WindowUnderTest(k4sim::Options options = {}, int delayDivisor = 100);
    ~WindowUnderTest();

    k4sim::SimulatorThread radio;
    std::unique_ptr<TForm1> form;

    // Connects through the serial-number field (127.0.0.1 and the radio's port) and waits
    // for the attempt's result.
    bool connect();
    QString log() const { return form->Controls().RichEdit1->toPlainText(); }
};

// A dialog on the screen, answered the way a person does: whenever a modal one comes up
// while this lives, what it shows is kept and Enter is pressed in it once it has the focus
// (which presses its default button). Nothing is hooked: the dialog runs its own event loop.
class RealDialogAnswerer
{
public:
    RealDialogAnswerer();
    ~RealDialogAnswerer();
    QStringList texts;        // of the message boxes
    QList<QRect> frames;      // of every dialog, frame included, in screen coordinates
    QList<bool> buttonsShown; // every button of the dialog lies inside it, none cut off
    QList<bool> owned;        // it has an owner window, and so no taskbar button of its own

private:
    std::unique_ptr<QObject> m_poll;
};

// Lets the run started on `form` take its steps from the event loop until it has ended
// (at once when none is in progress). False if it has not ended within ten minutes.
bool waitForRunEnd(TForm1 *form);
// The same for a window held by a unique_ptr.
inline bool waitForRunEnd(const std::unique_ptr<TForm1> &form)
{
    return waitForRunEnd(form.get());
}

// Calls `action` once, from the event loop during a run, as soon as the log
// contains `text` (counting from its `occurrence`-th appearance).
void WhenLogShows(TForm1 *form, const QString &text, std::function<void()> action,
                  int occurrence = 1);
