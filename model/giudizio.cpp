/*
 * Turns a count of correct answers into a mark from 0 to 10, and a mark into its grade word.
 */
#include "model/giudizio.h"

#include <QtGlobal>
#include <cmath>

int calcolaVoto(int risposteEsatte, int operazioniEseguite)
{
    if (operazioniEseguite == 0)
        return 0;
    const qint16 prodotto = qint16(10 * risposteEsatte);
    // Example: 7 correct of 9 gives 70 / 9 = 7.78, floored to 7, whose word is BUONO.
    return int(std::floor(double(prodotto) / double(operazioniEseguite)));
}

QString giudizioNonClassificato()
{
    return QStringLiteral("Non classificato");
}

QString giudizioDelVoto(int voto)
{
    switch (voto) {
    case 10:
    case 9: return QStringLiteral("OTTIMO");
    case 8: return QStringLiteral("DISTINTO");
    case 7: return QStringLiteral("BUONO");
    case 6: return QStringLiteral("SUFFICIENTE");
    case 5: return QStringLiteral("SUFFICIENTE (!)");
    default: return giudizioNonClassificato();
    }
}
