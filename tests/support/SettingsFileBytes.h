#pragma once

// What the settings-file tests write and expect, shared by the portable cases and the
// ones that need POSIX.

#include "util/SettingsFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

QByteArray ReadBytes(const QString &path);
bool WriteBytes(const QString &path, const QByteArray &bytes);
QStringList Fields(const SettingsValues &values);

extern const QByteArray kOldBytes;
extern const SettingsValues kNewValues;
// kNewValues as written.
extern const QByteArray kNewBytes;
