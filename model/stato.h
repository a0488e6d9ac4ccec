#pragma once

#include <QString>
#include <array>

constexpr int righeLog = 91; // righeOperazioni: indices 0 to 90
constexpr int ultimaRigaLog = righeLog - 1;
constexpr int operazioniPerEsercitazione = 20;

// The shared practice record.
struct StatoEsercitazione
{
    int termine1 = 0;
    int termine2 = 0;
    int somma = 0;
    QString testoTermine1;
    QString testoTermine2;
    QString testoSomma;
    int risultato = 0;
    int modelloCorrente = 0;
    QString rispostaAttesa;
    QString rispostaData;

    QString spazio1;
    QString spazio2;
    QString spazio3;
    QString spazioRisultato;
    QString spazioRispostaData;
    QString spazioRispostaAttesa;
    QString spazioSecondi;
    QString riempimentoRiga;

    double inizioOperazione = 0; // wall-clock readings, seconds since midnight
    double fineOperazione = 0;
    // The monotonic reading when the operation was shown: its seconds are
    // measured from here, so the wall clock going back or jumping does not count.
    double inizioCronometro = 0;
    double secondiParziali = 0;
    double secondiTotali = 0;
    QString testoSecondi;

    int operazioniEseguite = 0;
    int risposteEsatte = 0;
    int risposteErrate = 0;
    int rifiutiAiuto = 0;
    int numeroEsercizio = 0;

    std::array<QString, righeLog> righeOperazioni;
    std::array<QString, 6> righeEsercizi;
};

// calcolaSpazi: the addition pads and the two answer pads from their texts.
void calcolaSpazi(StatoEsercitazione &stato);
