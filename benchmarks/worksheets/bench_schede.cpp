// Prints the time to generate a sheet of 60 lines, per objective and level.
#include "model/configurazione.h"
#include "model/stato.h"
#include "platform/randomsource.h"
#include "worksheets/schede.h"

#include <QElapsedTimer>
#include <cstdio>

int main()
{
    // Each objective and level pair generates 2000 sheets, and the printed time is their mean.
    constexpr int volte = 2000;
    SystemRandom random(2024);
    std::printf("%-10s %-8s %14s %14s\n", "obiettivo", "livello", "us/scheda", "us/riga");
    // Objectives and levels are counted from 0 here and printed from 1.
    for (int obiettivo = 0; obiettivo < int(obiettiviSchede.size()); ++obiettivo) {
        for (int livello = 0; livello < int(livelliSchede.size()); ++livello) {
            // Each pair starts from fresh settings and state; the random source is shared, so its
            // sequence runs on across pairs.
            Configurazione config;
            StatoEsercitazione stato;
            StatoSchede schede;
            impostaObiettivoSchede(config, obiettivo);
            impostaLivelloSchede(config, schede, livello);
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < volte; ++i)
                generaScheda(config, stato, schede, random, righePerScheda);
            // Nanoseconds to microseconds per sheet: 40,000,000 ns over 2000 sheets gives 20 µs,
            // which is then divided by righePerScheda for each line.
            const double us = timer.nsecsElapsed() / 1e3 / volte;
            std::printf("%-10d %-8d %14.2f %14.3f\n", obiettivo + 1, livello + 1, us, us / righePerScheda);
        }
    }
    return 0;
}
