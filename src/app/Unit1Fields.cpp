// The settings group: tidying the call sign, the Enter walk from field to field, and the
// settings file that keeps the five inputs between program runs.

#include "app/Dialogs.h"
#include "app/SpinEdit.h"
#include "app/Unit1.h"
#include "util/CallSign.h"
#include "util/SettingsFile.h"
#include "util/Strings.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

void TForm1::CallSignExit()
{
    // The run identifies with the call sign it checked; see ConnectBtnClick.
    if (Running)
        return;
    // Every blank goes: the call sign is sent in Morse as the station's identification.
    const QString tidy = TidyCallSign(CallSign->text());
    if (tidy != CallSign->text())
        CallSign->setText(tidy);

    if (tidy.size() < 3 || !IsValidCallSign(UpperCase(tidy)))
        MessageDlg(QStringLiteral("Not a valid call sign."), DlgType::Warning, mbOK, this);

    if (!SerialNumber->text().isEmpty() && tidy.size() > 2 && !Client1.Connected())
        ConnectBtn->setEnabled(true);

    CallSign->setText(UpperCase(tidy));

    if (!CallSign->text().isEmpty()) {
        if (Client1.Connected())
            EnableCheckBoxes(true);
    } else {
        EnableCheckBoxes(false);
    }
}

void TForm1::CallSignKeyPress(QChar &Key)
{
    if (Key == QChar(13)) {
        Key = QChar(9);
        SerialNumber->setFocus(Qt::TabFocusReason);
    }
}

void TForm1::WattsKeyDown(int Key)
{
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
        Seconds->setFocus(Qt::TabFocusReason);
}

void TForm1::SecondsKeyDown(int Key)
{
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter)
        return;
    if (ConnectBtn->isEnabled())
        ConnectBtn->setFocus(Qt::TabFocusReason);
    else
        CallSign->setFocus(Qt::TabFocusReason);
}

bool TForm1::ReadSettings()
{
    Watts->setText(QStringLiteral("30"));

    const QString workingDir = QDir::currentPath();
    st.PreferredDir = PreferredDirFor(workingDir);
    if (st.PreferredDir != workingDir)
        QDir::setCurrent(st.PreferredDir); // may fail: then the file cannot be read either

    SettingsValues values;
    if (!ReadSettingsFile(SettingsFilePath(st.PreferredDir), values)) {
        SaveSettings();
        return false;
    }
    CallSign->setText(values.CallSign);
    SerialNumber->setText(values.SerialNumber);
    Watts->setText(values.Watts);
    Seconds->setText(values.Seconds);
    CWspeed->setText(values.CWspeed);
    return true;
}

void TForm1::SaveSettings()
{
    const SettingsValues values{CallSign->text(), SerialNumber->text(), Watts->text(),
                                Seconds->text(), CWspeed->text()};
    if (!WriteSettingsFile(SettingsFilePath(st.PreferredDir), values))
        MessageDlg(QStringLiteral("Error writing to \"Quillmere.ini\""), DlgType::Error, mbOK,
                   this);
}
