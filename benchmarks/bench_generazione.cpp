// Prints the time to generate and present 100,000 operations per operation kind and level.
#include "model/configurazione.h"
#include "model/generazione.h"
#include "model/stato.h"
#include "platform/clock.h"
#include "platform/randomsource.h"
#include "platform/testdoubles/manualclock.h"

#include <QElapsedTimer>
#include <cstdio>

int main()
{
    constexpr int volte = 100000;
    SystemRandom random(12345);
    ManualClock clock;
    // nomi is indexed by the operation code, which runs from 1 to 7, so entry 0 stays empty and is
    // never printed.
    const char *nomi[] = {"",          "addizioni",  "sottrazioni", "add.+sott.", "moltiplicazioni",
                          "divisioni", "molt.+div.", "tutte"};
    std::printf("%-16s %-7s %12s %14s\n", "operazione", "livello", "ms totali", "us/operazione");
    for (int codice = 1; codice <= 7; ++codice) {
        // livello runs from 0 to 3 but is printed as livello + 1, so the table shows levels 1 to
        // 4.
        for (int livello = 0; livello < 4; ++livello) {
            Configurazione config;
            config.codiceOperazione = codice;
            impostaObiettivo(config, 5);
            impostaLivello(config, livello);
            StatoEsercitazione stato;
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < volte; ++i) {
                // Cycles the count of operations done through 1 to 20, so generation meets every
                // position of a practice; for example, i = 25 gives 6.
                stato.operazioniEseguite = 1 + i % 20;
                generaOperazione(config, stato, random, clock);
            }
            const double ms = timer.nsecsElapsed() / 1e6;
            // Microseconds per operation are ms * 1000 / volte; for example, 250 ms over 100000
            // operations gives 2.5 us.
            std::printf("%-16s %-7d %12.1f %14.3f\n", nomi[codice], livello + 1, ms, ms * 1000.0 / volte);
        }
    }
    return 0;
}
