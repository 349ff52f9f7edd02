#pragma once

#include "training/SwrReport.h"

#include <QString>
#include <QStringView>

// The SWR at or below which a stop counts as matched, kept apart from the five settings:
// one line, such as "2.0", in its own small file in the settings file's folder, for an
// operator whose transmitter wants a tighter (or allows a looser) match to change by hand.

constexpr int MinSwrThresholdTenths = 10;  // 1.0:1, a perfect match
constexpr int MaxSwrThresholdTenths = 999; // 99.9:1, the most the meter reports
// The file holds one short line; a longer file is not read at all.
constexpr qsizetype MaxSwrThresholdFileSize = 64;

QString SwrThresholdPath(const QString &preferredDir);

// "2", "2.0" or "2.0:1" (blanks and line breaks around it allowed) in tenths; 0 for any
// other text or a value outside MinSwrThresholdTenths..MaxSwrThresholdTenths.
int ParseSwrThreshold(QStringView text);

struct SwrThresholdRead
{
    int tenths = DefaultSwrThresholdTenths;
    bool found = false; // the file is there (a missing one is no problem)
    QString problem;    // why the file's value is not used, as one line for the log
};

SwrThresholdRead ReadSwrThreshold(const QString &path);
// Writes "2.0" and a line break for 20; false with the reason when that fails.
bool WriteSwrThreshold(const QString &path, int tenths, QString *error = nullptr);
