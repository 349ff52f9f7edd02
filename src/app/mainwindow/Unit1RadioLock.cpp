// One run per radio: the run lock that keeps a second copy of the program, of this user or
// another, from keying a radio a run is using.

#include "app/mainwindow/Unit1.h"
#include "app/widgets/Dialogs.h"
#include "util/RadioLock.h"
#include "util/Strings.h"

bool TForm1::TakeRadioLock(RadioLock &lock)
{
    if (!Client1.Connected())
        return m_run.st.TestMode;
    const QString address = Client1.Address();
    const QString typed = m_oldSerialNum;
    switch (lock.Take(typed, address, Client1.Port)) {
    case RadioLock::Outcome::Taken:
        return true;
    case RadioLock::Outcome::Held: {
        const QString holder = lock.Holder() > 0 ? QStringLiteral("process %1").arg(lock.Holder())
                                                 : QStringLiteral("another process");
        const QString radio = typed == address
                                  ? address
                                  : QStringLiteral("%1 (%2)").arg(EscapeControls(typed), address);
        MessageDlg(QStringLiteral("Quillmere is already running on the radio at %1 (%2). Only "
                                  "one copy may drive the radio: use that one, or let its run "
                                  "end before starting one here.")
                       .arg(radio, holder),
                   DlgType::Error, mbOK, this);
        return false;
    }
    case RadioLock::Outcome::Failed:
        MessageDlg(QStringLiteral("The run cannot start. ") + lock.Problem(), DlgType::Error, mbOK,
                   this);
        return false;
    }
    return false;
}
