#pragma once

#include <QString>

#include <memory>

class QSettings;

// Where the program keeps what it remembers between runs besides the operator's settings
// file: the last run's SWR report and the windows' placement.
//
// An installed copy keeps them in the user's profile: the report in the per-user
// configuration folder, the placement where the system keeps programs' settings (the
// registry on Windows). A portable copy, one whose folder holds the file
// PortableMarkerName (the portable zip carries it), keeps both in its own folder, where its
// Quillmere.ini is too: it shares nothing with an installed copy or another portable one,
// and an uninstall that clears the profile leaves it alone.
inline constexpr char PortableMarkerName[] = "portable.txt";
inline constexpr char PortableWindowStateName[] = "WindowState.ini";

struct StateLocation
{
    bool portable = false;
    QString folder;          // for the report; made when the first file is written
    QString windowStateFile; // an INI file of its own, or "" for the system's settings store
};

// For a program in `programFolder`.
StateLocation StateLocationFor(const QString &programFolder);

// For this program (QCoreApplication::applicationDirPath; it must exist).
StateLocation ProgramStateLocation();

// The settings the windows' placement is read from and written to.
std::unique_ptr<QSettings> WindowStateSettings(const StateLocation &location);
