#include "platform/portachiavi.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace {

// One folder of the keyring for every trainer of the program.
const QString servizio = QStringLiteral("moltiplicazioni");

// Runs the job to its end; true when it succeeded.
bool esegui(QKeychain::Job &lavoro, const QString &chiave)
{
    lavoro.setAutoDelete(false);
    // Never QtKeychain's "insecure fallback": it writes the secret into a settings file.
    lavoro.setInsecureFallback(false);
    lavoro.setKey(chiave);
    QEventLoop attesa;
    QObject::connect(&lavoro, &QKeychain::Job::finished, &attesa, &QEventLoop::quit);
    lavoro.start();
    attesa.exec(QEventLoop::ExcludeUserInputEvents);
    return lavoro.error() == QKeychain::NoError;
}

} // namespace

std::optional<QString> PortachiaviDesktop::leggi(const QString &chiave)
{
    QKeychain::ReadPasswordJob lettura(servizio);
    if (!esegui(lettura, chiave))
        return std::nullopt;
    return lettura.textData();
}

bool PortachiaviDesktop::scrivi(const QString &chiave, const QString &segreto)
{
    QKeychain::WritePasswordJob scrittura(servizio);
    scrittura.setTextData(segreto);
    return esegui(scrittura, chiave);
}

bool PortachiaviDesktop::cancella(const QString &chiave)
{
    QKeychain::DeletePasswordJob cancellazione(servizio);
    return esegui(cancellazione, chiave);
}
