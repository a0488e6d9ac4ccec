#pragma once

#include "model/stato.h"

#include <QString>
#include <array>

class Printer;

enum class EsitoStampaScheda {
    Disegnata,           // ready for the end of the document
    SenzaCourier,        // nothing drawn
    IntestazioneFallita, // the printer failed on the heading; the page is abandoned
};

QString messaggioSenzaCourier();

struct PosizioneRiga
{
    int left;
    int top;
};
// Where line n (1 to 60) of a sheet prints, in twips: two columns of three blocks of ten.
PosizioneRiga posizioneRigaScheda(int n);

// "Cognome e nome: " and the objective, in Courier; false if the printer failed.
bool stampaIntestazioneScheda(Printer &printer, const QString &testoObiettivo);

// The whole page: the Courier search, the heading, lines 1 to 60 of righe at
// size 12 for the pupils' sheet (tipoStampaScheda 1) or 10 otherwise, and the
// footer. The document is not ended here.
EsitoStampaScheda stampaScheda(Printer &printer, const QString &testoObiettivo,
                               const std::array<QString, righeLog> &righe, int tipoStampaScheda);
