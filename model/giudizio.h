#pragma once

#include <QString>

// The mark 0 to 10: 10 x correct answers / operations, rounded down; 0 when no
// operation was presented.
int calcolaVoto(int risposteEsatte, int operazioniEseguite);
// The grade word of a mark; "Non classificato" below 5 and above 10.
QString giudizioDelVoto(int voto);
QString giudizioNonClassificato();
