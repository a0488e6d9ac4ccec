#pragma once

#include "model/stato.h"

#include <QString>
#include <array>

class Printer;

enum class EsitoStampaScheda {
    Stampata,
    SenzaCourier,          // nothing printed
    IntestazioneFallita,   // the printer failed on the heading; the page is abandoned
    NonCompletata,         // the page did not reach the printer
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
// size 12 for the pupils' sheet (tipoStampaScheda 1) or 10 otherwise, the
// footer, and the end of the document.
EsitoStampaScheda stampaScheda(Printer &printer, const QString &testoObiettivo,
                               const std::array<QString, righeLog> &righe, int tipoStampaScheda);
