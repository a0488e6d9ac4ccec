#pragma once

#include "platform/services.h"

#include <QString>

#include <memory>
#include <optional>

class Portachiavi;
class Registro;

// The teacher's way into the lab's register on the school's server: a login
// of the teacher's own, its name remembered, and its password too when the
// teacher asks, in the desktop's keyring only.
class AccessoServer
{
public:
    // server names the server in the keyring, as the register view shows it.
    AccessoServer(ApriRegistroServer apri, Portachiavi *portachiavi, QString server);

    QString utenteRicordato() const;
    std::optional<QString> passwordRicordata(const QString &utente) const;
    // The register, or null with the server's sentence in errore. Once in,
    // the name is remembered, and the password when ricorda; otherwise any
    // password kept for that name is forgotten.
    std::unique_ptr<Registro> accedi(const QString &utente, const QString &password, bool ricorda, QString &errore);

private:
    // Where the keyring keeps the name last used on this server, and each name's password.
    QString chiaveUtente() const;
    QString chiavePassword(const QString &utente) const;

    ApriRegistroServer m_apri;
    Portachiavi *m_portachiavi;
    QString m_server;
};
