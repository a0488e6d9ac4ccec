// The register survives the program being killed while it writes: after every
// SIGKILL the file passes SQLite's integrity check, every practice reported as
// written is there, and none is there in part.

#include "register/esercitazioni.h"

#include "platform/randomsource.h"
#include "platform/registrosqlite.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

class TestRegistroKill : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedWhileWriting()
    {
        constexpr int uccisioni = 40;
        QTemporaryDir cartella;
        QVERIFY(cartella.isValid());
        const QString percorso = QDir(cartella.path()).filePath(QStringLiteral("registro.sqlite"));
        SystemRandom random(20261213u);
        QStringList salvate;

        for (int i = 0; i < uccisioni; ++i) {
            QProcess scrittore;
            scrittore.start(QStringLiteral(REGISTRO_WRITER), {percorso});
            QVERIFY2(scrittore.waitForStarted(), qPrintable(scrittore.errorString()));
            // The moment is counted in practices written, then a few microseconds
            // more, so that a slow machine moves the kills along with the writes;
            // none written yet lands the kill in the opening.
            const int daAspettare = drawBetween(random, 0, 5);
            QByteArray uscita;
            while (uscita.count("salvata ") < daAspettare || !uscita.contains("pronto")) {
                QVERIFY(scrittore.waitForReadyRead(20000));
                uscita += scrittore.readAllStandardOutput();
            }
            QThread::usleep(ulong(drawBetween(random, 0, 3000)));
            scrittore.kill();
            QVERIFY(scrittore.waitForFinished(20000));
            QCOMPARE(scrittore.exitStatus(), QProcess::CrashExit);
            uscita += scrittore.readAllStandardOutput();
            // Only whole lines: the id is printed after the commit.
            const QList<QByteArray> righe = uscita.split('\n');
            for (int r = 0; r + 1 < righe.size(); ++r) {
                if (righe.at(r).startsWith("salvata "))
                    salvate.append(QString::fromLatin1(righe.at(r).mid(8)));
            }

            ConnessioneDiretta d(percorso);
            QCOMPARE(d.valore(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            // A practice is whole or absent: its three answers and two lines come with it.
            QCOMPARE(d.valore(QStringLiteral("SELECT COUNT(*) FROM esercitazioni e WHERE"
                                             " (SELECT COUNT(*) FROM risposte r WHERE r.esercitazione = e.id) <> 3"
                                             " OR (SELECT COUNT(*) FROM righe r WHERE r.esercitazione = e.id) <> 2"))
                         .toInt(),
                     0);
        }

        RegistroSqlite registro(percorso);
        QCOMPARE(registro.stato(), StatoRegistro::Pronto);
        for (const QString &id : qAsConst(salvate))
            QVERIFY2(registro.esercitazione(id), qPrintable(id));
        qInfo("%d kills, %d practices reported written, all there", uccisioni, int(salvate.size()));
    }
};

QTEST_GUILESS_MAIN(TestRegistroKill)
#include "test_registro_kill.moc"
