// A lab PC sending its practices to the school's server: once each however
// often sent, bound as typed, and one sentence for each way the server can be
// out of reach, with nothing stored meanwhile.

#include "laboratorio/serverlaboratorio.h"
#include "register/esercitazioni.h"
#include "support/ci.h"

#include "platform/invioserver.h"

#include <QtTest>

namespace {

// Two operations, one right and one wrong, and one line of text equal to the pupil's name, so the
// name can be looked for in registro.righe.
EsercitazioneRegistrata unaPratica(const QString &alunno)
{
    EsercitazioneRegistrata e =
        pratica(alunno, giorno(2026, 3, 2),
                {operazione(QStringLiteral("x"), 7, 8, true, 2), operazione(QStringLiteral("x"), 6, 9, false, 5)});
    e.righe = {alunno};
    return e;
}

} // namespace

class TestInvioServer : public QObject
{
    Q_OBJECT

    ServerLaboratorio m_server;

    // Counts the stored practices over m_server's own connection, not over the one being tested.
    int esercitazioni() { return m_server.conta(QStringLiteral("SELECT count(*) FROM registro.esercitazioni")); }

private Q_SLOTS:
    void initTestCase()
    {
        // Without PostgreSQL the tests are skipped, except in CI where they fail.
        QSKIP_OR_FAIL_IN_CI(PostgresFixture::unavailableReason());
        QVERIFY2(m_server.prepara(), qPrintable(m_server.errore()));
    }

    // Each test starts on an emptied server.
    void init() { QVERIFY(m_server.svuota()); }

    void aPracticeGoesOnceAsTyped()
    {
        // A name with a quote and SQL in it: it must be stored character for character, with
        // registro.alunni still there to query.
        const QString nome = QStringLiteral("O'Brien'); DROP TABLE registro.alunni; --");
        const EsercitazioneRegistrata e = unaPratica(nome);
        InvioServer invio(m_server.configurazione());
        QCOMPARE(invio.invia(e), EsitoInvio::Salvata);
        QVERIFY(invio.messaggio().isEmpty());
        // Sending the same practice again is reported as already present, not as saved a second
        // time.
        QCOMPARE(invio.invia(e), EsitoInvio::GiaPresente);
        // Another PC's sending of the same practice, on its own connection.
        InvioServer altro(m_server.configurazione());
        // A second InvioServer on its own connection gets the same answer, and one practice is
        // held.
        QCOMPARE(altro.invia(e), EsitoInvio::GiaPresente);
        QCOMPARE(esercitazioni(), 1);
        // The practice's two operations give two rows in risposte.
        QCOMPARE(m_server.conta(QStringLiteral("SELECT count(*) FROM registro.risposte")), 2);
        QSqlQuery query(m_server.superutente());
        QVERIFY(query.exec(QStringLiteral("SELECT a.nome, a.classe, r.testo FROM registro.alunni a"
                                          " JOIN registro.esercitazioni e ON e.alunno = a.id"
                                          " JOIN registro.righe r ON r.esercitazione = e.id")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), nome);
        // The class comes from m_server's configuration, 4B.
        QCOMPARE(query.value(1).toString(), QStringLiteral("4B"));
        QCOMPARE(query.value(2).toString(), nome);
    }

    void whenTheServerCannotBeUsed_data()
    {
        QTest::addColumn<QString>("guasto");
        // Each row gives the one field to break, the outcome expected and part of the sentence for
        // the teacher. An unknown class is Rifiutata; every other case is NonRaggiungibile.
        QTest::addColumn<EsitoInvio>("esito");
        QTest::addColumn<QString>("frase"); // a part of the sentence for the teacher
        QTest::newRow("a wrong password") << QStringLiteral("password") << EsitoInvio::NonRaggiungibile
                                          << QStringLiteral("non accetta il ruolo lab_prova");
        QTest::newRow("nobody listening on the port")
            << QStringLiteral("porta") << EsitoInvio::NonRaggiungibile << QStringLiteral("non risponde");
        QTest::newRow("verify-full and a server without TLS")
            << QStringLiteral("tls") << EsitoInvio::NonRaggiungibile << QStringLiteral("non usa connessioni cifrate");
        QTest::newRow("no such database") << QStringLiteral("database") << EsitoInvio::NonRaggiungibile
                                          << QStringLiteral("non c'è il database altro");
        QTest::newRow("a class the server does not know")
            << QStringLiteral("classe") << EsitoInvio::Rifiutata << QStringLiteral("non c'è la classe 5A");
    }

    void whenTheServerCannotBeUsed()
    {
        QFETCH(QString, guasto);
        QFETCH(EsitoInvio, esito);
        QFETCH(QString, frase);
        // Starts from m_server's working configuration and breaks one field only.
        ConfigurazioneLaboratorio c = m_server.configurazione();
        QTemporaryDir cartella;
        if (guasto == QLatin1String("password")) {
            c.passwordAlunni = QStringLiteral("sbagliata");
        } else if (guasto == QLatin1String("porta")) {
            // Below 1024 and not PostgreSQL's: nothing listens there.
            c.porta = 1;
        } else if (guasto == QLatin1String("tls")) {
            c.tls = ModoTls::VerificaCompleta;
            // An empty CA file that exists, so the failure comes from the server not using TLS and
            // not from a missing file.
            c.ca = cartella.filePath(QStringLiteral("ca.pem"));
            QFile ca(c.ca);
            QVERIFY(ca.open(QIODevice::WriteOnly));
        } else if (guasto == QLatin1String("database")) {
            c.database = QStringLiteral("altro");
        } else {
            // The remaining row, "classe": a class that the server does not know.
            c.classe = QStringLiteral("5A");
        }
        InvioServer invio(c);
        QCOMPARE(invio.invia(unaPratica(QStringLiteral("Anna"))), esito);
        QVERIFY2(invio.messaggio().contains(frase), qPrintable(invio.messaggio()));
        // One sentence, no driver's text.
        QVERIFY2(!invio.messaggio().contains(QLatin1Char('\n')), qPrintable(invio.messaggio()));
        // Whatever the outcome, nothing was stored.
        QCOMPARE(esercitazioni(), 0);
    }

    void aServerBackFromARestartTakesThePracticeThatWaited()
    {
        InvioServer invio(m_server.configurazione());
        QCOMPARE(invio.invia(unaPratica(QStringLiteral("Anna"))), EsitoInvio::Salvata);
        // The connection open across the restart breaks; the practice is not lost to it.
        m_server.pg.stop();
        const EsercitazioneRegistrata e = unaPratica(QStringLiteral("Bruno"));
        // The first send after the stop hits the broken connection and says "non risponde"; a
        // second send fails the same way.
        QCOMPARE(invio.invia(e), EsitoInvio::NonRaggiungibile);
        QVERIFY2(invio.messaggio().contains(QLatin1String("non risponde")), qPrintable(invio.messaggio()));
        QCOMPARE(invio.invia(e), EsitoInvio::NonRaggiungibile);
        QVERIFY2(m_server.pg.start(), qPrintable(m_server.pg.error()));
        // The same InvioServer, with the server back, saves Bruno's practice and clears its
        // message.
        QCOMPARE(invio.invia(e), EsitoInvio::Salvata);
        QVERIFY(invio.messaggio().isEmpty());
        // The superuser's own connection broke too.
        QSqlDatabase::database(QStringLiteral("superutente")).close();
        QVERIFY(QSqlDatabase::database(QStringLiteral("superutente")).open());
        QCOMPARE(esercitazioni(), 2);
    }
};

QTEST_GUILESS_MAIN(TestInvioServer)
#include "test_invioserver.moc"
