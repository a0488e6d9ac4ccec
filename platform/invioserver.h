#pragma once

#include "platform/laboratorio.h"
#include "platform/registro.h"

#include <QSqlError>
#include <QString>

enum class EsitoInvio {
    Salvata,
    GiaPresente,      // sent before: the server kept the first one
    NonRaggiungibile, // the server is away or refuses this PC: try again later
    Rifiutata,        // the server took the connection but not this practice
};

// Sends the lab PC's practices to the school's server as the pupils' role,
// through the one function that role may call, with the practice as the
// outbox's JSON in a bound parameter. The connection is opened at the first
// send and opened again after it breaks.
class InvioServer
{
public:
    explicit InvioServer(ConfigurazioneLaboratorio configurazione);
    ~InvioServer();
    InvioServer(const InvioServer &) = delete;
    InvioServer &operator=(const InvioServer &) = delete;

    EsitoInvio invia(const EsercitazioneRegistrata &esercitazione);
    // One sentence for the teacher about the last send that failed; empty after one that went.
    QString messaggio() const { return m_messaggio; }

private:
    bool connetti();
    void chiudi();

    ConfigurazioneLaboratorio m_configurazione;
    QString m_connessione;
    QString m_messaggio;
};

// What a failed connection or statement means for the teacher, in one sentence.
QString fraseErroreServer(const QSqlError &errore, const ConfigurazioneLaboratorio &configurazione);
