/*
 * Keeps the pupil PC's register in one SQLite file: it opens the file with owner-only permissions,
 * brings its schema up to date step by step, and writes each practice in one transaction through
 * statements prepared once per connection. A practice that cannot be written waits, first in
 * memory and then as a JSON file in a folder beside the register, and each later save writes the
 * waiting ones before the new one. Every write also updates the summary table riepilogo_fatti,
 * which the class view and the grids read instead of the answers; a correction that moves or
 * removes answers rebuilds the summary rows of the pupils it touched. A failed statement goes
 * through guasto, which maps the SQLite code to a register state and may close the connection, set
 * a damaged file aside and open a fresh one.
 */
#include "platform/registrosqlite.h"

#include "platform/esercitazionejson.h"
#include "platform/letturaregistro.h"
#include "platform/segreto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QVariant>

#include <algorithm>
#include <initializer_list>
#include <limits>

namespace {

// Mode for the register file and the waiting JSON files: read and write for the owner, nothing for
// anyone else.
constexpr QFile::Permissions soloProprietario = QFile::ReadOwner | QFile::WriteOwner;
// A folder also needs the owner's execute bit, or its files cannot be reached.
constexpr QFile::Permissions cartellaProprietario = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
// Key of the impostazioni row whose value is the password hash; that row exists only once a
// password has been set.
const QLatin1String chiavePassword("password");

// SQLite's primary result codes, as Qt reports them in nativeErrorCode().
enum class CodiceSqlite {
    Perm = 3,
    Busy = 5,
    Locked = 6,
    ReadOnly = 8,
    IoErr = 10,
    // Corrupt and NotADb are the two codes that lead guasto to set the file aside and open a new
    // one.
    Corrupt = 11,
    Full = 13,
    CantOpen = 14,
    Constraint = 19,
    NotADb = 26,
};

// What an error says about the register; nothing when it concerns only the
// statement (a name taken meanwhile by another program), so the register stays as it is.
std::optional<StatoRegistro> statoPerErrore(const QSqlError &errore)
{
    // nativeErrorCode() is text. An extended result code keeps its primary code in the low byte,
    // so masking with 0xff folds, for example, 517 (a busy snapshot) into 5, Busy.
    bool numero = false;
    const int codice = errore.nativeErrorCode().toInt(&numero) & 0xff;
    // An empty or non-numeric code, as when the driver fails before SQLite answers, gives
    // NonApribile.
    if (!numero)
        return StatoRegistro::NonApribile;
    switch (CodiceSqlite(codice)) {
    // A broken UNIQUE or NOT NULL rule concerns only that statement; guasto leaves an open
    // connection as it is.
    case CodiceSqlite::Constraint: return std::nullopt;
    case CodiceSqlite::Busy:
    case CodiceSqlite::Locked: return StatoRegistro::Bloccato;
    case CodiceSqlite::Perm:
    case CodiceSqlite::ReadOnly:
    case CodiceSqlite::CantOpen: return StatoRegistro::SolaLettura;
    case CodiceSqlite::Corrupt:
    case CodiceSqlite::NotADb: return StatoRegistro::Danneggiato;
    case CodiceSqlite::Full: return StatoRegistro::DiscoPieno;
    case CodiceSqlite::IoErr: return StatoRegistro::ErroreDisco;
    }
    // Codes not listed, such as the generic error 1, end here.
    return StatoRegistro::NonApribile;
}

// A stored instant (UTC text, ISO 8601 with milliseconds) as milliseconds
// since 1970; null stays null.
QString millisecondiDa(const QString &istante)
{
    // julianday() counts days from a point 2440587.5 days before the 1970 epoch, so the instant
    // exactly one day after the epoch gives (2440588.5 − 2440587.5) × 86400000 = 86400000. ROUND
    // comes before the cast so a fraction such as 86399999.9997 is not truncated down a
    // millisecond. julianday(NULL) is NULL, so a missing instant stays NULL.
    return QStringLiteral("CAST(ROUND((julianday(%1) - 2440587.5) * 86400000.0) AS INTEGER)").arg(istante);
}

// How the summary keeps its last instants: as the practices' text up to
// schema 4, as milliseconds since then.
enum class Istanti {
    // Testo is used only by the migration that creates the first summary table, whose columns were
    // TEXT; every later caller takes the default.
    Testo,
    Millisecondi
};

// Adds to the summary the answers of the practices e the condition picks.
// Counts add up; the last instants only move forward, so taking answers away
// means building the pupils' rows again (riepilogaDiNuovo).
QString riepiloga(const QString &condizione, Istanti istanti = Istanti::Millisecondi)
{
    // CASE with no ELSE gives NULL for the other answers, and MAX skips NULLs, so each group gets
    // the latest practice instant among its first-try-right answers; the next line does the same
    // for the rest.
    QString giusta = QStringLiteral("MAX(CASE WHEN r.prima_giusta THEN e.quando END)");
    QString sbagliata = QStringLiteral("MAX(CASE WHEN r.prima_giusta THEN NULL ELSE e.quando END)");
    // From schema 5 the summary columns are BIGINT, so the text instants are turned into
    // milliseconds inside the same statement.
    if (istanti == Istanti::Millisecondi) {
        giusta = millisecondiDa(giusta);
        sbagliata = millisecondiDa(sbagliata);
    }
    // One row per pupil, fact and time taken. COALESCE puts nameless practices under 0 because
    // alunno is NOT NULL in the key. On a key already present the counts add up: an existing row
    // with 3 attempts and 2 right plus a new group of 2 attempts with 1 right becomes 5 and 3. The
    // last instants keep the later value, or the new one when the old is NULL. The caller's
    // condition always follows WHERE, so "1 = 1" picks every practice.
    return QStringLiteral("INSERT INTO riepilogo_fatti (alunno, tipo, termine1, termine2, secondi, tentativi, giuste,"
                          "  ultima_giusta, ultima_sbagliata)"
                          " SELECT COALESCE(e.alunno, 0), r.tipo, r.termine1, r.termine2, r.secondi, COUNT(*),"
                          "  SUM(CASE WHEN r.prima_giusta THEN 1 ELSE 0 END), %2, %3"
                          " FROM risposte r JOIN esercitazioni e ON r.esercitazione = e.id WHERE %1"
                          " GROUP BY COALESCE(e.alunno, 0), r.tipo, r.termine1, r.termine2, r.secondi"
                          " ON CONFLICT (alunno, tipo, termine1, termine2, secondi) DO UPDATE SET"
                          "  tentativi = riepilogo_fatti.tentativi + excluded.tentativi,"
                          "  giuste = riepilogo_fatti.giuste + excluded.giuste,"
                          "  ultima_giusta = CASE WHEN riepilogo_fatti.ultima_giusta IS NULL"
                          "   OR excluded.ultima_giusta > riepilogo_fatti.ultima_giusta"
                          "   THEN excluded.ultima_giusta ELSE riepilogo_fatti.ultima_giusta END,"
                          "  ultima_sbagliata = CASE WHEN riepilogo_fatti.ultima_sbagliata IS NULL"
                          "   OR excluded.ultima_sbagliata > riepilogo_fatti.ultima_sbagliata"
                          "   THEN excluded.ultima_sbagliata ELSE riepilogo_fatti.ultima_sbagliata END")
        .arg(condizione, giusta, sbagliata);
}

// Migrations in order: entry n takes the schema from version n to n + 1.
// Plain SQL both dialects read, but for the INTEGER PRIMARY KEY row ids,
// which a server back end spells as identity columns.
const QVector<QStringList> &migrazioni()
{
    // Built once. The index of an entry is the version it starts from: migraSchema reads
    // user_version and runs entries from there. A change to the schema is a new entry at the end,
    // since entries already run on existing files are never run again.
    static const QVector<QStringList> elenco = {
        {
            QStringLiteral("CREATE TABLE alunni ("
                           " id INTEGER PRIMARY KEY,"
                           " nome TEXT NOT NULL UNIQUE)"),
            QStringLiteral("CREATE TABLE esercitazioni ("
                           " id INTEGER PRIMARY KEY,"
                           " uuid TEXT NOT NULL UNIQUE,"
                           " quando TEXT NOT NULL,"
                           " alunno INTEGER REFERENCES alunni(id),"
                           " nome_operazione TEXT NOT NULL,"
                           " codice_operazione INTEGER NOT NULL,"
                           " obiettivo INTEGER NOT NULL,"
                           " livello INTEGER NOT NULL,"
                           " secondi_totali INTEGER NOT NULL,"
                           " giudizio TEXT NOT NULL,"
                           " finita BOOLEAN NOT NULL,"
                           " ripasso BOOLEAN NOT NULL)"),
            QStringLiteral("CREATE INDEX esercitazioni_alunno ON esercitazioni(alunno, quando)"),
            QStringLiteral("CREATE TABLE righe ("
                           " esercitazione INTEGER NOT NULL REFERENCES esercitazioni(id),"
                           " posizione INTEGER NOT NULL,"
                           " testo TEXT NOT NULL,"
                           " PRIMARY KEY (esercitazione, posizione))"),
            QStringLiteral("CREATE TABLE risposte ("
                           " id INTEGER PRIMARY KEY,"
                           " esercitazione INTEGER NOT NULL REFERENCES esercitazioni(id),"
                           " posizione INTEGER NOT NULL,"
                           " termine1 INTEGER NOT NULL,"
                           " termine2 INTEGER NOT NULL,"
                           " tipo TEXT NOT NULL,"
                           " modello INTEGER NOT NULL,"
                           " incognita TEXT NOT NULL,"
                           " riga TEXT NOT NULL,"
                           " date TEXT NOT NULL,"
                           " prima_giusta BOOLEAN NOT NULL,"
                           " aiuto_offerto BOOLEAN NOT NULL,"
                           " aiuto_accettato BOOLEAN NOT NULL,"
                           " rifiuti INTEGER NOT NULL,"
                           " intervento BOOLEAN NOT NULL,"
                           " soluzione_mostrata BOOLEAN NOT NULL,"
                           " secondi DOUBLE PRECISION NOT NULL,"
                           " UNIQUE (esercitazione, posizione))"),
        },
        {
            QStringLiteral("CREATE TABLE impostazioni ("
                           " chiave TEXT PRIMARY KEY,"
                           " valore TEXT NOT NULL)"),
            QStringLiteral("CREATE INDEX risposte_fatto ON risposte(tipo, termine1, termine2)"),
        },
        {
            // Covering indexes for the views: the facts in grid and time order
            // (the old facts index is its prefix), and what the class view reads
            // of a practice's operations. Kept narrow: every save writes them.
            QStringLiteral("DROP INDEX risposte_fatto"),
            QStringLiteral("CREATE INDEX risposte_fatto ON risposte(tipo, termine1, termine2, secondi, prima_giusta,"
                           " esercitazione)"),
            QStringLiteral("CREATE INDEX risposte_esercitazione ON risposte(esercitazione, prima_giusta, secondi)"),
        },
        {
            // What the class view and the grids read, kept up to date by every
            // write: per pupil (0 for no name), fact and time taken, the
            // answers, those right at the first try, and the last instant of
            // each. A few thousand rows a class however many years it holds,
            // and the medians still come from the distinct times.
            QStringLiteral("CREATE TABLE riepilogo_fatti ("
                           " alunno INTEGER NOT NULL,"
                           " tipo TEXT NOT NULL,"
                           " termine1 INTEGER NOT NULL,"
                           " termine2 INTEGER NOT NULL,"
                           " secondi DOUBLE PRECISION NOT NULL,"
                           " tentativi INTEGER NOT NULL,"
                           " giuste INTEGER NOT NULL,"
                           " ultima_giusta TEXT,"
                           " ultima_sbagliata TEXT,"
                           " PRIMARY KEY (alunno, tipo, termine1, termine2, secondi))"),
            riepiloga(QStringLiteral("1 = 1"), Istanti::Testo),
            // The class view counts each pupil's practices from the index alone.
            QStringLiteral("DROP INDEX esercitazioni_alunno"),
            QStringLiteral("CREATE INDEX esercitazioni_alunno ON esercitazioni(alunno, quando, finita)"),
        },
        {
            // The summary kept in its key's order, with no row ids beside it:
            // a pupil's rows are read in one pass instead of an index lookup
            // each, and a save updates one tree instead of two. Its last
            // instants in milliseconds since 1970, UTC: the review reads
            // thousands of them, and numbers take no parsing. WITHOUT ROWID
            // is SQLite's own; the server keeps its tables its own way.
            QStringLiteral("CREATE TABLE riepilogo_fatti_5 ("
                           " alunno INTEGER NOT NULL,"
                           " tipo TEXT NOT NULL,"
                           " termine1 INTEGER NOT NULL,"
                           " termine2 INTEGER NOT NULL,"
                           " secondi DOUBLE PRECISION NOT NULL,"
                           " tentativi INTEGER NOT NULL,"
                           " giuste INTEGER NOT NULL,"
                           " ultima_giusta BIGINT,"
                           " ultima_sbagliata BIGINT,"
                           " PRIMARY KEY (alunno, tipo, termine1, termine2, secondi)) WITHOUT ROWID"),
            QStringLiteral("INSERT INTO riepilogo_fatti_5 SELECT alunno, tipo, termine1, termine2, secondi, tentativi,"
                           " giuste, %1, %2 FROM riepilogo_fatti")
                .arg(millisecondiDa(QStringLiteral("ultima_giusta")),
                     millisecondiDa(QStringLiteral("ultima_sbagliata"))),
            QStringLiteral("DROP TABLE riepilogo_fatti"),
            QStringLiteral("ALTER TABLE riepilogo_fatti_5 RENAME TO riepilogo_fatti"),
        },
    };
    return elenco;
}

// A null QString binds as NULL; the columns want text, empty or not.
QString testo(const QString &s)
{
    // The text columns are NOT NULL, so a null QString, which binds as NULL, is stored as an empty
    // string.
    return s.isNull() ? QStringLiteral("") : s;
}

// Stored text instants are UTC ISO with milliseconds; the views show local time. Text that does
// not parse gives an invalid QDateTime.
QDateTime daIstante(const QVariant &valore)
{
    QDateTime quando = QDateTime::fromString(valore.toString(), Qt::ISODateWithMs);
    return quando.toLocalTime();
}

// Returns user_version, which is 0 on a new SQLite file and is set by each migration step; -1 when
// it cannot be read, with errore filled when a pointer is given.
int schemaDi(QSqlDatabase &db, QSqlError *errore)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        if (errore)
            *errore = query.lastError();
        return -1;
    }
    return query.value(0).toInt();
}

// The median of secondi over each group, with window functions both dialects
// have: the middle row, or the mean of the two middle rows.
const QString &righeMediane()
{
    // With ROW_NUMBER n over secondi and c rows, integer division picks the middle. For c = 5 the
    // pair is (3, 3), so AVG takes the third row alone; for c = 4 it is (2, 3), so AVG takes the
    // mean of the second and third.
    static const QString condizione = QStringLiteral("n IN ((c + 1) / 2, (c + 2) / 2)");
    return condizione;
}

// QUuid::fromString reads a UUID with or without braces, and both forms give the same name without
// braces. Any other id is written as the hex of its UTF-8 bytes, so "ab" becomes "6162.json" and
// no path character can reach the name.
QString fileInAttesa(const QString &id)
{
    // The id becomes a file name: only a well-formed UUID does.
    const QUuid uuid = QUuid::fromString(id);
    const QString nome = uuid.isNull() ? QString::fromLatin1(id.toUtf8().toHex()) : uuid.toString(QUuid::WithoutBraces);
    return nome + QStringLiteral(".json");
}

// Gives a typed name its row in alunni: the pupil's id, or a null id when the
// name is blank; errore is set when the database fails.
QVariant idAlunno(QSqlDatabase &db, const QString &nome, QSqlError &errore)
{
    // A null QVariant of type LongLong binds as SQL NULL: the practice's alunno column stays
    // empty.
    const QVariant senzaNome(QMetaType(QMetaType::LongLong));
    const QString normale = normalizzaNome(nome);
    if (normale.isEmpty())
        return senzaNome;
    // The insert does nothing when the name exists, and the select finds the id either way, even
    // when another program added the same name in between.
    QSqlQuery inserisci(db);
    inserisci.prepare(QStringLiteral("INSERT INTO alunni (nome) VALUES (:nome) ON CONFLICT (nome) DO NOTHING"));
    inserisci.bindValue(QStringLiteral(":nome"), normale);
    QSqlQuery trova(db);
    trova.prepare(QStringLiteral("SELECT id FROM alunni WHERE nome = :nome"));
    trova.bindValue(QStringLiteral(":nome"), normale);
    if (!inserisci.exec()) {
        errore = inserisci.lastError();
        return senzaNome;
    }
    if (!trova.exec() || !trova.next()) {
        errore = trova.lastError();
        return senzaNome;
    }
    return trova.value(0);
}

// A pupil left without practices has nothing more in the register.
bool togliAlunniVuoti(QSqlDatabase &db, QSqlError &errore)
{
    // Runs after any change that moves or deletes practices, so no pupil is left with only a name.
    return esegui(db, errore,
                  QStringLiteral("DELETE FROM alunni WHERE NOT EXISTS"
                                 " (SELECT 1 FROM esercitazioni e WHERE e.alunno = alunni.id)"));
}

// The summary rows of these pupils (0: no name) made again from their answers.
bool riepilogaDiNuovo(QSqlDatabase &db, QSqlError &errore, const QVector<qlonglong> &alunni)
{
    // Summary instants only move forward, so a pupil's rows are deleted and summed again from that
    // pupil's answers. Pupil 0 selects the practices with a NULL alunno. A pupil whose practices
    // are all gone ends with no summary rows.
    for (const qlonglong alunno : alunni) {
        const QString chi = alunno == 0 ? QStringLiteral("e.alunno IS NULL") : QStringLiteral("e.alunno = :alunno");
        if (!esegui(db, errore, QStringLiteral("DELETE FROM riepilogo_fatti WHERE alunno = :alunno"),
                    {{QStringLiteral(":alunno"), alunno}})
            || !esegui(db, errore, riepiloga(chi), {{QStringLiteral(":alunno"), alunno}}))
            return false;
    }
    return true;
}

// The pupils' ids (0: no name) the query's first column gives.
bool idDi(QSqlDatabase &db, QSqlError &errore, const QString &sql, const QPair<QString, QVariant> &valore,
          QVector<qlonglong> &ids)
{
    // Adds to ids the ids not already there, in the order read. The vector is not cleared, so a
    // caller can gather the ids of several queries into one list.
    QSqlQuery query(db);
    query.prepare(sql);
    query.bindValue(valore.first, valore.second);
    if (!query.exec()) {
        errore = query.lastError();
        return false;
    }
    while (query.next()) {
        if (!ids.contains(query.value(0).toLongLong()))
            ids.append(query.value(0).toLongLong());
    }
    return true;
}

} // namespace

// Opens the connection, reads the schema version and, unless it is newer than
// ours, sets the journal and brings the schema up to date.
QSqlError RegistroSqlite::preparaConnessione(QSqlDatabase &database, int &versione)
{
    // An invalid QSqlError means success. versione is -1 when user_version cannot be read.
    if (!database.open())
        return database.lastError();
    QSqlError errore;
    versione = schemaDi(database, &errore);
    // A newer schema returns with no error and no change to the file: no journal mode, no
    // migration. apri reads versione and reports VersioneNuova.
    if (versione < 0 || versione > versioneSchema)
        return errore;
    // WAL lets readers go on while another connection writes, which guasto relies on when the
    // register is Bloccato.
    QSqlQuery query(database);
    // secure_delete: a deleted pupil leaves no readable trace in free pages.
    if (!query.exec(QStringLiteral("PRAGMA journal_mode = WAL"))
        || !query.exec(QStringLiteral("PRAGMA secure_delete = ON")))
        return query.lastError();
    // Only the error matters here: an empty errore after migraSchema means the schema reached
    // versioneSchema.
    migraSchema(database, versioneSchema, &errore);
    return errore;
}

// Each step is its own transaction, so a failure leaves the file at the last completed version and
// the next opening resumes from there.
bool migraSchema(QSqlDatabase &db, int finoA, QSqlError *errore)
{
    QSqlError letto;
    const int versione = schemaDi(db, &letto);
    if (versione < 0) {
        if (errore)
            *errore = letto;
        return false;
    }
    // Stops at finoA or at the end of the list, whichever comes first; a file already at finoA
    // runs nothing.
    for (int passo = versione; passo < finoA && passo < int(migrazioni().size()); ++passo) {
        QSqlQuery query(db);
        // IMMEDIATE takes the write lock at once, so a busy register fails here, before any change.
        bool ok = query.exec(QStringLiteral("BEGIN IMMEDIATE"));
        // Another process may have migrated while we waited for the lock.
        if (ok && schemaDi(db, nullptr) != passo) {
            // Another process has moved the version: this transaction is dropped and the migration
            // starts again from the version now in the file. When BEGIN itself fails, ok is false,
            // this check and every statement are skipped, and the error is reported.
            query.exec(QStringLiteral("ROLLBACK"));
            return migraSchema(db, finoA, errore);
        }
        for (const QString &sql : migrazioni().at(passo)) {
            if (ok && !query.exec(sql))
                ok = false;
        }
        // user_version is written inside the transaction, so a failed step leaves neither its
        // tables nor its number.
        if (ok)
            ok = query.exec(QStringLiteral("PRAGMA user_version = %1").arg(passo + 1));
        if (ok)
            ok = query.exec(QStringLiteral("COMMIT"));
        if (!ok) {
            if (errore)
                *errore = query.lastError();
            // The error is taken from query first; the ROLLBACK runs on a separate query so it
            // cannot overwrite that error.
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    return true;
}

// The absolute path stays valid if the working directory changes. The connection name is unique
// for each instance, so several registers can live in QSqlDatabase's registry at once. m_adesso
// dates the copies of a damaged file. Opening failures are not thrown: they are left in stato()
// and messaggio().
RegistroSqlite::RegistroSqlite(const QString &percorso, std::function<QDateTime()> adesso)
    : m_percorso(QFileInfo(percorso).absoluteFilePath())
    , m_connessione(QStringLiteral("registro-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    , m_adesso(adesso ? std::move(adesso) : [] { return QDateTime::currentDateTime(); })
{
    apri();
}

// versaInFile runs before chiudi, so a practice that is still only in memory is written to a file
// if it can be.
RegistroSqlite::~RegistroSqlite()
{
    // What waits in memory is lost at exit unless a file takes it now.
    versaInFile();
    chiudi();
}

QString RegistroSqlite::cartellaInAttesa() const
{
    // The waiting folder sits beside the register: the path with ".in-attesa" added.
    return m_percorso + QStringLiteral(".in-attesa");
}

QSqlDatabase RegistroSqlite::db() const
{
    // false: the handle is fetched without opening; m_connesso tells whether the connection works.
    return QSqlDatabase::database(m_connessione, false);
}

// The prepared statements hold the connection, so they go first. The handle then lives only inside
// the inner block: removeDatabase needs every copy of it gone.
void RegistroSqlite::chiudi()
{
    m_istruzioni.reset();
    m_connesso = false;
    if (!QSqlDatabase::contains(m_connessione))
        return;
    {
        QSqlDatabase database = db();
        database.close();
    }
    QSqlDatabase::removeDatabase(m_connessione);
}

// dettaglio is used only for Ricreato, as the path of the set-aside copy, and for NonApribile, as
// the reason.
void RegistroSqlite::impostaStato(StatoRegistro stato, const QString &dettaglio)
{
    m_stato = stato;
    const QString cartella = QDir::toNativeSeparators(QFileInfo(m_percorso).absolutePath());
    switch (stato) {
    case StatoRegistro::Pronto: m_messaggio.clear(); break;
    case StatoRegistro::Ricreato:
        m_messaggio = QStringLiteral("Il registro era danneggiato ed è stato messo da parte nel file %1: ne è stato "
                                     "aperto uno nuovo, e quel file va conservato per chi potrà recuperarlo.")
                          .arg(QDir::toNativeSeparators(dettaglio));
        break;
    case StatoRegistro::Danneggiato:
        m_messaggio = QStringLiteral("Il registro è danneggiato e non si riesce a metterlo da parte: le esercitazioni "
                                     "restano in attesa, controllate di poter scrivere nella cartella %1.")
                          .arg(cartella);
        break;
    case StatoRegistro::Bloccato:
        m_messaggio = QStringLiteral("Il registro è in uso da un altro programma: le esercitazioni restano in attesa "
                                     "e saranno scritte appena l'altro programma lo lascia libero.");
        break;
    case StatoRegistro::VersioneNuova:
        m_messaggio = QStringLiteral("Il registro è stato scritto da una versione più recente del programma: "
                                     "aggiornate il programma; intanto il registro non viene toccato e le "
                                     "esercitazioni restano in attesa.");
        break;
    case StatoRegistro::SolaLettura:
        m_messaggio = QStringLiteral("Nella cartella del registro (%1) non si può scrivere: le esercitazioni restano "
                                     "in attesa finché non si dà il permesso di scrivere in quella cartella.")
                          .arg(cartella);
        break;
    case StatoRegistro::DiscoPieno:
        m_messaggio = QStringLiteral("Il disco è pieno: le esercitazioni restano in attesa finché non si libera "
                                     "spazio, per esempio cancellando file che non servono più.");
        break;
    case StatoRegistro::ErroreDisco:
        m_messaggio = QStringLiteral("Il registro non si riesce a scrivere sul disco, forse pieno o guasto: le "
                                     "esercitazioni restano in attesa; liberate spazio e, se il problema continua, "
                                     "chiedete aiuto al tecnico della scuola.");
        break;
    case StatoRegistro::NonApribile:
        m_messaggio = QStringLiteral("Il registro non si può aprire (%1): le esercitazioni restano in attesa; "
                                     "se il problema continua, chiedete aiuto al tecnico della scuola.")
                          .arg(dettaglio);
        break;
    }
}

// Each call starts from a closed connection, so apri also reconnects after a failure. It creates
// the folder and the file when they are missing, then opens and migrates. It returns whether the
// register can be used.
bool RegistroSqlite::apri()
{
    chiudi();
    const QFileInfo info(m_percorso);
    QDir cartella = info.dir();
    if (!cartella.exists()) {
        // A folder that cannot be made is reported as SolaLettura.
        if (!QDir().mkpath(cartella.absolutePath())) {
            impostaStato(StatoRegistro::SolaLettura);
            return false;
        }
        // The register holds pupils' names: nobody but the user may look into
        // a folder it makes. A folder that was there is not its own to change
        // (a register in /tmp must not close /tmp to everyone); the file is
        // the user's alone either way.
        QFile::setPermissions(cartella.absolutePath(), cartellaProprietario);
    }
    // SQLite treats an empty file as a new database, so creating the file here changes nothing in
    // how it is read, only the mode it gets.
    if (!info.exists()) {
        // Created here with the right mode, so it is never readable by others;
        // SQLite gives its -wal and -shm files the same mode.
        QFile nuovo(m_percorso);
        if (!nuovo.open(QIODevice::WriteOnly | QIODevice::NewOnly, soloProprietario)) {
            // ResourceError is the file error Qt reports for a full disk; any other failure counts
            // as no permission to write.
            impostaStato(nuovo.error() == QFileDevice::ResourceError ? StatoRegistro::DiscoPieno
                                                                     : StatoRegistro::SolaLettura);
            return false;
        }
    }

    QSqlError errore;
    int versione = -1;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connessione);
        // An invalid handle means the QSQLITE driver is not present.
        if (!database.isValid()) {
            impostaStato(StatoRegistro::NonApribile, QStringLiteral("manca il driver SQLite di Qt"));
            return false;
        }
        database.setDatabaseName(m_percorso);
        // A register held by another program must not freeze the screen: wait
        // a moment, then let the practice wait instead.
        database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=200"));
        errore = preparaConnessione(database, versione);
    }
    // The connection is closed without touching the file, which keeps everything the newer program
    // wrote.
    if (versione > versioneSchema) {
        chiudi();
        impostaStato(StatoRegistro::VersioneNuova);
        return false;
    }
    // guasto may set a damaged file aside and reopen, so the result is whatever connection is
    // left.
    if (errore.isValid()) {
        guasto(errore);
        return m_connesso;
    }
    m_connesso = true;
    // After a recovery the Ricreato message stays, so the teacher still learns where the damaged
    // copy went.
    if (m_stato != StatoRegistro::Ricreato)
        impostaStato(StatoRegistro::Pronto);
    return true;
}

// Turns a failed statement into a register state, and closes, keeps or recovers the connection to
// match.
void RegistroSqlite::guasto(const QSqlError &errore)
{
    const std::optional<StatoRegistro> perErrore = statoPerErrore(errore);
    // A statement-only error while connected leaves everything as it was. While not connected it
    // counts as NonApribile.
    if (!perErrore && m_connesso)
        return;
    const StatoRegistro stato = perErrore.value_or(StatoRegistro::NonApribile);
    // Once per opening: should the fresh file read as damaged too, something
    // else is wrong, and putting files aside again would not end.
    if (stato == StatoRegistro::Danneggiato && !m_inRecupero) {
        chiudi();
        if (mettiDaParte()) {
            m_inRecupero = true;
            // apri sets Pronto unless the state is Ricreato, so the message written by
            // mettiDaParte survives.
            apri();
            m_inRecupero = false;
            return;
        }
    }
    // While not connected, Bloccato closes and is recorded like any other state.
    if (stato == StatoRegistro::Bloccato && m_connesso) {
        // The connection stays: reading still works while another program writes.
        impostaStato(stato);
        return;
    }
    // Any other state closes the connection; the next write tries apri again.
    chiudi();
    impostaStato(stato, errore.text());
}

// Moves the damaged file to "<path>.danneggiato-<yyyyMMdd-HHmmss>", then "-2", "-3" and so on if
// that name exists. guasto has already closed the connection.
bool RegistroSqlite::mettiDaParte()
{
    const QString base =
        m_percorso + QStringLiteral(".danneggiato-") + m_adesso().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString copia = base;
    for (int n = 2; QFile::exists(copia); ++n)
        copia = base + QStringLiteral("-%1").arg(n);
    // When the file cannot be moved the state becomes Danneggiato and nothing is reopened.
    if (!QFile::rename(m_percorso, copia)) {
        impostaStato(StatoRegistro::Danneggiato);
        return false;
    }
    // The journal belongs to the damaged file; left in place it would be replayed into the new one.
    for (const QString &parte : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        // The -wal and -shm files go to the same name as the copy with their suffix; a rename that
        // fails here is not reported.
        if (QFile::exists(m_percorso + parte))
            QFile::rename(m_percorso + parte, copia + parte);
    }
    impostaStato(StatoRegistro::Ricreato, copia);
    return true;
}

// Preparing a save's statements took a third of its time; SQLite keeps them
// compiled for as long as the connection lives.
struct RegistroSqlite::Istruzioni
{
    // Each query is bound to the connection now and compiled in prepara, so that a failure there
    // can be reported.
    explicit Istruzioni(const QSqlDatabase &database)
        : inizio(database)
        , fine(database)
        , trovaAlunno(database)
        , nuovoAlunno(database)
        , esercitazione(database)
        , riga(database)
        , risposta(database)
        , riepilogo(database)
    { }

    // False, with errore set, when one does not compile.
    bool prepara(QSqlError &errore)
    {
        // Pairs each member with its SQL. riepilogo updates the summary from the one practice
        // bound to :e.
        const std::initializer_list<QPair<QSqlQuery *, QString>> elenco = {
            // IMMEDIATE takes the write lock first, so a busy register fails before any work.
            {&inizio, QStringLiteral("BEGIN IMMEDIATE")},
            {&fine, QStringLiteral("COMMIT")},
            {&trovaAlunno, QStringLiteral("SELECT id FROM alunni WHERE nome = :nome")},
            {&nuovoAlunno, QStringLiteral("INSERT INTO alunni (nome) VALUES (:nome)")},
            {&esercitazione,
             QStringLiteral("INSERT INTO esercitazioni (uuid, quando, alunno, nome_operazione, codice_operazione,"
                            " obiettivo, livello, secondi_totali, giudizio, finita, ripasso)"
                            " VALUES (:uuid, :quando, :alunno, :nome, :codice, :obiettivo, :livello, :secondi,"
                            " :giudizio, :finita, :ripasso) ON CONFLICT (uuid) DO NOTHING")},
            {&riga, QStringLiteral("INSERT INTO righe (esercitazione, posizione, testo) VALUES (:e, :p, :t)")},
            {&risposta,
             QStringLiteral("INSERT INTO risposte (esercitazione, posizione, termine1, termine2, tipo, modello,"
                            " incognita, riga, date, prima_giusta, aiuto_offerto, aiuto_accettato, rifiuti,"
                            " intervento, soluzione_mostrata, secondi)"
                            " VALUES (:e, :p, :t1, :t2, :tipo, :modello, :incognita, :riga, :date, :prima,"
                            " :offerto, :accettato, :rifiuti, :intervento, :soluzione, :secondi)")},
            {&riepilogo, riepiloga(QStringLiteral("e.id = :e"))},
        };
        // Stops at the first statement that does not compile; those already compiled are dropped
        // with the object.
        for (const auto &[query, sql] : elenco) {
            if (!query->prepare(sql)) {
                errore = query->lastError();
                return false;
            }
        }
        return true;
    }

    // The pupil's id, the row made when the name is new; null for no name.
    QVariant alunno(const QString &nome, QSqlError &errore)
    {
        // Runs inside the save transaction, whose BEGIN IMMEDIATE holds the write lock, so no
        // other writer can add the name between the lookup and the insert.
        const QVariant senzaNome(QMetaType(QMetaType::LongLong));
        const QString normale = normalizzaNome(nome);
        if (normale.isEmpty())
            return senzaNome;
        trovaAlunno.bindValue(QStringLiteral(":nome"), normale);
        if (!trovaAlunno.exec()) {
            errore = trovaAlunno.lastError();
            return senzaNome;
        }
        if (trovaAlunno.next()) {
            const QVariant id = trovaAlunno.value(0);
            // A statement left on a row would hold its read open.
            trovaAlunno.finish();
            return id;
        }
        // The statement is finished also when it found no row, before the insert runs.
        trovaAlunno.finish();
        nuovoAlunno.bindValue(QStringLiteral(":nome"), normale);
        if (!nuovoAlunno.exec()) {
            errore = nuovoAlunno.lastError();
            return senzaNome;
        }
        // The id of the row just added to alunni.
        return nuovoAlunno.lastInsertId();
    }

    // One statement for each step of a save; every exec rebinds its parameters.
    QSqlQuery inizio, fine, trovaAlunno, nuovoAlunno, esercitazione, riga, risposta, riepilogo;
};

// Statements are compiled once per connection. When one fails, null is returned and m_istruzioni
// stays empty, so the next call prepares again; chiudi and inTransazione reset them too.
RegistroSqlite::Istruzioni *RegistroSqlite::istruzioni(QSqlError &errore)
{
    if (!m_istruzioni) {
        auto nuove = std::make_unique<Istruzioni>(db());
        if (!nuove->prepara(errore))
            return nullptr;
        m_istruzioni = std::move(nuove);
    }
    return m_istruzioni.get();
}

// Runs lavoro between BEGIN IMMEDIATE and COMMIT, opening the register first if needed. Any
// failure rolls back and goes through guasto; the result is true only when the work committed.
bool RegistroSqlite::inTransazione(const Lavoro &lavoro)
{
    if (!m_connesso && !apri())
        return false;
    QSqlError errore;
    bool fatto = false;
    if (Istruzioni *pronte = istruzioni(errore)) {
        QSqlDatabase database = db();
        if (!pronte->inizio.exec()) {
            errore = pronte->inizio.lastError();
        } else {
            // The work fails either by returning false or by leaving errore set.
            fatto = lavoro(database, errore) && !errore.isValid();
            if (fatto && !pronte->fine.exec()) {
                errore = pronte->fine.lastError();
                fatto = false;
            }
            // Rollback runs on a plain query, so the prepared COMMIT keeps its own error.
            if (!fatto)
                QSqlQuery(database).exec(QStringLiteral("ROLLBACK"));
        }
    }
    // Handled once the queries are gone, since it may close the connection;
    // statements that failed are prepared afresh next time.
    if (errore.isValid()) {
        // The statements go before guasto, which may close the connection.
        m_istruzioni.reset();
        guasto(errore);
        return false;
    }
    // A write that succeeds shows the other program has let go, so Bloccato gives way to Pronto.
    if (fatto && m_stato == StatoRegistro::Bloccato)
        impostaStato(StatoRegistro::Pronto);
    return fatto;
}

// Writes one practice with its lines, answers and summary rows in a single transaction; true when
// it committed, or when the practice was stored already.
bool RegistroSqlite::scrivi(const EsercitazioneRegistrata &e)
{
    return inTransazione([this, &e](QSqlDatabase &, QSqlError &errore) {
        auto fallita = [&errore](const QSqlQuery &q) {
            errore = q.lastError();
            return false;
        };
        // m_istruzioni is set, since inTransazione runs the work only after istruzioni()
        // succeeded.
        Istruzioni &pronte = *m_istruzioni;
        const QVariant alunno = pronte.alunno(e.alunno, errore);
        if (errore.isValid())
            return false;
        QSqlQuery &query = pronte.esercitazione;
        query.bindValue(QStringLiteral(":uuid"), e.id);
        query.bindValue(QStringLiteral(":quando"), istante(e.quando));
        query.bindValue(QStringLiteral(":alunno"), alunno);
        query.bindValue(QStringLiteral(":nome"), testo(e.nomeOperazione));
        query.bindValue(QStringLiteral(":codice"), e.codiceOperazione);
        query.bindValue(QStringLiteral(":obiettivo"), e.obiettivo);
        query.bindValue(QStringLiteral(":livello"), e.livello);
        query.bindValue(QStringLiteral(":secondi"), e.secondiTotali);
        query.bindValue(QStringLiteral(":giudizio"), testo(e.giudizio));
        query.bindValue(QStringLiteral(":finita"), e.finita);
        query.bindValue(QStringLiteral(":ripasso"), e.ripasso);
        if (!query.exec())
            return fallita(query);
        // A uuid already in the table inserts nothing, and the transaction commits with no other
        // change. A practice that reaches the register twice, from memory and then from its
        // waiting file, is stored once.
        if (query.numRowsAffected() == 0)
            return true; // stored already: written once, never again
        // The new practice's row id, which its lines and answers refer to.
        const QVariant esercitazione = query.lastInsertId();

        QSqlQuery &riga = pronte.riga;
        // Lines and answers take their index as posizione, from 0; the views read them back in
        // that order.
        for (int i = 0; i < e.righe.size(); ++i) {
            riga.bindValue(QStringLiteral(":e"), esercitazione);
            riga.bindValue(QStringLiteral(":p"), i);
            riga.bindValue(QStringLiteral(":t"), testo(e.righe.at(i)));
            if (!riga.exec())
                return fallita(riga);
        }

        QSqlQuery &risposta = pronte.risposta;
        for (int i = 0; i < e.risposte.size(); ++i) {
            const RispostaRegistrata &r = e.risposte.at(i);
            risposta.bindValue(QStringLiteral(":e"), esercitazione);
            risposta.bindValue(QStringLiteral(":p"), i);
            risposta.bindValue(QStringLiteral(":t1"), r.termine1);
            risposta.bindValue(QStringLiteral(":t2"), r.termine2);
            risposta.bindValue(QStringLiteral(":tipo"), testo(r.tipo));
            risposta.bindValue(QStringLiteral(":modello"), r.modello);
            risposta.bindValue(QStringLiteral(":incognita"), testo(r.incognita));
            risposta.bindValue(QStringLiteral(":riga"), testo(r.riga));
            // The pupil's answers are stored as a compact JSON array of strings, such as
            // ["12","13"].
            risposta.bindValue(
                QStringLiteral(":date"),
                QString::fromUtf8(
                    QJsonDocument(QJsonArray::fromStringList(r.risposte)).toJson(QJsonDocument::Compact)));
            risposta.bindValue(QStringLiteral(":prima"), r.primaGiusta);
            risposta.bindValue(QStringLiteral(":offerto"), r.aiutoOfferto);
            risposta.bindValue(QStringLiteral(":accettato"), r.aiutoAccettato);
            risposta.bindValue(QStringLiteral(":rifiuti"), r.rifiuti);
            risposta.bindValue(QStringLiteral(":intervento"), r.intervento);
            risposta.bindValue(QStringLiteral(":soluzione"), r.soluzioneMostrata);
            risposta.bindValue(QStringLiteral(":secondi"), r.secondi);
            if (!risposta.exec())
                return fallita(risposta);
        }
        // Only this practice is added to the summary, inside the same transaction, so the counts
        // never cover a practice that was not stored.
        pronte.riepilogo.bindValue(QStringLiteral(":e"), esercitazione);
        return pronte.riepilogo.exec() || fallita(pronte.riepilogo);
    });
}

// The file name comes from the id, so writing the same practice again replaces its file. QSaveFile
// writes to a temporary file and renames it on commit, so a crash never leaves half a practice
// behind.
bool RegistroSqlite::scriviFile(const EsercitazioneRegistrata &e) const
{
    const QString cartella = cartellaInAttesa();
    if (!QDir(cartella).exists() && !QDir().mkdir(cartella, cartellaProprietario))
        return false;
    QSaveFile file(QDir(cartella).filePath(fileInAttesa(e.id)));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(soloProprietario);
    const QByteArray json = inJson(e);
    return file.write(json) == json.size() && file.commit();
}

// Moves each practice held in memory to a file, keeping in memory only those whose file cannot be
// written.
void RegistroSqlite::versaInFile()
{
    for (int i = 0; i < m_inMemoria.size();) {
        if (scriviFile(m_inMemoria.at(i)))
            m_inMemoria.removeAt(i);
        else
            ++i;
    }
}

// A file comes first, since it outlives the program. In memory a practice with the same id
// replaces the one there, so a renamed practice does not wait twice.
void RegistroSqlite::accoda(const EsercitazioneRegistrata &e)
{
    if (scriviFile(e))
        return;
    for (EsercitazioneRegistrata &gia : m_inMemoria) {
        if (gia.id == e.id) {
            gia = e;
            return;
        }
    }
    m_inMemoria.append(e);
}

// Writes the waiting practices: memory first, then the files in name order. It stops at the first
// one that fails, so the rest keep waiting, and it returns false unless everything was written.
bool RegistroSqlite::scriviInAttesa()
{
    if (!m_connesso)
        return false;
    for (int i = 0; i < m_inMemoria.size();) {
        if (!scrivi(m_inMemoria.at(i)))
            return false;
        m_inMemoria.removeAt(i);
    }
    QDir cartella(cartellaInAttesa());
    const QStringList file = cartella.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString &nome : file) {
        QFile letto(cartella.filePath(nome));
        // A file that cannot be opened is skipped and still counts in inAttesa().
        if (!letto.open(QIODevice::ReadOnly))
            continue;
        const std::optional<EsercitazioneRegistrata> e = esercitazioneDa(letto.readAll());
        letto.close();
        // An unreadable file is kept for a person to look at, but no longer waits.
        if (!e) {
            cartella.rename(nome, nome + QStringLiteral(".illeggibile"));
            continue;
        }
        if (!scrivi(*e))
            return false;
        cartella.remove(nome);
    }
    return true;
}

// Without an id the practice can have neither a file name nor a uuid row.
Esito RegistroSqlite::salva(const EsercitazioneRegistrata &esercitazione)
{
    if (esercitazione.id.isEmpty())
        return Esito::IdMancante;
    // Practices left in memory get files first, so they survive even if this call ends with the
    // program.
    versaInFile();
    if (!m_connesso)
        apri();
    // The waiting practices go first; when they cannot, this one joins them
    // rather than wait on a busy register a second time.
    if (scriviInAttesa()) {
        if (scrivi(esercitazione))
            return Esito::Fatto;
        // A damaged file found by this write has been put aside: the fresh register takes it.
        if (m_connesso && m_stato == StatoRegistro::Ricreato && scrivi(esercitazione))
            return Esito::Fatto;
    }
    accoda(esercitazione);
    return Esito::InAttesa;
}

// NonDisponibile when the register still cannot be opened; otherwise Fatto when nothing waits,
// InAttesa when some practices still do.
Esito RegistroSqlite::riprova()
{
    versaInFile();
    if (!m_connesso)
        apri();
    scriviInAttesa();
    if (!m_connesso)
        return Esito::NonDisponibile;
    return inAttesa() == 0 ? Esito::Fatto : Esito::InAttesa;
}

// Practices in memory plus the .json files in the waiting folder; files renamed .illeggibile are
// not counted.
int RegistroSqlite::inAttesa() const
{
    return int(m_inMemoria.size())
        + int(QDir(cartellaInAttesa()).entryList({QStringLiteral("*.json")}, QDir::Files).size());
}

// Sets the name on a practice still waiting, in memory or in its file; false when the id is in
// neither, so the caller looks in the database.
bool RegistroSqlite::nomeInAttesa(const QString &id, const QString &nome)
{
    for (EsercitazioneRegistrata &e : m_inMemoria) {
        if (e.id == id) {
            e.alunno = nome;
            return true;
        }
    }
    QFile file(QDir(cartellaInAttesa()).filePath(fileInAttesa(id)));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    std::optional<EsercitazioneRegistrata> e = esercitazioneDa(file.readAll());
    file.close();
    // The file is read by a name built from the id, and the id inside must match.
    if (!e || e->id != id)
        return false;
    e->alunno = nome;
    // accoda writes the named practice over its file, or keeps it in memory if the file cannot be
    // written.
    accoda(*e);
    return true;
}

// toccati collects the pupil the practice goes to, where a null id gives 0 for no name, and the
// pupil it leaves; both get their summary rows rebuilt. When no practice has that uuid, trovate
// stays 0, nothing is rebuilt, and togliAlunniVuoti removes the pupil row idAlunno may have just
// made.
Esito RegistroSqlite::assegnaNome(const QString &id, const QString &nome)
{
    // A practice still waiting takes the name with it when it is written.
    if (nomeInAttesa(id, nome))
        return Esito::InAttesa;
    int trovate = 0;
    const bool ok = inTransazione([&](QSqlDatabase &database, QSqlError &errore) {
        QVector<qlonglong> toccati;
        const QVariant alunno = idAlunno(database, nome, errore);
        toccati.append(alunno.toLongLong());
        return !errore.isValid()
            && idDi(database, errore,
                    QStringLiteral("SELECT COALESCE(alunno, 0) FROM esercitazioni WHERE uuid = :uuid"),
                    {QStringLiteral(":uuid"), id}, toccati)
            && esegui(database, errore, QStringLiteral("UPDATE esercitazioni SET alunno = :alunno WHERE uuid = :uuid"),
                      {{QStringLiteral(":alunno"), alunno}, {QStringLiteral(":uuid"), id}}, &trovate)
            && (trovate == 0 || riepilogaDiNuovo(database, errore, toccati)) && togliAlunniVuoti(database, errore);
    });
    if (!ok)
        return Esito::NonDisponibile;
    return trovate > 0 ? Esito::Fatto : Esito::NonTrovato;
}

// Summary rows are keyed by the pupil's id, so a rename changes only alunni and rebuilds nothing.
Esito RegistroSqlite::rinomina(const QString &vecchio, const QString &nuovo)
{
    const QString normale = normalizzaNome(nuovo);
    if (normale.isEmpty())
        return Esito::NomeVuoto;
    // The new name differs from the old only before normalisation: nothing changes, and the answer
    // says whether the pupil exists.
    if (normale == vecchio)
        return alunni().contains(vecchio) ? Esito::Fatto : Esito::NonTrovato;
    // Checked before the transaction; the UNIQUE rule on alunni still catches a name added in
    // between.
    if (alunni().contains(normale))
        return Esito::NomeGiaPresente;
    int trovate = 0;
    const bool ok = inTransazione([&](QSqlDatabase &database, QSqlError &errore) {
        return esegui(database, errore, QStringLiteral("UPDATE alunni SET nome = :nuovo WHERE nome = :vecchio"),
                      {{QStringLiteral(":nuovo"), normale}, {QStringLiteral(":vecchio"), vecchio}}, &trovate);
    });
    // A broken UNIQUE rule fails only the statement, and guasto keeps the connection, so the list
    // can be read again to tell a taken name from an unusable register.
    if (!ok) // another program may have given that name meanwhile
        return utilizzabile() && alunni().contains(normale) ? Esito::NomeGiaPresente : Esito::NonDisponibile;
    return trovate > 0 ? Esito::Fatto : Esito::NonTrovato;
}

// Both pupils must exist. The practices of da move to in, both pupils' summary rows are rebuilt,
// which leaves da with none, and da then goes from alunni once it has no practices.
Esito RegistroSqlite::unisci(const QString &da, const QString &in)
{
    const QStringList nomi = alunni();
    if (!nomi.contains(da) || !nomi.contains(in))
        return m_connesso ? Esito::NonTrovato : Esito::NonDisponibile;
    if (da == in)
        return Esito::Fatto;
    const bool ok = inTransazione([&](QSqlDatabase &database, QSqlError &errore) {
        QVector<qlonglong> toccati;
        const QString sql = QStringLiteral("SELECT id FROM alunni WHERE nome = :nome");
        return idDi(database, errore, sql, {QStringLiteral(":nome"), da}, toccati)
            && idDi(database, errore, sql, {QStringLiteral(":nome"), in}, toccati)
            && esegui(database, errore,
                      QStringLiteral("UPDATE esercitazioni SET alunno = (SELECT id FROM alunni WHERE nome = :in)"
                                     " WHERE alunno = (SELECT id FROM alunni WHERE nome = :da)"),
                      {{QStringLiteral(":in"), in}, {QStringLiteral(":da"), da}})
            && riepilogaDiNuovo(database, errore, toccati) && togliAlunniVuoti(database, errore);
    });
    return ok ? Esito::Fatto : Esito::NonDisponibile;
}

// Empty when not connected or when the query fails.
QStringList RegistroSqlite::alunni() const
{
    QStringList nomi;
    if (!m_connesso)
        return nomi;
    QSqlQuery query(db());
    if (query.exec(QStringLiteral("SELECT nome FROM alunni"))) {
        while (query.next())
            nomi.append(query.value(0).toString());
    }
    ordinaNomi(nomi);
    return nomi;
}

// Builds the class rows from three reads: each named pupil's practices, counted and with the
// latest instant; the summary totals per pupil and time taken; and the answers of the recent
// period against the one before. The joins on alunni leave practices without a name out.
QVector<RigaClasse> RegistroSqlite::classe(const QDateTime &adesso) const
{
    QVector<RigaClasse> righe;
    if (!m_connesso)
        return righe;
    QHash<QString, RigaClasse> perNome;

    QSqlQuery esercitazioni(db());
    esercitazioni.prepare(
        QStringLiteral("SELECT a.nome, COUNT(*), SUM(CASE WHEN e.finita THEN 1 ELSE 0 END), MAX(e.quando)"
                       " FROM alunni a JOIN esercitazioni e ON e.alunno = a.id GROUP BY a.nome"));
    if (!esercitazioni.exec())
        return righe;
    while (esercitazioni.next())
        contaEsercitazioni(perNome, esercitazioni, daIstante(esercitazioni.value(3)));

    QHash<QString, ContiAlunno> conti;

    // Every answer ever, from the summary: counts for the accuracy, and the
    // distinct times with their counts for the median.
    QSqlQuery tutte(db());
    tutte.setForwardOnly(true);
    if (!tutte.exec(QStringLiteral("SELECT a.nome, f.secondi, SUM(f.tentativi), SUM(f.giuste)"
                                   " FROM riepilogo_fatti f JOIN alunni a ON a.id = f.alunno"
                                   " GROUP BY a.nome, f.secondi ORDER BY a.nome, f.secondi")))
        return righe;
    while (tutte.next())
        conti[tutte.value(0).toString()].aggiungi(tutte.value(1).toDouble(), tutte.value(2).toInt(),
                                                  tutte.value(3).toInt());

    // The trend reads only the last eight weeks of answers.
    QSqlQuery recenti(db());
    recenti.setForwardOnly(true);
    recenti.prepare(QStringLiteral(
        "SELECT a.nome, SUM(CASE WHEN e.quando >= :recente1 THEN 1 ELSE 0 END),"
        "  SUM(CASE WHEN e.quando >= :recente2 AND r.prima_giusta THEN 1 ELSE 0 END),"
        "  SUM(CASE WHEN e.quando < :recente3 THEN 1 ELSE 0 END),"
        "  SUM(CASE WHEN e.quando < :recente4 AND r.prima_giusta THEN 1 ELSE 0 END)"
        " FROM alunni a JOIN esercitazioni e ON e.alunno = a.id JOIN risposte r ON r.esercitazione = e.id"
        " WHERE e.quando >= :prima GROUP BY a.nome"));
    // With a period of P days, answers from now − P on count as recent and those from now − 2P up
    // to now − P as before. Each placeholder appears once in the text, so the same instant is
    // bound four times.
    const QString recente = istante(adesso.addDays(-giorniPeriodo));
    for (const QString &segnaposto : {QStringLiteral(":recente1"), QStringLiteral(":recente2"),
                                      QStringLiteral(":recente3"), QStringLiteral(":recente4")})
        recenti.bindValue(segnaposto, recente);
    recenti.bindValue(QStringLiteral(":prima"), istante(adesso.addDays(-2 * giorniPeriodo)));
    if (!recenti.exec())
        return righe;
    while (recenti.next()) {
        ContiAlunno &c = conti[recenti.value(0).toString()];
        c.recenti = recenti.value(1).toInt();
        c.giusteRecenti = recenti.value(2).toInt();
        c.precedenti = recenti.value(3).toInt();
        c.giustePrecedenti = recenti.value(4).toInt();
    }
    return righeClasse(perNome, conti);
}

// Returns the grid cells for each fact and time taken, with counts, first-try-right answers and
// those right within sogliaSecondi, then adds the named pupils who missed each fact. An empty list
// means not connected or a failed query; a failure of the second query only leaves the misses out.
QVector<CellaFatto> RegistroSqlite::fatti(const FiltroRisposte &filtro, double sogliaSecondi) const
{
    QVector<CellaFatto> celle;
    if (!m_connesso)
        return celle;
    // Grouped by fact and time taken: the distinct times with their counts
    // give the median without sorting every answer. Without dates the summary
    // has it all; a period needs the answers themselves.
    const bool perPeriodo = filtro.dal.isValid() || filtro.al.isValid();
    Filtro f;
    QString da;
    QString conti;
    QString mancato;
    if (perPeriodo) {
        // With one pupil, the pupil's practices are the smaller set: the
        // operation is tested without its index, so that SQLite starts from them.
        aggiungiFiltro(f, filtro, filtro.alunno.has_value());
        da = QStringLiteral(" FROM risposte r JOIN esercitazioni e ON r.esercitazione = e.id"
                            " LEFT JOIN alunni a ON e.alunno = a.id WHERE 1 = 1");
        conti = QStringLiteral("COUNT(*), SUM(CASE WHEN r.prima_giusta THEN 1 ELSE 0 END),"
                               " SUM(CASE WHEN r.prima_giusta AND r.secondi <= :soglia THEN 1 ELSE 0 END)");
        mancato = QStringLiteral("NOT r.prima_giusta");
    } else {
        // In the summary, nameless practices are stored under pupil 0, so an empty name is tested
        // as 0 rather than looked up.
        if (filtro.alunno && filtro.alunno->isEmpty())
            f.condizione += QStringLiteral(" AND r.alunno = 0");
        else if (filtro.alunno)
            f.aggiungi(QStringLiteral("r.alunno = (SELECT id FROM alunni WHERE nome = :alunno)"),
                       QStringLiteral(":alunno"), *filtro.alunno);
        if (!filtro.tipo.isEmpty())
            f.aggiungi(QStringLiteral("r.tipo = :tipo"), QStringLiteral(":tipo"), filtro.tipo);
        da = QStringLiteral(" FROM riepilogo_fatti r LEFT JOIN alunni a ON r.alunno = a.id WHERE 1 = 1");
        // The summary is grouped by time taken, so a row's secondi is the exact time of all its
        // answers: the right answers within the threshold are the giuste of the rows whose secondi
        // is at most soglia.
        conti = QStringLiteral(
            "SUM(r.tentativi), SUM(r.giuste), SUM(CASE WHEN r.secondi <= :soglia THEN r.giuste ELSE 0 END)");
        mancato = QStringLiteral("r.giuste < r.tentativi");
    }
    QSqlQuery query(db());
    query.setForwardOnly(true);
    // %1 is the source and WHERE 1 = 1, %2 the filter's conditions, each starting with AND, and %3
    // the counts of the chosen source.
    query.prepare(QStringLiteral("SELECT r.tipo, r.termine1, r.termine2, r.secondi, %3"
                                 "%1%2 GROUP BY r.tipo, r.termine1, r.termine2, r.secondi"
                                 " ORDER BY r.tipo, r.termine1, r.termine2, r.secondi")
                      .arg(da, f.condizione, conti));
    f.lega(query);
    query.bindValue(QStringLiteral(":soglia"), sogliaSecondi);
    if (!query.exec())
        return celle;
    CelleFatti griglia = celleDa(query);

    // Each pair of fact and named pupil with at least one answer not right at the first try. The
    // same source and filter are used, so the misses match the cells.
    QSqlQuery mancati(db());
    mancati.prepare(QStringLiteral("SELECT DISTINCT r.tipo, r.termine1, r.termine2, a.nome%1%2"
                                   " AND a.nome IS NOT NULL AND %3")
                        .arg(da, f.condizione, mancato));
    f.lega(mancati);
    if (mancati.exec())
        aggiungiMancati(griglia, mancati);
    return std::move(griglia.celle);
}

// One summary per practice of the pupil, or of the nameless practices when alunno is empty, in
// time order: number of answers, share right at the first try, and median time. The LEFT JOIN
// keeps practices with no answers, with zeros.
QVector<RiassuntoEsercitazione> RegistroSqlite::esercitazioni(const QString &alunno) const
{
    QVector<RiassuntoEsercitazione> elenco;
    if (!m_connesso)
        return elenco;
    auto chi = [&alunno](const QString &segnaposto) {
        return alunno.isEmpty() ? QStringLiteral("e.alunno IS NULL")
                                : QStringLiteral("e.alunno = (SELECT id FROM alunni WHERE nome = %1)").arg(segnaposto);
    };
    QSqlQuery query(db());
    // t numbers each practice's answers by time, so righeMediane picks the middle rows. The
    // pupil's condition appears twice, once in t and once in the final select, so it takes two
    // placeholders.
    query.prepare(
        QStringLiteral(
            "WITH t AS ("
            " SELECT r.esercitazione AS esercitazione, r.secondi AS secondi,"
            "  CASE WHEN r.prima_giusta THEN 1.0 ELSE 0.0 END AS giusta,"
            "  ROW_NUMBER() OVER (PARTITION BY r.esercitazione ORDER BY r.secondi) AS n,"
            "  COUNT(*) OVER (PARTITION BY r.esercitazione) AS c"
            " FROM risposte r JOIN esercitazioni e ON r.esercitazione = e.id WHERE %1),"
            " s AS (SELECT esercitazione, COUNT(*) AS operazioni, AVG(giusta) AS precisione,"
            "  AVG(CASE WHEN %3 THEN secondi END) AS mediana FROM t GROUP BY esercitazione)"
            " SELECT e.uuid, e.quando, e.nome_operazione, COALESCE(s.operazioni, 0), COALESCE(s.precisione, 0),"
            "  COALESCE(s.mediana, 0), e.finita, e.ripasso"
            " FROM esercitazioni e LEFT JOIN s ON s.esercitazione = e.id WHERE %2 ORDER BY e.quando, e.id")
            .arg(chi(QStringLiteral(":alunno1")), chi(QStringLiteral(":alunno2")), righeMediane()));
    if (!alunno.isEmpty()) {
        query.bindValue(QStringLiteral(":alunno1"), alunno);
        query.bindValue(QStringLiteral(":alunno2"), alunno);
    }
    if (!query.exec())
        return elenco;
    while (query.next())
        elenco.append(riassuntoDa(query, daIstante(query.value(1))));
    return elenco;
}

// Reads the practice, its lines through righe(), and its answers in order; nullopt when not
// connected, when the uuid is unknown, or when the answers cannot be read.
std::optional<EsercitazioneRegistrata> RegistroSqlite::esercitazione(const QString &id) const
{
    if (!m_connesso)
        return std::nullopt;
    QSqlQuery query(db());
    query.prepare(QStringLiteral(
        "SELECT e.uuid, e.quando, e.nome_operazione, e.codice_operazione, e.obiettivo, e.livello, e.secondi_totali,"
        " e.giudizio, e.finita, e.ripasso, a.nome"
        " FROM esercitazioni e LEFT JOIN alunni a ON e.alunno = a.id WHERE e.uuid = :uuid"));
    query.bindValue(QStringLiteral(":uuid"), id);
    if (!query.exec() || !query.next())
        return std::nullopt;
    EsercitazioneRegistrata e = esercitazioneDaRiga(query, daIstante(query.value(1)));
    e.righe = righe(id);
    QSqlQuery risposte(db());
    risposte.prepare(QStringLiteral("SELECT %1 FROM risposte r JOIN esercitazioni e ON r.esercitazione = e.id"
                                    " WHERE e.uuid = :uuid ORDER BY r.posizione")
                         .arg(colonneRisposta));
    risposte.bindValue(QStringLiteral(":uuid"), id);
    if (!risposte.exec())
        return std::nullopt;
    while (risposte.next())
        e.risposte.append(rispostaDa(risposte, 0));
    return e;
}

// Lines in their stored position order; empty when not connected or the query fails.
QStringList RegistroSqlite::righe(const QString &id) const
{
    QStringList testi;
    if (!m_connesso)
        return testi;
    QSqlQuery query(db());
    query.prepare(QStringLiteral("SELECT r.testo FROM righe r JOIN esercitazioni e ON r.esercitazione = e.id"
                                 " WHERE e.uuid = :uuid ORDER BY r.posizione"));
    query.bindValue(QStringLiteral(":uuid"), id);
    if (query.exec()) {
        while (query.next())
            testi.append(query.value(0).toString());
    }
    return testi;
}

// Gives the review of one named pupil what decides each fact's return: a fact last answered before
// dal as a single wrong answer, otherwise its last answer that was not fluent, as a wrong answer,
// followed by the fluent answers since it. A nameless pupil gives an empty list; any failed query
// after the first gives an empty list too.
QVector<TentativoRegistrato> RegistroSqlite::perRipasso(const QString &alunno, double soglia,
                                                        const QDateTime &dal) const
{
    QVector<TentativoRegistrato> tentativi;
    if (!m_connesso || alunno.isEmpty())
        return tentativi;
    // Everything here is read as numbers: instants in milliseconds, the kind
    // as its character. Turning text into QStrings and parsing dates row by
    // row cost more than the queries themselves.
    constexpr qint64 mai = std::numeric_limits<qint64>::min();
    // A NULL instant becomes the smallest qint64, so std::max always prefers a real instant.
    const auto ms = [](const QVariant &v) { return v.isNull() ? mai : v.toLongLong(); };
    QHash<qint64, QDateTime> date;
    // Many answers share a practice instant, so each is turned into a QDateTime once.
    const auto quandoDi = [&date](qint64 ms) {
        auto trovata = date.constFind(ms);
        if (trovata == date.constEnd())
            trovata = date.insert(ms, QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toLocalTime());
        return *trovata;
    };
    QHash<uint, QString> tipi;
    // The kind is one character, read as its code point with unicode(). Code 0 becomes an empty
    // string; unicode() of an empty text is NULL, which reads as 0.
    const auto tipoDi = [&tipi](uint carattere) {
        auto trovato = tipi.constFind(carattere);
        if (trovato == tipi.constEnd())
            trovato = tipi.insert(carattere, carattere ? QString(QChar(char16_t(carattere))) : QString());
        return *trovato;
    };

    // From the summary, per fact: the last answer that was not fluent (the
    // restart) and the last answer of all.
    QSqlQuery fatti(db());
    fatti.setForwardOnly(true);
    // Per fact, over its summary rows: the last wrong answer, the last right but slow answer, and
    // the last right answer.
    fatti.prepare(QStringLiteral("SELECT unicode(tipo), termine1, termine2, MAX(ultima_sbagliata),"
                                 "  MAX(CASE WHEN secondi > :soglia THEN ultima_giusta END), MAX(ultima_giusta)"
                                 " FROM riepilogo_fatti WHERE alunno = (SELECT id FROM alunni WHERE nome = :alunno)"
                                 " GROUP BY tipo, termine1, termine2"));
    fatti.bindValue(QStringLiteral(":soglia"), soglia);
    fatti.bindValue(QStringLiteral(":alunno"), alunno);
    if (!fatti.exec())
        return tentativi;
    struct Ripartenza
    {
        TentativoRegistrato fatto; // the restart, told as a wrong answer
        qint64 quando;             // mai: never
    };
    // A restart this recent is read with the pupil's practices since then;
    // an older one, or none, fact by fact from the facts index, so that one
    // fact answered well for years does not pull in years of practices.
    const qint64 limite = dal.toMSecsSinceEpoch();
    // A restart from dal − 2 periods on counts as recent.
    const qint64 orizzonte = dal.addDays(-2 * giorniPeriodo).toMSecsSinceEpoch();
    qint64 da = std::numeric_limits<qint64>::max();
    // Facts read with the practices, by kind and terms packed in one number.
    auto chiave = [](uint tipo, int a, int b) {
        // Kind above bit 48, then the low 24 bits of each term. For example kind 1 with terms 3
        // and 4 gives (1 << 48) | (3 << 24) | 4.
        return (quint64(tipo) << 48) | (quint64(quint32(a) & 0xffffff) << 24) | (quint32(b) & 0xffffff);
    };
    QSet<quint64> recenti;
    QVector<Ripartenza> lontane;
    while (fatti.next()) {
        const uint carattere = fatti.value(0).toUInt();
        TentativoRegistrato t;
        t.tipo = tipoDi(carattere);
        t.termine1 = fatti.value(1).toInt();
        t.termine2 = fatti.value(2).toInt();
        const qint64 sbagliata = ms(fatti.value(3));
        // ultima is the fact's last answer of any kind; ripartenza the last one that was not
        // fluent, wrong or slower than soglia.
        const qint64 ultima = std::max(sbagliata, ms(fatti.value(5)));
        const qint64 ripartenza = std::max(sbagliata, ms(fatti.value(4)));
        // Nothing since dal: the fact is due, whatever came before.
        if (ultima < limite) {
            // Long unanswered: due whatever came before, told as one wrong answer.
            t.quando = quandoDi(ultima);
            tentativi.append(t);
        } else if (ripartenza != mai && ripartenza >= orizzonte) {
            // The restart, told as a wrong answer; the fluent answers since come with the practices.
            recenti.insert(chiave(carattere, t.termine1, t.termine2));
            t.quando = quandoDi(ripartenza);
            tentativi.append(t);
            // da ends as the earliest recent restart, where the reading of the practices below
            // starts.
            da = std::min(da, ripartenza);
        } else {
            if (ripartenza != mai)
                t.quando = quandoDi(ripartenza);
            // An old restart, or none at all (mai), is left to the per-fact query below.
            lontane.append({t, ripartenza});
        }
    }
    // Turns milliseconds back into the stored text form, so they compare with quando as text.
    const auto testoDi = [](qint64 ms) { return istante(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)); };

    // The recent facts are read together: the pupil's practices after da with their instants, then
    // their fluent answers, kept only for facts in recenti. quando > :da leaves out the practice
    // that holds the earliest restart.
    if (!recenti.isEmpty()) {
        // Each practice's time once, and its fluent answers.
        QHash<qint64, qint64> praticaQuando;
        QSqlQuery pratiche(db());
        pratiche.setForwardOnly(true);
        pratiche.prepare(QStringLiteral("SELECT id, %1 FROM esercitazioni"
                                        " WHERE alunno = (SELECT id FROM alunni WHERE nome = :alunno) AND quando > :da")
                             .arg(millisecondiDa(QStringLiteral("quando"))));
        pratiche.bindValue(QStringLiteral(":alunno"), alunno);
        pratiche.bindValue(QStringLiteral(":da"), testoDi(da));
        // A failed read discards everything gathered so far.
        if (!pratiche.exec())
            return {};
        while (pratiche.next())
            praticaQuando.insert(pratiche.value(0).toLongLong(), pratiche.value(1).toLongLong());
        QSqlQuery risposte(db());
        risposte.setForwardOnly(true);
        risposte.prepare(
            QStringLiteral("SELECT e.id, unicode(r.tipo), r.termine1, r.termine2, r.secondi"
                           " FROM esercitazioni e JOIN risposte r ON r.esercitazione = e.id"
                           " WHERE e.alunno = (SELECT id FROM alunni WHERE nome = :alunno) AND e.quando > :da"
                           " AND r.prima_giusta AND r.secondi <= :soglia"));
        risposte.bindValue(QStringLiteral(":alunno"), alunno);
        risposte.bindValue(QStringLiteral(":da"), testoDi(da));
        risposte.bindValue(QStringLiteral(":soglia"), soglia);
        if (!risposte.exec())
            return {};
        while (risposte.next()) {
            const uint carattere = risposte.value(1).toUInt();
            const int a = risposte.value(2).toInt();
            const int b = risposte.value(3).toInt();
            if (recenti.contains(chiave(carattere, a, b)))
                tentativi.append({tipoDi(carattere), a, b,
                                  quandoDi(praticaQuando.value(risposte.value(0).toLongLong())), true,
                                  risposte.value(4).toDouble()});
        }
    }
    // The restart itself, then the fluent answers since: all that decides the
    // fact's return.
    QSqlQuery fluenti(db());
    fluenti.setForwardOnly(true);
    // The per-fact query for the facts in lontane, each read from its own restart. Instants come
    // back as milliseconds.
    fluenti.prepare(
        QStringLiteral(
            "SELECT %1, r.secondi FROM risposte r JOIN esercitazioni e ON r.esercitazione = e.id"
            " WHERE r.tipo = :tipo AND r.termine1 = :a AND r.termine2 = :b AND r.secondi <= :soglia AND r.prima_giusta"
            // The pupil's practices after da have ids from the first of them on:
            // the facts index tells so without looking the older practices up.
            " AND r.esercitazione >= (SELECT COALESCE(MIN(id), 0) FROM esercitazioni"
            "  WHERE alunno = (SELECT id FROM alunni WHERE nome = :alunno1) AND quando > :da1)"
            " AND e.alunno = (SELECT id FROM alunni WHERE nome = :alunno2) AND e.quando > :da2")
            .arg(millisecondiDa(QStringLiteral("e.quando"))));
    // The prepared statement is rebound for each fact. A fact with no restart binds an empty
    // string, and every stored instant sorts after it as text, so all its fluent answers are read.
    for (const Ripartenza &r : lontane) {
        if (r.quando != mai)
            tentativi.append(r.fatto);
        const QString daQui = r.quando == mai ? QStringLiteral("") : testoDi(r.quando);
        fluenti.bindValue(QStringLiteral(":tipo"), r.fatto.tipo);
        fluenti.bindValue(QStringLiteral(":a"), r.fatto.termine1);
        fluenti.bindValue(QStringLiteral(":b"), r.fatto.termine2);
        fluenti.bindValue(QStringLiteral(":soglia"), soglia);
        fluenti.bindValue(QStringLiteral(":alunno1"), alunno);
        fluenti.bindValue(QStringLiteral(":alunno2"), alunno);
        fluenti.bindValue(QStringLiteral(":da1"), daQui);
        fluenti.bindValue(QStringLiteral(":da2"), daQui);
        if (!fluenti.exec())
            return {};
        while (fluenti.next())
            tentativi.append({r.fatto.tipo, r.fatto.termine1, r.fatto.termine2, quandoDi(fluenti.value(0).toLongLong()),
                              true, fluenti.value(1).toDouble()});
    }
    return tentativi;
}

// Calls perOgni for each answer the filter picks, in time order, reading row by row. When perOgni
// returns false the loop stops, yet the result is still true; false means not connected or a
// failed query.
bool RegistroSqlite::perOgniRisposta(const FiltroRisposte &filtro,
                                     const std::function<bool(const RispostaEsportata &)> &perOgni) const
{
    if (!m_connesso)
        return false;
    Filtro f;
    aggiungiFiltro(f, filtro);
    QSqlQuery query(db());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT e.uuid, e.quando, a.nome, e.nome_operazione, %1"
                                 " FROM risposte r JOIN esercitazioni e ON r.esercitazione = e.id"
                                 " LEFT JOIN alunni a ON e.alunno = a.id"
                                 " WHERE 1 = 1%2 ORDER BY e.quando, e.id, r.posizione")
                      .arg(colonneRisposta, f.condizione));
    f.lega(query);
    if (!query.exec())
        return false;
    // One object is refilled for every row: perOgni must copy what it keeps.
    RispostaEsportata x;
    while (query.next()) {
        rispostaEsportataDa(x, query, daIstante);
        if (!perOgni(x))
            break;
    }
    return true;
}

namespace {
// Practices chosen by a condition on e, with their lines and answers.
bool cancellaEsercitazioni(QSqlDatabase &db, QSqlError &errore, const QString &condizione, const QString &segnaposto,
                           const QVariant &valore)
{
    // Answers and lines go before the practices they refer to, each picked with the same subquery,
    // and the pupils left without practices go last. The summary is left to the callers.
    const QString scelte = QStringLiteral("SELECT e.id FROM esercitazioni e WHERE ") + condizione;
    return esegui(db, errore, QStringLiteral("DELETE FROM risposte WHERE esercitazione IN (%1)").arg(scelte),
                  {{segnaposto, valore}})
        && esegui(db, errore, QStringLiteral("DELETE FROM righe WHERE esercitazione IN (%1)").arg(scelte),
                  {{segnaposto, valore}})
        && esegui(db, errore, QStringLiteral("DELETE FROM esercitazioni WHERE id IN (%1)").arg(scelte),
                  {{segnaposto, valore}})
        && togliAlunniVuoti(db, errore);
}
} // namespace

// The pupil's summary rows are deleted first, while the name still leads to the id; the practices,
// and then the pupil, follow in the same transaction.
Esito RegistroSqlite::cancellaAlunno(const QString &nome)
{
    if (!alunni().contains(nome))
        return m_connesso ? Esito::NonTrovato : Esito::NonDisponibile;
    const bool ok = inTransazione([&](QSqlDatabase &database, QSqlError &errore) {
        return esegui(database, errore,
                      QStringLiteral(
                          "DELETE FROM riepilogo_fatti WHERE alunno = (SELECT id FROM alunni WHERE nome = :nome)"),
                      {{QStringLiteral(":nome"), nome}})
            && cancellaEsercitazioni(database, errore,
                                     QStringLiteral("e.alunno = (SELECT id FROM alunni WHERE nome = :nome)"),
                                     QStringLiteral(":nome"), nome);
    });
    return ok ? Esito::Fatto : Esito::NonDisponibile;
}

// An invalid day deletes nothing. The pupils touched are gathered before their practices go, and
// their summary rows are then rebuilt from the answers left; a pupil with none left ends with no
// rows.
Esito RegistroSqlite::cancellaPrimaDi(const QDate &giorno)
{
    if (!giorno.isValid())
        return Esito::NonTrovato;
    const bool ok = inTransazione([&](QSqlDatabase &database, QSqlError &errore) {
        QVector<qlonglong> toccati;
        const QPair<QString, QVariant> limite{QStringLiteral(":limite"), inizioGiorno(giorno)};
        return idDi(database, errore,
                    QStringLiteral("SELECT DISTINCT COALESCE(alunno, 0) FROM esercitazioni WHERE quando < :limite"),
                    limite, toccati)
            && cancellaEsercitazioni(database, errore, QStringLiteral("e.quando < :limite"), limite.first,
                                     limite.second)
            && riepilogaDiNuovo(database, errore, toccati);
    });
    return ok ? Esito::Fatto : Esito::NonDisponibile;
}

// A password exists when its row is in impostazioni; false when not connected or the query fails.
bool RegistroSqlite::haPassword() const
{
    if (!m_connesso)
        return false;
    QSqlQuery query(db());
    query.prepare(QStringLiteral("SELECT 1 FROM impostazioni WHERE chiave = :chiave"));
    query.bindValue(QStringLiteral(":chiave"), chiavePassword);
    return query.exec() && query.next();
}

// An empty hash means the password cannot be stored. The upsert replaces any earlier hash.
Esito RegistroSqlite::impostaPassword(const QString &password)
{
    const QByteArray hash = hashPassword(password);
    if (hash.isEmpty())
        return Esito::NonDisponibile;
    const bool ok = inTransazione([&](QSqlDatabase &database, QSqlError &errore) {
        return esegui(database, errore,
                      QStringLiteral("INSERT INTO impostazioni (chiave, valore) VALUES (:chiave, :valore)"
                                     " ON CONFLICT (chiave) DO UPDATE SET valore = excluded.valore"),
                      {{QStringLiteral(":chiave"), QString(chiavePassword)},
                       {QStringLiteral(":valore"), QString::fromLatin1(hash)}});
    });
    return ok ? Esito::Fatto : Esito::NonDisponibile;
}

// False when not connected, when no password is set, or when the hash does not match.
bool RegistroSqlite::verificaPassword(const QString &password) const
{
    if (!m_connesso)
        return false;
    QSqlQuery query(db());
    query.prepare(QStringLiteral("SELECT valore FROM impostazioni WHERE chiave = :chiave"));
    query.bindValue(QStringLiteral(":chiave"), chiavePassword);
    if (!query.exec() || !query.next())
        return false;
    return verificaHash(query.value(0).toString().toLatin1(), password);
}
