/*
 * Checks the teacher's password against the register and enforces a growing wait after wrong
 * tries, measured on the monotonic clock. verifica updates the error count and the moment the next
 * try becomes free. messaggio reads that moment again to say how long remains.
 */
#include "registro/controllopassword.h"

#include "platform/clock.h"
#include "platform/registro.h"
#include "platform/segreto.h"

#include <cmath>

ControlloPassword::ControlloPassword(Registro &registro, Clock &clock)
    : m_registro(registro)
    , m_clock(clock)
{ }

bool ControlloPassword::primaScelta() const
{
    return !m_registro.haPassword();
}

ControlloPassword::Esito ControlloPassword::scegli(const QString &password, const QString &ripetuta)
{
    if (password.isEmpty())
        return Esito::Vuota;
    if (password != ripetuta)
        return Esito::Diverse;
    // ::Esito is the register's result type, distinct from this class's Esito.
    return m_registro.impostaPassword(password) == ::Esito::Fatto ? Esito::Accettata : Esito::NonSalvata;
}

ControlloPassword::Esito ControlloPassword::verifica(const QString &password)
{
    // The wait is checked before anything else, so during it even an empty or right password is
    // refused, and the error count stays unchanged.
    if (secondiDiAttesa() > 0)
        return Esito::InAttesa;
    if (password.isEmpty())
        return Esito::Vuota;
    if (m_registro.verificaPassword(password)) {
        // A right password clears the count; m_liberoDa already lies in the past, since the wait
        // check passed.
        m_errori = 0;
        return Esito::Accettata;
    }
    ++m_errori;
    // The wait is measured from now and grows with the count; how long each count waits is up to
    // attesaDopoErrori.
    m_liberoDa = m_clock.monotonicSeconds() + attesaDopoErrori(m_errori);
    return Esito::Sbagliata;
}

int ControlloPassword::secondiDiAttesa() const
{
    const double resto = m_liberoDa - m_clock.monotonicSeconds();
    // Rounded up, so 2.3 seconds left reads as 3, and 0 appears only once the wait is really over.
    return resto > 0 ? int(std::ceil(resto)) : 0;
}

QString ControlloPassword::messaggio(Esito esito) const
{
    const int attesa = secondiDiAttesa();
    // Computed at call time: a wait of 1 gives "secondo", and more give "secondi". Only the
    // wrong-password and waiting sentences append it.
    const QString riprova = attesa > 0 ? QStringLiteral(" Puoi riprovare tra %1 %2.")
                                             .arg(attesa)
                                             .arg(attesa == 1 ? QStringLiteral("secondo") : QStringLiteral("secondi"))
                                       : QString();
    switch (esito) {
    case Esito::Accettata: return QString();
    case Esito::Sbagliata: return QStringLiteral("La password non è giusta.") + riprova;
    case Esito::InAttesa: return QStringLiteral("Aspetta ancora prima di riprovare.") + riprova;
    case Esito::Vuota: return QStringLiteral("Scrivi la password.");
    case Esito::Diverse: return QStringLiteral("Le due password scritte non sono uguali: scrivile di nuovo.");
    case Esito::NonSalvata:
        return QStringLiteral("Non è stato possibile salvare la password: ") + m_registro.messaggio();
    }
    return QString();
}
