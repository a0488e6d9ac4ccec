/*
 * Builds practices and answers by hand for the register's tests, and opens a second SQLite
 * connection to read or change the register's file directly. operazione fills one answer; pratica
 * wraps answers in a multiplication practice with a new id. ConnessioneDiretta gives each instance
 * its own connection name, so it can live beside the register's connection, and drops that
 * connection when destroyed.
 */
#pragma once

#include "platform/registro.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

// Practices made by hand for the register's tests.

inline RispostaRegistrata operazione(const QString &tipo, int a, int b, bool primaGiusta, double secondi)
{
    RispostaRegistrata r;
    r.termine1 = a;
    r.termine2 = b;
    r.tipo = tipo;
    r.modello = 1;
    r.incognita = QStringLiteral("risultato");
    // Example: operazione("x", 2, 7, ...) gives the line "2 x 7 = ?".
    r.riga = QStringLiteral("%1 %2 %3 = ?").arg(a).arg(tipo).arg(b);
    r.risposte = {QStringLiteral("0")};
    r.primaGiusta = primaGiusta;
    r.secondi = secondi;
    return r;
}

inline EsercitazioneRegistrata pratica(const QString &alunno, const QDateTime &quando,
                                       QVector<RispostaRegistrata> risposte, bool finita = true)
{
    EsercitazioneRegistrata e;
    // A new uuid on each call, so practices with equal fields still get distinct ids.
    e.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    e.quando = quando;
    e.nomeOperazione = QStringLiteral("MOLTIPLICAZIONI");
    e.codiceOperazione = 4;
    e.obiettivo = 1;
    e.livello = 1;
    e.finita = finita;
    e.alunno = alunno;
    e.risposte = std::move(risposte);
    return e;
}

inline QDateTime giorno(int anno, int mese, int g, int ora = 10)
{
    return QDateTime(QDate(anno, mese, g), QTime(ora, 0));
}

inline QByteArray contenuto(const QString &percorso)
{
    QFile file(percorso);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A connection of the test's own, beside the register's, to look at or
// tamper with the file as another program would.
class ConnessioneDiretta
{
public:
    explicit ConnessioneDiretta(const QString &percorso)
        : m_nome(QStringLiteral("diretta-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nome);
        db.setDatabaseName(percorso);
        db.open();
    }
    ~ConnessioneDiretta()
    {
        {
            // The inner scope ends this handle before removeDatabase, because Qt warns when a
            // connection is removed while a QSqlDatabase for it is still alive.
            QSqlDatabase db = QSqlDatabase::database(m_nome, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_nome);
    }
    ConnessioneDiretta(const ConnessioneDiretta &) = delete;
    ConnessioneDiretta &operator=(const ConnessioneDiretta &) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(m_nome, false); }
    bool esegui(const QString &sql) const { return QSqlQuery(db()).exec(sql); }
    QVariant valore(const QString &sql) const
    {
        QSqlQuery query(db());
        // Only the first column of the first row is returned; a failed query or no rows gives an
        // invalid QVariant.
        return query.exec(sql) && query.next() ? query.value(0) : QVariant();
    }

private:
    QString m_nome;
};
