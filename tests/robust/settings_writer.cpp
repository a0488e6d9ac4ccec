// Writes the settings file over and over, alternating between the pairs of
// numbers given, until it is killed: the victim of test_settings_kill.
//   settings_writer NAME CODE GROUP [CODE GROUP ...]

#include "model/configurazione.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

int main(int argc, char *argv[])
{
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: settings_writer NAME CODE GROUP [CODE GROUP ...]\n");
        return 2;
    }
    Configurazione config;
    config.nomeOperazione = QString::fromLocal8Bit(argv[1]);
    std::vector<std::pair<int, int>> valori;
    for (int i = 2; i + 1 < argc; i += 2)
        valori.emplace_back(std::atoi(argv[i]), std::atoi(argv[i + 1]));

    std::puts("pronto");
    std::fflush(stdout);
    // A bound of its own, so a test that fails to kill it leaves no process behind.
    QElapsedTimer tempo;
    tempo.start();
    for (std::size_t i = 0; tempo.elapsed() < 30000; ++i) {
        const auto &[codice, gruppo] = valori[i % valori.size()];
        config.codiceOperazione = codice;
        config.gruppoObiettivi = gruppo;
        salvaImpostazioni(config);
    }
    return 0;
}
