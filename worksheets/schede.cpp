#include "worksheets/schede.h"

#include "model/configurazione.h"
#include "model/testi.h"
#include "platform/randomsource.h"

#include <algorithm>

const std::array<ObiettivoScheda, 6> obiettiviSchede = {{
    {"1. Calcolo del risultato", "MOLTIPLICAZIONI.1   -   CALCOLO DEL RISULTATO", 1, 1},
    {"2. Calcolo di un termine", "MOLTIPLICAZIONI.1   -   CALCOLO DI UN TERMINE", 2, 3},
    {"3. Calcolo del risultato o di un termine",
     "MOLTIPLICAZIONI.1   -   CALCOLO CASUALE DEL RISULTATO O DI UN TERMINE", 1, 3},
    {"4. Calcolo di un termine", "MOLTIPLICAZIONI.2   -   CALCOLO DEL NUMERO", 1, 6},
    {"5. Calcolo del segno:  =  <  >", "MOLTIPLICAZIONI.2   -   CALCOLO DEL SEGNO", 7, 12},
    {"6. Calcolo di un termine o del segno", "MOLTIPLICAZIONI.2   -   CALCOLO CASUALE DEL NUMERO O DEL SEGNO", 1, 12},
}};

const std::array<LivelloScheda, 4> livelliSchede = {{
    {"da 1   a 30", 1, 30, 1},
    {"da 30  a  60", 30, 60, 2},
    {"da 60  a 99", 60, 99, 3},
    {"da 1 a 99", 1, 99, 4},
}};

namespace {

const QString spaziatura = QStringLiteral("       ");

enum class Valore {
    Prodotto,
    ConfrontoPiu,
    ConfrontoMeno
};
enum class Risposta {
    Risultato,
    Termine1,
    Termine2,
    Segno
};

// The pupils' text spells the line with A, B, R and C standing for termine1,
// termine2, risultato and numeroConfronto, each behind its pad; every other
// character is literal.
struct ModelloScheda
{
    Valore valore;
    const char *alunni;
    Risposta risposta;
    const char *segno;
};

constexpr ModelloScheda modelli[12] = {
    {Valore::Prodotto, "A x B =  .", Risposta::Risultato, ""},
    {Valore::Prodotto, " . x B = R", Risposta::Termine1, ""},
    {Valore::Prodotto, "A x  . = R", Risposta::Termine2, ""},
    {Valore::Prodotto, " . = A x B", Risposta::Risultato, ""},
    {Valore::Prodotto, "R =  . x A", Risposta::Termine2, ""},
    {Valore::Prodotto, "R = B x . ", Risposta::Termine1, ""},
    {Valore::Prodotto, "A x B . R", Risposta::Segno, "="},
    {Valore::ConfrontoPiu, "A x B . C", Risposta::Segno, "<"},
    {Valore::ConfrontoMeno, "A x B . C", Risposta::Segno, ">"},
    {Valore::Prodotto, "R . B x A", Risposta::Segno, "="},
    {Valore::ConfrontoPiu, "C . B x A", Risposta::Segno, ">"},
    {Valore::ConfrontoMeno, "C . B x A", Risposta::Segno, "<"},
};

// What a level does with a draw whose product plus offset passes its bound.
enum class Oltre {
    DiNuovo,      // draws again within the level
    PrimoLivello, // draws a level-1 line instead
};

// The factor ranges of one level and the bound that the product plus the offset must keep.
struct BloccoLivello
{
    int fattoreMinimo;
    int fattoreMassimo;
    int prodottoMinimo;
    int prodottoMassimo;
    Oltre oltre;
};

// Level 1 starts again from the top as designed. Levels 2 and 3 draw again
// within the level: the designed fall-back to level 1 would put 2 x 3 on a
// "60 to 99" sheet. Level 4 ("da 1 a 99") keeps the fall-back, as its range
// holds every level-1 line.
constexpr BloccoLivello blocchi[4] = {
    {1, 10, 1, 30, Oltre::DiNuovo},
    {5, 14, 30, 60, Oltre::DiNuovo},
    {5, 19, 60, 90, Oltre::DiNuovo},
    {5, 19, 1, 90, Oltre::PrimoLivello},
};

QString spazioPer(int numero)
{
    return numero <= 9 ? QStringLiteral(" ") : QString();
}

struct Termini
{
    int a = 0;
    int b = 0;
    int k = 0;
};

// False when the product plus the offset passes the level's bound.
bool disegnaBlocco(const BloccoLivello &blocco, RandomSource &random, Termini &t)
{
    do {
        t.a = drawBetween(random, blocco.fattoreMinimo, blocco.fattoreMassimo);
        t.b = drawBetween(random, blocco.fattoreMinimo, blocco.fattoreMassimo);
    } while (t.a * t.b < blocco.prodottoMinimo || t.a * t.b > blocco.prodottoMassimo);
    t.k = drawBetween(random, 1, 3);
    return t.a * t.b + t.k <= blocco.prodottoMassimo;
}

QString testoAlunni(const char *schema, const StatoEsercitazione &stato, const StatoSchede &schede)
{
    QString testo;
    for (const char *c = schema; *c; ++c) {
        switch (*c) {
        case 'A': testo += stato.spazio1 + N(stato.termine1); break;
        case 'B': testo += stato.spazio2 + N(stato.termine2); break;
        case 'R': testo += stato.spazioRisultato + N(stato.risultato); break;
        case 'C': testo += schede.spazioConfronto + N(schede.numeroConfronto); break;
        default: testo += QLatin1Char(*c); break;
        }
    }
    return testo;
}

QString parteRisposta(const ModelloScheda &modello, const StatoEsercitazione &stato)
{
    const auto numero = [](const QString &spazio, int x) {
        return spazio + QStringLiteral("   (") + N(x) + QLatin1Char(')');
    };
    switch (modello.risposta) {
    case Risposta::Risultato: return numero(stato.spazioRisultato, stato.risultato);
    case Risposta::Termine1: return numero(stato.spazio1, stato.termine1);
    case Risposta::Termine2: return numero(stato.spazio2, stato.termine2);
    case Risposta::Segno: break;
    }
    return QStringLiteral("    (") + QLatin1String(modello.segno) + QLatin1Char(')');
}

} // namespace

void impostaObiettivoSchede(Configurazione &config, int k)
{
    if (k < 0 || k >= int(obiettiviSchede.size()))
        return;
    const ObiettivoScheda &o = obiettiviSchede[k];
    config.testoObiettivo = QString::fromUtf8(o.testo);
    config.modelloMinimo = o.modelloMinimo;
    config.modelloMassimo = o.modelloMassimo;
}

void impostaLivelloSchede(Configurazione &config, StatoSchede &schede, int k)
{
    if (k < 0 || k >= int(livelliSchede.size()))
        return;
    const LivelloScheda &l = livelliSchede[k];
    config.numeroMinimo = l.numeroMinimo;
    config.numeroMassimo = l.numeroMassimo;
    schede.livelloSchede = l.livelloSchede;
    config.testoLivello = testoLivelloPer(config.numeroMinimo, config.numeroMassimo);
}

void generaRigaScheda(Configurazione &config, StatoEsercitazione &stato, StatoSchede &schede, RandomSource &random)
{
    config.codiceOperazione = 4;
    GeneraMolSchede(config, stato, schede, random);
}

void generaScheda(Configurazione &config, StatoEsercitazione &stato, StatoSchede &schede, RandomSource &random,
                  int righe)
{
    for (schede.rigaCorrente = 1; schede.rigaCorrente <= righe; ++schede.rigaCorrente)
        generaRigaScheda(config, stato, schede, random);
}

void GeneraMolSchede(const Configurazione &config, StatoEsercitazione &stato, StatoSchede &schede, RandomSource &random)
{
    random.reseed();
    schede.modelloScheda = drawBetween(random, config.modelloMinimo, config.modelloMassimo);
    if (schede.modelloScheda < 1 || schede.modelloScheda > 12)
        return;
    generaTerminiSchede(stato, schede, random);
    scriviRigaScheda(schede.modelloScheda, stato, schede);
}

void generaTerminiSchede(StatoEsercitazione &stato, StatoSchede &schede, RandomSource &random)
{
    random.reseed();
    const int livello = schede.livelloSchede;
    if (livello < 1 || livello > 4)
        return;
    const BloccoLivello *blocco = &blocchi[livello - 1];
    Termini t;
    while (!disegnaBlocco(*blocco, random, t)) {
        if (blocco->oltre == Oltre::PrimoLivello)
            blocco = &blocchi[0];
    }
    stato.termine1 = t.a;
    stato.termine2 = t.b;
    schede.scartoConfronto = t.k;
}

void calcolaSpaziSchede(StatoEsercitazione &stato, StatoSchede &schede)
{
    stato.spazio1 = spazioPer(stato.termine1);
    stato.spazio2 = spazioPer(stato.termine2);
    stato.spazioRisultato = spazioPer(stato.risultato);
    schede.spazioConfronto = spazioPer(schede.numeroConfronto);
}

void scriviRigaScheda(int modello, StatoEsercitazione &stato, StatoSchede &schede)
{
    if (modello < 1 || modello > 12)
        return;
    const ModelloScheda &m = modelli[modello - 1];
    const int p = stato.termine1 * stato.termine2;
    switch (m.valore) {
    case Valore::Prodotto: stato.risultato = p; break;
    case Valore::ConfrontoPiu: schede.numeroConfronto = p + schede.scartoConfronto; break;
    case Valore::ConfrontoMeno: schede.numeroConfronto = std::max(0, p - schede.scartoConfronto); break;
    }
    if (m.risposta == Risposta::Segno)
        schede.segnoConfronto = QLatin1String(m.segno);
    calcolaSpaziSchede(stato, schede);

    // Only the screen's lines 1 to 60 and the rest of the 91-line log exist.
    const int riga = schede.rigaCorrente;
    if (riga < 0 || riga >= int(schede.righeAlunni.size()))
        return;
    schede.righeAlunni[riga] = testoAlunni(m.alunni, stato, schede);
    // The sheet's own spacer: the practice's dot leader, shared by design, put
    // a row of dots into the first line after a practice.
    schede.righeDocenti[riga] = schede.righeAlunni[riga] + spaziatura + parteRisposta(m, stato);
}
