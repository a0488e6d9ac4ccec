// A whole lab at the end of a practice: 25 PCs, each a process with its own
// register, outbox and connection, finish 20 practices of 20 operations each
// at the same moment. The server must hold each practice and each operation
// exactly once, with the server up, and with the server stopped in the middle
// of the burst and started again. How long the saves took, with the server
// up and while it was away, is reported, not judged.

#include "laboratorio/serverlaboratorio.h"
#include "support/ci.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int pc = 25;
constexpr int pratichePerPc = 20;
constexpr int operazioniPerPratica = 20;

struct Tempi
{
    std::vector<double> ms;
    void aggiungi(double t) { ms.push_back(t); }
    QString riassunto()
    {
        if (ms.empty())
            return QStringLiteral("none");
        std::sort(ms.begin(), ms.end());
        return QStringLiteral("%1 saves, median %2 ms, 95th %3 ms, max %4 ms")
            .arg(ms.size())
            .arg(ms[ms.size() / 2], 0, 'f', 1)
            .arg(ms[ms.size() * 95 / 100], 0, 'f', 1)
            .arg(ms.back(), 0, 'f', 1);
    }
};

} // namespace

class TestLaboratorio25Pc : public QObject
{
    Q_OBJECT

    ServerLaboratorio m_server;

    struct Pc
    {
        QTemporaryDir cartella;
        QProcess processo;
        QJsonObject uscita;
    };
    std::vector<std::unique_ptr<Pc>> m_pc;

    // The superuser's count, its connection opened again after a restart broke it.
    int contaSulServer(const QString &sql)
    {
        int n = m_server.conta(sql);
        if (n < 0) {
            QSqlDatabase db = m_server.superutente();
            db.close();
            if (db.open())
                n = m_server.conta(sql);
        }
        return n;
    }
    int esercitazioniSulServer()
    {
        return contaSulServer(QStringLiteral("SELECT count(*) FROM registro.esercitazioni"));
    }

    // Starts the PCs and waits for each to say its register is open.
    void avvia(int pausa, bool laboratorio = true)
    {
        m_pc.clear();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        const ConfigurazioneLaboratorio c = m_server.configurazione();
        ambiente.insert(QStringLiteral("LAB_HOST"), laboratorio ? c.host : QString());
        ambiente.insert(QStringLiteral("LAB_PORTA"), QString::number(c.porta));
        ambiente.insert(QStringLiteral("LAB_CLASSE"), c.classe);
        ambiente.insert(QStringLiteral("LAB_RUOLO"), c.ruoloAlunni);
        ambiente.insert(QStringLiteral("LAB_PASSWORD"), c.passwordAlunni);
        for (int i = 0; i < pc; ++i) {
            auto nuovo = std::make_unique<Pc>();
            QVERIFY(nuovo->cartella.isValid());
            nuovo->processo.setProcessEnvironment(ambiente);
            nuovo->processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            nuovo->processo.start(QStringLiteral(PC_LABORATORIO),
                                  {nuovo->cartella.path(), QString::number(i + 1), QString::number(pratichePerPc),
                                   QString::number(pausa)});
            m_pc.push_back(std::move(nuovo));
        }
        for (const auto &p : m_pc) {
            while (!p->processo.canReadLine())
                QVERIFY2(p->processo.waitForReadyRead(30000), "a PC did not open its register");
            QCOMPARE(p->processo.readLine().trimmed(), QByteArray("pronto"));
        }
    }

    void via()
    {
        for (const auto &p : m_pc)
            p->processo.write("via\n");
        for (const auto &p : m_pc)
            p->processo.waitForBytesWritten(5000);
    }

    // Waits for every PC to drain its outbox and end, and reads what it reports.
    void attendiFine()
    {
        for (const auto &p : m_pc) {
            QVERIFY2(p->processo.waitForFinished(180000), "a PC's outbox did not drain");
            const QByteArray uscita = p->processo.readAllStandardOutput().trimmed();
            p->uscita = QJsonDocument::fromJson(uscita).object();
            QVERIFY2(p->processo.exitStatus() == QProcess::NormalExit, "a PC crashed");
            QVERIFY2(p->processo.exitCode() == 0, uscita.constData());
            QCOMPARE(p->uscita.value(QStringLiteral("rimaste")).toInt(), 0);
            // Written on the PC too, each one.
            QCOMPARE(p->uscita.value(QStringLiteral("locali")).toInt(), pratichePerPc);
        }
    }

    // Every PC's practices on the server, each once, with all its operations, and nothing else.
    void ciascunaUnaVolta()
    {
        QSet<QString> inviate;
        for (const auto &p : m_pc) {
            const QJsonArray ids = p->uscita.value(QStringLiteral("ids")).toArray();
            QCOMPARE(ids.size(), pratichePerPc);
            for (const QJsonValue &id : ids)
                inviate.insert(id.toString());
        }
        QCOMPARE(inviate.size(), pc * pratichePerPc);
        QSqlQuery query(m_server.superutente());
        QVERIFY(query.exec(QStringLiteral("SELECT e.uuid, count(r.id) FROM registro.esercitazioni e"
                                          " LEFT JOIN registro.risposte r ON r.esercitazione = e.id GROUP BY e.uuid")));
        QSet<QString> sulServer;
        while (query.next()) {
            QCOMPARE(query.value(1).toInt(), operazioniPerPratica);
            sulServer.insert(query.value(0).toString());
        }
        QCOMPARE(sulServer, inviate);
        QCOMPARE(esercitazioniSulServer(), pc * pratichePerPc);
        QCOMPARE(contaSulServer(QStringLiteral("SELECT count(*) FROM registro.risposte")),
                 pc * pratichePerPc * operazioniPerPratica);
        QCOMPARE(contaSulServer(QStringLiteral("SELECT count(*) FROM registro.righe")),
                 pc * pratichePerPc * operazioniPerPratica);
        // One pupil a PC, in the lab's class.
        QCOMPARE(contaSulServer(QStringLiteral("SELECT count(*) FROM registro.alunni WHERE classe = '4B'")), pc);
    }

    // Waits until the server holds them all; the milliseconds it took, -1 when it did not.
    qint64 attendiTutte(const QElapsedTimer &da)
    {
        while (esercitazioniSulServer() < pc * pratichePerPc) {
            if (da.elapsed() > 180000)
                return -1;
            QThread::msleep(10);
        }
        return da.elapsed();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QSKIP_OR_FAIL_IN_CI(PostgresFixture::unavailableReason());
        QVERIFY2(m_server.prepara(), qPrintable(m_server.errore()));
    }

    void init() { QVERIFY(m_server.svuota()); }

    void cleanup()
    {
        for (const auto &p : m_pc) {
            if (p->processo.state() != QProcess::NotRunning) {
                p->processo.kill();
                p->processo.waitForFinished(5000);
            }
        }
        m_pc.clear();
        if (!m_server.pg.running())
            m_server.pg.start();
    }

    void twentyFivePcsAtOnce()
    {
        avvia(0);
        if (QTest::currentTestFailed())
            return;
        QElapsedTimer orologio;
        orologio.start();
        via();
        const qint64 tutte = attendiTutte(orologio);
        QVERIFY2(tutte >= 0, "the server did not get every practice");
        attendiFine();
        if (QTest::currentTestFailed())
            return;
        ciascunaUnaVolta();
        if (QTest::currentTestFailed())
            return;
        Tempi tempi;
        for (const auto &p : m_pc) {
            for (const QJsonValue &t : p->uscita.value(QStringLiteral("tempi")).toArray())
                tempi.aggiungi(t.toDouble());
        }
        qInfo("25 PCs x 20 practices: all %d on the server %lld ms after the start; saves: %s", pc * pratichePerPc,
              tutte, qPrintable(tempi.riassunto()));
    }

    // The same burst on PCs without the lab's file, as every PC saved before:
    // the saves' times to hold the lab's against.
    void theSameBurstOnThePcsAlone()
    {
        avvia(0, false);
        if (QTest::currentTestFailed())
            return;
        via();
        attendiFine();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(esercitazioniSulServer(), 0);
        Tempi tempi;
        for (const auto &p : m_pc) {
            for (const QJsonValue &t : p->uscita.value(QStringLiteral("tempi")).toArray())
                tempi.aggiungi(t.toDouble());
        }
        qInfo("25 PCs x 20 practices, no lab: saves: %s", qPrintable(tempi.riassunto()));
    }

    void theServerStoppedInTheMiddleOfTheBurst()
    {
        // Paced, so that the burst lasts across the stop: 20 practices over about 5 s a PC.
        avvia(250);
        if (QTest::currentTestFailed())
            return;
        via();
        while (esercitazioniSulServer() < pc * pratichePerPc / 5)
            QThread::msleep(5);
        const qint64 fermato = QDateTime::currentMSecsSinceEpoch();
        m_server.pg.stop();
        QThread::msleep(1000);
        QVERIFY2(m_server.pg.start(), qPrintable(m_server.pg.error()));
        const qint64 ripartito = QDateTime::currentMSecsSinceEpoch();
        QElapsedTimer dalRiavvio;
        dalRiavvio.start();
        const qint64 svuotate = attendiTutte(dalRiavvio);
        QVERIFY2(svuotate >= 0, "the outboxes did not drain after the restart");
        attendiFine();
        if (QTest::currentTestFailed())
            return;
        ciascunaUnaVolta();
        if (QTest::currentTestFailed())
            return;

        Tempi conServer;
        Tempi senzaServer;
        qint64 ultima = 0;
        for (const auto &p : m_pc) {
            const QJsonArray tempi = p->uscita.value(QStringLiteral("tempi")).toArray();
            const QJsonArray istanti = p->uscita.value(QStringLiteral("istanti")).toArray();
            for (int i = 0; i < tempi.size(); ++i) {
                const qint64 quando = qint64(istanti.at(i).toDouble());
                ultima = std::max(ultima, quando);
                (quando >= fermato && quando < ripartito ? senzaServer : conServer).aggiungi(tempi.at(i).toDouble());
            }
        }
        // On a machine too busy to keep the pace the burst may end before the stop: said, not failed.
        if (senzaServer.ms.empty())
            qWarning("no practice ended while the server was away");
        // The burst may go on after the restart: the drain is counted from the later of the two.
        qInfo("server away %lld ms; all on the server %lld ms after it was back, the last practice ended %lld ms"
              " after it was back",
              ripartito - fermato, svuotate, ultima - ripartito);
        qInfo("saves with the server up: %s", qPrintable(conServer.riassunto()));
        qInfo("saves with the server away: %s", qPrintable(senzaServer.riassunto()));
    }
};

QTEST_GUILESS_MAIN(TestLaboratorio25Pc)
#include "test_laboratorio25pc.moc"
