#pragma once

#include <QString>

class Clock;
class Registro;

// The teacher's password before the register opens: chosen once, then
// checked, each wrong try in a row making the next one wait longer
// (attesaDopoErrori). The count lives in memory for the run: closing the
// screen does not reset it.
class ControlloPassword
{
public:
    enum class Esito {
        Accettata,
        Sbagliata,
        InAttesa, // a try before the wait is over, not even checked
        Vuota,
        Diverse, // the two typings of a new password differ
        NonSalvata,
    };

    ControlloPassword(Registro &registro, Clock &clock);

    bool primaScelta() const;
    Esito scegli(const QString &password, const QString &ripetuta);
    Esito verifica(const QString &password);
    // Whole seconds left before the next try is taken; 0 when it can be.
    int secondiDiAttesa() const;
    int errori() const { return m_errori; }

    // One Italian sentence for each outcome other than Accettata.
    QString messaggio(Esito esito) const;

private:
    Registro &m_registro;
    Clock &m_clock;
    int m_errori = 0;
    double m_liberoDa = 0; // on the monotonic clock
};
