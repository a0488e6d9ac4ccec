#pragma once

#include "model/configurazione.h"
#include "model/esercitazione.h"
#include "model/stato.h"

// Everything the screens share for the whole run. One instance lives as long as
// the program; screens get it by reference, tests make their own.
struct Sessione
{
    Configurazione config;
    StatoEsercitazione stato;
    QString nomeAlunno; // typed on the report screen
    QString giudizio;   // grade word of the last certificate

    // The practice the pupil is in or has just ended, as the class register
    // knows it: its id, set by the register's listener (model/registrazione)
    // when a practice starts, empty without a listener; and the name typed for
    // it on the report, which goes with it when it is written later.
    QString idEsercitazione;
    QString nomeEsercitazione;
    // The pupil chosen on the review screen: every practice started from it
    // (a restart too) goes to that name. The plain "Avanti" clears it.
    QString alunnoRipasso;

    // The practice flow, which outlives each opening of the practice screen.
    Esercitazione esercitazione{config, stato};

    // Set while the program is ending: screens then bring nothing back on closing.
    bool fineProgramma = false;
};
