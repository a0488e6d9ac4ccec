#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

// The process-wide exercise configuration: operation kind, objective, level.
struct Configurazione
{
    int codiceOperazione = 0;
    QString nomeOperazione;
    int gruppoObiettivi = 0;
    int modelloMinimo = 0;
    int modelloMassimo = 0;
    QString testoObiettivo;
    int livello = 0;
    int numeroMinimo = 0;
    int numeroMassimo = 0;
    QString testoLivello;
    QString etichettaLivello;
    QString riepilogoObiettivo;
    QString riepilogoLivello;
    int obiettivo = 0; // 1 to 6 as chosen, 0 before any choice
};

struct Obiettivo
{
    const char *didascalia;
    int gruppo;
    const char *testo;
    int modelloMinimo;
    int modelloMassimo;
    const char *prefisso;
};

struct Livello
{
    const char *didascalia;
    int numeroMinimo;
    int numeroMassimo;
    const char *etichetta;
};

extern const std::array<Obiettivo, 6> obiettivi;
extern const std::array<Livello, 4> livelli;

// Start-up values: code 4, the two summary captions, the operation name, the settings file.
void avviaConfigurazione(Configurazione &config, const QString &nomeProgramma);

void impostaObiettivo(Configurazione &config, int k);
void impostaLivello(Configurazione &config, int k);
// "NUMERO MASSIMO da  " min " a " max
QString testoLivelloPer(int numeroMinimo, int numeroMassimo);
// Advances the group (1 -> 2 -> 1, anything else up by one) and writes the settings file.
void cambiaGruppoObiettivi(Configurazione &config);

QString fileImpostazioni(const Configurazione &config);
void leggiLivelli(Configurazione &config);
void salvaImpostazioni(const Configurazione &config);

// The settings line: each number in print form (" 4 "), then CR LF.
QByteArray testoImpostazioni(int codice, int gruppo);

// The first two fields of a settings file: a field ends at a blank, a comma or
// a line end. A field that is missing, not a number, beyond 16 bits or not
// ended within settingsReadLimit bytes is not read.
struct CampiImpostazioni
{
    std::optional<int> codice;
    std::optional<int> gruppo;
};
CampiImpostazioni leggiCampiImpostazioni(const QByteArray &contenuto);
