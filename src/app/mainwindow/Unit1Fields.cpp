// The settings group: tidying the call sign, the Enter walk from field to field, and the
// settings file that keeps the five inputs between program runs.

#include "app/mainwindow/Unit1.h"
#include "app/widgets/Dialogs.h"
#include "app/widgets/SpinEdit.h"
#include "util/CallSign.h"
#include "util/SettingsFile.h"
#include "util/Strings.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

void TForm1::CallSignExit()
{
    // The run identifies with the call sign it checked; see ConnectBtnClick.
    if (Running())
        return;
    // Every blank goes: the call sign is sent in Morse as the station's identification.
    const QString tidy = TidyCallSign(CallSign->text());
    if (tidy != CallSign->text())
        CallSign->setText(tidy);

    if (tidy.size() < 3 || !IsValidCallSign(UpperCase(tidy))) {
        MessageDlg(QStringLiteral("Not a valid call sign."), DlgType::Warning, mbOK, this);
        // Back where the mistake is, so the next keys typed mend it instead of landing in
        // whatever field was clicked on the way out.
        CallSign->setFocus(Qt::OtherFocusReason);
    }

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
    m_preferredDir = PreferredDirFor(workingDir);
    if (m_preferredDir != workingDir)
        QDir::setCurrent(m_preferredDir); // may fail: then the file cannot be read either

    SettingsValues values;
    bool whole = true;
    if (!ReadSettingsFile(SettingsFilePath(m_preferredDir), values, &whole)) {
        // Nothing was asked to be saved yet: a file that cannot be made here is worth a
        // word only once the operator has changed a setting (SaveSettings at the close).
        m_settingsNoWord = FieldValues();
        WriteSettingsFile(SettingsFilePath(m_preferredDir), *m_settingsNoWord);
        return false;
    }
    CallSign->setText(values.CallSign);
    SerialNumber->setText(values.SerialNumber);
    Watts->setText(values.Watts);
    Seconds->setText(values.Seconds);
    CWspeed->setText(values.CWspeed);
    m_settingsNoWord = FieldValues();
    if (!whole) {
        // Written back as loaded, the file would lose what could not be read of it.
        m_partlyReadSettings = FieldValues();
        LogAppendLine(QStringLiteral("  \"Quillmere.ini\" could not be read whole (a line in it "
                                     "is too long, or reading it failed); it will not be "
                                     "written over unless you change a setting."),
                      LogColor::Notice);
    }
    return true;
}

SettingsValues TForm1::FieldValues() const
{
    return {CallSign->text(), SerialNumber->text(), Watts->text(), Seconds->text(),
            CWspeed->text()};
}

void TForm1::FocusFirstEmptyField()
{
    for (QLineEdit *field :
         {CallSign, SerialNumber, static_cast<QLineEdit *>(Watts),
          static_cast<QLineEdit *>(Seconds), static_cast<QLineEdit *>(CWspeed)}) {
        if (field->text().trimmed().isEmpty()) {
            field->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    CallSign->setFocus(Qt::OtherFocusReason);
}

void TForm1::SaveSettings()
{
    const SettingsValues values = FieldValues();
    if (m_partlyReadSettings && values == *m_partlyReadSettings)
        return;
    const QString path = SettingsFilePath(m_preferredDir);
    QString error;
    if (WriteSettingsFile(path, values, &error)) {
        m_partlyReadSettings.reset();
        m_settingsNoWord = values;
        return;
    }
    // A read-only file the operator changed nothing in loses nothing, and one failure is
    // reported once.
    if (m_settingsNoWord && values == *m_settingsNoWord)
        return;
    m_settingsNoWord = values;
    MessageDlg(QStringLiteral("Error writing to \"Quillmere.ini\"\n\n\"%1\": %2")
                   .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()),
                        EscapeControls(error)),
               DlgType::Error, mbOK, this);
}
