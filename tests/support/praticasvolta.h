#pragma once

// A practice as the practice screen leaves it, for the report and certificate
// tests: n operations logged, a number of them right, the exercise times of the
// exercises completed.

#include "model/sessione.h"

#include <QString>

inline QString rigaDiProva(int i)
{
    return QStringLiteral("%1 x  3 = %2    %3 ...... 4").arg(i, 2).arg(3 * i, 3).arg(i % 3 ? "  " : "* ");
}

inline void svolgiPratica(Sessione &sessione, int operazioni, int esatte)
{
    StatoEsercitazione &stato = sessione.stato;
    stato.operazioniEseguite = operazioni;
    stato.risposteEsatte = esatte;
    stato.risposteErrate = operazioni - esatte;
    for (int i = 1; i <= operazioni && i <= ultimaRigaLog; ++i)
        stato.righeOperazioni[i] = rigaDiProva(i);
    const char *tempi[] = {" 57", " 61", " 75"};
    for (int k = 1; k <= 3; ++k)
        stato.righeEsercizi[k] = operazioni >= 10 * k ? QString::fromLatin1(tempi[k - 1]) : QString();
}
