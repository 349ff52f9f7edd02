// A band's steps as data: the rows of a band in order, which of them go out for what the
// radio reported and what the run changed, and that the rows stay in their places whatever
// the radio says (the run plans a band again after every read and carries on at its row).

#include "training/BandPlan.h"
#include "training/BandSteps.h"

#include <QLocale>
#include <QTest>

namespace {

const RunSnapshot kChecked{QStringLiteral("K1ABC"), 30, 15, 24};

// A radio at 20 m CW on 14.000 MHz, 20 WPM, TUNE LP 10 W, VOX off: everything a run on
// 30 m changes.
RadioFindings differingRadio()
{
    RadioFindings found;
    found.OldKeyerSpeed = QStringLiteral("20");
    found.OldTuneLP = QStringLiteral("10");
    found.OldVOX = QStringLiteral("0");
    found.OldBand = QStringLiteral("05");
    found.OldMode = QStringLiteral("3");
    found.OldFrequency = QStringLiteral("14000000");
    return found;
}

// Each row as "description|command|pause", with "keys" and "not sent" where they hold.
QStringList rows(const QList<BandStep> &steps)
{
    QStringList texts;
    for (const BandStep &step : steps) {
        QString text = step.description + QLatin1Char('|') + step.command + QLatin1Char('|') +
                       QString::number(step.pauseMs);
        if (step.keys)
            text += QStringLiteral(" keys");
        if (!step.sent)
            text += QStringLiteral(" not sent");
        texts << text;
    }
    return texts;
}

QStringList sentCommands(const QList<BandStep> &steps, StepKind kind)
{
    QStringList commands;
    for (const BandStep &step : steps) {
        if (step.kind == kind && step.sent)
            commands << step.command;
    }
    return commands;
}

} // namespace

Q_DECLARE_METATYPE(RadioChanges)

class BandStepsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void thirtyMetresInOrder();
    void setUpOnlyWhereTheRadioDiffers_data();
    void setUpOnlyWhereTheRadioDiffers();
    void restoresOnlyWhatWasChangedAndRead_data();
    void restoresOnlyWhatWasChangedAndRead();
    void changesCountFromTheWriteUntilTheirRestore();
    void rowsStayInPlaceWhateverTheRadioSays();
};

void BandStepsTest::thirtyMetresInOrder()
{
    // Before the band has changed anything, so none of its restores is due yet.
    const QList<BandStep> steps =
        BandSteps(kChecked, 5, QStringLiteral("30m"), differingRadio(), true);
    const auto stop = [](const QString &mhz, const QString &fa) {
        return QStringList{QStringLiteral("Changing frequency to ") + mhz +
                               QStringLiteral(" MHz.|FA") + fa + QStringLiteral(";LK1;|1000"),
                           QStringLiteral("Training tuner...|TU2;|15000 keys"),
                           QStringLiteral("End transmit.|TU0;|1000"),
                           QStringLiteral("Sending ID.|KY DE K1ABC;|4500 keys"),
                           QStringLiteral("End transmit.|LK0;|1000")};
    };
    const QStringList setUp{QStringLiteral("Setting band to 30m band.|BN04;|1000"),
                            QStringLiteral("Change to CW mode.|MD3;|1000"),
                            QStringLiteral("Requesting CW keyer speed.|KS;|500"),
                            QStringLiteral("Set keyer speed to 24 WPM.|KS024;|500"),
                            QStringLiteral("Requesting TUNE LP level.|ME0069;|500"),
                            QStringLiteral("Setting TUNE LP level to 30 watts.|ME0069.0030;|500"),
                            QStringLiteral("Requesting VOX setting.|VXC;|500"),
                            QStringLiteral("Turning on VOX.|VXC1;|500"),
                            QStringLiteral("Turning on TX meter data.|TM1;|500")};
    const QStringList wrapUp{
        QStringLiteral("||500"),
        QStringLiteral("Turning off TX meter data.|TM0;|500 not sent"),
        QStringLiteral("Restoring keyer speed to 20 WPM.|KS020;|500 not sent"),
        QStringLiteral("Restoring TUNE LP level to 10 watts.|ME0069.0010;|500 not sent"),
        QStringLiteral("Restoring VOX setting to Off.|VXC0;|500 not sent"),
        QStringLiteral("Restoring band to 20 m.|BN05;|1000 not sent"),
        QStringLiteral("Restoring mode to CW.|MD3;|1000 not sent"),
        QStringLiteral("Restoring VFO A to 14.000 MHz.|FA00014000000;|1000 not sent"),
        QStringLiteral("DONE.||500")};
    QCOMPARE(rows(steps), setUp + stop(QStringLiteral("10.110"), QStringLiteral("10110")) +
                              stop(QStringLiteral("10.130"), QStringLiteral("10130")) + wrapUp);
    QCOMPARE(steps.at(9).stop, 1);
    QCOMPARE(steps.at(9).frequencyHz, 10110000);
    QCOMPARE(steps.at(14).stop, 2);
    QCOMPARE(steps.at(14).frequencyHz, 10130000);
}

void BandStepsTest::setUpOnlyWhereTheRadioDiffers_data()
{
    QTest::addColumn<QString>("keyerSpeed");
    QTest::addColumn<QString>("tuneLp");
    QTest::addColumn<QString>("vox");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("all differ") << "20"
                                << "10"
                                << "0"
                                << QStringList{
                                       QStringLiteral("BN04;"),  QStringLiteral("MD3;"),
                                       QStringLiteral("KS024;"), QStringLiteral("ME0069.0030;"),
                                       QStringLiteral("VXC1;"),  QStringLiteral("TM1;")};
    QTest::newRow("all as the run needs")
        << "24"
        << "30"
        << "1"
        << QStringList{QStringLiteral("BN04;"), QStringLiteral("MD3;"), QStringLiteral("TM1;")};
    // An unread speed and power are set anyway; an unread VOX is left as it is.
    QTest::newRow("nothing read") << ""
                                  << ""
                                  << ""
                                  << QStringList{QStringLiteral("BN04;"), QStringLiteral("MD3;"),
                                                 QStringLiteral("KS024;"),
                                                 QStringLiteral("ME0069.0030;"),
                                                 QStringLiteral("TM1;")};
}

void BandStepsTest::setUpOnlyWhereTheRadioDiffers()
{
    QFETCH(QString, keyerSpeed);
    QFETCH(QString, tuneLp);
    QFETCH(QString, vox);
    QFETCH(QStringList, sent);
    RadioFindings found;
    found.OldKeyerSpeed = keyerSpeed;
    found.OldTuneLP = tuneLp;
    found.OldVOX = vox;
    const QList<BandStep> steps = BandSteps(kChecked, 5, QStringLiteral("30m"), found, true);
    QCOMPARE(sentCommands(steps, StepKind::SetUpCommand), sent);
    // A set-up command counts as a change exactly when it goes out; band and mode always go.
    for (const BandStep &step : steps) {
        if (step.kind == StepKind::SetUpCommand && step.setting != RadioSetting::Band &&
            step.setting != RadioSetting::Mode)
            QCOMPARE(step.changes, step.sent);
    }
}

void BandStepsTest::restoresOnlyWhatWasChangedAndRead_data()
{
    QTest::addColumn<bool>("wholeRun");
    QTest::addColumn<QString>("tuneLp");
    QTest::addColumn<QString>("band");
    QTest::addColumn<RadioChanges>("unrestored");
    QTest::addColumn<bool>("changedBefore"); // keyer speed, TUNE LP and VOX, in an earlier band
    QTest::addColumn<QStringList>("restores");
    RadioChanges vfoOnly;
    vfoOnly.frequency = true;
    RadioChanges settingsOnly;
    settingsOnly.keyerSpeed = settingsOnly.tuneLp = settingsOnly.vox = true;
    QTest::newRow("nothing changed") << true << "10"
                                     << "05" << RadioChanges() << false << QStringList{};
    // Changed and put back after an earlier band: put back after this one too.
    QTest::newRow("changed in an earlier band")
        << false << "10"
        << "05" << RadioChanges() << true
        << QStringList{QStringLiteral("KS020;"), QStringLiteral("ME0069.0010;"),
                       QStringLiteral("VXC0;")};
    QTest::newRow("not yet the whole run") << false << "10"
                                           << "05" << vfoOnly << false << QStringList{};
    // The band's own mode and frequency come back with it: all three go.
    QTest::newRow("only VFO A changed, whole run")
        << true << "10"
        << "05" << vfoOnly << false
        << QStringList{QStringLiteral("BN05;"), QStringLiteral("MD3;"),
                       QStringLiteral("FA00014000000;")};
    QTest::newRow("band unread") << true << "10"
                                 << "" << vfoOnly << false
                                 << QStringList{QStringLiteral("MD3;"),
                                                QStringLiteral("FA00014000000;")};
    // 0 W was read, but is no level the radio takes back.
    QTest::newRow("TUNE LP 0 W") << false << "0"
                                 << "05" << settingsOnly << true
                                 << QStringList{QStringLiteral("KS020;"), QStringLiteral("VXC0;")};
}

void BandStepsTest::restoresOnlyWhatWasChangedAndRead()
{
    QFETCH(bool, wholeRun);
    QFETCH(QString, tuneLp);
    QFETCH(QString, band);
    QFETCH(RadioChanges, unrestored);
    QFETCH(bool, changedBefore);
    QFETCH(QStringList, restores);
    RadioFindings found = differingRadio();
    found.OldTuneLP = tuneLp;
    found.OldBand = band;
    found.Unrestored = unrestored;
    found.KeyerSpeedChanged = found.TuneLPChanged = found.VOXChanged = changedBefore;
    QCOMPARE(sentCommands(RestoreSteps(found, wholeRun), StepKind::Restore), restores);
    // A band's wrap-up is the same restores, between its empty line and "DONE.".
    const QList<BandStep> steps = BandSteps(kChecked, 5, QStringLiteral("30m"), found, wholeRun);
    QCOMPARE(sentCommands(steps, StepKind::Restore), restores);
    QCOMPARE(steps.last().kind, StepKind::Done);
}

void BandStepsTest::changesCountFromTheWriteUntilTheirRestore()
{
    RadioFindings found = differingRadio();
    const QList<BandStep> steps = BandSteps(kChecked, 5, QStringLiteral("30m"), found, true);
    for (const BandStep &step : steps) {
        if (step.sent && step.kind != StepKind::Restore)
            NoteWriting(step, found);
    }
    // Mode was CW already: the only setting the run did not change.
    QVERIFY(found.Unrestored.keyerSpeed && found.Unrestored.tuneLp && found.Unrestored.vox &&
            found.Unrestored.band && found.Unrestored.frequency && !found.Unrestored.mode);
    QVERIFY(found.KeyerSpeedChanged && found.TuneLPChanged && found.VOXChanged);

    const QList<BandStep> restores = RestoreSteps(found, true);
    QCOMPARE(sentCommands(restores, StepKind::Restore),
             (QStringList{QStringLiteral("TM0;"), QStringLiteral("KS020;"),
                          QStringLiteral("ME0069.0010;"), QStringLiteral("VXC0;"),
                          QStringLiteral("BN05;"), QStringLiteral("MD3;"),
                          QStringLiteral("FA00014000000;")}));
    for (const BandStep &step : restores) {
        NoteWriting(step, found); // a restore changes nothing of its own
        NoteWritten(step, found);
    }
    QVERIFY(!found.Unrestored.Any());
    // Changed once in the run: put back after every later band as well.
    QVERIFY(found.KeyerSpeedChanged && found.TuneLPChanged && found.VOXChanged);
}

void BandStepsTest::rowsStayInPlaceWhateverTheRadioSays()
{
    RadioFindings changedAll = differingRadio();
    changedAll.KeyerSpeedChanged = changedAll.TuneLPChanged = changedAll.VOXChanged = true;
    changedAll.Unrestored.band = true;
    for (int band = 1; band <= BandCount; ++band) {
        const QList<BandStep> unread = BandSteps(kChecked, band, QString(), {}, true);
        const QList<BandStep> read = BandSteps(kChecked, band, QString(), changedAll, true);
        QCOMPARE(read.size(), unread.size());
        QList<qint32> stops;
        for (qsizetype k = 0; k < read.size(); ++k) {
            QCOMPARE(read[k].kind, unread[k].kind);
            QCOMPARE(read[k].stop, unread[k].stop);
            QCOMPARE(read[k].pauseMs, unread[k].pauseMs);
            if (read[k].kind == StepKind::StopFrequency)
                stops << read[k].frequencyHz;
        }
        QCOMPARE(stops, BandStops(band));
    }
}

QTEST_GUILESS_MAIN(BandStepsTest)
#include "tst_bandsteps.moc"
