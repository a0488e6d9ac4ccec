/*
 * The teacher's side of a class register kept on a PostgreSQL server: it reads the class's pupils,
 * practices, answers and facts, and renames, merges or deletes them, but never stores a practice.
 * The constructor opens a connection under its own name with the teacher's role and password, then
 * checks that the role is listed among the class's teachers; only then is the register ready.
 * Every statement binds the configured class, and instants travel as UTC text and return as
 * milliseconds. A failed statement goes to guasto, which either marks the register unusable, when
 * the connection is gone, or only sets the teacher's message. Writes of more than one statement
 * run through inTransazione, and the password methods are passed to the PC's own register.
 */
#include "platform/registroserver.h"

#include "platform/invioserver.h"
#include "platform/letturaregistro.h"

#include <QHash>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace {

// Instants go to the server as UTC text (istante), which it reads as
// TIMESTAMPTZ, and come back as milliseconds since the epoch: nothing depends
// on the session's time zone or on how the driver reads a time zone.
QString inMillisecondi(const QString &espressione)
{
    // The result is SQL text spliced into a statement, not a bound value: for "e.quando" it gives
    // "CAST(EXTRACT(EPOCH FROM e.quando) * 1000 AS BIGINT)", so the argument must be a column or
    // an aggregate expression.
    return QStringLiteral("CAST(EXTRACT(EPOCH FROM %1) * 1000 AS BIGINT)").arg(espressione);
}

QDateTime daMillisecondi(const QVariant &valore)
{
    // A NULL, such as MAX over no rows, becomes an invalid QDateTime; converted, it would read as
    // 0 ms, the epoch.
    if (valore.isNull())
        return {};
    // The milliseconds are read as UTC and then shown in the PC's own time zone.
    return QDateTime::fromMSecsSinceEpoch(valore.toLongLong(), Qt::UTC).toLocalTime();
}

// The class is always one of the conditions, besides what the teacher picked.
Filtro filtroRisposte(const QString &classe, const FiltroRisposte &filtro)
{
    Filtro f;
    // The class goes in first; aggiungiFiltro then adds the teacher's choices to the same
    // conditions and bindings.
    f.aggiungi(QStringLiteral("e.classe = :classe"), QStringLiteral(":classe"), classe);
    aggiungiFiltro(f, filtro);
    return f;
}

// One pupil's answers, practice by practice through the answers' index. The
// row policy on the answers keeps those of the practices the role may see;
// the planner cannot tell how few rows that leaves, and for a join would read
// every answer on the server. OFFSET 0 keeps the subquery whole.
const QString risposteDiOgniPratica =
    QStringLiteral(" LATERAL (SELECT * FROM registro.risposte x WHERE x.esercitazione = e.id OFFSET 0) r");

} // namespace

namespace {

// No answer at all, or a connection that broke or that the server ended.
bool senzaServer(const QSqlError &errore)
{
    // An empty code means the server sent no SQLSTATE at all; class 08 is PostgreSQL's connection
    // exceptions and 57P its operator interventions, such as a server shutting down.
    const QString stato = errore.nativeErrorCode();
    return stato.isEmpty() || stato.startsWith(QLatin1String("08")) || stato.startsWith(QLatin1String("57P"));
}

QString fraseNonRisponde(const ConfigurazioneLaboratorio &c)
{
    // The host is named so that the teacher can pass it on to the technician.
    return QStringLiteral("Il server del registro %1 non risponde: controllate che questo computer sia in rete e"
                          " riaprite il registro; se il problema continua, chiedete aiuto al tecnico della scuola.")
        .arg(c.host);
}

} // namespace

QString fraseErroreDocente(const QSqlError &errore, const ConfigurazioneLaboratorio &c, const QString &ruolo)
{
    // The server's text and the driver's text are joined, so a fragment is found in either,
    // whatever its case.
    const QString testo = errore.databaseText() + QLatin1Char(' ') + errore.driverText();
    auto dice = [&](const char *frammento) { return testo.contains(QLatin1String(frammento), Qt::CaseInsensitive); };
    const QString stato = errore.nativeErrorCode();
    // The checks run in this order and the first match wins, so an authentication failure gets its
    // own sentence even when it carries no SQLSTATE, which senzaServer would otherwise take for a
    // missing server.
    if (dice("password authentication failed") || dice("no password supplied"))
        return QStringLiteral("Il server del registro non accetta l'utente %1 con questa password: controllate la"
                              " password e riprovate.")
            .arg(ruolo);
    // TLS, the school's certificate, a database that is not there: the same as for the lab's PCs.
    if (dice("SSL") || dice("certificate") || (dice("does not exist") && dice("database")))
        return fraseErroreServer(errore, c);
    // Caught by its text or by SQLSTATE 42501, insufficient privilege.
    if (dice("permission denied") || stato == QLatin1String("42501"))
        return QStringLiteral("Il server del registro non lascia leggere all'utente %1 il registro: il tecnico lo"
                              " aggiunga ai docenti della classe %2.")
            .arg(ruolo, c.classe);
    // Only after the specific texts above, so a connection failure that names a cause gets the
    // sentence for that cause.
    if (senzaServer(errore))
        return fraseNonRisponde(c);
    // One line of the server's own words.
    return QStringLiteral("Il server del registro ha risposto con un errore: %1")
        .arg(errore.databaseText().section(QLatin1Char('\n'), 0, 0).trimmed());
}

// Each early return leaves m_messaggio set and the register not ready; only reaching the end sets
// Pronto.
RegistroServer::RegistroServer(const ConfigurazioneLaboratorio &configurazione, const QString &ruolo,
                               const QString &password, Registro *locale)
    : m_configurazione(configurazione)
    , m_ruolo(ruolo)
    , m_locale(locale)
    , m_connessione(QStringLiteral("docente-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    // The lab's pupils' role is nothing to the teacher's side.
    m_configurazione.ruoloAlunni.clear();
    m_configurazione.passwordAlunni.clear();
    // A UUID makes the connection name unique to this object, so two registers can be open at once
    // without clashing in Qt's table of named connections; the handle is invalid when the QPSQL
    // driver is missing.
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connessione);
    if (!database.isValid()) {
        m_messaggio = QStringLiteral("Manca il driver PostgreSQL di Qt: il registro della scuola non si può aprire;"
                                     " chiedete aiuto al tecnico della scuola.");
        return;
    }
    database.setHostName(m_configurazione.host);
    database.setPort(m_configurazione.porta);
    database.setDatabaseName(m_configurazione.database);
    database.setUserName(m_ruolo);
    database.setPassword(password);
    database.setConnectOptions(m_configurazione.opzioniConnessione());
    const bool aperto = database.open();
    // Only libpq keeps it, for this connection.
    database.setPassword(QString());
    if (!aperto) {
        // At opening the whole range of sentences applies: wrong password, TLS, missing database,
        // permissions or no answer.
        m_messaggio = fraseErroreDocente(database.lastError(), m_configurazione, m_ruolo);
        return;
    }
    // A role the technician has not given this class sees an empty class:
    // say so rather than show one.
    QSqlQuery query(database);
    query.prepare(QStringLiteral("SELECT 1 FROM registro.docenti WHERE classe = :classe"));
    query.bindValue(QStringLiteral(":classe"), m_configurazione.classe);
    if (!query.exec()) {
        m_messaggio = fraseErroreDocente(query.lastError(), m_configurazione, m_ruolo);
        return;
    }
    // The query ran but found no row: the role can connect but is not a teacher of this class, and
    // the register stays not ready.
    if (!query.next()) {
        m_messaggio = QStringLiteral("Sul server del registro l'utente %1 non è tra i docenti della classe %2: il"
                                     " tecnico lo aggiunga.")
                          .arg(m_ruolo, m_configurazione.classe);
        return;
    }
    m_stato = StatoRegistro::Pronto;
}

RegistroServer::~RegistroServer()
{
    // Closes the connection and takes its name out of Qt's table.
    chiudi();
}

void RegistroServer::chiudi()
{
    {
        // The QSqlDatabase copy lives in its own block so that it is gone before removeDatabase,
        // which expects no handle to the connection to be left in use.
        QSqlDatabase database = db();
        if (!database.isValid())
            return;
        database.close();
    }
    QSqlDatabase::removeDatabase(m_connessione);
}

QSqlDatabase RegistroServer::db() const
{
    // With false, Qt only looks the connection up and never reopens it; a reopening would fail
    // anyway, since the password was dropped after the first opening.
    return QSqlDatabase::database(m_connessione, false);
}

// It is const so that the read methods can report failures; the state and the message it writes
// must therefore be mutable.
void RegistroServer::guasto(const QSqlError &errore) const
{
    // A connection lost: without the password it cannot be made again. Its
    // TLS was settled at the opening, so an "SSL" in the driver's text now is
    // the connection breaking, not the certificate.
    if (!db().isOpen() || senzaServer(errore)) {
        // From here the teacher has to reopen the register, giving the password again.
        m_stato = StatoRegistro::NonApribile;
        m_messaggio = fraseNonRisponde(m_configurazione);
        return;
    }
    // A statement that failed on a connection still open leaves the register usable.
    m_messaggio = fraseErroreDocente(errore, m_configurazione, m_ruolo);
}

Esito RegistroServer::salva(const EsercitazioneRegistrata &esercitazione)
{
    // Practices reach the server from the lab's PCs only.
    return esercitazione.id.isEmpty() ? Esito::IdMancante : Esito::NonDisponibile;
}

Esito RegistroServer::riprova()
{
    // Nothing is reopened here: the password is no longer held. The call only reports whether the
    // register is ready.
    return pronto() ? Esito::Fatto : Esito::NonDisponibile;
}

// Runs lavoro inside one transaction. lavoro fails by returning false or by setting errore, and
// either failure rolls back; a commit that fails rolls back too. Any error is kept in
// m_ultimoErrore, where callers such as rinomina read its SQLSTATE, and passed to guasto.
bool RegistroServer::inTransazione(const std::function<bool(QSqlDatabase &, QSqlError &)> &lavoro)
{
    if (!pronto())
        return false;
    QSqlDatabase database = db();
    QSqlError errore;
    bool fatto = database.transaction();
    if (!fatto) {
        errore = database.lastError();
    } else {
        // Both must hold, so an error that lavoro recorded but did not act on still counts as a
        // failure.
        fatto = lavoro(database, errore) && !errore.isValid();
        if (fatto && !database.commit()) {
            errore = database.lastError();
            fatto = false;
        }
        if (!fatto)
            database.rollback();
    }
    // A lavoro that returns false without setting an error rolls back but leaves the state and
    // message as they were.
    if (errore.isValid()) {
        m_ultimoErrore = errore;
        guasto(errore);
    }
    return fatto;
}

namespace {

// A pupil left without practices has nothing more in the register.
bool togliAlunniVuoti(QSqlDatabase &db, QSqlError &errore, const QString &classe)
{
    // It is limited to this class and run after every change that moves or deletes practices, in
    // the same transaction.
    return esegui(db, errore,
                  QStringLiteral("DELETE FROM registro.alunni a WHERE a.classe = :classe AND NOT EXISTS"
                                 " (SELECT 1 FROM registro.esercitazioni e WHERE e.alunno = a.id)"),
                  {{QStringLiteral(":classe"), classe}});
}

// SQLSTATE of a name the class has already.
bool nomePreso(const QSqlError &errore)
{
    return errore.nativeErrorCode() == QLatin1String("23505");
}

} // namespace

// An empty name after normalizzaNome takes the practice's name away. Any other name is added to
// the class if missing, and the practice is pointed at it. The pupil who had the practice before
// is removed if that was their last one. A uuid of another class, or one not found, changes no
// rows and gives NonTrovato, even though the transaction committed.
Esito RegistroServer::assegnaNome(const QString &id, const QString &nome)
{
    const QString normale = normalizzaNome(nome);
    const QString &classe = m_configurazione.classe;
    int trovate = 0;
    const bool ok = inTransazione([&](QSqlDatabase &database, QSqlError &errore) {
        // A NULL of integer type, so that the UPDATE stores a missing pupil rather than a value of
        // the wrong type.
        QVariant alunno(QMetaType(QMetaType::LongLong)); // null: no name
        if (!normale.isEmpty()) {
            // It is prepared here but run after the INSERT: ON CONFLICT DO NOTHING returns nothing
            // for a name that is already there, so the id is always read back by this SELECT.
            QSqlQuery trova(database);
            trova.prepare(QStringLiteral("SELECT id FROM registro.alunni WHERE classe = :classe AND nome = :nome"));
            trova.bindValue(QStringLiteral(":classe"), classe);
            trova.bindValue(QStringLiteral(":nome"), normale);
            if (!esegui(database, errore,
                        QStringLiteral("INSERT INTO registro.alunni (classe, nome) VALUES (:classe, :nome)"
                                       " ON CONFLICT (classe, nome) DO NOTHING"),
                        {{QStringLiteral(":classe"), classe}, {QStringLiteral(":nome"), normale}}))
                return false;
            // A failed SELECT and one with no row both end the work; with no row, the error may be
            // empty and the transaction is only rolled back.
            if (!trova.exec() || !trova.next()) {
                errore = trova.lastError();
                return false;
            }
            alunno = trova.value(0);
        }
        return esegui(database, errore,
                      QStringLiteral("UPDATE registro.esercitazioni SET alunno = :alunno"
                                     " WHERE uuid = :uuid AND classe = :classe"),
                      {{QStringLiteral(":alunno"), alunno},
                       {QStringLiteral(":uuid"), id},
                       {QStringLiteral(":classe"), classe}},
                      &trovate)
            && togliAlunniVuoti(database, errore, classe);
    });
    if (!ok)
        return Esito::NonDisponibile;
    // trovate counts the practices updated, at most one for a uuid.
    return trovate > 0 ? Esito::Fatto : Esito::NonTrovato;
}

Esito RegistroServer::rinomina(const QString &vecchio, const QString &nuovo)
{
    // Only the new name is normalised; vecchio must match a stored name exactly.
    const QString normale = normalizzaNome(nuovo);
    if (normale.isEmpty())
        return Esito::NomeVuoto;
    if (!pronto())
        return Esito::NonDisponibile;
    const QStringList nomi = alunni();
    // The same name needs no write: Fatto if the pupil exists, NonTrovato if not.
    if (normale == vecchio)
        return nomi.contains(vecchio) ? Esito::Fatto : Esito::NonTrovato;
    // This check comes before the write; the unique constraint on the server still catches a name
    // taken in between.
    if (nomi.contains(normale))
        return Esito::NomeGiaPresente;
    int trovate = 0;
    const bool ok = inTransazione([&](QSqlDatabase &database, QSqlError &errore) {
        return esegui(
            database, errore,
            QStringLiteral("UPDATE registro.alunni SET nome = :nuovo WHERE classe = :classe AND nome = :vecchio"),
            {{QStringLiteral(":nuovo"), normale},
             {QStringLiteral(":classe"), m_configurazione.classe},
             {QStringLiteral(":vecchio"), vecchio}},
            &trovate);
    });
    // A unique violation means another PC gave the name after the check above. Reporting
    // NomeGiaPresente lets the teacher merge the two pupils instead.
    if (!ok) {
        // Given meanwhile, from another PC: merging is the way.
        if (nomePreso(m_ultimoErrore)) {
            impostaPronto();
            return Esito::NomeGiaPresente;
        }
        return Esito::NonDisponibile;
    }
    return trovate > 0 ? Esito::Fatto : Esito::NonTrovato;
}

Esito RegistroServer::unisci(const QString &da, const QString &in)
{
    // The list is read before the readiness check, so a lost connection while reading it, which
    // guasto records, reports NonDisponibile rather than NonTrovato.
    const QStringList nomi = alunni();
    if (!pronto())
        return Esito::NonDisponibile;
    if (!nomi.contains(da) || !nomi.contains(in))
        return Esito::NonTrovato;
    // After the checks, so merging a pupil into itself still requires that the pupil exists, and
    // writes nothing.
    if (da == in)
        return Esito::Fatto;
    const QString &classe = m_configurazione.classe;
    const bool ok = inTransazione([&](QSqlDatabase &database, QSqlError &errore) {
        // The class is bound three times, under three names, to the same value. Once the practices
        // of da are moved, da has none left and togliAlunniVuoti removes it.
        return esegui(database, errore,
                      QStringLiteral("UPDATE registro.esercitazioni SET alunno ="
                                     " (SELECT id FROM registro.alunni WHERE classe = :classe1 AND nome = :in)"
                                     " WHERE classe = :classe2 AND alunno ="
                                     " (SELECT id FROM registro.alunni WHERE classe = :classe3 AND nome = :da)"),
                      {{QStringLiteral(":classe1"), classe},
                       {QStringLiteral(":in"), in},
                       {QStringLiteral(":classe2"), classe},
                       {QStringLiteral(":classe3"), classe},
                       {QStringLiteral(":da"), da}})
            && togliAlunniVuoti(database, errore, classe);
    });
    return ok ? Esito::Fatto : Esito::NonDisponibile;
}

QStringList RegistroServer::alunni() const
{
    QStringList nomi;
    if (!pronto())
        return nomi;
    QSqlQuery query(db());
    query.prepare(QStringLiteral("SELECT nome FROM registro.alunni WHERE classe = :classe"));
    query.bindValue(QStringLiteral(":classe"), m_configurazione.classe);
    if (!query.exec()) {
        guasto(query.lastError());
        return nomi;
    }
    while (query.next())
        nomi.append(query.value(0).toString());
    ordinaNomi(nomi);
    return nomi;
}

// Two statements: practices counted per pupil, then answers grouped by pupil and time taken. Both
// join the pupils, so unnamed practices are left out of the class view; righeClasse combines the
// two.
QVector<RigaClasse> RegistroServer::classe(const QDateTime &adesso) const
{
    QVector<RigaClasse> righe;
    if (!pronto())
        return righe;
    QHash<QString, RigaClasse> perNome;

    QSqlQuery esercitazioni(db());
    esercitazioni.prepare(QStringLiteral("SELECT a.nome, COUNT(*), SUM(CASE WHEN e.finita THEN 1 ELSE 0 END), %1"
                                         " FROM registro.alunni a JOIN registro.esercitazioni e ON e.alunno = a.id"
                                         " WHERE e.classe = :classe GROUP BY a.nome")
                              .arg(inMillisecondi(QStringLiteral("MAX(e.quando)"))));
    esercitazioni.bindValue(QStringLiteral(":classe"), m_configurazione.classe);
    if (!esercitazioni.exec()) {
        guasto(esercitazioni.lastError());
        return righe;
    }
    while (esercitazioni.next())
        contaEsercitazioni(perNome, esercitazioni, daMillisecondi(esercitazioni.value(3)));

    // Every answer once, grouped by pupil and time taken: the counts for the
    // accuracy and the two four-week periods, and the distinct times with
    // their counts for the median.
    QSqlQuery risposte(db());
    risposte.setForwardOnly(true);
    risposte.prepare(QStringLiteral(
        "SELECT a.nome, r.secondi, COUNT(*), SUM(CASE WHEN r.prima_giusta THEN 1 ELSE 0 END),"
        "  SUM(CASE WHEN e.quando >= :recente1 THEN 1 ELSE 0 END),"
        "  SUM(CASE WHEN e.quando >= :recente2 AND r.prima_giusta THEN 1 ELSE 0 END),"
        "  SUM(CASE WHEN e.quando >= :prima1 AND e.quando < :recente3 THEN 1 ELSE 0 END),"
        "  SUM(CASE WHEN e.quando >= :prima2 AND e.quando < :recente4 AND r.prima_giusta THEN 1 ELSE 0 END)"
        " FROM registro.alunni a JOIN registro.esercitazioni e ON e.alunno = a.id"
        " JOIN registro.risposte r ON r.esercitazione = e.id"
        " WHERE e.classe = :classe GROUP BY a.nome, r.secondi ORDER BY a.nome, r.secondi"));
    // For example, with giorniPeriodo 28, the recent period is the last 28 days and the previous
    // one runs from 56 to 28 days before adesso; an answer 30 days old counts only in the previous
    // period.
    const QString recente = istante(adesso.addDays(-giorniPeriodo));
    const QString prima = istante(adesso.addDays(-2 * giorniPeriodo));
    // Each placeholder appears once in the statement, so four names carry the same instant.
    for (const QString &segnaposto : {QStringLiteral(":recente1"), QStringLiteral(":recente2"),
                                      QStringLiteral(":recente3"), QStringLiteral(":recente4")})
        risposte.bindValue(segnaposto, recente);
    risposte.bindValue(QStringLiteral(":prima1"), prima);
    risposte.bindValue(QStringLiteral(":prima2"), prima);
    risposte.bindValue(QStringLiteral(":classe"), m_configurazione.classe);
    if (!risposte.exec()) {
        guasto(risposte.lastError());
        // This returns empty rather than the practice counts already gathered.
        return {};
    }
    QHash<QString, ContiAlunno> conti;
    while (risposte.next()) {
        // Each row gives aggiungi one distinct time with the number of answers that took it and
        // how many of them were right first; the period sums simply add up.
        ContiAlunno &c = conti[risposte.value(0).toString()];
        c.aggiungi(risposte.value(1).toDouble(), risposte.value(2).toInt(), risposte.value(3).toInt());
        c.recenti += risposte.value(4).toInt();
        c.giusteRecenti += risposte.value(5).toInt();
        c.precedenti += risposte.value(6).toInt();
        c.giustePrecedenti += risposte.value(7).toInt();
    }
    return righeClasse(perNome, conti);
}

QVector<CellaFatto> RegistroServer::fatti(const FiltroRisposte &filtro, double sogliaSecondi) const
{
    QVector<CellaFatto> celle;
    if (!pronto())
        return celle;
    const Filtro f = filtroRisposte(m_configurazione.classe, filtro);
    // One pupil's grid starts from the pupil's practices; the class's reads every answer once.
    const QString da = filtro.alunno
        ? QStringLiteral(" FROM registro.esercitazioni e LEFT JOIN registro.alunni a ON e.alunno = a.id CROSS JOIN")
            + risposteDiOgniPratica + QStringLiteral(" WHERE 1 = 1")
        : QStringLiteral(" FROM registro.risposte r JOIN registro.esercitazioni e ON r.esercitazione = e.id"
                         " LEFT JOIN registro.alunni a ON e.alunno = a.id WHERE 1 = 1");
    QSqlQuery query(db());
    query.setForwardOnly(true);
    // The operations in byte order, as the PC's register sorts them, whatever the server's collation.
    // Grouped by fact and time taken, as the class view.
    query.prepare(QStringLiteral("SELECT r.tipo, r.termine1, r.termine2, r.secondi, COUNT(*),"
                                 " SUM(CASE WHEN r.prima_giusta THEN 1 ELSE 0 END),"
                                 " SUM(CASE WHEN r.prima_giusta AND r.secondi <= :soglia THEN 1 ELSE 0 END)"
                                 "%1%2 GROUP BY r.tipo, r.termine1, r.termine2, r.secondi"
                                 " ORDER BY r.tipo COLLATE \"C\", r.termine1, r.termine2, r.secondi")
                      .arg(da, f.condizione));
    f.lega(query);
    // An answer is fluent when it is right first and takes at most the threshold: with 3.0, a
    // right answer in 2.5 s counts, one in 3.5 s does not.
    query.bindValue(QStringLiteral(":soglia"), sogliaSecondi);
    if (!query.exec()) {
        guasto(query.lastError());
        return celle;
    }
    CelleFatti griglia = celleDa(query);

    // A second pass, with the same FROM and filter, finds the named pupils who missed each fact at
    // the first answer; DISTINCT lists each pupil once per fact.
    QSqlQuery mancati(db());
    mancati.setForwardOnly(true);
    mancati.prepare(QStringLiteral("SELECT DISTINCT r.tipo, r.termine1, r.termine2, a.nome%1%2"
                                   " AND a.nome IS NOT NULL AND NOT r.prima_giusta")
                        .arg(da, f.condizione));
    f.lega(mancati);
    if (!mancati.exec()) {
        guasto(mancati.lastError());
        // It returns empty rather than a grid without its pupils.
        return {};
    }
    aggiungiMancati(griglia, mancati);
    return std::move(griglia.celle);
}

QVector<RiassuntoEsercitazione> RegistroServer::esercitazioni(const QString &alunno) const
{
    QVector<RiassuntoEsercitazione> elenco;
    if (!pronto())
        return elenco;
    QSqlQuery query(db());
    query.setForwardOnly(true);
    // LEFT JOIN LATERAL ... ON true keeps practices with no answers: COUNT(r.id) is 0 and the
    // COALESCE calls give 0 accuracy and a 0 median. percentile_cont(0.5) interpolates, so times 2
    // and 4 give 3. An empty pupil selects the unnamed practices.
    query.prepare(
        QStringLiteral("SELECT e.uuid, %1, e.nome_operazione, COUNT(r.id),"
                       " COALESCE(AVG(CASE WHEN r.prima_giusta THEN 1.0 ELSE 0.0 END), 0),"
                       " COALESCE(percentile_cont(0.5) WITHIN GROUP (ORDER BY r.secondi), 0), e.finita, e.ripasso"
                       " FROM registro.esercitazioni e LEFT JOIN registro.alunni a ON e.alunno = a.id"
                       " LEFT JOIN%3 ON true"
                       " WHERE e.classe = :classe AND %2 GROUP BY e.id ORDER BY e.quando, e.id")
            .arg(inMillisecondi(QStringLiteral("e.quando")),
                 alunno.isEmpty() ? QStringLiteral("e.alunno IS NULL") : QStringLiteral("a.nome = :alunno"),
                 risposteDiOgniPratica));
    query.bindValue(QStringLiteral(":classe"), m_configurazione.classe);
    // The pupil is bound only when its placeholder is in the statement.
    if (!alunno.isEmpty())
        query.bindValue(QStringLiteral(":alunno"), alunno);
    if (!query.exec()) {
        guasto(query.lastError());
        return elenco;
    }
    while (query.next())
        elenco.append(riassuntoDa(query, daMillisecondi(query.value(1))));
    return elenco;
}

std::optional<EsercitazioneRegistrata> RegistroServer::esercitazione(const QString &id) const
{
    if (!pronto())
        return std::nullopt;
    QSqlQuery query(db());
    query.prepare(QStringLiteral("SELECT e.uuid, %1, e.nome_operazione, e.codice_operazione, e.obiettivo, e.livello,"
                                 " e.secondi_totali, e.giudizio, e.finita, e.ripasso, a.nome"
                                 " FROM registro.esercitazioni e LEFT JOIN registro.alunni a ON e.alunno = a.id"
                                 " WHERE e.uuid = :uuid AND e.classe = :classe")
                      .arg(inMillisecondi(QStringLiteral("e.quando"))));
    query.bindValue(QStringLiteral(":uuid"), id);
    query.bindValue(QStringLiteral(":classe"), m_configurazione.classe);
    if (!query.exec()) {
        guasto(query.lastError());
        return std::nullopt;
    }
    // No row: the uuid is unknown or belongs to another class.
    if (!query.next())
        return std::nullopt;
    EsercitazioneRegistrata e = esercitazioneDaRiga(query, daMillisecondi(query.value(1)));
    e.righe = righe(id);
    QSqlQuery risposte(db());
    risposte.prepare(QStringLiteral("SELECT %1 FROM registro.risposte r JOIN registro.esercitazioni e"
                                    " ON r.esercitazione = e.id WHERE e.uuid = :uuid AND e.classe = :classe"
                                    " ORDER BY r.posizione")
                         .arg(colonneRisposta));
    risposte.bindValue(QStringLiteral(":uuid"), id);
    risposte.bindValue(QStringLiteral(":classe"), m_configurazione.classe);
    if (!risposte.exec()) {
        guasto(risposte.lastError());
        return std::nullopt;
    }
    // Ordered by position, so the operations come back in the order the pupil met them.
    while (risposte.next())
        e.risposte.append(rispostaDa(risposte, 0));
    return e;
}

QStringList RegistroServer::righe(const QString &id) const
{
    QStringList testi;
    if (!pronto())
        return testi;
    QSqlQuery query(db());
    query.prepare(QStringLiteral("SELECT r.testo FROM registro.righe r JOIN registro.esercitazioni e"
                                 " ON r.esercitazione = e.id WHERE e.uuid = :uuid AND e.classe = :classe"
                                 " ORDER BY r.posizione"));
    query.bindValue(QStringLiteral(":uuid"), id);
    query.bindValue(QStringLiteral(":classe"), m_configurazione.classe);
    if (!query.exec()) {
        guasto(query.lastError());
        return testi;
    }
    while (query.next())
        testi.append(query.value(0).toString());
    return testi;
}

// For example, with a fact answered on day 1 wrong, then on days 3 and 5 fluently, and dal at day
// 2, it gives day 1 as a restart marked wrong plus days 3 and 5 as fluent answers with their
// times. With dal at day 6, it gives day 5 alone, marked wrong. Rows marked wrong always carry 0
// seconds.
QVector<TentativoRegistrato> RegistroServer::perRipasso(const QString &alunno, double soglia,
                                                        const QDateTime &dal) const
{
    QVector<TentativoRegistrato> tentativi;
    // Unnamed practices belong to no pupil, so an empty name yields nothing.
    if (!pronto() || alunno.isEmpty())
        return tentativi;
    // One statement over the pupil's answers, a few thousand a year: per fact
    // the last answer and the last that was not fluent (the restart); then a
    // fact left alone since dal as its last answer, marked wrong; any other as
    // its restart, marked wrong, and the fluent answers after it.
    QSqlQuery query(db());
    query.setForwardOnly(true);
    query.prepare(
        QStringLiteral(
            "WITH t AS ("
            " SELECT r.tipo, r.termine1, r.termine2, e.quando, r.secondi,"
            "  r.prima_giusta AND r.secondi <= :soglia AS fluente"
            " FROM registro.esercitazioni e JOIN registro.alunni a ON e.alunno = a.id CROSS JOIN%4"
            " WHERE e.classe = :classe AND a.nome = :alunno),"
            " f AS (SELECT tipo, termine1, termine2, MAX(quando) AS ultima,"
            "  MAX(CASE WHEN fluente THEN NULL ELSE quando END) AS ripartenza FROM t GROUP BY tipo, termine1, termine2)"
            " SELECT tipo, termine1, termine2, %1, false, 0 FROM f WHERE ultima < :dal1"
            " UNION ALL"
            " SELECT tipo, termine1, termine2, %2, false, 0 FROM f WHERE ultima >= :dal2 AND ripartenza IS NOT NULL"
            " UNION ALL"
            " SELECT t.tipo, t.termine1, t.termine2, %3, true, t.secondi FROM t"
            " JOIN f ON f.tipo = t.tipo AND f.termine1 = t.termine1 AND f.termine2 = t.termine2"
            " WHERE f.ultima >= :dal3 AND t.fluente AND (f.ripartenza IS NULL OR t.quando > f.ripartenza)")
            .arg(inMillisecondi(QStringLiteral("ultima")), inMillisecondi(QStringLiteral("ripartenza")),
                 inMillisecondi(QStringLiteral("t.quando")), risposteDiOgniPratica));
    query.bindValue(QStringLiteral(":soglia"), soglia);
    query.bindValue(QStringLiteral(":classe"), m_configurazione.classe);
    query.bindValue(QStringLiteral(":alunno"), alunno);
    const QString limite = istante(dal);
    for (const QString &segnaposto : {QStringLiteral(":dal1"), QStringLiteral(":dal2"), QStringLiteral(":dal3")})
        query.bindValue(segnaposto, limite);
    if (!query.exec()) {
        guasto(query.lastError());
        return tentativi;
    }
    // A practice's answers share its time: turned into a QDateTime once.
    qint64 letto = -1;
    QDateTime quando;
    while (query.next()) {
        TentativoRegistrato t;
        t.tipo = query.value(0).toString();
        t.termine1 = query.value(1).toInt();
        t.termine2 = query.value(2).toInt();
        if (query.value(3).toLongLong() != letto) {
            letto = query.value(3).toLongLong();
            quando = daMillisecondi(query.value(3));
        }
        t.quando = quando;
        t.primaGiusta = query.value(4).toBool();
        t.secondi = query.value(5).toDouble();
        tentativi.append(t);
    }
    return tentativi;
}

// It returns true both when every row is handed over and when perOgni asks to stop early. It
// returns false when the statement fails or the rows break off midway.
bool RegistroServer::perOgniRisposta(const FiltroRisposte &filtro,
                                     const std::function<bool(const RispostaEsportata &)> &perOgni) const
{
    if (!pronto())
        return false;
    const Filtro f = filtroRisposte(m_configurazione.classe, filtro);
    // Forward only: the driver hands the rows over one at a time as the server sends them.
    QSqlQuery query(db());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT e.uuid, %1, a.nome, e.nome_operazione, %2"
                                 " FROM registro.risposte r JOIN registro.esercitazioni e ON r.esercitazione = e.id"
                                 " LEFT JOIN registro.alunni a ON e.alunno = a.id"
                                 " WHERE 1 = 1%3 ORDER BY e.quando, e.id, r.posizione")
                      .arg(inMillisecondi(QStringLiteral("e.quando")), colonneRisposta, f.condizione));
    f.lega(query);
    if (!query.exec()) {
        guasto(query.lastError());
        return false;
    }
    // One object is reused for every row and passed to perOgni by reference.
    RispostaEsportata x;
    while (query.next()) {
        rispostaEsportataDa(x, query, daMillisecondi);
        if (!perOgni(x))
            return true;
    }
    // A connection lost midway ends the rows early: that is no whole export.
    if (query.lastError().isValid()) {
        guasto(query.lastError());
        return false;
    }
    return true;
}

// A single statement, so no transaction is needed. A name that is not stored, compared as given,
// changes no rows and gives NonTrovato.
Esito RegistroServer::cancellaAlunno(const QString &nome)
{
    if (!pronto())
        return Esito::NonDisponibile;
    // The practices, their lines and operations go with the pupil (ON DELETE CASCADE).
    QSqlQuery query(db());
    query.prepare(QStringLiteral("DELETE FROM registro.alunni WHERE classe = :classe AND nome = :nome"));
    query.bindValue(QStringLiteral(":classe"), m_configurazione.classe);
    query.bindValue(QStringLiteral(":nome"), nome);
    if (!query.exec()) {
        guasto(query.lastError());
        return Esito::NonDisponibile;
    }
    return query.numRowsAffected() > 0 ? Esito::Fatto : Esito::NonTrovato;
}

Esito RegistroServer::cancellaPrimaDi(const QDate &giorno)
{
    // An invalid day is answered without touching the server, even when the register is not ready.
    if (!giorno.isValid())
        return Esito::NonTrovato;
    // The practices, then the pupils left without any, as the PC's register does.
    const bool ok = inTransazione([&](QSqlDatabase &database, QSqlError &errore) {
        // Only practices strictly before the limit go, so those of giorno itself stay.
        return esegui(database, errore,
                      QStringLiteral("DELETE FROM registro.esercitazioni WHERE classe = :classe AND quando < :limite"),
                      {{QStringLiteral(":classe"), m_configurazione.classe},
                       {QStringLiteral(":limite"), inizioGiorno(giorno)}})
            && togliAlunniVuoti(database, errore, m_configurazione.classe);
    });
    return ok ? Esito::Fatto : Esito::NonDisponibile;
}

bool RegistroServer::haPassword() const
{
    // The password lives only in the PC's register: without one, there is no password, setting one
    // gives NonDisponibile, and every check fails.
    return m_locale && m_locale->haPassword();
}

Esito RegistroServer::impostaPassword(const QString &password)
{
    return m_locale ? m_locale->impostaPassword(password) : Esito::NonDisponibile;
}

bool RegistroServer::verificaPassword(const QString &password) const
{
    return m_locale && m_locale->verificaPassword(password);
}
