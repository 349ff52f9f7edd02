#pragma once

#include <QApplication>

#include <functional>

class QKeyEvent;
class TForm1;

// The program's application object. It gives the main window the first look at every key
// press, ahead of every event filter: a drag's nested loop installs one of its own that
// takes every key (Escape only ends the drag there), and Escape must abort a run whatever
// loop is turning.
class QuillmereApplication : public QApplication
{
    Q_OBJECT
public:
    QuillmereApplication(int &argc, char **argv);
    // `look` returns true when it took the key; an empty one gives up the first look.
    using KeyLook = std::function<bool(QKeyEvent *event)>;
    void SetFirstLookAtKeys(KeyLook look);
    // Calls `then` from the event loop once the program's first window, whichever it is, has
    // drawn its first frame: for what the first look at the program can do without.
    void AfterFirstFrame(std::function<void()> then);
    bool notify(QObject *receiver, QEvent *event) override;

private:
    KeyLook m_keyLook;
    std::function<void()> m_afterFirstFrame;
};

// What a test that starts the program as a child process does at its steps: before the
// start-up warning is asked (before any window exists), and once the main window is made,
// before it is shown.
struct StartHooks
{
    std::function<void()> beforeDisclaimer;
    std::function<void(TForm1 &)> beforeShow;
};

// The program once its QApplication exists: names, the termination signals, the start-up
// warning, the windows in their order, then the event loop. main() and the tests that start
// the program as a child process both go through here, so what they exercise is the program
// itself.
int RunQuillmere(const StartHooks &hooks = {});

class QSettings;
class QWidget;

// The program's name, version, desktop id and icon. The display name is left empty: the
// desktop appends a non-empty one to every title ("Warning — Quillmere"), and each
// window's title is already what it should read.
void SetApplicationIdentity();

// The main window's size and position between starts, in `settings` (WindowStateSettings:
// where the desktop keeps programs' settings, or a portable copy's own file); the
// operator's five settings stay in their own file.
void RestoreWindowPlacement(QWidget &window, QSettings &settings);
void SaveWindowPlacement(const QWidget &window, QSettings &settings);
// The same for another window, under its own `name`; false when none was kept.
bool RestoreWindowPlacement(QWidget &window, QSettings &settings, const QString &name);
void SaveWindowPlacement(const QWidget &window, QSettings &settings, const QString &name);
