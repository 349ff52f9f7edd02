// When the link must end a transmission by itself, from the lines that went out.

#include "radio/TransmitGuard.h"

#include <QtTest>

using Keyed = TransmitGuard::Keyed;
// QTest stores each row's values as QVariants, so the enum must be a known metatype before
// addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(TransmitGuard::Keyed)

class TransmitGuardTest : public QObject
{
    Q_OBJECT
private slots:
    void deadlines_data();
    void deadlines();
};

// Each line goes out 100 ms after the one before, stating 2000 ms for a keying line.
void TransmitGuardTest::deadlines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<Keyed>("keyed");
    QTest::addColumn<qint64>("deadline"); // when something is keyed
    // Every deadline below is the time of the line that keyed, plus the stated 2000 ms, plus this
    // margin.
    constexpr qint64 margin = TransmitGuard::MarginMs;
    // The first line goes out at 0 ms and keys nothing, so the time runs from TU2 at 100 ms.
    QTest::newRow("carrier") << QStringList{QStringLiteral("FA10110;LK1;"), QStringLiteral("TU2;")}
                             << Keyed::Carrier << 100 + 2000 + margin;
    QTest::newRow("full-power carrier")
        << QStringList{QStringLiteral("TU1;")} << Keyed::Carrier << 2000 + margin;
    QTest::newRow("carrier ended") << QStringList{QStringLiteral("TU2;"), QStringLiteral("TU0;")}
                                   << Keyed::Nothing << qint64(0);
    QTest::newRow("stop line ends it")
        << QStringList{QStringLiteral("TU2;"), QStringLiteral("TU0;LK0;")} << Keyed::Nothing
        << qint64(0);
    // The Morse line at 200 ms neither turns the state into Morse nor moves the deadline while the
    // carrier is still keyed.
    QTest::newRow("other lines keep the carrier's deadline")
        << QStringList{QStringLiteral("TU2;"), QStringLiteral("KS020;"),
                       QStringLiteral("KY DE K1ABC;")}
        << Keyed::Carrier << 2000 + margin;
    // Restarting at the second TU2 would give 2100 ms plus the margin; the first deadline must
    // stand.
    QTest::newRow("keyed again: the deadline does not grow")
        << QStringList{QStringLiteral("TU2;"), QStringLiteral("TU2;")} << Keyed::Carrier
        << 2000 + margin;
    // TU0 has cleared the carrier, so the KY line at 200 ms counts as keying and starts a deadline
    // of its own.
    QTest::newRow("identification") << QStringList{QStringLiteral("TU2;"), QStringLiteral("TU0;"),
                                                   QStringLiteral("KY DE K1ABC;")}
                                    << Keyed::Morse << 200 + 2000 + margin;
    QTest::newRow("identification over at the next line")
        << QStringList{QStringLiteral("KY DE K1ABC;"), QStringLiteral("LK0;")} << Keyed::Nothing
        << qint64(0);
    QTest::newRow("identification over at an empty line")
        << QStringList{QStringLiteral("KY DE K1ABC;"), QStringLiteral("")} << Keyed::Nothing
        << qint64(0);
    // Unlike a repeated TU2, a carrier after Morse is a new transmission, timed from its own line
    // at 100 ms.
    QTest::newRow("a carrier after the identification")
        << QStringList{QStringLiteral("KY DE K1ABC;"), QStringLiteral("TU2;")} << Keyed::Carrier
        << 100 + 2000 + margin;
    QTest::newRow("settings key nothing")
        << QStringList{QStringLiteral("BN04;"), QStringLiteral("MD3;"), QStringLiteral("KS024;"),
                       QStringLiteral("VXC1;")}
        << Keyed::Nothing << qint64(0);
}

void TransmitGuardTest::deadlines()
{
    QFETCH(QStringList, lines);
    QFETCH(Keyed, keyed);
    QFETCH(qint64, deadline);
    TransmitGuard guard;
    qint64 now = 0;
    for (const QString &line : lines) {
        // The line end is added here, so the empty row passes just CR LF. The 2000 ms goes with
        // every line, also those that key nothing.
        guard.Wrote(line.toLatin1() + "\r\n", 2000, now);
        now += 100;
    }
    QCOMPARE(guard.State(), keyed);
    // With nothing keyed the deadline isn't compared; the zeros in those rows are fillers.
    if (keyed != Keyed::Nothing)
        QCOMPARE(guard.DeadlineMs(), deadline);
}

QTEST_MAIN(TransmitGuardTest)
#include "tst_transmitguard.moc"
