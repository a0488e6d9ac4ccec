// Prints the time to choose a review's 20 operations from ten years of one
// pupil's answers, beside the time to copy that history in the same run.
#include "model/configurazione.h"
#include "model/generazione.h"
#include "model/ripasso.h"
#include "model/stato.h"
#include "platform/randomsource.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int anni = 10;
constexpr int esercitazioniAllAnno = 200;
constexpr int ripetizioni = 51;

// Median in microseconds of ripetizioni runs of misura.
template <typename F> double mediana(F misura)
{
    std::vector<double> tempi;
    for (int i = 0; i < ripetizioni; ++i) {
        QElapsedTimer timer;
        timer.start();
        misura();
        tempi.push_back(timer.nsecsElapsed() / 1e3);
    }
    std::nth_element(tempi.begin(), tempi.begin() + ripetizioni / 2, tempi.end());
    return tempi[ripetizioni / 2];
}

} // namespace

int main()
{
    Configurazione config;
    config.codiceOperazione = 7; // all four operations
    impostaObiettivo(config, 5);
    impostaLivello(config, 3);
    SystemRandom random(2026);

    // The pupil's practices, spread over the school years, drawn as the level draws.
    QVector<Tentativo> storia;
    const QDate inizio(2016, 9, 12);
    StatoEsercitazione stato;
    for (int e = 0; e < anni * esercitazioniAllAnno; ++e) {
        const QDateTime quando(inizio.addDays(e * 365 / esercitazioniAllAnno), QTime(10, 0));
        for (int i = 0; i < operazioniPerEsercitazione; ++i) {
            const Operazione operazione = *scegliOperazione(config, random);
            generaOperandi(operazione, config, stato, random);
            storia.push_back(
                {{operazione, stato.termine1, stato.termine2}, quando, random.next() < 0.8, 1.0 + random.next() * 5.0});
        }
    }
    const QDate oggi = storia.constLast().quando.date().addDays(1);

    int scelti = 0;
    const double copia = mediana([&] {
        QVector<Tentativo> c = storia;
        c.detach();
        scelti += c.size() > 0 ? 0 : 1;
    });
    const double piano = mediana([&] {
        const PianoRipasso p = scegliRipasso(storia, oggi, sogliaFluenzaPredefinita, config, random);
        scelti = int(p.voci.size());
    });
    int dovuti = 0;
    const double conta = mediana([&] { dovuti = contaDovuti(storia, oggi); });

    std::printf("history: %lld answers, %d facts, %d due today, plan of %d\n", qlonglong(storia.size()),
                int(statiFatti(storia).size()), dovuti, scelti);
    std::printf("%-34s %12s\n", "median of 51 runs", "us");
    std::printf("%-34s %12.1f\n", "copy of the history (floor)", copia);
    std::printf("%-34s %12.1f\n", "scegliRipasso (20 operations)", piano);
    std::printf("%-34s %12.1f\n", "contaDovuti", conta);
    std::printf("%-34s %12.1f\n", "scegliRipasso / floor", piano / copia);
    return 0;
}
