#include "util/UserState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

StateLocation StateLocationFor(const QString &programFolder)
{
    const QDir folder(programFolder);
    if (QFileInfo(folder.filePath(QLatin1String(PortableMarkerName))).isFile())
        return {true, folder.absolutePath(),
                folder.absoluteFilePath(QLatin1String(PortableWindowStateName))};
    return {false, QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation), QString()};
}

StateLocation ProgramStateLocation()
{
    return StateLocationFor(QCoreApplication::applicationDirPath());
}

std::unique_ptr<QSettings> WindowStateSettings(const StateLocation &location)
{
    if (!location.windowStateFile.isEmpty())
        return std::make_unique<QSettings>(location.windowStateFile, QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Quillmere"), QStringLiteral("Quillmere"));
}
