#include "model/generazione.h"

#include "model/configurazione.h"
#include "model/stato.h"
#include "model/testi.h"
#include "platform/randomsource.h"

#include <algorithm>

namespace {

QString unoSpazioSotto10(int x)
{
    return x < 10 ? QStringLiteral(" ") : QString();
}

struct RegolaAddizione
{
    int estensione; // a and b drawn as Int(r * estensione) + base
    int base;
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
    if (massimo - minimo < minimaDistanza || minimo < 0) {
        minimo = livelli[0].numeroMinimo;
        massimo = livelli[0].numeroMassimo;
    }
}

bool coppiaPossibile(int minimo, int massimo, int fattoreMassimo)
{
    for (int a = 2; a <= fattoreMassimo; ++a) {
        const int bMinimo = std::max(2, (minimo + a - 1) / a);
        const int bMassimo = std::min(fattoreMassimo, massimo / a);
        if (bMinimo <= bMassimo)
            return true;
    }
    return false;
}

// Factors drawn from 2 to numeroMassimo div 2, accepted when the product lies in
// the level's range: the same pairs and odds as "both factors in the range, no
// factor 1, product at most the maximum" at levels 1 and 4, and products in range
// at levels 2 and 3, where that rule accepts nothing.
void generaFattori(const Configurazione &config, StatoEsercitazione &stato, RandomSource &random)
{
    random.reseed();
    int minimo = config.numeroMinimo;
    int massimo = config.numeroMassimo;
    if (minimo > massimo || !coppiaPossibile(minimo, massimo, massimo / 2)) {
        minimo = livelli[0].numeroMinimo;
        massimo = livelli[0].numeroMassimo;
    }
    const int fattoreMassimo = massimo / 2;
    int a = 0;
    int b = 0;
    do {
        a = drawBetween(random, 2, fattoreMassimo);
        b = drawBetween(random, 2, fattoreMassimo);
    } while (a * b < minimo || a * b > massimo);
    stato.termine1 = a;
    stato.termine2 = b;
    stato.spazio1 = unoSpazioSotto10(a);
    stato.spazio2 = unoSpazioSotto10(b);
    stato.spazioRisultato = unoSpazioSotto10(a * b);
}

} // namespace

void generaAddizione(const Configurazione &config, StatoEsercitazione &stato, RandomSource &random)
{
    const int indice = (config.livello >= 1 && config.livello <= 4) ? config.livello - 1 : 0;
    const RegolaAddizione &regola = regoleAddizione[indice];
    random.reseed();
    int a = 0;
    int b = 0;
    do {
        if (config.livello == 2)
            random.reseed();
        a = int(random.next() * regola.estensione) + regola.base;
        b = int(random.next() * regola.estensione) + regola.base;
        a = std::clamp(a, regola.base, regola.base + regola.estensione - 1);
        b = std::clamp(b, regola.base, regola.base + regola.estensione - 1);
    } while (a + b < regola.sommaMinima || a + b > regola.sommaMassima);
    stato.termine1 = a;
    stato.termine2 = b;
    stato.somma = a + b;
    stato.testoTermine1 = N(a);
    stato.testoTermine2 = N(b);
    stato.testoSomma = N(stato.somma);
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
    stato.termine1 = a;
    stato.termine2 = b;
    stato.spazioRisultato = unoSpazioSotto10(a - b);
    stato.spazio1 = unoSpazioSotto10(a);
    stato.spazio2 = unoSpazioSotto10(b);
}

void generaMoltiplicazione(const Configurazione &config, StatoEsercitazione &stato, RandomSource &random)
{
    generaFattori(config, stato, random);
}

void generaDivisione(const Configurazione &config, StatoEsercitazione &stato, RandomSource &random)
{
    generaFattori(config, stato, random);
}

std::optional<Presentazione> generaOperazione(const Configurazione &config, StatoEsercitazione &stato,
                                              RandomSource &random, const Clock &clock)
{
    Operazione operazione;
    switch (config.codiceOperazione) {
    case 1: operazione = Operazione::Addizione; break;
    case 2: operazione = Operazione::Sottrazione; break;
    case 3: operazione = drawBetween(random, 1, 2) == 1 ? Operazione::Addizione : Operazione::Sottrazione; break;
    case 4: operazione = Operazione::Moltiplicazione; break;
    case 5: operazione = Operazione::Divisione; break;
    case 6: operazione = drawBetween(random, 1, 2) == 1 ? Operazione::Moltiplicazione : Operazione::Divisione; break;
    case 7: operazione = static_cast<Operazione>(drawBetween(random, 1, 4) - 1); break;
    default: return std::nullopt;
    }
    switch (operazione) {
    case Operazione::Addizione: generaAddizione(config, stato, random); break;
    case Operazione::Sottrazione: generaSottrazione(config, stato, random); break;
    case Operazione::Moltiplicazione: generaMoltiplicazione(config, stato, random); break;
    case Operazione::Divisione: generaDivisione(config, stato, random); break;
    }
    return presentaOperazione(operazione, config, stato, random, clock);
}
