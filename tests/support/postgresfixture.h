#pragma once

#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include <sys/types.h>

// A PostgreSQL server of the test's own: data, log and unix socket in one
// private temporary folder, listening on a free port of 127.0.0.1, fsync off.
// initdb and pg_ctl run as the user postgres (through runuser) when the test
// runs as root, since PostgreSQL refuses root; as the test's own user otherwise.
// Every connection, the superuser's too, needs a password (scram-sha-256).
//
// The server is stopped by its process id in stop() and the destructor; should
// the test process die without them (a crash, ctest's timeout), a guard
// process it leaves behind stops the server when it notices.
class PostgresFixture
{
public:
    PostgresFixture();
    ~PostgresFixture();
    PostgresFixture(const PostgresFixture &) = delete;
    PostgresFixture &operator=(const PostgresFixture &) = delete;

    // Why a private server cannot run here (PostgreSQL or Qt's driver missing,
    // root with no user postgres), or empty.
    static QString unavailableReason();

    // The first call makes the cluster; a later one starts the same cluster
    // again on the same port, as a server back from a restart. False with error().
    bool start();
    // Fast shutdown by process id, then harder signals if it lingers. Safe twice.
    void stop();
    bool running() const { return m_pid > 0; }
    QString error() const { return m_error; }

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_port; }
    QString superuser() const { return QStringLiteral("postgres"); }
    QString superuserPassword() const { return m_password; }
    QString folder() const;
    qint64 serverPid() const { return m_pid; }

    // libpq's variables for a client run as the superuser against this server.
    QProcessEnvironment clientEnvironment(const QString &database = QStringLiteral("postgres")) const;
    // Runs psql as the superuser with the given arguments; false with error()
    // (psql's own message) when it fails.
    bool psql(const QStringList &arguments, QString *output = nullptr,
              const QString &database = QStringLiteral("postgres"));
    // A Qt connection over TCP; open or not, the caller checks and removes it.
    QSqlDatabase connect(const QString &name, const QString &user, const QString &password,
                         const QString &database = QStringLiteral("postgres")) const;

    QString logTail(int lines = 30) const;

private:
    bool initCluster();
    bool runAsServerUser(const QString &tool, const QStringList &arguments);
    QString path(const QString &relative) const;
    void startGuard();
    void stopGuard();

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_password;
    int m_port = 0;
    pid_t m_pid = 0;
    pid_t m_guard = 0;
    QString m_error;
};
