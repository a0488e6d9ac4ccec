#pragma once

#include <QString>

struct Configurazione;
struct StatoEsercitazione;
class RandomSource;
class Clock;

enum class Operazione {
    Addizione,
    Sottrazione,
    Moltiplicazione,
    Divisione
};

enum class Posto {
    Sinistra = 0,
    Centro = 1,
    Destra = 2
};

// What the practice screen shows for one operation.
struct Presentazione
{
    Operazione operazione = Operazione::Moltiplicazione;
    int modello = 1; // 1 to 6 hide a number, 7 to 12 the relation sign
    bool rigaSegni() const { return modello >= 7; }

    // Number row (patterns 1 to 6): LblNumero1 and LblNumero2 take the two
    // visible numbers left to right; lblRisultato1 the hidden place.
    QString numero1;
    QString numero2;
    Posto postoNumero1 = Posto::Sinistra;
    Posto postoNumero2 = Posto::Centro;
    Posto postoRisultato = Posto::Destra;
    QString segno;  // LblSegno
    QString uguale; // LblUguale

    // Sign row (patterns 7 to 12): the three numbers left to right, and the
    // operation sign lblUguale2 either at lblRif2(1) (patterns 7 to 9) or at
    // lblRif2(3), with lblSegno2 at the other place.
    QString numero4;
    QString numero6;
    QString numero8;
    QString segnoOperazione;         // lblUguale2
    bool operazioneASinistra = true; // lblUguale2 at lblRif2(1)
};

QString segnoDi(Operazione operazione);

// VisualizzaAdd and its siblings without the drawing: draws the pattern, sets
// modelloCorrente, rispostaAttesa, the log line at operazioniEseguite and,
// last, the start times inizioOperazione and inizioCronometro. A pattern range
// outside 1 to 12 presents pattern 1.
Presentazione presentaOperazione(Operazione operazione, const Configurazione &config, StatoEsercitazione &stato,
                                 RandomSource &random, const Clock &clock);

// The same for a pattern already chosen (tests, and the draw above).
Presentazione presentaModello(Operazione operazione, int modello, StatoEsercitazione &stato);
