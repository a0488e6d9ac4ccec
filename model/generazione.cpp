/*
 * Draws operands for the four operations by the rules of the current level, writes them into the
 * record, and hands the operation on to presentaOperazione. The path is scegliOperazione by
 * operation code, then generaOperandi, then presentaOperazione. Every draw loop reseeds the random
 * source first and repeats until a pair satisfies the level. Planned facts are written through the
 * same helpers, and fattoPossibile checks a fact against the bounds the draws obey.
 */
#include "model/generazione.h"

#include "model/configurazione.h"
#include "model/stato.h"
#include "model/testi.h"
#include "platform/randomsource.h"

#include <algorithm>

namespace {

QString unoSpazioSotto10(int x)
{
    // For example, 7 gives one blank and 12 gives nothing.
    return x < 10 ? QStringLiteral(" ") : QString();
}

struct RegolaAddizione
{
    int estensione; // a and b drawn as Int(r * estensione) + base
    int base;
    // Both bounds are inclusive for a + b.
    int sommaMinima;
    int sommaMassima;
};

// Indexed by livello; levels outside 1 to 4 use level 1.
constexpr RegolaAddizione regoleAddizione[] = {
    {20, 1, 0, 30},
    {30, 20, 30, 60},
    {60, 20, 60, 98},
    {90, 20, 0, 98},
};

// The level's range, or level 1's when it holds no usable pair.
void intervallo(const Configurazione &config, int minimaDistanza, int &minimo, int &massimo)
{
    minimo = config.numeroMinimo;
    massimo = config.numeroMassimo;
    // A range narrower than minimaDistanza, or one starting below 0, falls back to 1 to 30.
    if (massimo - minimo < minimaDistanza || minimo < 0) {
        minimo = livelli[0].numeroMinimo;
        massimo = livelli[0].numeroMassimo;
    }
}

bool coppiaPossibile(int minimo, int massimo, int fattoreMassimo)
{
    for (int a = 2; a <= fattoreMassimo; ++a) {
        // This is a ceiling division. For minimo 30 and a = 4, bMinimo = (30 + 3) / 4 = 8.
        const int bMinimo = std::max(2, (minimo + a - 1) / a);
        const int bMassimo = std::min(fattoreMassimo, massimo / a);
        if (bMinimo <= bMassimo)
            return true;
    }
    return false;
}

// The range of the products: the level's, or level 1's when no pair of
// factors from 2 to half its maximum reaches it.
void intervalloFattori(const Configurazione &config, int &minimo, int &massimo)
{
    minimo = config.numeroMinimo;
    massimo = config.numeroMassimo;
    // Level 2 (30 to 60, factors up to 30) passes with 2 × 15 = 30. A range with minimo above
    // massimo falls back without calling the search.
    if (minimo > massimo || !coppiaPossibile(minimo, massimo, massimo / 2)) {
        minimo = livelli[0].numeroMinimo;
        massimo = livelli[0].numeroMassimo;
    }
}

const RegolaAddizione &regolaAddizione(const Configurazione &config)
{
    const int indice = (config.livello >= 1 && config.livello <= 4) ? config.livello - 1 : 0;
    return regoleAddizione[indice];
}

// What each generator writes once its operands are drawn; a planned operation
// goes through the same lines.
void impostaAddizione(StatoEsercitazione &stato, int a, int b)
{
    stato.termine1 = a;
    stato.termine2 = b;
    stato.somma = a + b;
    stato.testoTermine1 = N(a);
    stato.testoTermine2 = N(b);
    stato.testoSomma = N(stato.somma);
}

void impostaSottrazione(StatoEsercitazione &stato, int a, int b)
{
    stato.termine1 = a;
    stato.termine2 = b;
    stato.spazioRisultato = unoSpazioSotto10(a - b);
    stato.spazio1 = unoSpazioSotto10(a);
    stato.spazio2 = unoSpazioSotto10(b);
}

void impostaFattori(StatoEsercitazione &stato, int a, int b)
{
    stato.termine1 = a;
    stato.termine2 = b;
    stato.spazio1 = unoSpazioSotto10(a);
    stato.spazio2 = unoSpazioSotto10(b);
    stato.spazioRisultato = unoSpazioSotto10(a * b);
}

// Factors drawn from 2 to numeroMassimo div 2, accepted when the product lies in
// the level's range: the same pairs and odds as "both factors in the range, no
// factor 1, product at most the maximum" at levels 1 and 4, and products in range
// at levels 2 and 3, where that rule accepts nothing.
void generaFattori(const Configurazione &config, StatoEsercitazione &stato, RandomSource &random)
{
    random.reseed();
    int minimo = 0;
    int massimo = 0;
    intervalloFattori(config, minimo, massimo);
    // For example, level 3 (60 to 99) draws factors from 2 to 49.
    const int fattoreMassimo = massimo / 2;
    int a = 0;
    int b = 0;
    // intervalloFattori has made sure at least one accepted pair exists, so the loop always has
    // something to accept.
    do {
        a = drawBetween(random, 2, fattoreMassimo);
        b = drawBetween(random, 2, fattoreMassimo);
    } while (a * b < minimo || a * b > massimo);
    impostaFattori(stato, a, b);
}

bool tra(int x, int minimo, int massimo)
{
    return x >= minimo && x <= massimo;
}

} // namespace

void generaAddizione(const Configurazione &config, StatoEsercitazione &stato, RandomSource &random)
{
    const RegolaAddizione &regola = regolaAddizione(config);
    // For example, at level 1 a draw of 0.5 gives int(0.5 × 20) + 1 = 11.
    random.reseed();
    int a = 0;
    int b = 0;
    do {
        // Only level 2 reseeds again before every attempt.
        if (config.livello == 2)
            random.reseed();
        a = int(random.next() * regola.estensione) + regola.base;
        b = int(random.next() * regola.estensione) + regola.base;
        // The clamp keeps each operand within base to base + estensione − 1 even if next() returns
        // 1.0; at level 1 that is 1 to 20.
        a = std::clamp(a, regola.base, regola.base + regola.estensione - 1);
        b = std::clamp(b, regola.base, regola.base + regola.estensione - 1);
    } while (a + b < regola.sommaMinima || a + b > regola.sommaMassima);
    impostaAddizione(stato, a, b);
}

void generaSottrazione(const Configurazione &config, StatoEsercitazione &stato, RandomSource &random)
{
    random.reseed();
    int minimo = 0;
    int massimo = 0;
    intervallo(config, 1, minimo, massimo);
    int a = 0;
    int b = 0;
    do {
        a = drawBetween(random, minimo, massimo);
        b = drawBetween(random, minimo, massimo);
    } while (!(b < a));
    impostaSottrazione(stato, a, b);
}

void generaMoltiplicazione(const Configurazione &config, StatoEsercitazione &stato, RandomSource &random)
{
    generaFattori(config, stato, random);
}

void generaDivisione(const Configurazione &config, StatoEsercitazione &stato, RandomSource &random)
{
    generaFattori(config, stato, random);
}

std::optional<Operazione> scegliOperazione(const Configurazione &config, RandomSource &random)
{
    switch (config.codiceOperazione) {
    case 1: return Operazione::Addizione;
    case 2: return Operazione::Sottrazione;
    // Codes 3 and 6 pick one of two operations with even odds.
    case 3: return drawBetween(random, 1, 2) == 1 ? Operazione::Addizione : Operazione::Sottrazione;
    case 4: return Operazione::Moltiplicazione;
    case 5: return Operazione::Divisione;
    case 6: return drawBetween(random, 1, 2) == 1 ? Operazione::Moltiplicazione : Operazione::Divisione;
    // This relies on the four enumerators of Operazione having the values 0 to 3.
    case 7: return static_cast<Operazione>(drawBetween(random, 1, 4) - 1);
    // Any other code yields no operation, so generaOperazione returns nullopt.
    default: return std::nullopt;
    }
}

void generaOperandi(Operazione operazione, const Configurazione &config, StatoEsercitazione &stato,
                    RandomSource &random)
{
    switch (operazione) {
    case Operazione::Addizione: generaAddizione(config, stato, random); break;
    case Operazione::Sottrazione: generaSottrazione(config, stato, random); break;
    case Operazione::Moltiplicazione: generaMoltiplicazione(config, stato, random); break;
    case Operazione::Divisione: generaDivisione(config, stato, random); break;
    }
}

std::optional<Presentazione> generaOperazione(const Configurazione &config, StatoEsercitazione &stato,
                                              RandomSource &random, const Clock &clock)
{
    const std::optional<Operazione> operazione = scegliOperazione(config, random);
    if (!operazione)
        return std::nullopt;
    generaOperandi(*operazione, config, stato, random);
    return presentaOperazione(*operazione, config, stato, random, clock);
}

// Accepts exactly the operations that scegliOperazione can return for the same code.
bool operazioneDelCodice(int codice, Operazione operazione)
{
    switch (codice) {
    case 1: return operazione == Operazione::Addizione;
    case 2: return operazione == Operazione::Sottrazione;
    case 3: return operazione == Operazione::Addizione || operazione == Operazione::Sottrazione;
    case 4: return operazione == Operazione::Moltiplicazione;
    case 5: return operazione == Operazione::Divisione;
    case 6: return operazione == Operazione::Moltiplicazione || operazione == Operazione::Divisione;
    case 7: return true;
    default: return false;
    }
}

bool fattoPossibile(const Configurazione &config, const Fatto &fatto)
{
    if (!operazioneDelCodice(config.codiceOperazione, fatto.operazione))
        return false;
    const int a = fatto.termine1;
    const int b = fatto.termine2;
    switch (fatto.operazione) {
    case Operazione::Addizione: {
        const RegolaAddizione &regola = regolaAddizione(config);
        // Level 4 allows operands from 20 to 109, with a sum of at most 98.
        const int ultimo = regola.base + regola.estensione - 1;
        return tra(a, regola.base, ultimo) && tra(b, regola.base, ultimo)
            && tra(a + b, regola.sommaMinima, regola.sommaMassima);
    }
    case Operazione::Sottrazione: {
        int minimo = 0;
        int massimo = 0;
        intervallo(config, 1, minimo, massimo);
        return tra(a, minimo, massimo) && tra(b, minimo, massimo) && b < a;
    }
    case Operazione::Moltiplicazione:
    case Operazione::Divisione: break;
    }
    int minimo = 0;
    int massimo = 0;
    intervalloFattori(config, minimo, massimo);
    // These are the same bounds generaFattori draws under. At level 2, 5 × 8 = 40 passes and 3 × 8
    // = 24 fails.
    return tra(a, 2, massimo / 2) && tra(b, 2, massimo / 2) && tra(a * b, minimo, massimo);
}

void impostaFatto(StatoEsercitazione &stato, const Fatto &fatto)
{
    switch (fatto.operazione) {
    case Operazione::Addizione: impostaAddizione(stato, fatto.termine1, fatto.termine2); break;
    case Operazione::Sottrazione: impostaSottrazione(stato, fatto.termine1, fatto.termine2); break;
    case Operazione::Moltiplicazione:
    case Operazione::Divisione: impostaFattori(stato, fatto.termine1, fatto.termine2); break;
    }
}

Presentazione presentaFatto(const Fatto &fatto, const Configurazione &config, StatoEsercitazione &stato,
                            RandomSource &random, const Clock &clock)
{
    // The operands are written before presentaOperazione runs, in the same order generaOperazione
    // uses.
    impostaFatto(stato, fatto);
    return presentaOperazione(fatto.operazione, config, stato, random, clock);
}
