#pragma once

#include "support/postgresfixture.h"

#include "platform/laboratorio.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

// The school's server as the lab's tests meet it: a private PostgreSQL set up
// by the technician's own script, with classes 4B and 4C, the lab's role and
// one teacher for each class. The passwords are set as the technician would
// with psql, since the script's own "password" asks on a terminal.
class ServerLaboratorio
{
public:
    static constexpr const char *ruoloAlunni = "lab_prova";
    static constexpr const char *passwordAlunni = "alunni, \"con\" ; virgole";
    static constexpr const char *docente4B = "maestra_b";
    static constexpr const char *docente4C = "maestro_c";
    static constexpr const char *passwordDocente = "gesso-e-lavagna";

    ~ServerLaboratorio()
    {
        for (const QString &nome : m_connessioni)
            QSqlDatabase::removeDatabase(nome);
    }

    // False with errore().
    bool prepara()
    {
        if (!pg.start()) {
            m_errore = pg.error();
            return false;
        }
        const QList<QStringList> passi = {
            {QStringLiteral("crea")},
            {QStringLiteral("classe"), QStringLiteral("4B")},
            {QStringLiteral("classe"), QStringLiteral("4C")},
            {QStringLiteral("laboratorio"), QString::fromLatin1(ruoloAlunni)},
            {QStringLiteral("docente"), QString::fromLatin1(docente4B), QStringLiteral("4B")},
            {QStringLiteral("docente"), QString::fromLatin1(docente4C), QStringLiteral("4C")},
        };
        for (const QStringList &passo : passi) {
            if (!script(passo))
                return false;
        }
        for (const char *ruolo : {ruoloAlunni, docente4B, docente4C}) {
            const QString password = QString::fromUtf8(ruolo == ruoloAlunni ? passwordAlunni : passwordDocente)
                                         .replace(QLatin1Char('\''), QStringLiteral("''"));
            if (!pg.psql({QStringLiteral("-c"),
                          QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(QString::fromLatin1(ruolo), password)})) {
                m_errore = pg.error();
                return false;
            }
        }
        return true;
    }

    bool script(const QStringList &argomenti, QString *uscita = nullptr)
    {
        QProcess processo;
        processo.setProcessEnvironment(pg.clientEnvironment());
        processo.setStandardInputFile(QProcess::nullDevice());
        processo.start(QStringLiteral(REGISTRO_SERVER), argomenti);
        const bool finito = processo.waitForFinished(60000);
        if (uscita)
            *uscita = QString::fromUtf8(processo.readAllStandardOutput());
        if (!finito || processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0) {
            processo.kill();
            m_errore = QStringLiteral("registro-server %1: %2")
                           .arg(argomenti.join(QLatin1Char(' ')), QString::fromUtf8(processo.readAllStandardError()));
            return false;
        }
        return true;
    }

    // A connection to the register's database, open or not.
    QSqlDatabase connetti(const QString &nome, const QString &ruolo, const QString &password)
    {
        m_connessioni.append(nome);
        return pg.connect(nome, ruolo, password, QStringLiteral("registro"));
    }
    QSqlDatabase superutente()
    {
        const QString nome = QStringLiteral("superutente");
        if (QSqlDatabase::contains(nome))
            return QSqlDatabase::database(nome);
        return connetti(nome, pg.superuser(), pg.superuserPassword());
    }

    // Empties the register between cases, the classes and roles stay.
    bool svuota()
    {
        QSqlQuery query(superutente());
        return query.exec(QStringLiteral("TRUNCATE registro.alunni, registro.esercitazioni, registro.righe,"
                                         " registro.risposte RESTART IDENTITY CASCADE"));
    }

    // A number the superuser reads, -1 when the query fails.
    int conta(const QString &sql)
    {
        QSqlQuery query(superutente());
        if (!query.exec(sql) || !query.next())
            return -1;
        return query.value(0).toInt();
    }

    // What the lab's PCs find in their system-wide file, for this server.
    ConfigurazioneLaboratorio configurazione(const QString &classe = QStringLiteral("4B")) const
    {
        ConfigurazioneLaboratorio c;
        c.host = pg.host();
        c.porta = pg.port();
        c.tls = ModoTls::Preferito;
        c.classe = classe;
        c.ruoloAlunni = QString::fromLatin1(ruoloAlunni);
        c.passwordAlunni = QString::fromUtf8(passwordAlunni);
        return c;
    }

    QString errore() const { return m_errore; }

    PostgresFixture pg;

private:
    QString m_errore;
    QStringList m_connessioni;
};
