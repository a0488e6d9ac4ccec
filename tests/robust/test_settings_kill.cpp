// The settings file survives the program being killed while it writes: after
// every SIGKILL the file holds exactly the old or the new line, never a mix, a
// half or nothing.

#include "model/configurazione.h"
#include "platform/randomsource.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

class TestSettingsKill : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedWhileWriting_data();
    void killedWhileWriting();
};

namespace {
const QByteArray vecchio(" 4  1 \r\n");
const QByteArray nuovo(" 1  2 \r\n");

QByteArray contenuto(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<missing>");
    return file.readAll();
}
} // namespace

void TestSettingsKill::killedWhileWriting_data()
{
    QTest::addColumn<bool>("fileAllaPartenza");
    QTest::addColumn<quint32>("seme");
    QTest::newRow("over an earlier file") << true << 20261u;
    QTest::newRow("first run, no file yet") << false << 7u;
}

void TestSettingsKill::killedWhileWriting()
{
    QFETCH(bool, fileAllaPartenza);
    QFETCH(quint32, seme);
    constexpr int uccisioni = 200;

    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString file = QDir(cartella.path()).filePath(QStringLiteral("MOLTIPLICAZIONI.dat"));
    SystemRandom random(seme);
    int restaVecchio = 0;
    int restaNuovo = 0;
    int temporaneiRimasti = 0;

    for (int i = 0; i < uccisioni; ++i) {
        QFile::remove(file);
        if (fileAllaPartenza) {
            QFile iniziale(file);
            QVERIFY(iniziale.open(QIODevice::WriteOnly));
            QCOMPARE(iniziale.write(vecchio), vecchio.size());
        }
        QProcess scrittore;
        scrittore.setWorkingDirectory(cartella.path());
        scrittore.start(QStringLiteral(SETTINGS_WRITER),
                        {QStringLiteral("MOLTIPLICAZIONI"), QStringLiteral("1"), QStringLiteral("2"),
                         QStringLiteral("4"), QStringLiteral("1")});
        QVERIFY2(scrittore.waitForStarted(), qPrintable(scrittore.errorString()));
        QVERIFY(scrittore.waitForReadyRead(20000));
        QThread::usleep(ulong(drawBetween(random, 0, 4000)));
        scrittore.kill();
        QVERIFY(scrittore.waitForFinished(20000));
        QCOMPARE(scrittore.exitStatus(), QProcess::CrashExit);

        const QByteArray letto = contenuto(file);
        const bool valido = letto == vecchio || letto == nuovo || (!fileAllaPartenza && letto == "<missing>");
        QVERIFY2(valido,
                 qPrintable(QStringLiteral("kill %1 left: %2").arg(i).arg(QString::fromLatin1(letto.toHex(' ')))));
        restaVecchio += letto == vecchio ? 1 : 0;
        restaNuovo += letto == nuovo ? 1 : 0;

        // The reader takes the surviving line as it is.
        Configurazione config;
        config.nomeOperazione = QDir(cartella.path()).filePath(QStringLiteral("MOLTIPLICAZIONI"));
        config.codiceOperazione = 4;
        leggiLivelli(config);
        QVERIFY((config.codiceOperazione == 4 && config.gruppoObiettivi == 1)
                || (config.codiceOperazione == 1 && config.gruppoObiettivi == 2));

        // A kill between naming the new file and renaming it leaves the new
        // file under a temporary name; it is counted, then cleared.
        const QStringList resti =
            QDir(cartella.path()).entryList({QStringLiteral("MOLTIPLICAZIONI.dat.*")}, QDir::Files);
        temporaneiRimasti += int(resti.size());
        for (const QString &resto : resti)
            QFile::remove(QDir(cartella.path()).filePath(resto));
    }
    // Both lines surviving shows the kills landed among the writes, not before them.
    qInfo("%d kills: old line kept %d times, new line %d times, %d temporary files left", uccisioni, restaVecchio,
          restaNuovo, temporaneiRimasti);
}

QTEST_GUILESS_MAIN(TestSettingsKill)
#include "test_settings_kill.moc"
