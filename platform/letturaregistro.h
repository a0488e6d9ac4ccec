#pragma once

// What the register's two back ends do alike, for them only (not for the
// screens): the SQLite file and the school's server differ in their SQL, not
// in how a row becomes a practice or a view's figures.

#include "platform/registro.h"

#include <QHash>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QVector>

#include <initializer_list>

// An instant as stored and bound: UTC text, ISO 8601 with milliseconds.
QString istante(const QDateTime &quando);
QString inizioGiorno(const QDate &giorno);

// The median of a group from its distinct values, ascending, with their
// counts: the middle value, or the mean of the two middle ones, as AVG gives
// it over the middle rows. Grouping by time spares the database a sort of
// every answer.
double medianaDa(const QVector<QPair<double, int>> &valori);

void ordinaNomi(QStringList &nomi);

// Filter fragments are fixed text with placeholders; only the values are bound.
struct Filtro
{
    QString condizione;
    QVector<QPair<QString, QVariant>> valori;

    void aggiungi(const QString &pezzo, const QString &segnaposto, const QVariant &valore)
    {
        condizione += QStringLiteral(" AND ") + pezzo;
        valori.append({segnaposto, valore});
    }
    void lega(QSqlQuery &query) const
    {
        for (const auto &[nome, valore] : valori)
            query.bindValue(nome, valore);
    }
};

// What the teacher picked, as conditions on the practice e, its pupil a and
// the answer r. tipoSenzaIndice tests the operation as r.tipo || '', which
// keeps SQLite from starting at the index on it.
void aggiungiFiltro(Filtro &f, const FiltroRisposte &filtro, bool tipoSenzaIndice = false);

bool esegui(QSqlDatabase &db, QSqlError &errore, const QString &sql,
            std::initializer_list<QPair<QString, QVariant>> valori = {}, int *modificate = nullptr);

// The columns of an answer r, in the order rispostaDa reads them.
extern const QString colonneRisposta;

RispostaRegistrata rispostaDa(const QSqlQuery &q, int primo);

// An export row into x: uuid, quando (read by the back end's daIstante), the
// pupil's name, nome_operazione, then the answer's columns.
void rispostaEsportataDa(RispostaEsportata &x, const QSqlQuery &q, QDateTime (*daIstante)(const QVariant &));

// A practice's own fields from columns uuid, quando, nome_operazione,
// codice_operazione, obiettivo, livello, secondi_totali, giudizio, finita,
// ripasso, the pupil's name; the instant each back end reads in its form.
EsercitazioneRegistrata esercitazioneDaRiga(const QSqlQuery &q, const QDateTime &quando);

// A row of a pupil's practice list: uuid, quando, nome_operazione, count,
// accuracy, median, finita, ripasso.
RiassuntoEsercitazione riassuntoDa(const QSqlQuery &q, const QDateTime &quando);

// The class view: a pupil's practices (name, count, finished) into the row of
// that name.
void contaEsercitazioni(QHash<QString, RigaClasse> &perNome, const QSqlQuery &q, const QDateTime &ultima);

// A pupil's answers, counted for the class view.
struct ContiAlunno
{
    int tutte = 0, giuste = 0, recenti = 0, giusteRecenti = 0, precedenti = 0, giustePrecedenti = 0;
    QVector<QPair<double, int>> tempi;

    // quante answers that took secondi, subito of them right at the first answer.
    void aggiungi(double secondi, int quante, int subito)
    {
        tempi.append({secondi, quante});
        tutte += quante;
        giuste += subito;
    }
};

// The rows by name, with the accuracy, median and trend from the counts, in
// the names' order.
QVector<RigaClasse> righeClasse(QHash<QString, RigaClasse> &perNome, const QHash<QString, ContiAlunno> &conti);

// The facts grid, and where each fact stands in it.
struct CelleFatti
{
    QVector<CellaFatto> celle;
    QHash<QString, int> indice;
};

// Folds rows grouped by fact and time taken, in fact order (tipo, termine1,
// termine2, secondi, tries, right, fluent), into cells with their medians.
CelleFatti celleDa(QSqlQuery &query);

// Adds the named pupils who missed a fact (rows tipo, termine1, termine2,
// name), each cell's names in order.
void aggiungiMancati(CelleFatti &fatti, QSqlQuery &mancati);
