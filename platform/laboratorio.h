#pragma once

#include <QString>

#include <optional>

// The computer lab's shared register: where the school's PostgreSQL server is
// and who the lab's PCs are to it. Read from one system-wide file the school's
// technician writes, through QSettings' system scope:
// /etc/xdg/moltiplicazioni/laboratorio.ini on Debian. Without the file the
// register stays on the PC.

enum class ModoTls {
    VerificaCompleta, // "verify-full": encrypted, and the server proves its name with the school's CA
    Preferito,        // "prefer": encrypted when the server offers it, nothing verified
};

struct ConfigurazioneLaboratorio
{
    QString host;
    int porta = 5432;
    QString database = QStringLiteral("registro");
    ModoTls tls = ModoTls::VerificaCompleta;
    QString ca; // the school's CA certificate, for verify-full
    QString classe;
    QString ruoloAlunni;
    QString passwordAlunni; // may be empty: the server may not ask for one

    // libpq's options beyond host, port, database, user and password, as
    // QSqlDatabase::setConnectOptions takes them.
    QString opzioniConnessione() const;
};

struct LetturaLaboratorio
{
    QString file; // where the file is looked for
    // Nothing: the register stays on this PC, for the reason below if any.
    std::optional<ConfigurazioneLaboratorio> configurazione;
    // One sentence for the teacher when the file is there but cannot be used.
    QString errore;
};

// Reads the system-wide file. Tests point QSettings' system scope elsewhere
// with QSettings::setPath.
LetturaLaboratorio leggiLaboratorio();
