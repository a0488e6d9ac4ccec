#pragma once

#include "model/generazione.h"

#include <QDate>
#include <QDateTime>
#include <QVector>
#include <array>
#include <optional>

struct Configurazione;
struct EsercitazioneRegistrata;
class RandomSource;
class Registro;

// The review: each pupil's hard facts come back, spaced over the days. Every
// rule here is a pure function of the pupil's attempts and the day the caller
// reads from its clock.

constexpr double sogliaFluenzaPredefinita = 3.0; // seconds
// Days until a fact comes back after one, two, three, four or more fluent
// answers in a row.
constexpr std::array<int, 4> intervalliRipasso = {1, 3, 7, 21};
// Below this share of answers right at the first try a fact stays weak, even
// when its last answer was fluent.
constexpr double precisioneFattoSicuro = 0.75;
// Of the 20 operations, about 70 % are the pupil's due or weak facts.
constexpr int quotaRipasso = 14;

// One answer of the pupil to one fact.
struct Tentativo
{
    Fatto fatto;
    QDateTime quando;
    bool primaGiusta = false;
    double secondi = 0;
};

// Right at the first answer, and within the threshold.
bool fluente(const Tentativo &tentativo, double soglia);

// A fact's spacing, from its attempts in date order.
struct StatoFatto
{
    Fatto fatto;
    int tentativi = 0;
    int giusteSubito = 0;
    // Fluent answers in a row given on or after their day (0 to 4): the
    // interval of the next return is intervalliRipasso[passo - 1], and one day
    // at 0, after a wrong or slow answer.
    int passo = 0;
    bool ultimoFluente = false;
    QDate ultimo;
    QDate dovuto; // the day it comes back
    double precisione() const { return tentativi > 0 ? double(giusteSubito) / tentativi : 0.0; }
    bool debole() const { return !ultimoFluente || precisione() < precisioneFattoSicuro; }
};

// One state per fact seen, in fact order. The history may come in any order;
// an answer without a valid time is left out.
QVector<StatoFatto> statiFatti(const QVector<Tentativo> &storia, double soglia = sogliaFluenzaPredefinita);

// The facts whose day has come, most overdue first (then the less accurate).
QVector<Fatto> fattiDovuti(const QVector<Tentativo> &storia, const QDate &oggi,
                           double soglia = sogliaFluenzaPredefinita);
// Seen and not yet sure: the last answer not fluent, or fewer than three in
// four right at the first answer. Least accurate first.
QVector<Fatto> fattiDeboli(const QVector<Tentativo> &storia, double soglia = sogliaFluenzaPredefinita);
int contaDovuti(const QVector<Tentativo> &storia, const QDate &oggi, double soglia = sogliaFluenzaPredefinita);
// Days from oggi to the fact's return: 0 or less when due (minus the days
// overdue), nothing for a fact never seen.
std::optional<int> giorniAlProssimoRipasso(const QVector<Tentativo> &storia, const Fatto &fatto, const QDate &oggi,
                                           double soglia = sogliaFluenzaPredefinita);

enum class Provenienza {
    Dovuto,
    Debole,
    Estratto // drawn as the level draws
};

struct VoceRipasso
{
    Fatto fatto;
    Provenienza provenienza = Provenienza::Estratto;
};

struct PianoRipasso
{
    // In the order they are presented; fewer than 20 leave the rest to the usual draw.
    QVector<VoceRipasso> voci;
    // Nothing in the history fits this operation and level: no voci, and the
    // screen says so and runs a plain practice.
    bool senzaStoria = false;
    QVector<Fatto> fatti() const;
};

// The 20 operations of a review for this configuration: due facts (most
// overdue first), then weak ones, up to quotaRipasso, then draws of the level.
// Only facts the configuration's operation and level could draw are used; the
// same fact never comes twice in a row.
PianoRipasso scegliRipasso(const QVector<Tentativo> &storia, const QDate &oggi, double soglia,
                           const Configurazione &config, RandomSource &random);

// The facts due today for one pupil of the register. Reads only what decides
// it (the register's perRipasso), not the whole history.
int dovutiOggi(const Registro &registro, const QString &alunno, const QDate &oggi,
               double soglia = sogliaFluenzaPredefinita);

// The register's answers of one practice as attempts; an unknown sign is left out.
void aggiungiTentativi(QVector<Tentativo> &storia, const EsercitazioneRegistrata &esercitazione);
