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

// generaOperazione's two steps before the presentation: the operation the code
// draws (1, 2, 4 and 5 name one; 3, 6 and 7 draw among theirs), and the operands.
std::optional<Operazione> scegliOperazione(const Configurazione &config, RandomSource &random);
void generaOperandi(Operazione operazione, const Configurazione &config, StatoEsercitazione &stato,
                    RandomSource &random);

// One operation as the pupil meets it: its kind and the operands as drawn. For
// a division they are the quotient and the divisor; the dividend is their product.
struct Fatto
{
    Operazione operazione = Operazione::Moltiplicazione;
    int termine1 = 0;
    int termine2 = 0;

    bool operator==(const Fatto &o) const
    {
        return operazione == o.operazione && termine1 == o.termine1 && termine2 == o.termine2;
    }
    bool operator!=(const Fatto &o) const { return !(*this == o); }
    bool operator<(const Fatto &o) const
    {
        if (operazione != o.operazione)
            return operazione < o.operazione;
        return termine1 != o.termine1 ? termine1 < o.termine1 : termine2 < o.termine2;
    }
};

bool operazioneDelCodice(int codice, Operazione operazione);
// True when the configuration's code allows the operation and its level's
// generator can draw these operands (including the fall back to level 1's range).
bool fattoPossibile(const Configurazione &config, const Fatto &fatto);
// Writes the record as the generator does when it draws these operands.
void impostaFatto(StatoEsercitazione &stato, const Fatto &fatto);
// A chosen operation presented as a drawn one: the objective's pattern is drawn.
Presentazione presentaFatto(const Fatto &fatto, const Configurazione &config, StatoEsercitazione &stato,
                            RandomSource &random, const Clock &clock);
