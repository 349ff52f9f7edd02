#pragma once

#include "training/SwrReport.h"

#include <QString>

// The last run's report, kept between program runs (where util/UserState says: the per-user
// configuration folder, or a portable copy's own folder), so a crash or a close loses at
// most the stop in progress.

// A full run of all eleven bands takes about 20 KB; a larger file is none of ours.
constexpr qsizetype MaxReportFileSize = 128 * 1024;

// The report file in `folder` (StateLocation::folder).
QString SwrReportPath(const QString &folder);

// Writes the whole report, replacing the file in one step (the folder is made first where
// it is missing) where it is a regular file or none yet (WriteRegularFile); false with the
// path and the reason when that fails.
bool SaveSwrReport(const QString &path, const SwrReport &report, QString *error = nullptr);

struct SwrReportLoad
{
    bool loaded = false;
    SwrReport report;
    // Why a file that is there was not loaded, as one line for the log; "" when it loaded
    // or there was none.
    QString problem;
};

// A file that is missing, too large, damaged or not a report of this program is not
// loaded; only a missing one says nothing.
SwrReportLoad LoadSwrReport(const QString &path);
