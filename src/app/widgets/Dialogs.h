#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QMessageBox;
class QWidget;

// Modal message dialogs of the four kinds the program uses.
//
// Caption by kind ("Warning", "Error", "Information", "Confirm"); buttons always in the
// order Yes, No, OK, Cancel; the default button is OK when present, else Yes.
enum class DlgType
{
    Warning,
    Error,
    Information,
    Confirmation
};

enum DlgButton
{
    mbYes = 0x1,
    mbNo = 0x2,
    mbOK = 0x4,
    mbCancel = 0x8
};
using DlgButtons = int;

enum class ModalResult
{
    None,
    Yes,
    No,
    OK,
    Cancel
};

struct DialogRequest
{
    DlgType kind;
    QString caption;
    QString text;
    QStringList buttons; // captions in on-screen order
    QString defaultButton;
};

// Shows the dialog and returns the button pressed (Escape or the close box give Cancel,
// No or OK, whichever the dialog has, in that order of preference).
ModalResult MessageDlg(const QString &text, DlgType kind, DlgButtons buttons,
                       QWidget *parent = nullptr);

// The same as a window of its own, owned by no other: the window system gives it a taskbar
// button and centres it on the screen. For a question asked before the program's main
// window is on the screen, which could not carry it: a dialog owned by a window not yet
// shown has no taskbar button and can be lost behind other programs' windows.
ModalResult MessageDlgOwnWindow(const QString &text, DlgType kind, DlgButtons buttons);

// MessageDlg's question without a loop of its own: window-modal over `parent`, it returns at
// once and `done` gets the button pressed (or the Escape result) from the event loop. The
// box on the screen is returned (nullptr when answered without one: a hook, or a program
// that is ending); it deletes itself once closed.
QMessageBox *AskDlg(const QString &text, DlgType kind, DlgButtons buttons, QWidget *parent,
                    std::function<void(ModalResult)> done);
// A notice with only OK that nothing waits for: shown window-modal, without a loop.
void ShowDlg(const QString &text, DlgType kind, QWidget *parent);
// Closes a box AskDlg opened without answering it: its `done` is not called.
void DropDlg(QMessageBox *box);

// The program is being ended without a person (a termination signal): every dialog that
// runs its own event loop closes as if cancelled, and from now on MessageDlg answers at
// once with the result Escape would give, without showing anything.
void CloseDialogsAsCancelled();
bool DialogsRefused();
// Test seam: lets dialogs show again after CloseDialogsAsCancelled.
void AllowDialogsForTests();

QString DialogCaption(DlgType kind);
DialogRequest DescribeDialog(const QString &text, DlgType kind, DlgButtons buttons);

// Test seam: while set, every dialog goes to the hook instead of the screen, and the hook
// answers it. Returns the previous hook.
using DialogHook = std::function<ModalResult(const DialogRequest &)>;
DialogHook SetDialogHook(DialogHook hook);
