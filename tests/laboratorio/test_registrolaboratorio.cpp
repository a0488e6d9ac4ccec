// A lab PC's register: each practice on the PC and then on the school's
// server, once, with the name the pupil typed on the report; and, whatever
// keeps the server from taking it, one sentence in the register view, the
// count of practices waiting, and nothing lost once the fault is mended.

#include "laboratorio/serverlaboratorio.h"
#include "register/esercitazioni.h"
#include "support/ci.h"

#include "platform/registrolaboratorio.h"
#include "platform/registrosqlite.h"
#include "platform/services.h"
#include "platform/testdoubles/manualclock.h"
#include "platform/testdoubles/recordingmessages.h"
#include "platform/testdoubles/recordingprinter.h"
#include "platform/testdoubles/scriptedrandom.h"
#include "registro/frmregistro.h"
#include "registro/rigalaboratorio.h"

#include <QElapsedTimer>
#include <QtTest>

#include <pwd.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Builds the same practice each call: 2 March 2026, one multiplication right at once and one not,
// plus one report line. The empty default name lets a test leave the pupil unnamed and name the
// practice later with assegnaNome.
EsercitazioneRegistrata unaPratica(const QString &alunno = {})
{
    EsercitazioneRegistrata e =
        pratica(alunno, giorno(2026, 3, 2),
                {operazione(QStringLiteral("x"), 7, 8, true, 2), operazione(QStringLiteral("x"), 6, 9, false, 5)});
    // One report line per practice, so each practice adds a single row to the server's lines.
    e.righe = {QStringLiteral("7 x 8 = 56")};
    return e;
}

// One PC: its register in a folder of its own, sending on a short timer.
struct Pc
{
    // Removed together with the Pc, so every Pc starts with an empty register and no outbox file.
    QTemporaryDir cartella;
    std::unique_ptr<RegistroLaboratorio> registro;

    // The outbox is kept beside this file, at the same path with ".da-inviare" added.
    QString percorso() const { return cartella.filePath(QStringLiteral("registro.sqlite")); }

    // Reopening on the same folder acts like a program restart: the new register finds the
    // practices the old one left waiting in the outbox. trattenimento is how long a saved practice
    // is held back before sending. With the 0 ms default, sending starts at once.
    void apri(const ConfigurazioneLaboratorio &c, std::chrono::milliseconds trattenimento = 0ms)
    {
        // Destroys the old register first, so there is never a moment when two registers, and
        // their senders, have the same database and outbox file open.
        registro.reset();
        LetturaLaboratorio lettura;
        lettura.configurazione = c;
        registro = std::make_unique<RegistroLaboratorio>(std::make_unique<RegistroSqlite>(percorso()), lettura,
                                                         percorso() + QStringLiteral(".da-inviare"),
                                                         RegistroLaboratorio::Tempi{trattenimento, 100ms});
    }
    // Dereferences laboratorio() without a check, so both helpers are only for a register opened
    // through apri with a configuration.
    int daInviare() const { return registro->laboratorio()->daInviare; }
    QString messaggio() const { return registro->laboratorio()->messaggio; }
};

// Runs openssl in the folder; false with the reason.
bool openssl(const QString &cartella, const QStringList &argomenti, QString *errore)
{
    // Merged channels put openssl's stderr into readAll, so the reason for a failure reaches the
    // message.
    QProcess p;
    p.setWorkingDirectory(cartella);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), argomenti);
    // Success needs a finish within 30 s, a normal exit and exit code 0. A crash, a timeout or a
    // nonzero code all fill *errore, which must not be null.
    if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    *errore =
        QStringLiteral("openssl %1: %2").arg(argomenti.join(QLatin1Char(' ')), QString::fromLocal8Bit(p.readAll()));
    return false;
}

} // namespace

// One server serves every test. init empties it before each one, and the TLS test runs last
// because it leaves TLS switched on.
class TestRegistroLaboratorio : public QObject
{
    Q_OBJECT

    ServerLaboratorio m_server;
    // Lives as long as the test object, so the CA paths handed to configurations stay valid across
    // the TLS test's two openings.
    QTemporaryDir m_certificati;

    // Counts on the server side, which shows what actually arrived whatever the PC believes it
    // sent.
    int esercitazioniSulServer()
    {
        return m_server.conta(QStringLiteral("SELECT count(*) FROM registro.esercitazioni"));
    }

    // The school's CA and the server's certificate, signed by it for
    // 127.0.0.1, and another CA that did not sign it; TLS on.
    bool accendiTls(QString *errore)
    {
        const QString dir = m_certificati.path();
        // A new P-256 key for each request. -nodes leaves the key unencrypted, so the server can
        // load it without being asked for a passphrase.
        const QStringList ec = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                                QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
        // Two self-signed CAs valid for two days: "scuola" signs the server, and "altra" signs
        // nothing, so verifying against it must fail.
        for (const QString &ca : {QStringLiteral("scuola"), QStringLiteral("altra")}) {
            if (!openssl(dir,
                         QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec
                             + QStringList{QStringLiteral("-keyout"), ca + QStringLiteral(".key"),
                                           QStringLiteral("-out"), ca + QStringLiteral(".pem"), QStringLiteral("-days"),
                                           QStringLiteral("2"), QStringLiteral("-subj"),
                                           QStringLiteral("/CN=CA ") + ca},
                         errore))
                return false;
        }
        QFile estensioni(QDir(dir).filePath(QStringLiteral("server.ext")));
        if (!estensioni.open(QIODevice::WriteOnly) || estensioni.write("subjectAltName=IP:127.0.0.1\n") <= 0)
            return false;
        estensioni.close();
        if (!openssl(dir,
                     QStringList{QStringLiteral("req")} + ec
                         + QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
                                       QStringLiteral("server.csr"), QStringLiteral("-subj"),
                                       QStringLiteral("/CN=127.0.0.1")},
                     errore)
            || !openssl(dir,
                        {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                         QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("scuola.pem"),
                         QStringLiteral("-CAkey"), QStringLiteral("scuola.key"), QStringLiteral("-CAcreateserial"),
                         QStringLiteral("-out"), QStringLiteral("server.pem"), QStringLiteral("-days"),
                         QStringLiteral("2"), QStringLiteral("-extfile"), QStringLiteral("server.ext")},
                        errore))
            return false;
        // The server's own files, where it may read them: its key its alone.
        const QString destinazione = m_server.pg.folder();
        for (const QString &f : {QStringLiteral("server.pem"), QStringLiteral("server.key")}) {
            const QString a = QDir(destinazione).filePath(f);
            // QFile::copy does not overwrite an existing file, so the copy left by an earlier run
            // is removed first.
            QFile::remove(a);
            // Owner-only permissions, because PostgreSQL refuses a private key that its group or
            // others can read.
            if (!QFile::copy(QDir(dir).filePath(f), a)
                || !QFile::setPermissions(a, QFile::ReadOwner | QFile::WriteOwner)) {
                *errore = QStringLiteral("cannot copy %1").arg(f);
                return false;
            }
            // When the test runs as root, the postgres user gets the files so the server process
            // can read them. Otherwise they stay with the test's own user.
            if (::geteuid() == 0) {
                const passwd *postgres = ::getpwnam("postgres");
                if (!postgres || ::chown(QFile::encodeName(a).constData(), postgres->pw_uid, postgres->pw_gid) != 0) {
                    *errore = QStringLiteral("cannot give %1 to postgres").arg(f);
                    return false;
                }
            }
        }
        // ALTER SYSTEM writes the settings and pg_reload_conf applies them. The server therefore
        // switches TLS on without a restart.
        if (!m_server.pg.psql({QStringLiteral("-c"), QStringLiteral("ALTER SYSTEM SET ssl = on"), QStringLiteral("-c"),
                               QStringLiteral("ALTER SYSTEM SET ssl_cert_file = '%1/server.pem'").arg(destinazione),
                               QStringLiteral("-c"),
                               QStringLiteral("ALTER SYSTEM SET ssl_key_file = '%1/server.key'").arg(destinazione),
                               QStringLiteral("-c"), QStringLiteral("SELECT pg_reload_conf()")})) {
            *errore = m_server.pg.error();
            return false;
        }
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Without PostgreSQL the whole case is skipped locally and fails in CI.
        QSKIP_OR_FAIL_IN_CI(PostgresFixture::unavailableReason());
        QVERIFY2(m_server.prepara(), qPrintable(m_server.errore()));
    }

    // Each test begins with no practices on the server, so the absolute counts below hold.
    void init() { QVERIFY(m_server.svuota()); }

    void aPracticeGoesWithTheNameTypedOnTheReport()
    {
        Pc pc;
        // A one-hour hold: within the test only a name or a later practice can release the
        // practice.
        pc.apri(m_server.configurazione(), 1h);
        const EsercitazioneRegistrata e = unaPratica();
        // Fatto here means saved on the PC. The server has not been reached yet.
        QCOMPARE(pc.registro->salva(e), Esito::Fatto);
        // On the PC at once; held back from the server while a name may come.
        QVERIFY(pc.registro->esercitazione(e.id));
        QCOMPARE(pc.daInviare(), 1);
        // 400 ms is four times the 100 ms sending timer, so a hold that did not work would already
        // show up as a row.
        QTest::qWait(400);
        QCOMPARE(esercitazioniSulServer(), 0);
        // A name with a quote and a statement in it. The expected value below shows it stored with
        // the first letter upper case and the rest lower: "o'brien'); DELETE …" becomes
        // "O'brien'); delete …".
        const QString nome = QStringLiteral("o'brien'); DELETE FROM registro.alunni; --");
        // Naming ends the hold, and the practice goes out with the name.
        QCOMPARE(pc.registro->assegnaNome(e.id, nome), Esito::Fatto);
        QTRY_COMPARE(esercitazioniSulServer(), 1);
        QTRY_COMPARE(pc.daInviare(), 0);
        QVERIFY(pc.messaggio().isEmpty());
        QSqlQuery query(m_server.superutente());
        QVERIFY(query.exec(QStringLiteral("SELECT a.nome FROM registro.esercitazioni e"
                                          " JOIN registro.alunni a ON a.id = e.alunno")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("O'brien'); delete from registro.alunni; --"));
        QCOMPARE(pc.registro->alunni(), QStringList{QStringLiteral("O'brien'); delete from registro.alunni; --")});
        // Two operations in unaPratica give two answer rows.
        QCOMPARE(m_server.conta(QStringLiteral("SELECT count(*) FROM registro.risposte")), 2);
    }

    void theNextPracticeLetsTheOneBeforeGo()
    {
        Pc pc;
        pc.apri(m_server.configurazione(), 1h);
        const EsercitazioneRegistrata prima = unaPratica(QStringLiteral("Anna"));
        const EsercitazioneRegistrata seconda = unaPratica(QStringLiteral("Bruno"));
        // Both held for an hour. Saving Bruno's releases Anna's, so only one reaches the server.
        pc.registro->salva(prima);
        pc.registro->salva(seconda);
        QTRY_COMPARE(esercitazioniSulServer(), 1);
        // The sender drops its file once the server has answered, a moment after the row is there.
        QTRY_COMPARE(pc.daInviare(), 1);
        // Saved again (a retry), it lets the second go and is held once more, as a copy.
        pc.registro->salva(prima);
        QTRY_COMPARE(esercitazioniSulServer(), 2);
        QTRY_COMPARE(pc.daInviare(), 1);
        // The hold ends with the program: the next start sends what it left, which the server has already.
        pc.apri(m_server.configurazione(), 0ms);
        QTRY_COMPARE(pc.daInviare(), 0);
        QCOMPARE(esercitazioniSulServer(), 2);
        QCOMPARE(m_server.conta(QStringLiteral("SELECT count(*) FROM registro.risposte")), 4);
        // Two saves of one id leave one practice in the PC's register too.
        QCOMPARE(pc.registro->esercitazioni(QStringLiteral("Anna")).size(), 1);
    }

    void whenTheServerCannotTakeThem_data()
    {
        QTest::addColumn<QString>("guasto");
        QTest::addColumn<QString>("frase"); // a part of the sentence for the teacher
        // Each fault is paired with a fragment of the Italian sentence the teacher must see for
        // it.
        QTest::newRow("a wrong password")
            << QStringLiteral("password") << QStringLiteral("non accetta il ruolo lab_prova");
        QTest::newRow("an unreachable host") << QStringLiteral("host") << QStringLiteral("non risponde");
        QTest::newRow("verify-full and a server without TLS")
            << QStringLiteral("tls") << QStringLiteral("non usa connessioni cifrate");
        QTest::newRow("a class the server does not know")
            << QStringLiteral("classe") << QStringLiteral("non c'è la classe 5A");
    }

    void whenTheServerCannotTakeThem()
    {
        QFETCH(QString, guasto);
        QFETCH(QString, frase);
        ConfigurazioneLaboratorio c = m_server.configurazione();
        QTemporaryDir cartella;
        // Each branch spoils one setting of the working configuration and keeps the rest.
        if (guasto == QLatin1String("password")) {
            c.passwordAlunni = QStringLiteral("sbagliata");
        } else if (guasto == QLatin1String("host")) {
            // TEST-NET-1: routed nowhere; the connection's own timeout ends the wait.
            c.host = QStringLiteral("192.0.2.1");
        } else if (guasto == QLatin1String("tls")) {
            // verify-full against an empty CA file. Opening it for writing is enough to create it
            // with no certificate in it.
            c.tls = ModoTls::VerificaCompleta;
            c.ca = cartella.filePath(QStringLiteral("ca.pem"));
            QFile ca(c.ca);
            QVERIFY(ca.open(QIODevice::WriteOnly));
        } else {
            // 5A is a class the server was never given.
            c.classe = QStringLiteral("5A");
        }
        Pc pc;
        // No hold, so sending, and failing, starts right away.
        pc.apri(c);
        QElapsedTimer salvataggio;
        salvataggio.start();
        const EsercitazioneRegistrata e = unaPratica(QStringLiteral("Anna"));
        QCOMPARE(pc.registro->salva(e), Esito::Fatto);
        // The time is only logged. The check that matters is that salva returns Fatto before the
        // server fails.
        qInfo("the save took %.1f ms", double(salvataggio.nsecsElapsed()) / 1e6);
        // 15 s, because the unreachable host only gives up when the connection's own timeout runs
        // out.
        QTRY_VERIFY2_WITH_TIMEOUT(pc.messaggio().contains(frase), qPrintable(pc.messaggio()), 15000);
        // The sentence must be a single line.
        QVERIFY2(!pc.messaggio().contains(QLatin1Char('\n')), qPrintable(pc.messaggio()));
        // The failure loses nothing: the practice waits in the outbox and stays in the PC's
        // register.
        QCOMPARE(pc.daInviare(), 1);
        QVERIFY(pc.registro->esercitazione(e.id));
        QCOMPARE(esercitazioniSulServer(), 0);

        // The view tells the teacher, with the settings and never a password.
        {
            // Test doubles for clock, random, printers and messages, with today fixed at 3 March
            // 2026.
            ManualClock clock;
            ScriptedRandom random{{0.0}};
            RecordingPrinterProvider printers;
            RecordingMessages messages;
            Services services{clock, random, printers, messages};
            FrmRegistro finestra(*pc.registro, services, [] { return giorno(2026, 3, 3); });
            QVERIFY(finestra.laboratorio());
            const QString testo = finestra.laboratorio()->text();
            QVERIFY2(testo.contains(frase), qPrintable(testo));
            // The waiting count is shown in words, here for one practice.
            QVERIFY2(testo.contains(QStringLiteral("1 esercitazione aspetta su questo computer")), qPrintable(testo));
            QVERIFY2(testo.contains(QStringLiteral("server %1, porta %2, database registro").arg(c.host).arg(c.porta)),
                     qPrintable(testo));
            QVERIFY2(testo.contains(QStringLiteral("classe %1").arg(c.classe)), qPrintable(testo));
            QVERIFY(!testo.contains(c.passwordAlunni));
            // The accessible name repeats the visible text, so a screen reader says the same
            // thing.
            QCOMPARE(finestra.laboratorio()->accessibleName(), testo);
        }

        // The technician mends the file: what waited goes, once.
        pc.apri(m_server.configurazione());
        QTRY_COMPARE(esercitazioniSulServer(), 1);
        QTRY_COMPARE(pc.daInviare(), 0);
        QVERIFY(pc.messaggio().isEmpty());
        // The working configuration's class is 4B, as the expected ending shows. With nothing
        // waiting, the sentence says that everything is on the server.
        QVERIFY2(testoLaboratorio(*pc.registro)
                     .endsWith(QStringLiteral("classe 4B. Tutte le esercitazioni di questo"
                                              " computer sono sul server.")),
                 qPrintable(testoLaboratorio(*pc.registro)));
    }

    // The sending thread yields to the screens by its nice value, never by
    // idle scheduling: a busy machine starves an idle thread for many
    // seconds, and an ordinary user's thread cannot leave idle scheduling,
    // so at close it did not end in time and crashed in the teardown.
    void theSendingThreadCannotBeStarved()
    {
        Pc pc;
        pc.apri(m_server.configurazione());
        // Waits until the practice has been sent, so the sending thread certainly exists when
        // /proc is read.
        pc.registro->salva(unaPratica(QStringLiteral("Anna")));
        QTRY_COMPARE(pc.daInviare(), 0);
        QStringList campi;
        // Each thread of this process has a directory under /proc/self/task.
        const QDir task(QStringLiteral("/proc/self/task"));
        for (const QString &tid : task.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile nome(task.filePath(tid + QStringLiteral("/comm")));
            QFile stat(task.filePath(tid + QStringLiteral("/stat")));
            // comm holds at most 15 characters, and "invio al server" is exactly 15, so the whole
            // name fits. If several threads match, the last one read wins.
            if (nome.open(QIODevice::ReadOnly) && nome.readAll().startsWith("invio al server")
                && stat.open(QIODevice::ReadOnly)) {
                // The fields after the name in brackets, from the third (state) on.
                const QByteArray riga = stat.readAll();
                // The name in brackets may contain spaces or ')', so the split starts after the
                // last ')'. The +2 skips ") ", which makes index 0 field 3 (state), index 16 field
                // 19 (nice) and index 38 field 41 (policy).
                campi = QString::fromLatin1(riga.mid(riga.lastIndexOf(')') + 2)).split(QLatin1Char(' '));
            }
        }
        // Also catches the case where no thread matched, because campi is then empty.
        QVERIFY2(campi.size() > 38, "no sending thread");
        QCOMPARE(campi.at(38).toInt(), SCHED_OTHER); // policy
        QCOMPARE(campi.at(16).toInt(), 10);          // nice
    }

    // A plain RegistroSqlite, with no lab, gets no lab label in the view.
    void aRegisterOnThePcShowsNoLab()
    {
        QTemporaryDir cartella;
        RegistroSqlite registro(cartella.filePath(QStringLiteral("registro.sqlite")));
        ManualClock clock;
        ScriptedRandom random{{0.0}};
        RecordingPrinterProvider printers;
        RecordingMessages messages;
        Services services{clock, random, printers, messages};
        FrmRegistro finestra(registro, services, [] { return giorno(2026, 3, 3); });
        QVERIFY(!finestra.laboratorio());
        // A lab file that cannot be used: its sentence, and the register on the PC.
        LetturaLaboratorio lettura;
        // A reading that carries only an error and no configuration.
        lettura.errore = QStringLiteral("Nel file laboratorio.ini manca la classe.");
        Pc pc;
        RegistroLaboratorio guasto(std::make_unique<RegistroSqlite>(pc.percorso()), lettura,
                                   pc.percorso() + QStringLiteral(".da-inviare"));
        // The pupil's work is still saved locally, and no outbox file is created, because there is
        // nowhere to send it.
        QCOMPARE(guasto.salva(unaPratica()), Esito::Fatto);
        QCOMPARE(guasto.esercitazioni(QString()).size(), 1);
        QVERIFY(!QFileInfo::exists(pc.percorso() + QStringLiteral(".da-inviare")));
        FrmRegistro conGuasto(guasto, services, [] { return giorno(2026, 3, 3); });
        QVERIFY(conGuasto.laboratorio());
        // The label shows the file's error word for word.
        QCOMPARE(conGuasto.laboratorio()->text(), lettura.errore);
    }

    // Last: it leaves TLS on.
    void theSchoolsCaAndNoOther()
    {
        // Requires openssl. Any failure message from it is printed by QVERIFY2.
        QString errore;
        QVERIFY2(accendiTls(&errore), qPrintable(errore));
        ConfigurazioneLaboratorio c = m_server.configurazione();
        c.tls = ModoTls::VerificaCompleta;
        // The server's certificate was signed by "scuola", not by "altra", so verification must
        // fail.
        c.ca = m_certificati.filePath(QStringLiteral("altra.pem"));
        Pc pc;
        pc.apri(c);
        pc.registro->salva(unaPratica(QStringLiteral("Anna")));
        QTRY_VERIFY2(pc.messaggio().contains(QStringLiteral("non si fa riconoscere con il certificato della scuola")),
                     qPrintable(pc.messaggio()));
        QCOMPARE(pc.daInviare(), 1);
        QCOMPARE(esercitazioniSulServer(), 0);
        // Same folder, with the school's CA: the waiting practice goes once the certificate is
        // recognised.
        c.ca = m_certificati.filePath(QStringLiteral("scuola.pem"));
        pc.apri(c);
        QTRY_COMPARE(esercitazioniSulServer(), 1);
        QTRY_COMPARE(pc.daInviare(), 0);
        QVERIFY(pc.messaggio().isEmpty());
    }
};

// QTEST_MAIN rather than the GUI-less main, because FrmRegistro creates widgets.
QTEST_MAIN(TestRegistroLaboratorio)
#include "test_registrolaboratorio.moc"
