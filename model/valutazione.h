#pragma once

#include <QString>

struct StatoEsercitazione;
class Clock;

// verificaRisposta without the screen: true for a right answer. Counts the
// answer, sets segnoEsito and completes the log line; a right answer is timed.
bool verificaRisposta(StatoEsercitazione &stato, QString &segnoEsito, const Clock &clock);

// Times the operation: secondiParziali, secondiTotali, righeEsercizi, the
// seconds pad and the dot leader. An operation that runs past midnight counts
// the day it crossed.
void registraTempo(StatoEsercitazione &stato, const Clock &clock);

// The solution shown by the help: times the operation and completes its line.
void mostraSoluzione(StatoEsercitazione &stato, const Clock &clock);

// The texts of "Tempo parziale" and "Tempo totale", capped at 99 and 999.
QString testoTempoParziale(const StatoEsercitazione &stato);
QString testoTempoTotale(const StatoEsercitazione &stato);

// The line of the current operation, or nullptr when the index is out of range.
QString *rigaCorrente(StatoEsercitazione &stato);
