/*
 * Turns the operands already in the practice state into what the screen shows, using one table of
 * twelve patterns per operation. presentaOperazione reseeds the random source, draws a pattern in
 * the configured range, passes it to presentaModello and then stamps the start times.
 * presentaModello may shift the addition's sum, derives the values a, b, s, d and p, and fills the
 * number row or the sign row. It also writes the expected answer, the pads and the log line into
 * the state.
 */
#include "model/presentazione.h"

#include "model/configurazione.h"
#include "model/stato.h"
#include "model/testi.h"
#include "platform/clock.h"
#include "platform/randomsource.h"

#include <array>

namespace {

// Applied after the pads are set; it replaces one pad with a single blank when the operand is
// under the bound, and with an empty string otherwise.
enum class Ritocco {
    Nessuno,
    Spazio1Sotto11, // spazio1 = one blank when a < 11
    Spazio1Sotto9,  // spazio1 = one blank when a < 9
    Spazio2Sotto11, // spazio2 = one blank when b < 11
};

// One presentation pattern. Number expressions are "a", "b", "s", "d" or "p",
// optionally followed by "+1" or "-1", and written "S:x" for the S form.
// The log line template joins literal text with {expression} and the pads
// {s1} {s2} {s3} {sr}.
struct Modello
{
    Posto nascosto;        // patterns 1 to 6: where the "?" stands
    const char *numeri[3]; // 1 to 6: the two visible numbers; 7 to 12: left, middle, right
    const char *attesa;    // an expression, or the relation sign
    const char *riga;
    int variazioneSomma; // addition only: somma changed before anything is shown
    Ritocco ritocco;
};

using Tabella = std::array<Modello, 12>;
constexpr Posto S_ = Posto::Sinistra;
constexpr Posto C_ = Posto::Centro;
constexpr Posto D_ = Posto::Destra;
constexpr Ritocco R0 = Ritocco::Nessuno;

// s is the state's somma, not a + b, so patterns 8, 9, 11 and 12 shift it by one before use: with
// a = 3 and b = 4, pattern 8 shows 3 + 4 > 6 and pattern 9 shows 3 + 4 < 8.
const Tabella addizione = {{
    {D_, {"a", "b", nullptr}, "s", "{s1}{a} + {s2}{b} = .     r.", 0, R0},
    {S_, {"b", "s", nullptr}, "a", "  . + {s2}{b} = {s3}{s}   r.", 0, R0},
    {C_, {"a", "s", nullptr}, "b", "{s1}{a} +  .  = {s3}{s}   r.", 0, R0},
    {S_, {"a", "b", nullptr}, "s", "  . = {s1}{a} + {s2}{b}   r.", 0, R0},
    {C_, {"s", "b", nullptr}, "a", "{s3}{s} =  .  + {s2}{b}   r.", 0, R0},
    {D_, {"s", "b", nullptr}, "a", "{s3}{s} = {s2}{b} +  .    r.", 0, R0},
    {S_, {"a", "b", "s"}, "=", "{s1}{a} + {s2}{b} . {s3}{s}   r.", 0, R0},
    {S_, {"a", "b", "s"}, ">", "{s1}{a} + {s2}{b} . {s3}{s}   r.", -1, R0},
    {S_, {"a", "b", "s"}, "<", "{s1}{a} + {s2}{b} . {s3}{s}   r.", +1, R0},
    {S_, {"s", "a", "b"}, "=", "{s3}{s} . {s1}{a} + {s2}{b}   r.", 0, R0},
    {S_, {"s", "a", "b"}, ">", "{s3}{s} . {s1}{a} + {s2}{b}   r.", +1, R0},
    {S_, {"s", "b", "a"}, "<", "{s3}{s} . {s2}{b} + {s1}{a}   r.", -1, R0},
}};

// d is a - b, and the relation patterns shift it by one so the sign holds: with a = 9 and b = 4,
// pattern 8 shows 9 - 6 < 4 and pattern 11 shows 6 > 9 - 4.
const Tabella sottrazione = {{
    {D_, {"a", "b", nullptr}, "S:d", "{sr}{a} - {s2}{b} = . ", 0, R0},
    {S_, {"d", "b", nullptr}, "S:a", " . - {s1}{d} = {s2}{b}", 0, R0},
    {C_, {"a", "d", nullptr}, "S:b", "{sr}{a} -  . = {s2}{d}", 0, R0},
    {S_, {"a", "b", nullptr}, "S:d", " . = {sr}{a} - {s2}{b}", 0, R0},
    {C_, {"d", "b", nullptr}, "S:a", "{s1}{d} =  . - {s2}{b}", 0, R0},
    {D_, {"d", "a", nullptr}, "S:b", "{s2}{d} = {sr}{a} - . ", 0, R0},
    {S_, {"a", "d", "b"}, "=", "{sr}{a} - {s1}{d} . {s2}{b}", 0, R0},
    {S_, {"a", "d+1", "b"}, "<", "{sr}{a} - {s1}{d+1} . {s2}{b}", 0, R0},
    {S_, {"a", "d-1", "b"}, ">", "{sr}{a} - {s1}{d-1} . {s2}{b}", 0, R0},
    {S_, {"d", "a", "b"}, "=", "{s1}{d} . {sr}{a} - {s2}{b}", 0, R0},
    {S_, {"d+1", "a", "b"}, ">", "{s1}{d+1} . {sr}{a} - {s2}{b}", 0, R0},
    {S_, {"d-1", "a", "b"}, "<", "{s1}{d-1} . {sr}{a} - {s2}{b}", 0, R0},
}};

// p is a x b; the relation patterns shift a or p by one, e.g. with a = 6 and b = 7 pattern 9 shows
// 5 x 7 < 42 and pattern 11 shows 43 > 7 x 6.
const Tabella moltiplicazione = {{
    {D_, {"a", "b", nullptr}, "S:p", "{s1}{a} x {s2}{b} = . ", 0, R0},
    {S_, {"a", "S:p", nullptr}, "b", " . x {s1}{a} = {sr}{S:p}", 0, R0},
    {C_, {"a", "p", nullptr}, "S:b", "{s1}{a} x  . = {sr}{p}", 0, R0},
    {C_, {"p", "b", nullptr}, "S:a", "{sr}{p} =  . x {s2}{b}", 0, R0},
    {D_, {"p", "b", nullptr}, "S:a", "{sr}{p} = {s2}{b} x . ", 0, R0},
    {S_, {"a", "S:b", nullptr}, "S:p", " . = {s1}{a} x {s2}{S:b}", 0, R0},
    {S_, {"a", "b", "p"}, "=", "{s1}{a} x {s2}{b} . {sr}{p}", 0, R0},
    {S_, {"a", "b", "p-1"}, ">", "{s1}{a} x {s2}{b} . {sr}{p-1}", 0, R0},
    {S_, {"a-1", "b", "p"}, "<", "{s1}{a-1} x {s2}{b} . {sr}{p}", 0, Ritocco::Spazio1Sotto11},
    {S_, {"p", "a", "b"}, "=", "{sr}{p} . {s1}{a} x {s2}{b}", 0, R0},
    {S_, {"p+1", "b", "a"}, ">", "{sr}{p+1} . {s2}{b} x {s1}{a}", 0, Ritocco::Spazio1Sotto11},
    {S_, {"p-1", "a", "b"}, "<", "{sr}{p-1} . {s1}{a} x {s2}{b}", 0, R0},
}};

// The drawn operands are the quotient a and the divisor b, so the dividend shown is p = a x b:
// with a = 6 and b = 7, pattern 1 shows 42 : 7 = ? and expects 6.
const Tabella divisione = {{
    {D_, {"p", "b", nullptr}, "S:a", "{sr}{p} : {s2}{b} = . ", 0, R0},
    {S_, {"a", "b", nullptr}, "S:p", " . : {s1}{a} = {s2}{b}", 0, R0},
    {C_, {"p", "b", nullptr}, "S:a", "{sr}{p} :  . = {s2}{b}", 0, R0},
    {S_, {"p", "b", nullptr}, "S:a", " . = {sr}{p} : {s2}{b}", 0, R0},
    {C_, {"a", "b", nullptr}, "S:p", "{s1}{a} =  . : {s2}{b}", 0, R0},
    {D_, {"a", "p", nullptr}, "S:b", "{s1}{a} = {sr}{p} : . ", 0, R0},
    {S_, {"p", "a", "b"}, "=", "{sr}{p} : {s1}{a} . {s2}{b}", 0, R0},
    {S_, {"p", "a", "b-1"}, ">", "{sr}{p} : {s1}{a} . {s2}{b-1}", 0, Ritocco::Spazio2Sotto11},
    {S_, {"p", "a", "b+1"}, "<", "{sr}{p} : {s1}{a} . {s2}{b+1}", 0, Ritocco::Spazio1Sotto9},
    {S_, {"a", "p", "b"}, "=", "{s1}{a} . {sr}{p} : {s2}{b}", 0, R0},
    {S_, {"a+1", "p", "b"}, ">", "{s1}{a+1} . {sr}{p} : {s2}{b}", 0, Ritocco::Spazio1Sotto9},
    {S_, {"a-1", "p", "b"}, "<", "{s1}{a-1} . {sr}{p} : {s2}{b}", 0, Ritocco::Spazio1Sotto11},
}};

const Tabella &tabellaDi(Operazione operazione)
{
    switch (operazione) {
    case Operazione::Addizione: return addizione;
    case Operazione::Sottrazione: return sottrazione;
    case Operazione::Moltiplicazione: return moltiplicazione;
    case Operazione::Divisione: break;
    }
    return divisione;
}

struct Valori
{
    int a, b, s, d, p;
};

// Evaluates one pattern expression. Example: "S:d+1" with d = 5 drops "S:", reads d as 5, adds the
// "+1" after the letter to get 6 and formats it in the S form; a letter outside a, b, s, d and p
// counts as 0.
QString numero(const Valori &v, QString espressione)
{
    const bool formaS = espressione.startsWith(QLatin1String("S:"));
    if (formaS)
        espressione = espressione.mid(2);
    int x = 0;
    switch (espressione.at(0).toLatin1()) {
    case 'a': x = v.a; break;
    case 'b': x = v.b; break;
    case 's': x = v.s; break;
    case 'd': x = v.d; break;
    case 'p': x = v.p; break;
    default: break;
    }
    // A bare letter has size 1 and takes no offset; "+1" and "-1" bring it to 3.
    if (espressione.size() >= 3)
        x += espressione.mid(1).toInt();
    return formaS ? S(x) : N(x);
}

// Builds the log line by copying literal text and replacing each braced name: s1, s2, s3 and sr
// with the state's pads, anything else as a number expression. With spazio1 " " and a = 3,
// "{s1}{a} + " becomes " 3 + ".
QString riga(const Valori &v, const StatoEsercitazione &stato, const char *modello)
{
    const QString testo = QString::fromUtf8(modello);
    QString risultato;
    int i = 0;
    while (i < testo.size()) {
        const int apre = testo.indexOf(QLatin1Char('{'), i);
        if (apre < 0) {
            risultato += testo.mid(i);
            break;
        }
        const int chiude = testo.indexOf(QLatin1Char('}'), apre);
        risultato += testo.mid(i, apre - i);
        const QString nome = testo.mid(apre + 1, chiude - apre - 1);
        if (nome == QLatin1String("s1"))
            risultato += stato.spazio1;
        else if (nome == QLatin1String("s2"))
            risultato += stato.spazio2;
        else if (nome == QLatin1String("s3"))
            risultato += stato.spazio3;
        else if (nome == QLatin1String("sr"))
            risultato += stato.spazioRisultato;
        else
            risultato += numero(v, nome);
        i = chiude + 1;
    }
    return risultato;
}

QString unoSpazioSe(bool condizione)
{
    return condizione ? QStringLiteral(" ") : QString();
}

} // namespace

QString segnoDi(Operazione operazione)
{
    switch (operazione) {
    case Operazione::Addizione: return QStringLiteral("+");
    case Operazione::Sottrazione: return QStringLiteral("-");
    case Operazione::Moltiplicazione: return QStringLiteral("x");
    case Operazione::Divisione: break;
    }
    return QStringLiteral(":");
}

Presentazione presentaModello(Operazione operazione, int modelloScelto, StatoEsercitazione &stato)
{
    // A pattern outside 1 to 12, such as 0 or 13, is presented as pattern 1, and modelloCorrente
    // records the number actually used.
    const int modello = (modelloScelto >= 1 && modelloScelto <= 12) ? modelloScelto : 1;
    const Modello &m = tabellaDi(operazione)[modello - 1];
    stato.modelloCorrente = modello;

    // The shift is stored in the state's somma and its text, so the s of Valori and the expected
    // answer both use the shifted sum.
    if (operazione == Operazione::Addizione && m.variazioneSomma != 0) {
        stato.somma += m.variazioneSomma;
        stato.testoSomma = N(stato.somma);
    }
    const int a = stato.termine1;
    const int b = stato.termine2;
    // d and p come from the two terms; for a division p is the dividend shown.
    const Valori v{a, b, stato.somma, a - b, a * b};

    Presentazione p;
    p.operazione = operazione;
    p.modello = modello;
    const QString segno = segnoDi(operazione);
    if (modello <= 6) {
        p.postoRisultato = m.nascosto;
        // The two visible numbers fill the other places, left to right.
        switch (m.nascosto) {
        case Posto::Sinistra:
            p.postoNumero1 = Posto::Centro;
            p.postoNumero2 = Posto::Destra;
            break;
        case Posto::Centro:
            p.postoNumero1 = Posto::Sinistra;
            p.postoNumero2 = Posto::Destra;
            break;
        case Posto::Destra:
            p.postoNumero1 = Posto::Sinistra;
            p.postoNumero2 = Posto::Centro;
            break;
        }
        p.numero1 = numero(v, QString::fromLatin1(m.numeri[0]));
        p.numero2 = numero(v, QString::fromLatin1(m.numeri[1]));
        // Patterns 1 to 3 read a + b = ?, while patterns 4 to 6 put the equals sign first, so
        // LblSegno and LblUguale swap: pattern 4 gives segno "=" and uguale "+".
        p.segno = modello <= 3 ? segno : QStringLiteral("=");
        p.uguale = modello <= 3 ? QStringLiteral("=") : segno;
    } else {
        p.numero4 = numero(v, QString::fromLatin1(m.numeri[0]));
        p.numero6 = numero(v, QString::fromLatin1(m.numeri[1]));
        p.numero8 = numero(v, QString::fromLatin1(m.numeri[2]));
        // Patterns 7 to 9 put the operation left of the relation sign, and patterns 10 to 12 put
        // it on the right.
        p.operazioneASinistra = modello <= 9;
    }
    p.segnoOperazione = segno;

    const QString attesa = QString::fromLatin1(m.attesa);
    // A relation sign is itself the answer; anything else is evaluated, e.g. "S:d" gives the
    // difference in the S form.
    stato.rispostaAttesa =
        (attesa == QLatin1String("=") || attesa == QLatin1String("<") || attesa == QLatin1String(">"))
        ? attesa
        : numero(v, attesa);

    // Only addition recomputes the pads here; the other operations keep the pads already in the
    // state. The override comes after, so for multiplication pattern 9 with a = 7 spazio1 becomes
    // one blank, and with a = 12 it becomes empty.
    if (operazione == Operazione::Addizione)
        calcolaSpazi(stato);
    switch (m.ritocco) {
    case Ritocco::Nessuno: break;
    case Ritocco::Spazio1Sotto11: stato.spazio1 = unoSpazioSe(a < 11); break;
    case Ritocco::Spazio1Sotto9: stato.spazio1 = unoSpazioSe(a < 9); break;
    case Ritocco::Spazio2Sotto11: stato.spazio2 = unoSpazioSe(b < 11); break;
    }

    // The line is built after the pads are final, and it is stored only when operazioniEseguite is
    // an index from 0 to ultimaRigaLog; otherwise no line is kept.
    if (stato.operazioniEseguite >= 0 && stato.operazioniEseguite <= ultimaRigaLog)
        stato.righeOperazioni[stato.operazioniEseguite] = riga(v, stato, m.riga);
    return p;
}

Presentazione presentaOperazione(Operazione operazione, const Configurazione &config, StatoEsercitazione &stato,
                                 RandomSource &random, const Clock &clock)
{
    random.reseed();
    const int modello = drawBetween(random, config.modelloMinimo, config.modelloMassimo);
    Presentazione p = presentaModello(operazione, modello, stato);
    // Both readings are taken once the presentation is built: wall-clock seconds for
    // inizioOperazione, the monotonic clock for the stopwatch.
    stato.inizioOperazione = clock.secondsSinceMidnight();
    stato.inizioCronometro = clock.monotonicSeconds();
    return p;
}
