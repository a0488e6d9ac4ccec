#pragma once

struct StatoEsercitazione;

// Start of a practice: counters and total at 0, lines 1 to 20 and the first
// exercise time emptied, numeroEsercizio 1.
void iniziaEsercitazione(StatoEsercitazione &stato);

// The record's part of prossimaOperazione: clears the answers, resets the
// refusals and counts the new operation. False, with nothing changed, once the
// last log line (90) is in use: no further operation can be presented.
bool contaNuovaOperazione(StatoEsercitazione &stato);

// True once the practice has presented its 20 operations.
bool esercitazioneFinita(const StatoEsercitazione &stato);

// The record's part of ricominciaEsercitazione and nuovoEsercizio (without the
// next operation): lines 1 to 20 emptied, counters 0, numeroEsercizio 1, total 0.
void ricominciaEsercitazione(StatoEsercitazione &stato);
