/*
 * Wraps the opening of the server register, and the keyring bookkeeping around it. Keyring keys
 * are built from m_server: the last user is kept under "utente@" plus the server, and each user's
 * password under that user's name, an "@" and the server. With no keyring, nothing is remembered,
 * and both readers return empty.
 */
#include "registro/accessoserver.h"

#include "platform/portachiavi.h"
#include "platform/registro.h"

AccessoServer::AccessoServer(ApriRegistroServer apri, Portachiavi *portachiavi, QString server)
    : m_apri(std::move(apri))
    , m_portachiavi(portachiavi)
    , m_server(std::move(server))
{ }

QString AccessoServer::chiaveUtente() const
{
    return QStringLiteral("utente@") + m_server;
}

QString AccessoServer::chiavePassword(const QString &utente) const
{
    return utente + QLatin1Char('@') + m_server;
}

QString AccessoServer::utenteRicordato() const
{
    if (!m_portachiavi)
        return {};
    return m_portachiavi->leggi(chiaveUtente()).value_or(QString());
}

std::optional<QString> AccessoServer::passwordRicordata(const QString &utente) const
{
    // An empty name returns nullopt without asking the keyring.
    if (!m_portachiavi || utente.isEmpty())
        return std::nullopt;
    return m_portachiavi->leggi(chiavePassword(utente));
}

std::unique_ptr<Registro> AccessoServer::accedi(const QString &utente, const QString &password, bool ricorda,
                                                QString &errore)
{
    // Only the name is trimmed; the password goes to the server and to the keyring exactly as
    // typed.
    const QString nome = utente.trimmed();
    if (nome.isEmpty()) {
        errore = QStringLiteral("Scrivi il nome utente che il tecnico ti ha dato per il server.");
        return nullptr;
    }
    // With no opener set, this counts as a failed open and yields the not-in-a-lab sentence.
    std::unique_ptr<Registro> registro = m_apri ? m_apri(nome, password) : nullptr;
    if (!registro || !registro->utilizzabile()) {
        errore = registro ? registro->messaggio()
                          : QStringLiteral("Questo computer non appartiene a un laboratorio: il registro è solo qui.");
        return nullptr;
    }
    errore.clear();
    if (m_portachiavi) {
        // Names are stored trimmed, so passwordRicordata finds a saved password only when asked
        // with the trimmed name.
        m_portachiavi->scrivi(chiaveUtente(), nome);
        if (ricorda)
            m_portachiavi->scrivi(chiavePassword(nome), password);
        else
            m_portachiavi->cancella(chiavePassword(nome));
    }
    return registro;
}
