// The register keeps practices as written and answers the teacher's views
// with figures worked out by hand on a small class.
//
// The views run on both back ends with the same figures: the PC's SQLite
// file, written through salva(), and, with TRAINER_REGISTRO=server, the
// school's server on a private PostgreSQL, written by the lab's path (the
// pupils' role and its one function) and read by a teacher's role. What
// belongs to one back end alone skips on the other.

#include "laboratorio/serverlaboratorio.h"
#include "register/esercitazioni.h"
#include "support/ci.h"

#include "model/ripasso.h"
#include "platform/invioserver.h"
#include "platform/registroserver.h"
#include "platform/registrosqlite.h"
#include "platform/segreto.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <random>

#include <pwd.h>
#include <unistd.h>

// Checks the teacher's register against figures worked out by hand: once on the PC's SQLite file,
// and, when TRAINER_REGISTRO is server, once on a PostgreSQL server prepared by ServerLaboratorio.
// Most slots go through m_registro and write through scrivi(), so one test body feeds either back
// end. Whether m_server is null is the one switch, read by the SOLO_ macros, unAltro() and
// scrivi(). Before each slot, init() builds a fresh register, either emptying the server or making
// a new temporary folder, and cleanup() drops it again. The class written by riempi() feeds most
// views, and data-driven slots pair each _data table with one set of checks.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(FiltroRisposte)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
// The class, with the date the views are asked on: 10 December 2026 at noon.
// The last four weeks start on 12 November at noon, the four before on 15 October.
const QDateTime adesso = giorno(2026, 12, 10, 12);

// Holds the ids of the seven practices riempi() wrote, named after its local variables. So p7,
// Anna's oldest, is the third written, not the seventh.
struct Classe
{
    QString p1, p2, p7, p3, p4, p5, p6;
};

using Scrittura = std::function<Esito(const EsercitazioneRegistrata &)>;

// Writes the small class through the given callback and returns the ids. Each write's Esito is
// dropped, so a failed write shows only as wrong figures in the views that follow. Twenty-two
// answers are written in all: p1 4, p2 2, p7 1, p3 10, p4 2, p5 2, p6 1.
Classe riempi(const Scrittura &scrivi)
{
    Classe c;
    const QString x = QStringLiteral("x");
    const QString piu = QStringLiteral("+");
    // Anna: a recent practice, one in the four weeks before (left early), an old one.
    EsercitazioneRegistrata p1 = pratica(QStringLiteral("Anna"), giorno(2026, 12, 1),
                                         {operazione(x, 7, 8, true, 2.0), operazione(x, 6, 7, false, 5.0),
                                          operazione(x, 7, 8, true, 4.0), operazione(piu, 3, 4, true, 1.0)});
    // Set before the write: p1 is the only practice marked as a review, which aPupilsPractices
    // reads back.
    p1.ripasso = true;
    // The trailing false leaves this practice unfinished. That is why Anna has two finished of
    // three in theClassRows and why aPupilsPractices reads it back as not finished.
    const EsercitazioneRegistrata p2 =
        pratica(QStringLiteral("Anna"), giorno(2026, 10, 20),
                {operazione(x, 7, 8, false, 6.0), operazione(x, 6, 7, false, 8.0)}, false);
    const EsercitazioneRegistrata p7 =
        pratica(QStringLiteral("Anna"), giorno(2026, 9, 1), {operazione(piu, 3, 4, false, 9.0)});
    // Bruno: ten recent additions, three right.
    QVector<RispostaRegistrata> dieci;
    // Answer i takes i seconds and only the first three are right. That gives 3 of 10 and a median
    // of 5.5 over 1..10, and all three right ones count as fluent under a 3 s threshold.
    for (int i = 1; i <= 10; ++i)
        dieci.append(operazione(piu, 2, 3, i <= 3, i));
    const EsercitazioneRegistrata p3 = pratica(QStringLiteral("Bruno"), giorno(2026, 12, 5), dieci);
    // Carla: all right before, half right now.
    const EsercitazioneRegistrata p4 = pratica(QStringLiteral("Carla"), giorno(2026, 11, 1),
                                               {operazione(x, 7, 8, true, 2.5), operazione(x, 6, 7, true, 3.0)});
    const EsercitazioneRegistrata p5 = pratica(QStringLiteral("Carla"), giorno(2026, 12, 8),
                                               {operazione(x, 7, 8, false, 4.0), operazione(x, 6, 7, true, 2.0)});
    // Nobody's name.
    const EsercitazioneRegistrata p6 = pratica(QString(), giorno(2026, 12, 9), {operazione(x, 7, 8, false, 1.0)});
    // The nameless practice is written last. It joins no pupil's row, yet it still counts in the
    // grids and the export.
    for (const EsercitazioneRegistrata &e : {p1, p2, p7, p3, p4, p5, p6})
        scrivi(e);
    // The order matches Classe's fields, so c.p7 is Anna's oldest practice.
    return {p1.id, p2.id, p7.id, p3.id, p4.id, p5.id, p6.id};
}

// A grid as "tipo a b tries right fluent median pupils", a cell a line.
QStringList descritte(const QVector<CellaFatto> &celle)
{
    QStringList testi;
    // Each number prints in arg's default form, so a median of 4.0 reads 4 and 3.25 reads 3.25. A
    // cell with no pupil listed ends in a blank after the median, as the expected strings show.
    for (const CellaFatto &c : celle)
        testi.append(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                         .arg(c.tipo)
                         .arg(c.a)
                         .arg(c.b)
                         .arg(c.tentativi)
                         .arg(c.giusteSubito)
                         .arg(c.fluenti)
                         .arg(c.secondiMediani)
                         .arg(c.alunniInDifficolta.join(QLatin1Char(','))));
    return testi;
}

// What only one back end has skips on the other.
#define SOLO_SQLITE(perche)                                                                                            \
    do {                                                                                                               \
        if (m_server)                                                                                                  \
            QSKIP(perche);                                                                                             \
    } while (false)
// Like SOLO_SQLITE, this is a do-while, so it reads as one statement. QSKIP returns from the
// calling slot, so both macros belong at the top of a test slot, before anything is written, and
// only inside TestRegistro members, where m_server exists.
#define SOLO_SERVER()                                                                                                  \
    do {                                                                                                               \
        if (!m_server)                                                                                                 \
            QSKIP("the school's server only: run with TRAINER_REGISTRO=server");                                       \
    } while (false)

// Only the exact value server selects the server run. An unset variable, or any other value, runs
// on SQLite.
bool sulServer()
{
    return qEnvironmentVariable("TRAINER_REGISTRO") == QLatin1String("server");
}

// Runs openssl in cartella; empty, or what went wrong.
QString openssl(const QString &cartella, const QStringList &argomenti)
{
    // Output and errors are merged, so the message carries openssl's own complaint. A failure to
    // start, the one-minute timeout, a crash or a non-zero exit each give a message; success gives
    // the empty string.
    QProcess processo;
    processo.setWorkingDirectory(cartella);
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(QStringLiteral("openssl"), argomenti);
    if (!processo.waitForFinished(60000) || processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0)
        return QStringLiteral("openssl %1: %2")
            .arg(argomenti.join(QLatin1Char(' ')), QString::fromLocal8Bit(processo.readAll()));
    return {};
}

// The school's CA (ca.pem), the server's certificate for 127.0.0.1 signed by
// it (server.crt, server.key), and a CA of nobody's (altra.pem). Empty, or
// what went wrong.
QString certificati(const QString &cartella)
{
    QFile estensioni(QDir(cartella).filePath(QStringLiteral("server.ext")));
    if (!estensioni.open(QIODevice::WriteOnly) || estensioni.write("subjectAltName = IP:127.0.0.1\n") <= 0)
        return QStringLiteral("cannot write server.ext");
    estensioni.close();
    // The keys are EC keys on the P-256 curve, written without a passphrase (-nodes) so the server
    // can load its key without being asked for one.
    const QStringList chiave{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                             QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // Order matters: the third step signs the second step's request with the first step's key and
    // CA. The fourth is a self-signed CA unrelated to the rest, which theSchoolsCertificate offers
    // as the wrong CA. Every certificate is valid for two days.
    const QList<QStringList> passi{
        QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + chiave
            + QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                          QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                          QStringLiteral("-subj"), QStringLiteral("/CN=Scuola di prova")},
        QStringList{QStringLiteral("req")} + chiave
            + QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
                          QStringLiteral("server.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")},
        {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("server.csr"),
         QStringLiteral("-CA"), QStringLiteral("ca.pem"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
         QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
         QStringLiteral("server.ext"), QStringLiteral("-out"), QStringLiteral("server.crt")},
        QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + chiave
            + QStringList{QStringLiteral("-keyout"), QStringLiteral("altra.key"), QStringLiteral("-out"),
                          QStringLiteral("altra.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                          QStringLiteral("-subj"), QStringLiteral("/CN=Un'altra scuola")},
    };
    // Stops at the first failing step and returns its message. Files from earlier steps stay in
    // the folder.
    for (const QStringList &passo : passi) {
        const QString errore = openssl(cartella, passo);
        if (!errore.isEmpty())
            return errore;
    }
    return {};
}

// Collects every file under the folder, hidden ones and subfolders included, so the SQLite journal
// files are searched too.
QStringList fileDellaCartella(const QString &cartella)
{
    QStringList file;
    QDirIterator it(cartella, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        file.append(it.next());
    return file;
}
} // namespace

// One QtTest object runs every slot in declaration order, each between init() and cleanup().
// Data-driven slots run once per row of their _data table, and every row gets a fresh init().
class TestRegistro : public QObject
{
    Q_OBJECT

private:
    // A new temporary folder for each slot, removed in cleanup(). On SQLite it holds the register
    // file; on the server it holds certificates and, in whatTheTeachersSideDoesNot, a PC register.
    std::unique_ptr<QTemporaryDir> m_cartella;
    // The register under test: RegistroSqlite on percorso(), or the 4B teacher's RegistroServer.
    std::unique_ptr<Registro> m_registro;
    // The server run only: the server, and the lab's sending to class 4B.
    std::unique_ptr<ServerLaboratorio> m_server;
    // Made in init() for every server slot, and the way scrivi() puts practices on the server.
    std::unique_ptr<InvioServer> m_invio;

    // The file sits in a dati subfolder that the temporary folder does not have, so the register
    // opening it has to make that folder. onlyTheUserCanReadIt checks the mode that folder gets.
    QString percorso() const { return QDir(m_cartella->path()).filePath(QStringLiteral("dati/registro.sqlite")); }

    // The teacher of 4B, who also teaches 4C: the class opened, not the role, keeps 4C out.
    std::unique_ptr<RegistroServer> docente(
        const QString &ruolo = QString::fromLatin1(ServerLaboratorio::docente4B),
        const QString &password = QString::fromLatin1(ServerLaboratorio::passwordDocente)) const
    {
        // Opens a new register with the given role and password on each call.
        // aTeacherSeesOnlyTheClassOpened passes another role to test who may open 4B.
        return std::make_unique<RegistroServer>(m_server->configurazione(), ruolo, password);
    }
    // Another register on the same data, as the next run, or another teacher's PC, opens it.
    std::unique_ptr<Registro> unAltro() const
    {
        // Never returns m_registro itself, so a read through it goes through a second register on
        // the same server or file.
        if (m_server)
            return docente();
        return std::make_unique<RegistroSqlite>(percorso());
    }
    // A practice goes in as each back end takes one: salva() on the PC, the lab's sending on the server.
    Esito scrivi(const EsercitazioneRegistrata &e)
    {
        // On SQLite the Esito is salva()'s own, IdMancante included. On the server any outcome but
        // Salvata becomes NonDisponibile, so server tests see only Fatto or NonDisponibile from
        // here.
        if (!m_server)
            return m_registro->salva(e);
        // The trainer gives every practice its name as the register keeps
        // names before the practice leaves the PC; the server takes it as sent.
        EsercitazioneRegistrata inviata = e;
        // A copy, so the caller's practice keeps the name as typed for its own comparisons.
        inviata.alunno = normalizzaNome(e.alunno);
        return m_invio->invia(inviata) == EsitoInvio::Salvata ? Esito::Fatto : Esito::NonDisponibile;
    }
    Classe riempi()
    {
        // Binds scrivi(), so the shared fixture writes through whichever back end this run uses.
        return ::riempi([this](const EsercitazioneRegistrata &e) { return scrivi(e); });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The SQLite run needs no set-up: m_server stays null, and every server-only slot skips.
        if (!sulServer())
            return;
        // An empty reason lets the run go on, as with the openssl check in theSchoolsCertificate.
        QSKIP_OR_FAIL_IN_CI(PostgresFixture::unavailableReason());
        m_server = std::make_unique<ServerLaboratorio>();
        QVERIFY2(m_server->prepara(), qPrintable(m_server->errore()));
        // Makes the 4B teacher's role a teacher of 4C as well, the case
        // aTeacherSeesOnlyTheClassOpened depends on.
        QVERIFY2(m_server->script({QStringLiteral("docente"), QString::fromLatin1(ServerLaboratorio::docente4B),
                                   QStringLiteral("4C")}),
                 qPrintable(m_server->errore()));
    }
    // Stops the server once, after the last slot.
    void cleanupTestCase() { m_server.reset(); }

    void init()
    {
        // A fresh folder for every slot and row, so SQLite tests never share a file.
        m_cartella = std::make_unique<QTemporaryDir>();
        QVERIFY(m_cartella->isValid());
        if (m_server) {
            // Every server slot starts from an empty register. That lets each slot count from its
            // own writes, for example seven practices after riempi() in whenTheServerCannotBeRead.
            QVERIFY(m_server->svuota());
            m_invio = std::make_unique<InvioServer>(m_server->configurazione());
            m_registro = docente();
        } else {
            m_registro = std::make_unique<RegistroSqlite>(percorso());
        }
        // A register that does not open ready with an empty message fails the slot before its body
        // runs.
        QCOMPARE(m_registro->stato(), StatoRegistro::Pronto);
        QVERIFY2(m_registro->messaggio().isEmpty(), qPrintable(m_registro->messaggio()));
    }
    void cleanup()
    {
        // The register goes first, so its file and connection close before the folder holding them
        // is removed.
        m_registro.reset();
        m_invio.reset();
        m_cartella.reset();
    }

    // Every field of a practice and of its answers must come back through a second register, with
    // the instant to the millisecond and empty strings kept in place.
    void aWholePracticeReadsBackAsWritten()
    {
        EsercitazioneRegistrata e =
            pratica(QStringLiteral("Anna"), QDateTime(QDate(2026, 12, 1), QTime(9, 30, 15, 250)), {});
        e.nomeOperazione = QStringLiteral("DIVISIONI");
        e.codiceOperazione = 7;
        e.obiettivo = 3;
        e.livello = 2;
        e.secondiTotali = 184;
        e.giudizio = QStringLiteral("Bene, ma puoi fare di più");
        // An empty line in the middle must survive, not be dropped or merged with its neighbours.
        e.righe = {QStringLiteral("  56 :  7 =   8   r."), QString(), QStringLiteral("  . :  4 =   9   r.  32* 36")};
        e.finita = false;
        e.ripasso = true;
        RispostaRegistrata prima = operazione(QStringLiteral(":"), 56, 7, true, 2.25);
        prima.modello = 8;
        prima.incognita = QStringLiteral("segno");
        prima.riga = QStringLiteral("56 ? 7 = 8");
        prima.risposte = {QStringLiteral(":")};
        RispostaRegistrata seconda = operazione(QStringLiteral(":"), 36, 4, false, 11.5);
        // An empty answer between two others: both the order and the blank must survive.
        seconda.risposte = {QStringLiteral("32"), QString(), QStringLiteral("36")};
        seconda.aiutoOfferto = true;
        seconda.aiutoAccettato = true;
        seconda.rifiuti = 2;
        seconda.intervento = true;
        seconda.soluzioneMostrata = true;
        e.risposte = {prima, seconda, operazione(QStringLiteral(":"), 9, 3, true, 0.5)};

        QCOMPARE(scrivi(e), Esito::Fatto);
        QCOMPARE(m_registro->inAttesa(), 0);

        // Read by a second register on the same data, as the next run would.
        const std::unique_ptr<Registro> altro = unAltro();
        Registro &letto = *altro;
        const std::optional<EsercitazioneRegistrata> r = letto.esercitazione(e.id);
        QVERIFY(r);
        QCOMPARE(r->id, e.id);
        QCOMPARE(r->quando, e.quando);
        QCOMPARE(r->nomeOperazione, e.nomeOperazione);
        QCOMPARE(r->codiceOperazione, 7);
        QCOMPARE(r->obiettivo, 3);
        QCOMPARE(r->livello, 2);
        QCOMPARE(r->secondiTotali, 184);
        QCOMPARE(r->giudizio, e.giudizio);
        QCOMPARE(r->righe, e.righe);
        // righe() on its own must agree with the lines carried inside the whole practice.
        QCOMPARE(letto.righe(e.id), e.righe);
        QCOMPARE(r->finita, false);
        QCOMPARE(r->ripasso, true);
        QCOMPARE(r->alunno, QStringLiteral("Anna"));
        QCOMPARE(r->risposte.size(), 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(r->risposte.at(i) == e.risposte.at(i), qPrintable(QString::number(i)));
        // An unknown id gives no practice at all, not an empty one.
        QVERIFY(!letto.esercitazione(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    }

    // The second salva() with the same id still reports Fatto but changes nothing. The first
    // write's empty judgement and single answer stay, so a practice sent twice is kept once.
    void theSamePracticeTwiceIsStoredOnce()
    {
        SOLO_SQLITE("salva() is the PC's; the lab's tests send a practice twice to the server");
        EsercitazioneRegistrata e =
            pratica(QStringLiteral("Anna"), giorno(2026, 12, 1), {operazione(QStringLiteral("x"), 7, 8, true, 2)});
        QCOMPARE(m_registro->salva(e), Esito::Fatto);
        EsercitazioneRegistrata ancora = e;
        ancora.giudizio = QStringLiteral("un altro");
        ancora.risposte.append(operazione(QStringLiteral("x"), 6, 7, true, 2));
        QCOMPARE(m_registro->salva(ancora), Esito::Fatto);

        QCOMPARE(m_registro->esercitazioni(QStringLiteral("Anna")).size(), 1);
        const std::optional<EsercitazioneRegistrata> r = m_registro->esercitazione(e.id);
        QVERIFY(r);
        QCOMPARE(r->giudizio, QString());
        QCOMPARE(r->risposte.size(), 1);
        QCOMPARE(m_registro->risposte({}).size(), 1);

        // A practice without an id is refused with IdMancante, and nothing is left waiting.
        ancora.id.clear();
        QCOMPARE(m_registro->salva(ancora), Esito::IdMancante);
        QCOMPARE(m_registro->inAttesa(), 0);
    }

    // The rows pin down the name rule. Blanks are trimmed at both ends, the first character
    // becomes upper case and every other character lower case. Inner blanks, quotes, semicolons
    // and SQL text are kept as written, and a name made only of blanks becomes empty, which means
    // no name.
    void namesAreKeptAsTyped_data()
    {
        QTest::addColumn<QString>("scritto");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("blanks at the ends") << QStringLiteral("  mario \t") << QStringLiteral("Mario");
        QTest::newRow("capitals") << QStringLiteral("ROSSI") << QStringLiteral("Rossi");
        QTest::newRow("two words") << QStringLiteral("maria  ROSA") << QStringLiteral("Maria  rosa");
        QTest::newRow("accent first") << QStringLiteral("élodie") << QStringLiteral("Élodie");
        QTest::newRow("quotes and semicolons")
            << QStringLiteral("d'amico; \"nino\"") << QStringLiteral("D'amico; \"nino\"");
        // Must come back as text with only its case changed, and must leave every table in place,
        // which the fresh register at the end of the slot checks.
        QTest::newRow("sql") << QStringLiteral("'); DROP TABLE alunni;--")
                             << QStringLiteral("'); drop table alunni;--");
        // An emoji has no upper case and stays first as it is, but the letters after it are still
        // lowered.
        QTest::newRow("emoji first") << QStringLiteral("\U0001F600 gIOIA") << QStringLiteral("\U0001F600 gioia");
        QTest::newRow("only blanks") << QStringLiteral("   ") << QString();
    }

    void namesAreKeptAsTyped()
    {
        QFETCH(QString, scritto);
        QFETCH(QString, atteso);
        QCOMPARE(normalizzaNome(scritto), atteso);

        // Typed at the end of a practice, and also given with the practice itself.
        const EsercitazioneRegistrata e =
            pratica(QString(), giorno(2026, 12, 1), {operazione(QStringLiteral("+"), 1, 2, true, 1)});
        QCOMPARE(scrivi(e), Esito::Fatto);
        // Both ways a name enters must give the same stored name: assegnaNome on a nameless
        // practice, and a name carried inside the practice written.
        QCOMPARE(m_registro->assegnaNome(e.id, scritto), Esito::Fatto);
        const EsercitazioneRegistrata f = pratica(scritto, giorno(2026, 12, 2), {});
        QCOMPARE(scrivi(f), Esito::Fatto);

        QCOMPARE(m_registro->esercitazione(e.id)->alunno, atteso);
        QCOMPARE(m_registro->esercitazione(f.id)->alunno, atteso);
        // An empty expected name adds no pupil. Both practices stay nameless, and esercitazioni
        // with the empty name still finds the two of them.
        QCOMPARE(m_registro->alunni(), atteso.isEmpty() ? QStringList() : QStringList{atteso});
        QCOMPARE(m_registro->esercitazioni(atteso).size(), 2);
        // Every table still there, and readable by a fresh register.
        const std::unique_ptr<Registro> ancora = unAltro();
        QCOMPARE(ancora->stato(), StatoRegistro::Pronto);
        // Only e carries an answer, so the export has exactly one row, under the normalised name.
        QCOMPARE(ancora->risposte({}).size(), 1);
        QCOMPARE(ancora->risposte({}).first().alunno, atteso);
    }

    // Every path normalises names the same way. "marco" and "MARCO " become the one pupil Marco,
    // while Marcoo stays apart until it is merged.
    void namesAreRenamedAndMerged()
    {
        const QVector<RispostaRegistrata> una{operazione(QStringLiteral("x"), 2, 2, true, 1)};
        const EsercitazioneRegistrata a = pratica(QString(), giorno(2026, 12, 1), una);
        const EsercitazioneRegistrata b = pratica(QString(), giorno(2026, 12, 2), una);
        const EsercitazioneRegistrata c = pratica(QString(), giorno(2026, 12, 3), una);
        for (const EsercitazioneRegistrata &e : {a, b, c})
            QCOMPARE(scrivi(e), Esito::Fatto);
        QCOMPARE(m_registro->assegnaNome(a.id, QStringLiteral("marco")), Esito::Fatto);
        QCOMPARE(m_registro->assegnaNome(b.id, QStringLiteral("MARCO ")), Esito::Fatto);
        QCOMPARE(m_registro->assegnaNome(c.id, QStringLiteral("Marcoo")), Esito::Fatto);
        QCOMPARE(m_registro->alunni(), (QStringList{QStringLiteral("Marco"), QStringLiteral("Marcoo")}));
        // An unknown practice id gives NonTrovato and names nothing.
        QCOMPARE(m_registro->assegnaNome(QStringLiteral("nessuna"), QStringLiteral("Marco")), Esito::NonTrovato);

        // Merging moves Marcoo's practice to Marco and drops Marcoo, so the same merge a second
        // time finds nothing.
        QCOMPARE(m_registro->unisci(QStringLiteral("Marcoo"), QStringLiteral("Marco")), Esito::Fatto);
        QCOMPARE(m_registro->alunni(), QStringList{QStringLiteral("Marco")});
        QCOMPARE(m_registro->esercitazioni(QStringLiteral("Marco")).size(), 3);
        QCOMPARE(m_registro->unisci(QStringLiteral("Marcoo"), QStringLiteral("Marco")), Esito::NonTrovato);

        // The new name is normalised too: "  marco ROSSI" is stored as "Marco rossi", and every
        // practice follows it.
        QCOMPARE(m_registro->rinomina(QStringLiteral("Marco"), QStringLiteral("  marco ROSSI")), Esito::Fatto);
        QCOMPARE(m_registro->alunni(), QStringList{QStringLiteral("Marco rossi")});
        QCOMPARE(m_registro->esercitazione(c.id)->alunno, QStringLiteral("Marco rossi"));
        // After the rename the old name Marco no longer exists.
        QCOMPARE(m_registro->rinomina(QStringLiteral("Marco"), QStringLiteral("Luca")), Esito::NonTrovato);
        QCOMPARE(m_registro->rinomina(QStringLiteral("Marco rossi"), QStringLiteral("  ")), Esito::NomeVuoto);

        // A second pupil: renaming onto that name is refused, merging is the way.
        QCOMPARE(m_registro->assegnaNome(a.id, QStringLiteral("Luca")), Esito::Fatto);
        // The clash is found after normalisation: "luca" matches the existing Luca.
        QCOMPARE(m_registro->rinomina(QStringLiteral("Marco rossi"), QStringLiteral("luca")), Esito::NomeGiaPresente);
        // A name left without practices leaves the register.
        QCOMPARE(m_registro->assegnaNome(a.id, QString()), Esito::Fatto);
        QCOMPARE(m_registro->alunni(), QStringList{QStringLiteral("Marco rossi")});
        QCOMPARE(m_registro->esercitazioni(QString()).size(), 1);
        QCOMPARE(m_registro->esercitazioni(QString()).first().id, a.id);
    }

    // Rows come one per named pupil, ordered by name; the nameless practice makes no row.
    void theClassRows()
    {
        riempi();
        const QVector<RigaClasse> righe = m_registro->classe(adesso);
        QCOMPARE(righe.size(), 3);

        // Anna: 7 answers, 3 right; seconds 1 2 4 5 6 8 9; recent 3 of 4 right, the four weeks before 0 of 2.
        const RigaClasse &anna = righe.at(0);
        QCOMPARE(anna.alunno, QStringLiteral("Anna"));
        QCOMPARE(anna.esercitazioni, 3);
        QCOMPARE(anna.finite, 2);
        QCOMPARE(anna.ultima, giorno(2026, 12, 1));
        // Precision is taken over all of Anna's answers, not only her recent ones, so p7's wrong
        // 3+4 counts too.
        QCOMPARE(anna.precisione, 3.0 / 7.0);
        QCOMPARE(anna.secondiMediani, 5.0);
        QVERIFY(anna.andamento);
        // The change is recent precision minus earlier precision: 0.75 − 0 = 0.75. She rises and
        // has only 4 recent answers, so she needs no help despite 3 of 7 overall.
        QCOMPARE(*anna.andamento, 0.75);
        QVERIFY(!anna.serveAiuto);

        // Bruno: 3 of 10 right, seconds 1..10, nothing in the four weeks before.
        const RigaClasse &bruno = righe.at(1);
        QCOMPARE(bruno.alunno, QStringLiteral("Bruno"));
        QCOMPARE(bruno.esercitazioni, 1);
        QCOMPARE(bruno.precisione, 0.3);
        QCOMPARE(bruno.secondiMediani, 5.5);
        // No answers in the four weeks before leave andamento empty, not zero.
        QVERIFY(!bruno.andamento);
        // Help comes from low precision alone: 10 recent answers at 0.3, below 0.6.
        QVERIFY(bruno.serveAiuto);

        // Carla: 3 of 4 right, seconds 2 2.5 3 4; from 2 of 2 to 1 of 2.
        const RigaClasse &carla = righe.at(2);
        QCOMPARE(carla.alunno, QStringLiteral("Carla"));
        QCOMPARE(carla.esercitazioni, 2);
        QCOMPARE(carla.finite, 2);
        QCOMPARE(carla.precisione, 0.75);
        QCOMPARE(carla.secondiMediani, 2.75);
        QVERIFY(carla.andamento);
        // 0.5 − 1.0 gives −0.5, a drop well past a fifth, so Carla needs help with only two recent
        // answers.
        QCOMPARE(*carla.andamento, -0.5);
        QVERIFY(carla.serveAiuto);
    }

    // The rows trace serveAiuto's thresholds. Low precision asks for help only from 10 recent
    // answers and only below 0.6, with 0.6 itself fine. A drop of 0.2 or more asks for help
    // whatever the count, and −0.19 does not.
    void theNeedsHelpRule_data()
    {
        QTest::addColumn<int>("recenti");
        QTest::addColumn<double>("precisione");
        QTest::addColumn<std::optional<double>>("andamento");
        QTest::addColumn<bool>("aiuto");
        QTest::newRow("few answers, low") << 9 << 0.1 << std::optional<double>() << false;
        QTest::newRow("enough answers, low") << 10 << 0.59 << std::optional<double>() << true;
        QTest::newRow("enough answers, at the threshold") << 10 << 0.6 << std::optional<double>() << false;
        QTest::newRow("a drop of a fifth") << 2 << 0.8 << std::optional<double>(-0.2) << true;
        QTest::newRow("a smaller drop") << 20 << 0.8 << std::optional<double>(-0.19) << false;
        QTest::newRow("rising") << 20 << 0.7 << std::optional<double>(0.3) << false;
    }

    void theNeedsHelpRule()
    {
        SOLO_SQLITE("the rule reads no register: once, in the PC's run, is enough");
        QFETCH(int, recenti);
        QFETCH(double, precisione);
        QFETCH(std::optional<double>, andamento);
        QFETCH(bool, aiuto);
        QCOMPARE(serveAiuto(recenti, precisione, andamento), aiuto);
    }

    // Each cell counts the answers to one fact (tipo, a, b) that pass the filter. A pupil without
    // a name is never listed among those in difficulty, even where their answer counts in the
    // tries.
    void theFactsGrid_data()
    {
        QTest::addColumn<FiltroRisposte>("filtro");
        QTest::addColumn<QStringList>("attese"); // tipo a b tries right fluent median pupils
        // Worked example for 7x8 over everybody: answers in 1, 2, 2.5, 4, 4 and 6 s give the
        // median (2.5 + 4) / 2 = 3.25. Only 2 and 2.5 are both right and within 3 s, so it has two
        // fluent.
        FiltroRisposte per;
        per.tipo = QStringLiteral("x");
        // 6x7: wrong 5 and 8 (Anna), right 3 and 2 (Carla); 7x8: right 2, 4 and wrong 6 (Anna),
        // right 2.5 and wrong 4 (Carla), wrong 1 (no name). Fluent means within 3 s, 3 s included.
        QTest::newRow("multiplication, everybody")
            << per << QStringList{QStringLiteral("x 6 7 4 2 2 4 Anna"), QStringLiteral("x 7 8 6 3 2 3.25 Anna,Carla")};
        FiltroRisposte dalPrimo = per;
        dalPrimo.dal = QDate(2026, 12, 1);
        // From 1 December only Anna's p1 and Carla's p5, plus the nameless p6, remain. 6x7 has 5
        // and 2 s, median 3.5; 7x8 has 1, 2, 4 and 4 s, median 3, and now only Carla, with 0 of 1,
        // is listed.
        QTest::newRow("multiplication from 1 December")
            << dalPrimo << QStringList{QStringLiteral("x 6 7 2 1 1 3.5 Anna"), QStringLiteral("x 7 8 4 2 1 3 Carla")};
        FiltroRisposte anna = per;
        anna.alunno = QStringLiteral("Anna");
        // al includes its own day, so Anna's 20 October practice is kept and her 1 December one is
        // not. Her September addition is left out by tipo.
        anna.al = QDate(2026, 10, 20);
        QTest::newRow("Anna up to 20 October")
            << anna << QStringList{QStringLiteral("x 6 7 1 0 0 8 Anna"), QStringLiteral("x 7 8 1 0 0 6 Anna")};
        FiltroRisposte somme;
        somme.tipo = QStringLiteral("+");
        // 2+3 counts three fluent because the third right answer takes exactly 3 s and the
        // threshold includes it.
        QTest::newRow("addition, everybody")
            << somme << QStringList{QStringLiteral("+ 2 3 10 3 3 5.5 Bruno"), QStringLiteral("+ 3 4 2 1 1 5 Anna")};
        FiltroRisposte senzaNome;
        // An alunno set to the empty string selects only nameless practices, and an unset tipo
        // takes every kind. The one cell left names no pupil.
        senzaNome.alunno = QString();
        QTest::newRow("no name") << senzaNome << QStringList{QStringLiteral("x 7 8 1 0 0 1 ")};
    }

    void theFactsGrid()
    {
        QFETCH(FiltroRisposte, filtro);
        QFETCH(QStringList, attese);
        riempi();
        QCOMPARE(descritte(m_registro->fatti(filtro, 3.0)), attese);
    }

    // The grid keeps its own counts: they follow every change of names and every deletion.
    void theGridFollowsNamesAndDeletions_data()
    {
        // Each row applies one change after riempi() and reads the multiplication grid through the
        // given pupil filter. A grid that kept stale counts would show theFactsGrid's cells
        // instead.
        QTest::addColumn<QString>("azione");
        QTest::addColumn<std::optional<QString>>("alunno");
        QTest::addColumn<QStringList>("attese"); // tipo a b tries right fluent median pupils
        // Naming p6 "carla" joins its wrong 7x8 in 1 s to Carla's 2.5 and 4 s, giving 3 tries and
        // a median of 2.5. Her 6x7, 2 of 2 right, lists nobody.
        QTest::newRow("a name given to the nameless practice")
            << QStringLiteral("nome") << std::optional<QString>(QStringLiteral("Carla"))
            << QStringList{QStringLiteral("x 6 7 2 2 2 2.5 "), QStringLiteral("x 7 8 3 1 1 2.5 Carla")};
        // The same action read through the nameless filter: once p6 is named, no cell is left.
        QTest::newRow("the nameless practice named, nothing left without a name")
            << QStringLiteral("nome") << std::optional<QString>(QString()) << QStringList{};
        // Carla's 7x8 answers in 2.5 and 4 s join Anna's 2, 4 and 6 s: five tries, sorted 2, 2.5,
        // 4, 4, 6, median 4. The nameless answer stays outside Anna's filter.
        QTest::newRow("Carla merged into Anna")
            << QStringLiteral("unisci") << std::optional<QString>(QStringLiteral("Anna"))
            << QStringList{QStringLiteral("x 6 7 4 2 2 4 Anna"), QStringLiteral("x 7 8 5 3 2 4 Anna")};
        // With no alunno filter, only Carla's answers and the nameless one remain, giving the same
        // cells as the naming row.
        QTest::newRow("Anna deleted") << QStringLiteral("cancella") << std::optional<QString>()
                                      << QStringList{QStringLiteral("x 6 7 2 2 2 2.5 "),
                                                     QStringLiteral("x 7 8 3 1 1 2.5 Carla")};
        // Deleting before 1 November removes p7 and p2 but keeps p4 of 1 November. 6x7 then has 5,
        // 3 and 2 s, median 3; 7x8 has 1, 2, 2.5, 4 and 4 s, median 2.5.
        QTest::newRow("before 1 November deleted")
            << QStringLiteral("vecchie") << std::optional<QString>()
            << QStringList{QStringLiteral("x 6 7 3 2 2 3 Anna"), QStringLiteral("x 7 8 5 3 2 2.5 Carla")};
    }

    // riempi() runs before the action, so every action finds the full class, and c.p6 is the
    // nameless practice.
    void theGridFollowsNamesAndDeletions()
    {
        QFETCH(QString, azione);
        QFETCH(std::optional<QString>, alunno);
        QFETCH(QStringList, attese);
        const Classe c = riempi();
        if (azione == QLatin1String("nome"))
            QCOMPARE(m_registro->assegnaNome(c.p6, QStringLiteral("carla")), Esito::Fatto);
        else if (azione == QLatin1String("unisci"))
            QCOMPARE(m_registro->unisci(QStringLiteral("Carla"), QStringLiteral("Anna")), Esito::Fatto);
        else if (azione == QLatin1String("cancella"))
            QCOMPARE(m_registro->cancellaAlunno(QStringLiteral("Anna")), Esito::Fatto);
        else
            QCOMPARE(m_registro->cancellaPrimaDi(QDate(2026, 11, 1)), Esito::Fatto);
        FiltroRisposte filtro;
        filtro.tipo = QStringLiteral("x");
        filtro.alunno = alunno;
        QCOMPARE(descritte(m_registro->fatti(filtro, 3.0)), attese);
    }

    // Dario's facts, threshold 3 s, returns after 1, 3, 7 and 21 days:
    //   2x3 wrong 1 Dec, fluent 2 and 3 Dec: back 6 Dec;
    //   4x5 fluent only, 1, 2, 5, 12 Nov and 3 Dec: back 24 Dec;
    //   6x7 right but slow once, 1 Oct: back 2 Oct;
    //   8x9 fluent 4 Dec, the first time: back 5 Dec;
    //   9x9 wrong 1 Sep, fluent 20 and 21 Nov and 1 Dec: back 8 Dec.
    // Elena's wrong 2x3 of 5 Dec is hers alone.
    void theFactsDueToday_data()
    {
        QTest::addColumn<QDate>("oggi");
        QTest::addColumn<int>("dovuti");
        // The count grows as each return date arrives. On 5 December 6x7 (due since 2 October) and
        // 8x9 are due; on 6 December 2x3 joins them; on 8 December 9x9; on 24 December 4x5, making
        // all five.
        QTest::newRow("5 December") << QDate(2026, 12, 5) << 2;
        QTest::newRow("6 December") << QDate(2026, 12, 6) << 3;
        QTest::newRow("8 December") << QDate(2026, 12, 8) << 4;
        QTest::newRow("24 December") << QDate(2026, 12, 24) << 5;
    }

    void theFactsDueToday()
    {
        QFETCH(QDate, oggi);
        QFETCH(int, dovuti);
        const QString x = QStringLiteral("x");
        const QString dario = QStringLiteral("Dario");
        // Right in 2 s, which is fluent under the 3 s threshold the comment above works with.
        auto fluente = [&x](int a, int b) { return operazione(x, a, b, true, 2.0); };
        const QVector<EsercitazioneRegistrata> pratiche{
            pratica(dario, giorno(2026, 9, 1), {operazione(x, 9, 9, false, 4.0)}),
            pratica(dario, giorno(2026, 10, 1), {operazione(x, 6, 7, true, 5.0)}),
            pratica(dario, giorno(2026, 11, 1), {fluente(4, 5)}),
            pratica(dario, giorno(2026, 11, 2), {fluente(4, 5)}),
            pratica(dario, giorno(2026, 11, 5), {fluente(4, 5)}),
            pratica(dario, giorno(2026, 11, 12), {fluente(4, 5)}),
            pratica(dario, giorno(2026, 11, 20), {fluente(9, 9)}),
            pratica(dario, giorno(2026, 11, 21), {fluente(9, 9)}),
            pratica(dario, giorno(2026, 12, 1), {operazione(x, 2, 3, false, 2.0), fluente(9, 9)}),
            pratica(dario, giorno(2026, 12, 2), {fluente(2, 3)}),
            pratica(dario, giorno(2026, 12, 3), {fluente(2, 3), fluente(4, 5)}),
            pratica(dario, giorno(2026, 12, 4), {fluente(8, 9)}),
            pratica(QStringLiteral("Elena"), giorno(2026, 12, 5), {operazione(x, 2, 3, false, 9.0)}),
        };
        for (const EsercitazioneRegistrata &e : pratiche)
            QCOMPARE(scrivi(e), Esito::Fatto);
        // Elena's wrong 2x3 is written but must not add to Dario's count, and a pupil with no
        // practices has nothing due.
        QCOMPARE(dovutiOggi(*m_registro, dario, oggi), dovuti);
        QCOMPARE(dovutiOggi(*m_registro, QStringLiteral("Nessuno"), oggi), 0);
    }

    void theReviewReadsEachAnswerAtItsInstant_data()
    {
        // fine and inizio are the last and first millisecond of adjacent days, so an instant read
        // back even a millisecond off would cross midnight.
        QTest::addColumn<QDateTime>("sbagliata");
        QTest::addColumn<QDateTime>("fluente"); // invalid: none
        QTest::addColumn<QDateTime>("dal");
        const QDateTime fine(QDate(2026, 12, 1), QTime(23, 59, 59, 999));
        const QDateTime inizio(QDate(2026, 12, 2), QTime(0, 0));
        // In every row, both answers written must come back with their exact instants. That holds
        // whether dal falls weeks after the wrong answer, as in the first row, or months after it,
        // as in the last.
        QTest::newRow("left alone since") << fine << QDateTime() << QDateTime(QDate(2026, 12, 20), QTime(0, 0));
        QTest::newRow("a recent restart") << fine << inizio << QDateTime(QDate(2026, 11, 20), QTime(0, 0));
        QTest::newRow("an old restart") << QDateTime(QDate(2026, 6, 1), QTime(0, 0)) << fine
                                        << QDateTime(QDate(2026, 11, 20), QTime(0, 0));
    }

    // Each answer the review is handed carries its practice's instant to the
    // millisecond: at either end of a day, a little off is another day.
    void theReviewReadsEachAnswerAtItsInstant()
    {
        QFETCH(QDateTime, sbagliata);
        QFETCH(QDateTime, fluente);
        QFETCH(QDateTime, dal);
        const QString x = QStringLiteral("x");
        QCOMPARE(scrivi(pratica(QStringLiteral("Anna"), sbagliata, {operazione(x, 7, 8, false, 2.0)})), Esito::Fatto);
        if (fluente.isValid())
            QCOMPARE(scrivi(pratica(QStringLiteral("Anna"), fluente, {operazione(x, 7, 8, true, 2.0)})), Esito::Fatto);
        QStringList letti;
        // Each answer becomes a line carrying its instant to the millisecond. Sorting leaves the
        // order in which perRipasso returns them unchecked.
        for (const TentativoRegistrato &t : m_registro->perRipasso(QStringLiteral("Anna"), 3.0, dal))
            letti.append(QStringLiteral("%1 %2 %3x%4 %5")
                             .arg(t.quando.toString(Qt::ISODateWithMs), t.tipo)
                             .arg(t.termine1)
                             .arg(t.termine2)
                             .arg(t.primaGiusta ? QStringLiteral("giusta") : QStringLiteral("sbagliata")));
        letti.sort();
        QStringList attesi{QStringLiteral("%1 x 7x8 sbagliata").arg(sbagliata.toString(Qt::ISODateWithMs))};
        if (fluente.isValid())
            attesi.append(QStringLiteral("%1 x 7x8 giusta").arg(fluente.toString(Qt::ISODateWithMs)));
        QCOMPARE(letti, attesi);
    }

    // The register hands the review only what decides each fact's return;
    // the answer must be the one the whole history gives. A year of seeded
    // practices: fluent runs of every length, restarts old and new, facts
    // left alone for weeks, practices at either end of a day.
    void theFactsDueAgreeWithTheWholeHistory()
    {
        // A fixed seed gives the same year of practices on every run and on both back ends, so a
        // failure can be replayed.
        std::mt19937 caso(20261213);
        const QStringList nomi{QStringLiteral("Ada"), QStringLiteral("Bice"), QStringLiteral("Ciro")};
        QHash<QString, QVector<Tentativo>> storie;
        const QDate primo(2025, 9, 15);
        for (int d = 0; d < 270; ++d) {
            // Ada practises every day and Bice on days divisible by 4. Ciro practises in alternate
            // 30-day blocks: days 0–29, 60–89 and so on, skipping the blocks between.
            for (int n = 0; n < nomi.size(); ++n) {
                // One pupil practises daily, one every few days, one in bursts.
                if ((n == 1 && d % 4 != 0) || (n == 2 && (d / 30) % 2 == 1))
                    continue;
                QVector<RispostaRegistrata> operazioni;
                for (int i = 0; i < 6; ++i) {
                    // Factors run from 2 to 5, so sixteen facts come round often enough to build
                    // long fluent runs.
                    const int a = 2 + int(caso() % 4);
                    const int b = 2 + int(caso() % 4);
                    // 2x2 is always fluent; the others right four times in five, 1 to 5 seconds.
                    const bool facile = a == 2 && b == 2;
                    // Through short-circuiting, 2x2 draws no number for right or seconds, so every
                    // later draw depends on this line; changing it changes the whole year.
                    const bool giusta = facile || caso() % 5 != 0;
                    const double secondi = facile ? 1.0 : double(1 + caso() % 5);
                    operazioni.append(operazione(QStringLiteral("x"), a, b, giusta, secondi));
                }
                // The first and the last millisecond of a day too: an instant
                // read back a little off would move the answer to another day.
                static const QTime ore[] = {QTime(0, 0), QTime(9, 0), QTime(23, 59, 59, 999)};
                const EsercitazioneRegistrata e =
                    pratica(nomi.at(n), QDateTime(primo.addDays(d), ore[caso() % 3]), operazioni);
                QCOMPARE(scrivi(e), Esito::Fatto);
                // The same practice feeds the pupil's full history in memory, which contaDovuti
                // counts from without the register.
                aggiungiTentativi(storie[nomi.at(n)], e);
            }
        }
        for (const QString &nome : nomi) {
            // Days 250 to 328, every other day, cover the last twenty practice days and about two
            // months after day 269, the last one, when returns keep falling due with nothing new
            // written.
            for (int d = 250; d < 330; d += 2) {
                const QDate oggi = primo.addDays(d);
                QCOMPARE(dovutiOggi(*m_registro, nome, oggi), contaDovuti(storie.value(nome), oggi));
            }
        }
    }

    // Summaries come oldest first, each with its number of operations, its precision and its
    // median seconds.
    void aPupilsPractices()
    {
        const Classe c = riempi();
        const QVector<RiassuntoEsercitazione> elenco = m_registro->esercitazioni(QStringLiteral("Anna"));
        QCOMPARE(elenco.size(), 3);
        // Oldest first: 1 September (one wrong, 9 s), 20 October (two wrong, 6 and 8 s, left early),
        // 1 December (3 of 4 right, 1 2 4 5 s, a review).
        QCOMPARE(elenco.at(0).id, c.p7);
        QCOMPARE(elenco.at(0).operazioni, 1);
        QCOMPARE(elenco.at(0).precisione, 0.0);
        QCOMPARE(elenco.at(0).secondiMediani, 9.0);
        QCOMPARE(elenco.at(1).id, c.p2);
        QCOMPARE(elenco.at(1).quando, giorno(2026, 10, 20));
        // The median of 6 and 8 s is their mean, 7.
        QCOMPARE(elenco.at(1).secondiMediani, 7.0);
        QVERIFY(!elenco.at(1).finita);
        QCOMPARE(elenco.at(2).id, c.p1);
        QCOMPARE(elenco.at(2).operazioni, 4);
        QCOMPARE(elenco.at(2).precisione, 0.75);
        // p1's 1, 2, 4 and 5 s give a median of (2 + 4) / 2 = 3.
        QCOMPARE(elenco.at(2).secondiMediani, 3.0);
        QVERIFY(elenco.at(2).finita);
        QVERIFY(elenco.at(2).ripasso);
        QVERIFY(!elenco.at(1).ripasso);

        // A median, not a mean: 1, 2 and 9 seconds give 2; and a practice left before any operation.
        const QString x = QStringLiteral("x");
        const EsercitazioneRegistrata storta =
            pratica(QStringLiteral("Dora"), giorno(2026, 12, 2),
                    {operazione(x, 2, 2, true, 9.0), operazione(x, 2, 3, true, 1.0), operazione(x, 2, 4, false, 2.0)});
        // No answers and not finished. Its summary must still give 0 operations and zeros for
        // precision and median, with no division by zero.
        const EsercitazioneRegistrata vuota = pratica(QStringLiteral("Dora"), giorno(2026, 12, 3), {}, false);
        QCOMPARE(scrivi(storta), Esito::Fatto);
        QCOMPARE(scrivi(vuota), Esito::Fatto);
        const QVector<RiassuntoEsercitazione> diDora = m_registro->esercitazioni(QStringLiteral("Dora"));
        QCOMPARE(diDora.size(), 2);
        QCOMPARE(diDora.at(0).secondiMediani, 2.0);
        QCOMPARE(diDora.at(0).precisione, 2.0 / 3.0);
        // Dora's two practices sort by time, so the 2 December one comes first.
        QCOMPARE(diDora.at(1).id, vuota.id);
        QCOMPARE(diDora.at(1).operazioni, 0);
        QCOMPARE(diDora.at(1).precisione, 0.0);
        QCOMPARE(diDora.at(1).secondiMediani, 0.0);
    }

    void answersForTheExport()
    {
        // risposte() gives one row per answer, with the practice id, pupil and instant. Within a
        // practice the answers keep the order written, so p4's 7x8 comes before its 6x7.
        const Classe c = riempi();
        FiltroRisposte carla;
        carla.alunno = QStringLiteral("Carla");
        carla.tipo = QStringLiteral("x");
        // al 30 November excludes p5 of 8 December, leaving only p4's two answers.
        carla.al = QDate(2026, 11, 30);
        const QVector<RispostaEsportata> righe = m_registro->risposte(carla);
        QCOMPARE(righe.size(), 2);
        QCOMPARE(righe.at(0).esercitazione, c.p4);
        QCOMPARE(righe.at(0).alunno, QStringLiteral("Carla"));
        QCOMPARE(righe.at(0).quando, giorno(2026, 11, 1));
        QCOMPARE(righe.at(0).risposta.termine1, 7);
        QCOMPARE(righe.at(1).risposta.termine1, 6);
        QCOMPARE(righe.at(1).risposta.secondi, 3.0);
        // Every answer riempi() wrote, practice by practice: 4 + 2 + 1 + 10 + 2 + 2 + 1 = 22.
        QCOMPARE(m_registro->risposte({}).size(), 4 + 2 + 1 + 10 + 2 + 2 + 1);

        // Handed over one at a time: the caller stops when it has enough.
        int lette = 0;
        // The callback returns true for the first two rows and false at the third, so exactly
        // three are read, and stopping early still counts as success.
        QVERIFY(m_registro->perOgniRisposta({}, [&lette](const RispostaEsportata &) { return ++lette < 3; }));
        QCOMPARE(lette, 3);
        // The rows left behind do not stand in the way of the next view.
        QCOMPARE(m_registro->alunni().size(), 3);
        QCOMPARE(m_registro->risposte(carla).size(), 2);
    }

    void deletingAPupilOrOldPractices()
    {
        // Deleting a pupil takes every practice and answer of that pupil along with the name
        // itself, so a second delete of the same name finds nothing.
        const Classe c = riempi();
        QCOMPARE(m_registro->cancellaAlunno(QStringLiteral("Bruno")), Esito::Fatto);
        QCOMPARE(m_registro->alunni(), (QStringList{QStringLiteral("Anna"), QStringLiteral("Carla")}));
        QVERIFY(!m_registro->esercitazione(c.p3));
        // 22 answers minus Bruno's 10 leave 12.
        QCOMPARE(m_registro->risposte({}).size(), 4 + 2 + 1 + 2 + 2 + 1);
        QCOMPARE(m_registro->cancellaAlunno(QStringLiteral("Bruno")), Esito::NonTrovato);

        // Before 1 November: Anna's of September and October; Carla's of 1 November stays.
        QCOMPARE(m_registro->cancellaPrimaDi(QDate(2026, 11, 1)), Esito::Fatto);
        QVERIFY(!m_registro->esercitazione(c.p7));
        QVERIFY(!m_registro->esercitazione(c.p2));
        QVERIFY(m_registro->esercitazione(c.p4));
        QCOMPARE(m_registro->esercitazioni(QStringLiteral("Anna")).size(), 1);
        // 12 minus p7's 1 and p2's 2 leave 9, and p2's lines are gone with it.
        QCOMPARE(m_registro->risposte({}).size(), 4 + 2 + 2 + 1);
        QVERIFY(m_registro->righe(c.p2).isEmpty());

        // Anna's last practice is of 1 December: she leaves with it.
        QCOMPARE(m_registro->cancellaPrimaDi(QDate(2026, 12, 2)), Esito::Fatto);
        // The cut at 2 December also removes Carla's p4 of 1 November. Her p5 and the nameless p6
        // remain, with 2 + 1 answers.
        QCOMPARE(m_registro->alunni(), QStringList{QStringLiteral("Carla")});
        QCOMPARE(m_registro->risposte({}).size(), 2 + 1);
        // An invalid date deletes nothing and reports NonTrovato.
        QCOMPARE(m_registro->cancellaPrimaDi(QDate()), Esito::NonTrovato);
    }

    // The teacher of 4B also teaches 4C: the register opened on 4B shows
    // nothing of 4C, not even a pupil of the same name, and deletes nothing
    // there; a teacher of 4C alone cannot open 4B.
    void aTeacherSeesOnlyTheClassOpened()
    {
        // riempi() fills 4B through m_invio before anything is sent to 4C.
        SOLO_SERVER();
        const Classe c = riempi();
        // A sender configured for 4C puts a second Anna and a Zeno into the other class.
        InvioServer a4C(m_server->configurazione(QStringLiteral("4C")));
        const EsercitazioneRegistrata diAnna =
            pratica(QStringLiteral("Anna"), giorno(2026, 12, 2), {operazione(QStringLiteral("x"), 7, 8, false, 9.0)});
        const EsercitazioneRegistrata diZeno =
            pratica(QStringLiteral("Zeno"), giorno(2026, 10, 2), {operazione(QStringLiteral("x"), 6, 7, false, 9.0)});
        for (const EsercitazioneRegistrata &e : {diAnna, diZeno})
            QCOMPARE(a4C.invia(e), EsitoInvio::Salvata);

        // 4C's Anna and Zeno stay out. The names and Anna's figures, 3 practices and 3 of 7 right,
        // are exactly those riempi() gave 4B.
        QCOMPARE(m_registro->alunni(),
                 (QStringList{QStringLiteral("Anna"), QStringLiteral("Bruno"), QStringLiteral("Carla")}));
        const QVector<RigaClasse> righe = m_registro->classe(adesso);
        QCOMPARE(righe.size(), 3);
        QCOMPARE(righe.at(0).esercitazioni, 3);
        QCOMPARE(righe.at(0).precisione, 3.0 / 7.0);
        FiltroRisposte per;
        per.tipo = QStringLiteral("x");
        QCOMPARE(descritte(m_registro->fatti(per, 3.0)),
                 (QStringList{QStringLiteral("x 6 7 4 2 2 4 Anna"), QStringLiteral("x 7 8 6 3 2 3.25 Anna,Carla")}));
        QCOMPARE(m_registro->esercitazioni(QStringLiteral("Anna")).size(), 3);
        // Read by id, 4C's practice is as absent as an unknown one, and so are its lines.
        QVERIFY(!m_registro->esercitazione(diAnna.id));
        QVERIFY(m_registro->righe(diAnna.id).isEmpty());
        QCOMPARE(m_registro->risposte({}).size(), 4 + 2 + 1 + 10 + 2 + 2 + 1);
        // perRipasso for Zeno gives nothing, though Zeno has a practice in 4C.
        QCOMPARE(m_registro->perRipasso(QStringLiteral("Zeno"), 3.0, adesso).size(), 0);

        // Names stay in the class too: 4C's practice cannot be given a name
        // from 4B, and a name of 4C is free in 4B.
        QCOMPARE(m_registro->assegnaNome(diZeno.id, QStringLiteral("Bruno")), Esito::NonTrovato);
        QCOMPARE(m_registro->unisci(QStringLiteral("Zeno"), QStringLiteral("Bruno")), Esito::NonTrovato);
        // Once Bruno is renamed Zeno in 4B, merging that Zeno into Anna gives her four practices.
        // The count on the server shows 4C's Zeno still holds his one.
        QCOMPARE(m_registro->rinomina(QStringLiteral("Bruno"), QStringLiteral("Zeno")), Esito::Fatto);
        QCOMPARE(m_registro->unisci(QStringLiteral("Zeno"), QStringLiteral("Anna")), Esito::Fatto);
        QCOMPARE(m_registro->esercitazioni(QStringLiteral("Anna")).size(), 4);
        QCOMPARE(m_server->conta(QStringLiteral("SELECT count(*) FROM registro.alunni a JOIN registro.esercitazioni e"
                                                " ON e.alunno = a.id WHERE a.classe = '4C' AND a.nome = 'Zeno'")),
                 1);

        // 4B's Zeno was merged away, so deleting Zeno finds no one there. Deleting Anna and every
        // practice before 2027 then empties 4B, while 4C keeps its 2 practices and 2 pupils.
        QCOMPARE(m_registro->cancellaAlunno(QStringLiteral("Zeno")), Esito::NonTrovato);
        QCOMPARE(m_registro->cancellaAlunno(QStringLiteral("Anna")), Esito::Fatto);
        QCOMPARE(m_registro->cancellaPrimaDi(QDate(2027, 1, 1)), Esito::Fatto);
        QVERIFY(!m_registro->esercitazione(c.p4));
        QCOMPARE(m_server->conta(QStringLiteral("SELECT count(*) FROM registro.esercitazioni WHERE classe = '4C'")), 2);
        QCOMPARE(m_server->conta(QStringLiteral("SELECT count(*) FROM registro.alunni WHERE classe = '4C'")), 2);
        QCOMPARE(m_server->conta(QStringLiteral("SELECT count(*) FROM registro.esercitazioni WHERE classe = '4B'")), 0);

        // A role that teaches only 4C cannot open the register on 4B, and its message names the
        // class it was refused.
        const std::unique_ptr<RegistroServer> altro = docente(QString::fromLatin1(ServerLaboratorio::docente4C));
        QCOMPARE(altro->stato(), StatoRegistro::NonApribile);
        QVERIFY2(altro->messaggio().contains(QStringLiteral("non è tra i docenti della classe 4B")),
                 qPrintable(altro->messaggio()));
    }

    // Whatever stops the teacher's register, one sentence says what, and
    // every view and action answers as an unusable register does.
    void whenTheServerCannotBeRead_data()
    {
        // Each row names one fault set up in whenTheServerCannotBeRead and a piece of the one-line
        // message that fault must give.
        QTest::addColumn<QString>("guasto");
        QTest::addColumn<QString>("frase"); // a part of the sentence for the teacher
        QTest::newRow("a wrong password")
            << QStringLiteral("password") << QStringLiteral("non accetta l'utente maestra_b con questa password");
        QTest::newRow("nobody listening on the port") << QStringLiteral("porta") << QStringLiteral("non risponde");
        QTest::newRow("verify-full and a server without TLS")
            << QStringLiteral("tls") << QStringLiteral("non usa connessioni cifrate");
        QTest::newRow("a class the technician never added")
            << QStringLiteral("classe") << QStringLiteral("non è tra i docenti della classe 5A");
        QTest::newRow("no such database") << QStringLiteral("database") << QStringLiteral("non c'è il database altro");
        QTest::newRow("the lab's role, no teacher's")
            << QStringLiteral("ruolo") << QStringLiteral("non lascia leggere all'utente lab_prova il registro");
    }

    // verify-full, as a school sets it: the server proves its name with the
    // school's CA, and a certificate of anyone else's is refused with its sentence.
    void theSchoolsCertificate()
    {
        SOLO_SERVER();
        // openssl is needed to make the certificates; an empty reason lets the slot go on.
        QSKIP_OR_FAIL_IN_CI(QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty()
                                ? QStringLiteral("openssl is not installed (Debian package openssl)")
                                : QString());
        const QString cartella = m_cartella->path();
        const QString errore = certificati(cartella);
        QVERIFY2(errore.isEmpty(), qPrintable(errore));
        // The server's own files in its data folder, where it looks by default.
        const QString dati = m_server->pg.folder() + QStringLiteral("/data/");
        for (const QString &nome : {QStringLiteral("server.crt"), QStringLiteral("server.key")}) {
            // QFile::copy does not overwrite, so any earlier file is removed first.
            QFile::remove(dati + nome);
            QVERIFY(QFile::copy(QDir(cartella).filePath(nome), dati + nome));
            // Owner-only mode, because PostgreSQL refuses a private key file that group or others
            // can read.
            QVERIFY(QFile::setPermissions(dati + nome, QFile::ReadOwner | QFile::WriteOwner));
            // Under root the copies belong to root, so they are handed to the postgres user, who
            // owns the server's data.
            if (::geteuid() == 0) {
                const passwd *postgres = ::getpwnam("postgres");
                QVERIFY(postgres
                        && ::chown(QFile::encodeName(dati + nome).constData(), postgres->pw_uid, postgres->pw_gid)
                            == 0);
            }
        }
        ConfigurazioneLaboratorio c = m_server->configurazione();
        // Full verification against the school's CA made by certificati().
        c.tls = ModoTls::VerificaCompleta;
        c.ca = QDir(cartella).filePath(QStringLiteral("ca.pem"));
        const QString ruolo = QString::fromLatin1(ServerLaboratorio::docente4B);
        const QString password = QString::fromLatin1(ServerLaboratorio::passwordDocente);
        QSqlQuery query(m_server->superutente());
        // ssl = on takes effect only at the reload below.
        QVERIFY2(query.exec(QStringLiteral("ALTER SYSTEM SET ssl = on")), qPrintable(query.lastError().text()));
        // Off again for the tests that follow, once the server has read it.
        const auto senzaTls = qScopeGuard([this, c, ruolo, password] {
            QSqlQuery ripristino(m_server->superutente());
            ripristino.exec(QStringLiteral("ALTER SYSTEM RESET ssl"));
            ripristino.exec(QStringLiteral("SELECT pg_reload_conf()"));
            const bool spento = QTest::qWaitFor(
                [&] {
                    return RegistroServer(c, ruolo, password)
                        .messaggio()
                        .contains(QStringLiteral("non usa connessioni cifrate"));
                },
                10000);
            if (!spento)
                qWarning("the server still offers TLS: the tests that follow may fail for it");
        });
        QVERIFY2(query.exec(QStringLiteral("SELECT pg_reload_conf()")), qPrintable(query.lastError().text()));
        // riempi() runs here, after the reload is requested, so the class is already on the server
        // when the certificate checks begin.
        riempi();

        // The server takes its certificate at the reload, a moment later.
        QTRY_VERIFY_WITH_TIMEOUT(RegistroServer(c, ruolo, password).utilizzabile(), 10000);
        QCOMPARE(RegistroServer(c, ruolo, password).alunni().size(), 3);

        ConfigurazioneLaboratorio conAltra = c;
        conAltra.ca = QDir(cartella).filePath(QStringLiteral("altra.pem"));
        // The same server checked against the unrelated CA is refused with the sentence about the
        // school's certificate, and the register shows no pupils.
        RegistroServer altra(conAltra, ruolo, password);
        QCOMPARE(altra.stato(), StatoRegistro::NonApribile);
        QVERIFY2(altra.messaggio().contains(QStringLiteral("non si fa riconoscere con il certificato della scuola")),
                 qPrintable(altra.messaggio()));
        QVERIFY(altra.alunni().isEmpty());
    }

    // Each row breaks one thing in an otherwise good setup, with riempi()'s seven practices on the
    // server. Every view must come back empty and every deletion must be refused, with the data
    // untouched.
    void whenTheServerCannotBeRead()
    {
        SOLO_SERVER();
        QFETCH(QString, guasto);
        QFETCH(QString, frase);
        riempi();
        ConfigurazioneLaboratorio c = m_server->configurazione();
        QString ruolo = QString::fromLatin1(ServerLaboratorio::docente4B);
        QString password = QString::fromLatin1(ServerLaboratorio::passwordDocente);
        if (guasto == QLatin1String("password")) {
            password = QStringLiteral("lavagna-e-gesso");
        } else if (guasto == QLatin1String("porta")) {
            c.porta = 1; // below 1024 and not PostgreSQL's: nothing listens there
        } else if (guasto == QLatin1String("tls")) {
            // verify-full against a CA file created empty, while the server runs without TLS, must
            // give the "no encrypted connections" message.
            c.tls = ModoTls::VerificaCompleta;
            c.ca = m_cartella->filePath(QStringLiteral("ca.pem"));
            QFile ca(c.ca);
            QVERIFY(ca.open(QIODevice::WriteOnly));
        } else if (guasto == QLatin1String("database")) {
            c.database = QStringLiteral("altro");
        } else if (guasto == QLatin1String("ruolo")) {
            // The pupils' role, with its own password, is refused reading the register.
            ruolo = QString::fromLatin1(ServerLaboratorio::ruoloAlunni);
            password = QString::fromUtf8(ServerLaboratorio::passwordAlunni);
        } else {
            // A class the 4B teacher's role was never made a teacher of.
            c.classe = QStringLiteral("5A");
        }
        RegistroServer registro(c, ruolo, password);
        QCOMPARE(registro.stato(), StatoRegistro::NonApribile);
        QVERIFY(!registro.utilizzabile());
        QVERIFY2(registro.messaggio().contains(frase), qPrintable(registro.messaggio()));
        // One sentence: no newline, and never the password that was typed.
        QVERIFY2(!registro.messaggio().contains(QLatin1Char('\n')), qPrintable(registro.messaggio()));
        QVERIFY(!registro.messaggio().contains(password));
        QVERIFY(registro.alunni().isEmpty());
        QVERIFY(registro.classe(adesso).isEmpty());
        QVERIFY(registro.fatti({}).isEmpty());
        // perOgniRisposta reports failure rather than an empty success.
        QVERIFY(!registro.perOgniRisposta({}, [](const RispostaEsportata &) { return true; }));
        QCOMPARE(registro.cancellaAlunno(QStringLiteral("Anna")), Esito::NonDisponibile);
        QCOMPARE(registro.cancellaPrimaDi(QDate(2027, 1, 1)), Esito::NonDisponibile);
        // The refused deletions removed nothing: all seven practices are still there.
        QCOMPARE(m_server->conta(QStringLiteral("SELECT count(*) FROM registro.esercitazioni")), 7);
    }

    // A server that goes away leaves the register closed with its sentence;
    // without the password it does not reopen by itself, a new one does.
    void aServerThatGoesAwayMidway()
    {
        // riempi() writes the class while the server runs, so the register has pupils to lose when
        // it stops.
        SOLO_SERVER();
        riempi();
        QCOMPARE(m_registro->alunni().size(), 3);
        // Back for the tests that follow, and the test's own connection, which broke too, opened again.
        const auto diNuovo = qScopeGuard([this] {
            if (!m_server->pg.running())
                m_server->pg.start();
            QSqlDatabase superutente = QSqlDatabase::database(QStringLiteral("superutente"));
            superutente.close();
            superutente.open();
        });
        // Stopped under an open register: its next read fails and closes it with "non risponde".
        m_server->pg.stop();
        QVERIFY(m_registro->alunni().isEmpty());
        QCOMPARE(m_registro->stato(), StatoRegistro::NonApribile);
        QVERIFY2(m_registro->messaggio().contains(QStringLiteral("non risponde")), qPrintable(m_registro->messaggio()));
        QVERIFY(m_registro->classe(adesso).isEmpty());
        QCOMPARE(m_registro->cancellaAlunno(QStringLiteral("Anna")), Esito::NonDisponibile);
        QVERIFY2(m_server->pg.start(), qPrintable(m_server->pg.error()));
        // The server is back, but riprova() reports NonDisponibile and the register keeps showing
        // nothing. A new register given the password opens the same data.
        QCOMPARE(m_registro->riprova(), Esito::NonDisponibile);
        QVERIFY(m_registro->alunni().isEmpty());
        QCOMPARE(docente()->alunni().size(), 3);
    }

    // A teacher's PC practises into no server; the password that opens the
    // register view is the PC's own.
    void whatTheTeachersSideDoesNot()
    {
        SOLO_SERVER();
        riempi();
        const EsercitazioneRegistrata e = pratica(QStringLiteral("Anna"), giorno(2026, 12, 9), {});
        // salva() on the teacher's side writes nothing: it reports NonDisponibile, and Anna keeps
        // 3 practices.
        QCOMPARE(m_registro->salva(e), Esito::NonDisponibile);
        QVERIFY(!m_registro->esercitazione(e.id));
        QCOMPARE(m_registro->esercitazioni(QStringLiteral("Anna")).size(), 3);

        // Without a local register the server register has no password of its own and cannot set
        // one.
        QVERIFY(!m_registro->haPassword());
        QCOMPARE(m_registro->impostaPassword(QStringLiteral("segreta")), Esito::NonDisponibile);
        // The PC's SQLite register in this slot's folder, passed to the server register as its
        // local one.
        RegistroSqlite locale(percorso());
        RegistroServer conLocale(m_server->configurazione(), QString::fromLatin1(ServerLaboratorio::docente4B),
                                 QString::fromLatin1(ServerLaboratorio::passwordDocente), &locale);
        // Setting the password through the server register stores it in the local one, which
        // verifies it on its own. The check is case-sensitive.
        QCOMPARE(conLocale.impostaPassword(QStringLiteral("segreta")), Esito::Fatto);
        QVERIFY(locale.verificaPassword(QStringLiteral("segreta")));
        QVERIFY(conLocale.haPassword());
        QVERIFY(conLocale.verificaPassword(QStringLiteral("segreta")));
        QVERIFY(!conLocale.verificaPassword(QStringLiteral("Segreta")));
    }

    void theTeachersPassword()
    {
        SOLO_SQLITE("the password stays in the PC's register");
        // Mixed case, an accented capital and symbols, so a comparison that folded case or mangled
        // non-ASCII text would show.
        const QString password = QStringLiteral("Maestra-È-7!");
        QVERIFY(!m_registro->haPassword());
        // An empty password never verifies, before a password is set or after.
        QVERIFY(!m_registro->verificaPassword(QString()));
        QCOMPARE(m_registro->impostaPassword(password), Esito::Fatto);
        QVERIFY(m_registro->haPassword());
        QVERIFY(m_registro->verificaPassword(password));
        QVERIFY(!m_registro->verificaPassword(QStringLiteral("maestra-è-7!")));
        QVERIFY(!m_registro->verificaPassword(QString()));
        // A practice is written so the file and its journal hold more than the password.
        m_registro->salva(pratica(QStringLiteral("Anna"), giorno(2026, 12, 1), {}));

        // Kept across runs, changed, and never on disk in clear, in any file of the folder.
        m_registro.reset();
        // Reopened after the first register closed: the password outlives the run.
        RegistroSqlite ancora(percorso());
        QVERIFY(ancora.verificaPassword(password));
        const QStringList file = fileDellaCartella(m_cartella->path());
        QVERIFY(!file.isEmpty());
        for (const QString &nome : file) {
            const QByteArray byte = contenuto(nome);
            QVERIFY2(!byte.contains(password.toUtf8()), qPrintable(nome));
            // The UTF-16 form in the host's byte order is checked too, as QString holds it, so
            // neither encoding of the password in clear may appear in any file.
            QVERIFY2(!byte.contains(QByteArray(reinterpret_cast<const char *>(password.utf16()), password.size() * 2)),
                     qPrintable(nome));
        }
        // A new password replaces the old one, which then fails.
        QCOMPARE(ancora.impostaPassword(QStringLiteral("nuova")), Esito::Fatto);
        QVERIFY(!ancora.verificaPassword(password));
        QVERIFY(ancora.verificaPassword(QStringLiteral("nuova")));
    }

    void theHashAlone()
    {
        SOLO_SQLITE("the hash reads no register: once, in the PC's run, is enough");
        const QByteArray hash = hashPassword(QStringLiteral("abc"));
        // The hash is in Argon2id's $argon2id$ text form, and the password is absent from that
        // text.
        QVERIFY(hash.startsWith("$argon2id$"));
        QVERIFY(!hash.contains("abc"));
        QVERIFY(verificaHash(hash, QStringLiteral("abc")));
        QVERIFY(!verificaHash(hash, QStringLiteral("abd")));
        // An empty hash never verifies.
        QVERIFY(!verificaHash(QByteArray(), QStringLiteral("abc")));
        // The same password twice gives two hashes: each has its own salt.
        QVERIFY(hashPassword(QStringLiteral("abc")) != hash);
    }

    void theWaitAfterWrongTries_data()
    {
        // Up to two wrong tries bring no wait. From the third the wait doubles, 2^(errors − 3) s:
        // 3 gives 1, 5 gives 4, 11 gives 256. Twelve would give 512 and is held at the 300 s cap,
        // as is 100000, which must not overflow; a negative count waits 0.
        QTest::addColumn<int>("errori");
        QTest::addColumn<int>("secondi");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("a slip") << 1 << 0;
        QTest::newRow("two") << 2 << 0;
        QTest::newRow("three") << 3 << 1;
        QTest::newRow("four") << 4 << 2;
        QTest::newRow("five") << 5 << 4;
        QTest::newRow("eleven") << 11 << 256;
        QTest::newRow("twelve, at the cap") << 12 << 300;
        QTest::newRow("very many") << 100000 << 300;
        QTest::newRow("negative") << -1 << 0;
    }

    void theWaitAfterWrongTries()
    {
        SOLO_SQLITE("the wait reads no register: once, in the PC's run, is enough");
        QFETCH(int, errori);
        QFETCH(int, secondi);
        QCOMPARE(attesaDopoErrori(errori), secondi);
    }

    void aRegisterOfSchemaOneIsMigrated()
    {
        SOLO_SQLITE("migrations are the PC's register's");
        // Closes the register init() opened, since this slot works on its own file.
        m_registro.reset();
        const QString vecchio = QDir(m_cartella->path()).filePath(QStringLiteral("vecchio.sqlite"));
        {
            // A direct connection builds schema 1 and fills it. The block ends that connection
            // before RegistroSqlite opens the file.
            ConnessioneDiretta d(vecchio);
            QSqlDatabase db = d.db();
            QVERIFY(migraSchema(db, 1));
            QCOMPARE(d.valore(QStringLiteral("PRAGMA user_version")).toInt(), 1);
            QVERIFY(d.esegui(QStringLiteral("INSERT INTO alunni (id, nome) VALUES (1, 'Anna')")));
            // The positional inserts follow schema 1's column order, and the instant is ISO text
            // in UTC with milliseconds.
            QVERIFY(d.esegui(QStringLiteral("INSERT INTO esercitazioni VALUES (1, 'u-1', '2026-11-01T09:00:00.000Z', "
                                            "1, 'SOMME', 1, 1, 1, 60, '', 1, 0)")));
            QVERIFY(d.esegui(QStringLiteral("INSERT INTO righe VALUES (1, 0, 'riga')")));
            QVERIFY(d.esegui(QStringLiteral("INSERT INTO risposte VALUES (1, 1, 0, 2, 3, '+', 1, 'risultato', '2 + 3 = "
                                            "?', '[\"5\"]', 1, 0, 0, 0, 0, 0, 1.5)")));
            // Schema 1 has no impostazioni table, yet setting a password after migration must
            // work.
            QVERIFY(!d.esegui(QStringLiteral("SELECT 1 FROM impostazioni")));
        }
        RegistroSqlite registro(vecchio);
        QCOMPARE(registro.stato(), StatoRegistro::Pronto);
        const std::optional<EsercitazioneRegistrata> e = registro.esercitazione(QStringLiteral("u-1"));
        QVERIFY(e);
        QCOMPARE(e->alunno, QStringLiteral("Anna"));
        // Read back as the same instant, in UTC.
        QCOMPARE(e->quando, QDateTime(QDate(2026, 11, 1), QTime(9, 0), Qt::UTC));
        QCOMPARE(e->righe, QStringList{QStringLiteral("riga")});
        QCOMPARE(e->risposte.size(), 1);
        // The stored JSON array comes back as the answer list.
        QCOMPARE(e->risposte.first().risposte, QStringList{QStringLiteral("5")});
        QCOMPARE(registro.impostaPassword(QStringLiteral("x")), Esito::Fatto);
        ConnessioneDiretta d(vecchio);
        // Opening migrated the file to the current schema and switched it to the WAL journal.
        QCOMPARE(d.valore(QStringLiteral("PRAGMA user_version")).toInt(), RegistroSqlite::versioneSchema);
        QCOMPARE(d.valore(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    }

    void anOlderRegisterKeepsItsViews_data()
    {
        QTest::addColumn<int>("schema");
        QTest::addColumn<int>("poi"); // the schema it had reached when the program opens it
        QTest::newRow("schema 1") << 1 << 1;
        QTest::newRow("schema 2") << 2 << 2;
        // The summary made from these rows by one migration, carried over by the next ones.
        QTest::newRow("schema 3, then 4") << 3 << 4;
    }

    // Rows written under an older schema give, once migrated, the views worked
    // out by hand: 7 x 8 in 2, 5 (wrong), 3 and 4 seconds, and 2 + 3 in 1.5.
    void anOlderRegisterKeepsItsViews()
    {
        SOLO_SQLITE("migrations are the PC's register's");
        QFETCH(int, schema);
        QFETCH(int, poi);
        m_registro.reset();
        const QString vecchio = QDir(m_cartella->path()).filePath(QStringLiteral("vecchio-%1.sqlite").arg(schema));
        {
            ConnessioneDiretta d(vecchio);
            QSqlDatabase db = d.db();
            // Builds the old schema, writes its rows, then migrates only as far as poi. The
            // program's own migration does the rest when RegistroSqlite opens the file.
            QVERIFY(migraSchema(db, schema));
            QVERIFY(d.esegui(QStringLiteral("INSERT INTO alunni (id, nome) VALUES (1, 'Anna')")));
            QVERIFY(d.esegui(QStringLiteral("INSERT INTO esercitazioni VALUES (1, 'u-1', '2026-11-02T09:00:00.000Z', "
                                            "1, 'TABELLINE', 3, 1, 1, 60, '', 1, 0)")));
            const QStringList risposte = {
                QStringLiteral("INSERT INTO risposte VALUES (1, 1, 0, 7, 8, 'x', 1, 'risultato', '7 x 8 = ?', "
                               "'[\"56\"]', 1, 0, 0, 0, 0, 0, 2.0)"),
                QStringLiteral("INSERT INTO risposte VALUES (2, 1, 1, 7, 8, 'x', 1, 'risultato', '7 x 8 = ?', "
                               "'[\"54\"]', 0, 0, 0, 0, 0, 0, 5.0)"),
                QStringLiteral("INSERT INTO risposte VALUES (3, 1, 2, 7, 8, 'x', 1, 'risultato', '7 x 8 = ?', "
                               "'[\"56\"]', 1, 0, 0, 0, 0, 0, 3.0)"),
                QStringLiteral("INSERT INTO risposte VALUES (4, 1, 3, 7, 8, 'x', 1, 'risultato', '7 x 8 = ?', "
                               "'[\"56\"]', 1, 0, 0, 0, 0, 0, 4.0)"),
                QStringLiteral("INSERT INTO risposte VALUES (5, 1, 4, 2, 3, '+', 1, 'risultato', '2 + 3 = ?', "
                               "'[\"5\"]', 1, 0, 0, 0, 0, 0, 1.5)"),
            };
            for (const QString &inserimento : risposte)
                QVERIFY(d.esegui(inserimento));
            QVERIFY(migraSchema(db, poi));
        }
        RegistroSqlite registro(vecchio);
        QCOMPARE(registro.stato(), StatoRegistro::Pronto);

        // 10 November at noon puts the 2 November practice in the recent four weeks with nothing
        // before it, hence no andamento.
        const QVector<RigaClasse> classe = registro.classe(QDateTime(QDate(2026, 11, 10), QTime(12, 0), Qt::UTC));
        QCOMPARE(classe.size(), 1);
        QCOMPARE(classe.first().alunno, QStringLiteral("Anna"));
        QCOMPARE(classe.first().esercitazioni, 1);
        // 4 of 5 answers right, and seconds of 1.5, 2, 3, 4 and 5 give a median of 3.
        QCOMPARE(classe.first().precisione, 0.8);
        QCOMPARE(classe.first().secondiMediani, 3.0);
        QVERIFY(!classe.first().andamento);

        FiltroRisposte tabelline;
        tabelline.tipo = QStringLiteral("x");
        FiltroRisposte diAnna = tabelline;
        diAnna.alunno = QStringLiteral("Anna");
        for (const FiltroRisposte &filtro : {tabelline, diAnna}) {
            // fatti() uses its default threshold here. Of the right 7x8 answers in 2, 3 and 4 s,
            // two count as fluent, and the median of 2, 3, 4 and 5 is 3.5. The cell must be the
            // same for all pupils and for Anna alone.
            const QVector<CellaFatto> celle = registro.fatti(filtro);
            QCOMPARE(celle.size(), 1);
            QCOMPARE(celle.first().a, 7);
            QCOMPARE(celle.first().b, 8);
            QCOMPARE(celle.first().tentativi, 4);
            QCOMPARE(celle.first().giusteSubito, 3);
            QCOMPARE(celle.first().fluenti, 2);
            QCOMPARE(celle.first().secondiMediani, 3.5);
            QCOMPARE(celle.first().alunniInDifficolta, QStringList{QStringLiteral("Anna")});
        }
        ConnessioneDiretta d(vecchio);
        QCOMPARE(d.valore(QStringLiteral("PRAGMA user_version")).toInt(), RegistroSqlite::versioneSchema);
    }

    void onlyTheUserCanReadIt()
    {
        SOLO_SQLITE("the file's modes are the PC's register's");
        // A write comes first, so the file and its WAL journal exist.
        m_registro->salva(pratica(QStringLiteral("Anna"), giorno(2026, 12, 1), {}));
        const QFileInfo cartella(QFileInfo(percorso()).absolutePath());
        // The User flags describe the current user's access and are masked out. What remains must
        // be the owner's bits alone, with nothing for group or others: 0700 for the folder.
        QCOMPARE(cartella.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const auto soloIo = QFile::ReadOwner | QFile::WriteOwner;
        const auto senzaUser = ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        QCOMPARE(QFile::permissions(percorso()) & senzaUser, soloIo);
        // The journal, while the register is open, too.
        QVERIFY(QFile::exists(percorso() + QStringLiteral("-wal")));
        // The -wal file is there while the register is open, and it gets the owner-only mode too.
        QCOMPARE(QFile::permissions(percorso() + QStringLiteral("-wal")) & senzaUser, soloIo);
    }

    // A register put in a folder that was already there (a shared one, /tmp)
    // keeps its own file to the user and leaves the folder as it found it.
    void aFolderItDidNotMakeKeepsItsMode()
    {
        SOLO_SQLITE("the file's modes are the PC's register's");
        // A second temporary folder, set to 0755 to stand for a shared one.
        QTemporaryDir condivisa;
        QVERIFY(condivisa.isValid());
        const auto senzaUser = ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        const QFile::Permissions aperta = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
            | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(condivisa.path(), aperta));
        const QString file = QDir(condivisa.path()).filePath(QStringLiteral("registro.sqlite"));
        {
            RegistroSqlite registro(file);
            QCOMPARE(registro.salva(pratica(QStringLiteral("Anna"), giorno(2026, 12, 1), {})), Esito::Fatto);
        }
        // The folder keeps 0755, while the file still gets 0600.
        QCOMPARE(QFile::permissions(condivisa.path()) & senzaUser, aperta);
        QCOMPARE(QFile::permissions(file) & senzaUser, QFile::ReadOwner | QFile::WriteOwner);
    }
};

// A test main with no GUI application. The moc include supplies the Q_OBJECT code for a class
// declared in this .cpp.
QTEST_GUILESS_MAIN(TestRegistro)
#include "test_registro.moc"
