#pragma once

#include "model/configurazione.h"
#include "model/stato.h"

// Everything the screens share for the whole run. One instance lives as long as
// the program; screens get it by reference, tests make their own.
struct Sessione
{
    Configurazione config;
    StatoEsercitazione stato;
    QString nomeAlunno;     // typed on the report screen
    QString giudizio;       // grade word of the last certificate

    // Variables of the practice screen that outlive each of its openings.
    QString segnoEsito;
    int limiteCifre = 0;

    // Set while the program is ending: screens then bring nothing back on closing.
    bool fineProgramma = false;
};
