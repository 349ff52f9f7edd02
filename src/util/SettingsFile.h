#pragma once

#include <QString>

// The five inputs kept between program runs, one per line of "Quillmere.ini" in this order.
// They are kept as typed: a text that is not a number loads as it stands and the run
// checks it before anything goes on the air.
struct SettingsValues
{
    QString CallSign;
    QString SerialNumber; // serial number or network address of the radio
    QString Watts;
    QString Seconds;
    QString CWspeed;

    bool operator==(const SettingsValues &other) const
    {
        return CallSign == other.CallSign && SerialNumber == other.SerialNumber &&
               Watts == other.Watts && Seconds == other.Seconds && CWspeed == other.CWspeed;
    }
    bool operator!=(const SettingsValues &other) const { return !(*this == other); }
};

// The folder the settings file lives in, decided from the working folder at start-up: the
// working folder itself, unless its last component is exactly "Desktop" (a trailing
// separator allowed), in which case it is the sibling "Documents" folder. Folders that
// merely end in those letters ("MyDesktop") or differ in case ("desktop") stay where they
// are. Otherwise the text comes back unchanged, so callers may compare it with their input.
QString PreferredDirFor(const QString &workingDir);

// preferredDir + "/Quillmere.ini", or the bare "Quillmere.ini" when preferredDir is empty.
QString SettingsFilePath(const QString &preferredDir);
// Another file of that folder, by the same rule.
QString FileInSettingsFolder(const QString &preferredDir, const QString &name);

// The file holds five short lines; of each, only this many bytes are kept.
constexpr qsizetype MaxSettingsLineSize = 4 * 1024;

// Reads the file into `values`. False when it cannot be opened (missing or unreadable) or
// is not a regular file: a FIFO or a device with its name is neither waited for nor read.
// Each line is read on its own: a line longer than MaxSettingsLineSize bytes is cut there
// and the rest of it skipped up to its line break, so the lines after it still count.
// Lines missing at the end leave their fields empty and lines past the fifth are ignored.
// `whole`, when given, says whether the five values are all there is of their lines: false
// after a cut line or a read error, when writing the values back would lose what was cut.
// A file that is valid UTF-8 is read as such (a leading BOM skipped), any other as
// Windows-1252, so files saved by Windows programs in that code page load too. Lines may
// end in CR LF, LF or CR.
bool ReadSettingsFile(const QString &path, SettingsValues &values, bool *whole = nullptr);

// Writes the five lines as UTF-8 with CR LF ends. CR and LF inside a value are dropped, so
// they cannot shift the later values to the wrong lines. Atomically where the folder
// allows it: through a temporary file in the same folder renamed over the old one, so a
// crash, a full disk or a second instance never leaves a truncated file. When that fails
// (a folder that takes no new file, for one) and the file itself is writable, the file is
// overwritten in place, so the change is not lost. False (the reason the atomic write
// failed in *error) when neither works; only a regular file, or a link that ends at one,
// is written (WritableTarget).
bool WriteSettingsFile(const QString &path, const SettingsValues &values, QString *error = nullptr);
