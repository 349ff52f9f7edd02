// Where a copy of the program keeps its window placement and last report: an installed copy
// in the user's profile, a portable one (its folder holds the marker the zip carries) in its
// own folder, so that no two copies share them.

#include "app/Application.h"
#include "training/ReportFile.h"
#include "util/UserState.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

void writeMarker(const QString &folder)
{
    QFile marker(QDir(folder).filePath(QLatin1String(PortableMarkerName)));
    QVERIFY(marker.open(QIODevice::WriteOnly));
}

} // namespace

class UserStateTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void location_data();
    void location();
    void portableCopiesShareNothing();
};

void UserStateTest::location_data()
{
    QTest::addColumn<bool>("marker");
    QTest::newRow("installed") << false;
    QTest::newRow("portable") << true;
}

void UserStateTest::location()
{
    QFETCH(bool, marker);
    QTemporaryDir program;
    if (marker)
        writeMarker(program.path());

    const StateLocation location = StateLocationFor(program.path());
    QCOMPARE(location.portable, marker);
    if (marker) {
        QCOMPARE(QDir(location.folder), QDir(program.path()));
        QCOMPARE(QFileInfo(location.windowStateFile).dir(), QDir(program.path()));
        QCOMPARE(WindowStateSettings(location)->format(), QSettings::IniFormat);
    } else {
        QCOMPARE(location.folder,
                 QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
        QVERIFY(location.windowStateFile.isEmpty());
        QCOMPARE(WindowStateSettings(location)->format(), QSettings::NativeFormat);
    }
    QCOMPARE(QFileInfo(SwrReportPath(location.folder)).dir(), QDir(location.folder));
}

// Two portable copies, each with its window placed elsewhere: each finds its own placement
// again, and the profile's (which an installed copy reads) is left untouched.
void UserStateTest::portableCopiesShareNothing()
{
    // On Windows the profile's store is the registry, which test mode does not divert: it is
    // only read here.
    const auto profileState = [] {
        const std::unique_ptr<QSettings> profile = WindowStateSettings(StateLocationFor(QString()));
        QVariantMap state;
        for (const QString &key : profile->allKeys())
            state.insert(key, profile->value(key));
        return state;
    };
    const QVariantMap profileBefore = profileState();

    QTemporaryDir first;
    QTemporaryDir second;
    writeMarker(first.path());
    writeMarker(second.path());
    const QRect places[] = {{40, 50, 300, 200}, {200, 150, 320, 240}};
    const QString folders[] = {first.path(), second.path()};
    for (int i = 0; i < 2; ++i) {
        QWidget window;
        window.setGeometry(places[i]);
        SaveWindowPlacement(window, *WindowStateSettings(StateLocationFor(folders[i])));
    }
    for (int i = 0; i < 2; ++i) {
        QWidget window;
        window.resize(100, 100);
        RestoreWindowPlacement(window, *WindowStateSettings(StateLocationFor(folders[i])));
        QCOMPARE(window.geometry(), places[i]);
        QVERIFY(QFile::exists(QDir(folders[i]).filePath(QLatin1String(PortableWindowStateName))));
    }
    QCOMPARE(profileState(), profileBefore);
}

QTEST_MAIN(UserStateTest)
#include "tst_userstate.moc"
