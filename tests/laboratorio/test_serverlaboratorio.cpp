// The lab register on the school's server, as the technician's script sets it
// up: the lab's PCs may only add practices, each once; a teacher reads and
// deletes the practices of his or her own class and of no other, and puts
// its names right.

#include "laboratorio/serverlaboratorio.h"
#include "register/esercitazioni.h"
#include "support/ci.h"

#include "platform/esercitazionejson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <tuple>

namespace {

// The lab's call, as a PC makes it: the practice as the outbox's JSON.
QSqlQuery aggiungi(const QSqlDatabase &db, const QString &classe, const EsercitazioneRegistrata &e)
{
    // Class and JSON are bound as parameters, never pasted into the SQL, so quotes in names cannot
    // change the statement.
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT registro.aggiungi_esercitazione(:classe, :pratica)"));
    query.bindValue(QStringLiteral(":classe"), classe);
    query.bindValue(QStringLiteral(":pratica"), QString::fromUtf8(inJson(e)));
    // Returns the query unread. Callers call next() for the boolean, or, when the call failed,
    // find it inactive with lastError set.
    query.exec();
    return query;
}

// Three operations (two right the first time) and two report lines, so each practice gives 3
// answer rows and 2 line rows. The counts below are multiples of these.
EsercitazioneRegistrata unaPratica(const QString &alunno, int giornoDiMarzo)
{
    EsercitazioneRegistrata e =
        pratica(alunno, giorno(2026, 3, giornoDiMarzo),
                {operazione(QStringLiteral("x"), 7, 8, true, 2.5), operazione(QStringLiteral("x"), 6, 9, false, 7),
                 operazione(QStringLiteral(":"), 56, 8, true, 3)});
    e.righe = {QStringLiteral("Operazioni: 3"), QStringLiteral("Giuste: 2")};
    return e;
}

// The first column of what sql gives, its :valore bound when one is given.
QStringList colonna(const QSqlDatabase &db, const QString &sql, const QVariant &valore = {})
{
    // On failure the result is a single "errore: …" item, so a QCOMPARE shows the server's error
    // instead of a bare empty list.
    QStringList valori;
    QSqlQuery query(db);
    query.prepare(sql);
    // A default QVariant is invalid, so queries without :valore bind nothing.
    if (valore.isValid())
        query.bindValue(QStringLiteral(":valore"), valore);
    if (!query.exec())
        return {QStringLiteral("errore: ") + query.lastError().text()};
    while (query.next())
        valori.append(query.value(0).toString());
    return valori;
}

} // namespace

// Three connections, one each for the pupils' role and for the teachers of 4B and 4C. Checks of
// the real contents go through m_server.superutente().
class TestServerLaboratorio : public QObject
{
    Q_OBJECT

    ServerLaboratorio m_server;
    QSqlDatabase m_alunni;
    QSqlDatabase m_docente4B;
    QSqlDatabase m_docente4C;

    // Anna and Bruno in 4B, Anna and Carla in 4C: one Anna per class.
    void classi()
    {
        // Five practices: 4B has Anna on the 2nd and 3rd and Bruno on the 2nd, and 4C has Anna on
        // the 4th and Carla on the 5th. That makes four pupils, because the two Annas are in
        // different classes.
        for (const auto &[classe, alunno, g] : {std::tuple{"4B", "Anna", 2},
                                                {"4B", "Anna", 3},
                                                {"4B", "Bruno", 2},
                                                {"4C", "Anna", 4},
                                                {"4C", "Carla", 5}}) {
            QSqlQuery query =
                aggiungi(m_alunni, QString::fromLatin1(classe), unaPratica(QString::fromLatin1(alunno), g));
            // Each must return true, because each practice is new.
            QVERIFY2(query.next() && query.value(0).toBool(), qPrintable(query.lastError().text()));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Skipped without PostgreSQL, except in CI, where it fails.
        const QString perche = PostgresFixture::unavailableReason();
        if (!perche.isEmpty()) {
            if (runningInCi())
                QFAIL(qPrintable(perche));
            QSKIP(qPrintable(perche));
        }
        QVERIFY2(m_server.prepara(), qPrintable(m_server.errore()));
        // Each connection gets its own name, "alunni", "4B" or "4C", so the three can be open at
        // the same time.
        m_alunni = m_server.connetti(QStringLiteral("alunni"), QString::fromLatin1(ServerLaboratorio::ruoloAlunni),
                                     QString::fromUtf8(ServerLaboratorio::passwordAlunni));
        QVERIFY2(m_alunni.isOpen(), qPrintable(m_alunni.lastError().text()));
        const QString password = QString::fromLatin1(ServerLaboratorio::passwordDocente);
        m_docente4B =
            m_server.connetti(QStringLiteral("4B"), QString::fromLatin1(ServerLaboratorio::docente4B), password);
        QVERIFY2(m_docente4B.isOpen(), qPrintable(m_docente4B.lastError().text()));
        m_docente4C =
            m_server.connetti(QStringLiteral("4C"), QString::fromLatin1(ServerLaboratorio::docente4C), password);
        QVERIFY2(m_docente4C.isOpen(), qPrintable(m_docente4C.lastError().text()));
    }

    // Empty before every test. classi() then gives the same five practices each time.
    void init() { QVERIFY(m_server.svuota()); }

    void aPracticeSentTwiceIsStoredOnce()
    {
        const EsercitazioneRegistrata e = unaPratica(QStringLiteral("Anna"), 2);
        QSqlQuery prima = aggiungi(m_alunni, QStringLiteral("4B"), e);
        QVERIFY2(prima.next(), qPrintable(prima.lastError().text()));
        QCOMPARE(prima.value(0).toBool(), true);
        QSqlQuery seconda = aggiungi(m_alunni, QStringLiteral("4B"), e);
        QVERIFY2(seconda.next(), qPrintable(seconda.lastError().text()));
        // The second call returns false and adds nothing: one practice with 3 answers, 2 lines and
        // one pupil.
        QCOMPARE(seconda.value(0).toBool(), false);

        QCOMPARE(m_server.conta(QStringLiteral("SELECT count(*) FROM registro.esercitazioni")), 1);
        QCOMPARE(m_server.conta(QStringLiteral("SELECT count(*) FROM registro.risposte")), 3);
        QCOMPARE(m_server.conta(QStringLiteral("SELECT count(*) FROM registro.righe")), 2);
        QCOMPARE(m_server.conta(QStringLiteral("SELECT count(*) FROM registro.alunni")), 1);
        // The operations keep their order and what the pupil met.
        QCOMPARE(colonna(m_server.superutente(),
                         QStringLiteral("SELECT riga || ' ' || prima_giusta || ' ' || secondi || ' ' || date"
                                        " FROM registro.risposte ORDER BY posizione")),
                 QStringList({QStringLiteral("7 x 8 = ? true 2.5 [\"0\"]"), QStringLiteral("6 x 9 = ? false 7 [\"0\"]"),
                              QStringLiteral("56 : 8 = ? true 3 [\"0\"]")}));
        // The time is compared in UTC to the minute, against the practice's own day.
        QCOMPARE(colonna(m_server.superutente(),
                         QStringLiteral("SELECT to_char(quando AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI')"
                                        " FROM registro.esercitazioni")),
                 QStringList{giorno(2026, 3, 2).toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm"))});
    }

    void theSamePracticeInTwoClassesIsStillOne()
    {
        // The id makes a practice; a PC moved to another class's file resends it unchanged.
        const EsercitazioneRegistrata e = unaPratica(QStringLiteral("Anna"), 2);
        QVERIFY(aggiungi(m_alunni, QStringLiteral("4B"), e).next());
        QSqlQuery di4C = aggiungi(m_alunni, QStringLiteral("4C"), e);
        QVERIFY(di4C.next());
        // The second class returns false, and the practice keeps the class it was first stored
        // with.
        QCOMPARE(di4C.value(0).toBool(), false);
        QCOMPARE(colonna(m_server.superutente(), QStringLiteral("SELECT classe FROM registro.esercitazioni")),
                 QStringList{QStringLiteral("4B")});
    }

    void whatTheFunctionRefuses_data()
    {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("id");
        // An unknown class, and a practice with an empty id.
        QTest::newRow("a class the technician never added") << QStringLiteral("5A") << QStringLiteral("x-1");
        QTest::newRow("a practice without an id") << QStringLiteral("4B") << QString();
    }

    void whatTheFunctionRefuses()
    {
        QFETCH(QString, classe);
        QFETCH(QString, id);
        EsercitazioneRegistrata e = unaPratica(QStringLiteral("Anna"), 2);
        e.id = id;
        QSqlQuery query = aggiungi(m_alunni, classe, e);
        // The call fails as a whole: an inactive query with an error, and no practice and not even
        // a pupil row left behind.
        QVERIFY(!query.isActive());
        QVERIFY(query.lastError().isValid());
        QCOMPARE(m_server.conta(QStringLiteral("SELECT count(*) FROM registro.esercitazioni")), 0);
        QCOMPARE(m_server.conta(QStringLiteral("SELECT count(*) FROM registro.alunni")), 0);
    }

    void thePupilsRoleCanDoNothingElse_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("read the practices") << QStringLiteral("SELECT * FROM registro.esercitazioni");
        QTest::newRow("read the pupils") << QStringLiteral("SELECT nome FROM registro.alunni");
        QTest::newRow("read the operations") << QStringLiteral("SELECT count(*) FROM registro.risposte");
        QTest::newRow("read the report lines") << QStringLiteral("SELECT * FROM registro.righe");
        QTest::newRow("read who teaches what") << QStringLiteral("SELECT * FROM registro.docenti");
        QTest::newRow("change a judgement") << QStringLiteral("UPDATE registro.esercitazioni SET giudizio = 'OTTIMO'");
        QTest::newRow("rename a pupil") << QStringLiteral("UPDATE registro.alunni SET nome = 'X'");
        QTest::newRow("delete operations") << QStringLiteral("DELETE FROM registro.risposte");
        QTest::newRow("delete a pupil") << QStringLiteral("DELETE FROM registro.alunni WHERE nome = 'Anna'");
        QTest::newRow("empty a table") << QStringLiteral("TRUNCATE registro.righe");
        QTest::newRow("insert past the function")
            << QStringLiteral("INSERT INTO registro.alunni (classe, nome) VALUES ('4B', 'Intruso')");
        QTest::newRow("a table of its own in the register")
            << QStringLiteral("CREATE TABLE registro.copia (a INTEGER)");
        // A function in public with a built-in's name, which could otherwise be picked up by a
        // lookup.
        QTest::newRow("a function in public to hijack a lookup")
            << QStringLiteral("CREATE FUNCTION public.lower(TEXT) RETURNS TEXT LANGUAGE sql AS 'SELECT $1'");
        QTest::newRow("a temporary table") << QStringLiteral("CREATE TEMP TABLE appunti (a INTEGER)");
    }

    void thePupilsRoleCanDoNothingElse()
    {
        QFETCH(QString, sql);
        classi();
        // 5 after classi().
        const int prima = m_server.conta(QStringLiteral("SELECT count(*) FROM registro.esercitazioni"));
        QSqlQuery query(m_alunni);
        QVERIFY2(!query.exec(sql), "the server let the pupils' role do it");
        // Refused for want of the right, not for a mistake in the statement.
        QCOMPARE(query.lastError().nativeErrorCode(), QStringLiteral("42501"));
        QCOMPARE(m_server.conta(QStringLiteral("SELECT count(*) FROM registro.esercitazioni")), prima);
        QCOMPARE(m_server.conta(QStringLiteral("SELECT count(*) FROM registro.alunni WHERE nome IN ('X', 'Intruso')")),
                 0);
        // Two lines per practice: 10 with the five practices of classi().
        QCOMPARE(m_server.conta(QStringLiteral("SELECT count(*) FROM registro.righe")), 2 * prima);
    }

    void aTeacherSeesOnlyHisOrHerClass_data()
    {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QStringList>("alunni");
        QTest::addColumn<int>("esercitazioni");
        // 4B has three practices (Anna twice, Bruno once), and 4C has two.
        QTest::newRow("4B") << QStringLiteral("4B") << QStringList{QStringLiteral("Anna"), QStringLiteral("Bruno")}
                            << 3;
        QTest::newRow("4C") << QStringLiteral("4C") << QStringList{QStringLiteral("Anna"), QStringLiteral("Carla")}
                            << 2;
    }

    void aTeacherSeesOnlyHisOrHerClass()
    {
        QFETCH(QString, classe);
        QFETCH(QStringList, alunni);
        QFETCH(int, esercitazioni);
        classi();
        // Picks the connection of the teacher of the class under test.
        const QSqlDatabase db = classe == QLatin1String("4B") ? m_docente4B : m_docente4C;
        QCOMPARE(colonna(db, QStringLiteral("SELECT nome FROM registro.alunni ORDER BY nome")), alunni);
        QCOMPARE(colonna(db, QStringLiteral("SELECT DISTINCT classe FROM registro.esercitazioni")),
                 QStringList{classe});
        QCOMPARE(colonna(db, QStringLiteral("SELECT count(*) FROM registro.esercitazioni")),
                 QStringList{QString::number(esercitazioni)});
        // The lines and operations follow their practice.
        QCOMPARE(colonna(db, QStringLiteral("SELECT count(*) FROM registro.risposte")),
                 QStringList{QString::number(3 * esercitazioni)});
        QCOMPARE(colonna(db, QStringLiteral("SELECT count(*) FROM registro.righe")),
                 QStringList{QString::number(2 * esercitazioni)});
        // Asking for the other class by name finds nothing either.
        QCOMPARE(
            colonna(db, QStringLiteral("SELECT count(*) FROM registro.esercitazioni WHERE classe <> :valore"), classe),
            QStringList{QStringLiteral("0")});
        // In the teachers' table, each teacher sees only his or her own class.
        QCOMPARE(colonna(db, QStringLiteral("SELECT classe FROM registro.docenti")), QStringList{classe});
    }

    // Besides reading and deleting, a teacher puts the names of his or her
    // own class right: a pupil added or renamed, a practice given to a pupil.
    void aTeacherCanOnlyReadDeleteAndName_data()
    {
        QTest::addColumn<QString>("sql");
        // Adding a practice belongs to the pupils' role, not the teacher's.
        QTest::newRow("add a practice") << QStringLiteral(
            "SELECT registro.aggiungi_esercitazione('4B', '{\"id\": \"y\", \"quando\": \"2026-03-01T10:00:00Z\"}')");
        QTest::newRow("change a judgement") << QStringLiteral("UPDATE registro.esercitazioni SET giudizio = 'OTTIMO'");
        QTest::newRow("move a practice to another class")
            << QStringLiteral("UPDATE registro.esercitazioni SET classe = '4C'");
        QTest::newRow("move a pupil to another class") << QStringLiteral("UPDATE registro.alunni SET classe = '4C'");
        QTest::newRow("change an answer") << QStringLiteral("UPDATE registro.risposte SET prima_giusta = true");
        QTest::newRow("add a pupil to another class")
            << QStringLiteral("INSERT INTO registro.alunni (classe, nome) VALUES ('4C', 'X')");
        QTest::newRow("teach another class")
            << QStringLiteral("INSERT INTO registro.docenti VALUES ('maestra_b', '4C')");
    }

    void aTeacherCanOnlyReadDeleteAndName()
    {
        QFETCH(QString, sql);
        classi();
        QSqlQuery query(m_docente4B);
        QVERIFY2(!query.exec(sql), "the server let the teacher do it");
        QCOMPARE(query.lastError().nativeErrorCode(), QStringLiteral("42501"));
        // After any refusal, the five practices are still there, none has a nonempty judgement,
        // and no pupil X exists.
        QCOMPARE(m_server.conta(QStringLiteral("SELECT count(*) FROM registro.esercitazioni")), 5);
        QCOMPARE(m_server.conta(QStringLiteral("SELECT count(*) FROM registro.esercitazioni WHERE giudizio <> ''")), 0);
        QCOMPARE(m_server.conta(QStringLiteral("SELECT count(*) FROM registro.alunni WHERE nome = 'X'")), 0);
    }

    void aTeacherDeletesAPupilOfHisOrHerClassOnly()
    {
        classi();
        QSqlQuery query(m_docente4B);
        // Both classes have an Anna, but only 4B's is deleted: one row.
        QVERIFY2(query.exec(QStringLiteral("DELETE FROM registro.alunni WHERE nome = 'Anna'")),
                 qPrintable(query.lastError().text()));
        QCOMPARE(query.numRowsAffected(), 1);
        // Naming the other class deletes nothing.
        QVERIFY(query.exec(QStringLiteral("DELETE FROM registro.alunni WHERE classe = '4C'")));
        QCOMPARE(query.numRowsAffected(), 0);
        // The statement succeeds, but it only reaches 4B's practices. After Anna left, that is
        // Bruno's, with 3 answers.
        QVERIFY(query.exec(QStringLiteral("DELETE FROM registro.risposte")));
        QCOMPARE(
            colonna(m_server.superutente(),
                    QStringLiteral("SELECT a.classe || ' ' || a.nome || ' ' || count(e.id) FROM registro.alunni a"
                                   " LEFT JOIN registro.esercitazioni e ON e.alunno = a.id"
                                   " GROUP BY a.classe, a.nome ORDER BY 1")),
            QStringList({QStringLiteral("4B Bruno 1"), QStringLiteral("4C Anna 1"), QStringLiteral("4C Carla 1")}));
        // Anna of 4B went with her lines; 4C's operations were out of reach.
        QCOMPARE(m_server.conta(QStringLiteral("SELECT count(*) FROM registro.righe")), 3 * 2);
        QCOMPARE(m_server.conta(QStringLiteral("SELECT count(*) FROM registro.risposte r JOIN registro.esercitazioni e"
                                               " ON e.id = r.esercitazione WHERE e.classe = '4C'")),
                 2 * 3);
        // All that is left are 4C's two practices with 3 answers each.
        QCOMPARE(m_server.conta(QStringLiteral("SELECT count(*) FROM registro.risposte")), 2 * 3);
    }

    void aTeacherDeletesWhatIsOlderThanADate()
    {
        classi();
        QSqlQuery query(m_docente4C);
        query.prepare(QStringLiteral("DELETE FROM registro.esercitazioni WHERE quando < :giorno"));
        // Midnight of 5 March in local time, sent as a UTC ISO string.
        query.bindValue(QStringLiteral(":giorno"), giorno(2026, 3, 5, 0).toUTC().toString(Qt::ISODateWithMs));
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        // Only 4C's Anna of the 4th is older. 4B's older practices are out of this teacher's
        // reach.
        QCOMPARE(query.numRowsAffected(), 1);
        // 4C keeps Carla's practice of the 5th; 4B keeps all three, older as they are.
        QCOMPARE(colonna(m_server.superutente(),
                         QStringLiteral("SELECT classe || ' ' || count(*) FROM registro.esercitazioni GROUP BY classe"
                                        " ORDER BY classe")),
                 QStringList({QStringLiteral("4B 3"), QStringLiteral("4C 1")}));
        // 4 remaining practices × 3 answers = 12.
        QCOMPARE(m_server.conta(QStringLiteral("SELECT count(*) FROM registro.risposte")), 4 * 3);
    }

    void aNameWithSqlInItIsStoredAsTyped_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::newRow("a quote and a statement") << QStringLiteral("Robert'); DROP TABLE registro.alunni; --");
        QTest::newRow("double quotes and a semicolon") << QStringLiteral("\"; DELETE FROM registro.risposte; \"");
        QTest::newRow("backslashes and dollars") << QStringLiteral("\\' $$ $1 E'\\x41'");
        QTest::newRow("a JSON fragment") << QStringLiteral("\", \"alunno\": \"Altro");
        // Characters outside the basic plane, which take surrogate pairs in a QString.
        QTest::newRow("letters outside the basic plane") << QStringLiteral("Noè 𝒩");
    }

    void aNameWithSqlInItIsStoredAsTyped()
    {
        QFETCH(QString, nome);
        EsercitazioneRegistrata e = unaPratica(nome, 2);
        e.righe.append(nome);
        e.risposte[0].risposte = {nome};
        QSqlQuery query = aggiungi(m_alunni, QStringLiteral("4B"), e);
        QVERIFY2(query.next() && query.value(0).toBool(), qPrintable(query.lastError().text()));
        QCOMPARE(colonna(m_docente4B, QStringLiteral("SELECT nome FROM registro.alunni")), QStringList{nome});
        QCOMPARE(colonna(m_docente4B, QStringLiteral("SELECT testo FROM registro.righe WHERE posizione = 2")),
                 QStringList{nome});
        // The first operation's answers are kept as a JSON array in the date column.
        const QStringList date =
            colonna(m_docente4B, QStringLiteral("SELECT date FROM registro.risposte WHERE posizione = 0"));
        QCOMPARE(date.size(), 1);
        // elencoDa reads that array back as a list of strings.
        QCOMPARE(elencoDa(QJsonDocument::fromJson(date.first().toUtf8()).array()), QStringList{nome});
        // The text inside the name ran nothing: all three answer rows are still there.
        QCOMPARE(m_server.conta(QStringLiteral("SELECT count(*) FROM registro.risposte")), 3);
    }
};

// No widgets here, so the GUI-less main is enough.
QTEST_GUILESS_MAIN(TestServerLaboratorio)
#include "test_serverlaboratorio.moc"
