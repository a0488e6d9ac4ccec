/*
 * Sets each pad of the three addition texts and of the expected and given answers so the text
 * right-aligns in three columns.
 */
#include "model/stato.h"

#include "model/testi.h"

void calcolaSpazi(StatoEsercitazione &stato)
{
    allineaTreColonne(stato.spazio1, stato.testoTermine1);
    allineaTreColonne(stato.spazio2, stato.testoTermine2);
    allineaTreColonne(stato.spazio3, stato.testoSomma);
    allineaTreColonne(stato.spazioRispostaAttesa, stato.rispostaAttesa);
    allineaTreColonne(stato.spazioRispostaData, stato.rispostaData);
}
