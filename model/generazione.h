#pragma once

#include "model/presentazione.h"

#include <optional>

struct Configurazione;
struct StatoEsercitazione;
class RandomSource;
class Clock;

// Operand generators: they fill termine1, termine2 and the texts or pads of
// their operation. None loops without end, whatever the configuration holds.
void generaAddizione(const Configurazione &config, StatoEsercitazione &stato, RandomSource &random);
void generaSottrazione(const Configurazione &config, StatoEsercitazione &stato, RandomSource &random);
void generaMoltiplicazione(const Configurazione &config, StatoEsercitazione &stato, RandomSource &random);
void generaDivisione(const Configurazione &config, StatoEsercitazione &stato, RandomSource &random);

// Chooses the operation from codiceOperazione, generates and presents it.
// Nothing for a code outside 1 to 7.
std::optional<Presentazione> generaOperazione(const Configurazione &config, StatoEsercitazione &stato,
                                              RandomSource &random, const Clock &clock);
