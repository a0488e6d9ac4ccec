/*
 * Sends one practice per call, as a prepared SELECT on a named QPSQL connection. connetti opens
 * the connection lazily, and chiudi drops it after any failed statement. invia maps the result to
 * four outcomes: the function's boolean gives Salvata or GiaPresente, and a failure is split by
 * SQLSTATE into transient or refused. fraseErroreServer turns each failure into the teacher's
 * sentence, which messaggio keeps until a send succeeds.
 */
#include "platform/invioserver.h"

#include "platform/esercitazionejson.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <optional>

namespace {

// SQLSTATE classes after which the same practice may go through later: the
// connection (08), the server shutting down or restarting (57P), out of
// resources (53). Empty: the client lost the server before any answer.
bool passeggero(const QSqlError &errore)
{
    // For example "08006" and "57P01" count as passing, while "23505" does not.
    const QString stato = errore.nativeErrorCode();
    return stato.isEmpty() || stato.startsWith(QLatin1String("08")) || stato.startsWith(QLatin1String("57P"))
        || stato.startsWith(QLatin1String("53"));
}

} // namespace

QString fraseErroreServer(const QSqlError &errore, const ConfigurazioneLaboratorio &c)
{
    // Server and driver texts are searched together, case-insensitively, and the first test that
    // matches wins. The order therefore matters: "does not support SSL" must come before the
    // broader "SSL".
    const QString testo = errore.databaseText() + QLatin1Char(' ') + errore.driverText();
    auto dice = [&](const char *frammento) { return testo.contains(QLatin1String(frammento), Qt::CaseInsensitive); };
    if (dice("password authentication failed") || dice("no password supplied"))
        return QStringLiteral("Il server del registro non accetta il ruolo %1 con la password della configurazione:"
                              " il tecnico controlli ruolo_alunni e password_alunni.")
            .arg(c.ruoloAlunni);
    if (dice("does not support SSL"))
        return QStringLiteral("Il server del registro %1 non usa connessioni cifrate, che la configurazione"
                              " (verify-full) chiede: il tecnico attivi TLS sul server.")
            .arg(c.host);
    if (dice("certificate") || dice("SSL"))
        return QStringLiteral("Il server del registro %1 non si fa riconoscere con il certificato della scuola:"
                              " il tecnico controlli il certificato del server e il file ca.")
            .arg(c.host);
    if (dice("does not exist") && dice("database"))
        return QStringLiteral("Sul server %1 non c'è il database %2: il tecnico controlli la configurazione.")
            .arg(c.host, c.database);
    // 42501 is PostgreSQL's insufficient_privilege, caught by code when the text matches no
    // phrase.
    if (dice("permission denied") || errore.nativeErrorCode() == QLatin1String("42501"))
        return QStringLiteral(
                   "Il server del registro non lascia scrivere il ruolo %1: il tecnico controlli i permessi.")
            .arg(c.ruoloAlunni);
    if (dice("class") && dice("is not in the register"))
        return QStringLiteral("Sul server del registro non c'è la classe %1: il tecnico la aggiunga.").arg(c.classe);
    // A transient code means the server is away only after every specific cause is ruled out. Any
    // other failure quotes the server's own text.
    if (passeggero(errore))
        return QStringLiteral("Il server del registro %1 non risponde: le esercitazioni aspettano su questo computer"
                              " e partono quando torna.")
            .arg(c.host);
    return QStringLiteral("Il server del registro ha rifiutato un'esercitazione: %1").arg(errore.databaseText());
}

InvioServer::InvioServer(ConfigurazioneLaboratorio configurazione)
    : m_configurazione(std::move(configurazione))
    , m_connessione(QStringLiteral("laboratorio-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{ }

InvioServer::~InvioServer()
{
    chiudi();
}

bool InvioServer::connetti()
{
    // Passing false looks the connection up without opening it. An invalid handle means it was
    // never added, so the settings are applied only once.
    QSqlDatabase db = QSqlDatabase::database(m_connessione, false);
    if (db.isOpen())
        return true;
    if (!db.isValid()) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connessione);
        db.setHostName(m_configurazione.host);
        db.setPort(m_configurazione.porta);
        db.setDatabaseName(m_configurazione.database);
        db.setUserName(m_configurazione.ruoloAlunni);
        db.setPassword(m_configurazione.passwordAlunni);
        db.setConnectOptions(m_configurazione.opzioniConnessione());
    }
    if (db.open())
        return true;
    // A failed open leaves the connection registered, so the next connetti retries with the same
    // settings.
    m_messaggio = fraseErroreServer(db.lastError(), m_configurazione);
    return false;
}

void InvioServer::chiudi()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connessione, false);
        if (!db.isValid())
            return;
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connessione);
}

EsitoInvio InvioServer::invia(const EsercitazioneRegistrata &e)
{
    if (!connetti())
        return EsitoInvio::NonRaggiungibile;
    QSqlError errore;
    std::optional<bool> nuova;
    {
        // The query's block ends before chiudi removes the connection it uses.
        QSqlQuery query(QSqlDatabase::database(m_connessione, false));
        query.prepare(QStringLiteral("SELECT registro.aggiungi_esercitazione(:classe, :pratica)"));
        query.bindValue(QStringLiteral(":classe"), m_configurazione.classe);
        query.bindValue(QStringLiteral(":pratica"), QString::fromUtf8(inJson(e)));
        // A statement that runs but returns no row leaves nuova empty and takes the query's last
        // error. With no SQLSTATE, that error counts as transient.
        if (query.exec() && query.next())
            nuova = query.value(0).toBool();
        else
            errore = query.lastError();
    }
    if (!nuova) {
        m_messaggio = fraseErroreServer(errore, m_configurazione);
        // Whatever broke, the next send starts from a fresh connection.
        chiudi();
        return passeggero(errore) ? EsitoInvio::NonRaggiungibile : EsitoInvio::Rifiutata;
    }
    m_messaggio.clear();
    // True from the server function gives Salvata and false gives GiaPresente.
    return *nuova ? EsitoInvio::Salvata : EsitoInvio::GiaPresente;
}
