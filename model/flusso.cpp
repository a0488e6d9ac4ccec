/*
 * Resets and counts the practice record. The operation lines (slots 1 to
 * operazioniPerEsercitazione) and the first exercise time are cleared at a start and at a restart.
 * Counting stops only at the last log line, not at the end of a practice.
 */
#include "model/flusso.h"

#include "model/stato.h"

namespace {
void svuotaRighePratica(StatoEsercitazione &stato)
{
    // Indexing starts at 1, so slot 0 is never cleared.
    for (int i = 1; i <= operazioniPerEsercitazione; ++i)
        stato.righeOperazioni[i].clear();
}
} // namespace

void iniziaEsercitazione(StatoEsercitazione &stato)
{
    stato.operazioniEseguite = 0;
    stato.risposteEsatte = 0;
    stato.risposteErrate = 0;
    stato.secondiTotali = 0;
    svuotaRighePratica(stato);
    stato.numeroEsercizio = 1;
    stato.righeEsercizi[1].clear();
}

bool contaNuovaOperazione(StatoEsercitazione &stato)
{
    // Counting is bounded by the log size, not by the practice length. esercitazioneFinita checks
    // the practice length separately.
    if (stato.operazioniEseguite >= ultimaRigaLog)
        return false;
    stato.rispostaData.clear();
    stato.rispostaAttesa.clear();
    stato.rifiutiAiuto = 0;
    stato.operazioniEseguite += 1;
    return true;
}

bool esercitazioneFinita(const StatoEsercitazione &stato)
{
    return stato.operazioniEseguite >= operazioniPerEsercitazione;
}

void ricominciaEsercitazione(StatoEsercitazione &stato)
{
    svuotaRighePratica(stato);
    stato.risposteEsatte = 0;
    stato.risposteErrate = 0;
    stato.operazioniEseguite = 0;
    stato.numeroEsercizio = 1;
    stato.righeEsercizi[stato.numeroEsercizio].clear();
    stato.secondiTotali = 0;
}
