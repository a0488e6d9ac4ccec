#pragma once

#include "model/stato.h"

#include <QString>
#include <array>

struct Configurazione;
class RandomSource;

constexpr int righePerScheda = 60;

// The worksheet state of the whole run: what the generator draws, the two
// versions of every line, and what the worksheet screen keeps between openings.
struct StatoSchede
{
    int livelloSchede = 0;   // 1 to 4; 0 until a level is chosen on the worksheet screen
    int scartoConfronto = 0; // 1 to 3, drawn with the factors
    int numeroConfronto = 0; // what a sign pattern compares the product with
    QString spazioConfronto;
    int rigaCorrente = 0; // the line to generate, set by the caller
    std::array<QString, righeLog> righeAlunni;
    std::array<QString, righeLog> righeDocenti;
    // The sheet shown last, lines 1 to 60: what the print buttons print. It is
    // kept here, not in the practice log, so that a practice still open keeps
    // its lines while the teacher prepares a sheet.
    std::array<QString, righeLog> righeStampa;

    int modelloScheda = 0;  // pattern of the line last generated
    QString segnoConfronto; // "=", "<" or ">" for patterns 7 to 12

    int gruppoObiettiviSchede = 1;
    int numeroRigheScheda = righePerScheda;
    int tipoStampaScheda = 0; // 0 nothing printed yet, 1 pupils' sheet, 2 teachers' sheet
};

// The worksheet screen's own objective texts; the pattern ranges are the practice's.
struct ObiettivoScheda
{
    const char *didascalia;
    const char *testo;
    int modelloMinimo;
    int modelloMassimo;
};

struct LivelloScheda
{
    const char *didascalia;
    int numeroMinimo;
    int numeroMassimo;
    int livelloSchede;
};

extern const std::array<ObiettivoScheda, 6> obiettiviSchede;
extern const std::array<LivelloScheda, 4> livelliSchede;

// testoObiettivo and the pattern range of objective k (0 to 5).
void impostaObiettivoSchede(Configurazione &config, int k);
// The number range, livelloSchede and testoLivello of level k (0 to 3); livello is left alone.
void impostaLivelloSchede(Configurazione &config, StatoSchede &schede, int k);

// Line rigaCorrente: codiceOperazione becomes 4 and the line is drawn.
void generaRigaScheda(Configurazione &config, StatoEsercitazione &stato, StatoSchede &schede, RandomSource &random);

// Lines 1 to righe, one generaRigaScheda each.
void generaScheda(Configurazione &config, StatoEsercitazione &stato, StatoSchede &schede, RandomSource &random,
                  int righe);

// Draws the pattern from the objective's range, then the factors, and writes
// both texts of line rigaCorrente. A range holding no pattern from 1 to 12
// draws nothing and leaves the line as it was.
void GeneraMolSchede(const Configurazione &config, StatoEsercitazione &stato, StatoSchede &schede,
                     RandomSource &random);

// termine1, termine2 and scartoConfronto for livelloSchede: the product plus
// the offset stays within 30, 60, 90, 90 at levels 1 to 4. A draw that would
// pass its bound is drawn again within its level at levels 1 to 3; at level 4
// a level-1 line is drawn instead. Other levels draw nothing. The draws are
// a, b, k in this order; a scripted source must be able to satisfy the
// level's product range, or the draw repeats for ever.
void generaTerminiSchede(StatoEsercitazione &stato, StatoSchede &schede, RandomSource &random);

// One blank in front of a number up to 9: spazio1, spazio2, spazioRisultato, spazioConfronto.
void calcolaSpaziSchede(StatoEsercitazione &stato, StatoSchede &schede);

// Writes line rigaCorrente for pattern modello (1 to 12) from the factors and
// the offset already drawn: the value, the sign, the pads and both texts. The
// teachers' text puts seven blanks between the pupils' text and the answer.
void scriviRigaScheda(int modello, StatoEsercitazione &stato, StatoSchede &schede);
