/*
 * Runs a throwaway PostgreSQL server for tests inside a temporary folder. initCluster makes the
 * folder, writes a random superuser password and runs initdb, going through runuser as postgres
 * when the test runs as root. start picks a free loopback port, launches the server with pg_ctl,
 * reads its id from postmaster.pid and forks a guard process that shuts the server down and
 * deletes the folder if the test process dies first. stop ends the guard, then the server, with
 * stronger signals as each wait times out. psql and connect reach the running server with the
 * stored password; m_error holds the last failure's text.
 */
#include "support/postgresfixture.h"

#include <QCollator>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Debian keeps each major version's programs in /usr/lib/postgresql/<version>/bin;
// the newest one installed, or empty.
QString binFolder()
{
    // Version folders are sorted with numeric collation, so "9" comes before "16"; a plain string
    // sort would put "16" first.
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    std::sort(versions.begin(), versions.end(), numeric);
    // Walks from the highest version down, skipping any folder that lacks initdb or pg_ctl.
    for (auto v = versions.crbegin(); v != versions.crend(); ++v) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(*v);
        if (QFileInfo::exists(bin + QStringLiteral("/initdb")) && QFileInfo::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    // An empty result is what unavailableReason reports as PostgreSQL not being installed.
    return {};
}

// binFolder is rescanned on every call; with no version found this yields "/" followed by the
// name.
QString tool(const QString &name)
{
    return binFolder() + QLatin1Char('/') + name;
}

int freePort()
{
    // Binding to port 0 lets the kernel choose an unused port, which getsockname reads back. Any
    // failure gives 0, which start reports as no free port.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr *>(&address), size) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

bool asRoot()
{
    return ::geteuid() == 0;
}

// Gone, or a zombie already collected: either way no longer a server.
bool ended(pid_t pid)
{
    // With WNOHANG, waitpid returns the id once the child is reaped and 0 while it still runs.
    const pid_t r = ::waitpid(pid, nullptr, WNOHANG);
    if (r == pid)
        return true;
    // Not our child after all: ask the kernel whether it still exists.
    return r < 0 && errno == ECHILD && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Polls every 20 ms. For example, ms = 15000 allows about 750 polls; on timeout it returns false
// and the process is left running.
bool waitEnd(pid_t pid, int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!ended(pid)) {
        if (waited.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}

} // namespace

PostgresFixture::PostgresFixture() = default;

PostgresFixture::~PostgresFixture()
{
    stop();
}

// Returns the first reason the fixture cannot run, or an empty string when it can, which is the
// case QSKIP_OR_FAIL_IN_CI ignores.
QString PostgresFixture::unavailableReason()
{
    if (binFolder().isEmpty())
        return QStringLiteral("PostgreSQL is not installed (Debian package postgresql)");
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        return QStringLiteral("Qt's PostgreSQL driver is missing (Debian package libqt6sql6-psql)");
    // PostgreSQL will not run as root, so a root run needs both a postgres user and runuser to
    // switch to it.
    if (asRoot() && !::getpwnam("postgres"))
        return QStringLiteral("running as root, which PostgreSQL refuses, with no user postgres to run it as");
    if (asRoot() && QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty())
        return QStringLiteral("running as root without runuser to start PostgreSQL as postgres");
    return {};
}

QString PostgresFixture::folder() const
{
    // Empty until initCluster has made the folder, and again after it fails to.
    return m_dir ? m_dir->path() : QString();
}

QString PostgresFixture::path(const QString &relative) const
{
    return folder() + QLatin1Char('/') + relative;
}

// Merged channels put both output streams into the error message. A null stdin makes any prompt
// read end-of-file instead of waiting.
bool PostgresFixture::runAsServerUser(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    // The server user may not enter the test's working folder.
    process.setWorkingDirectory(folder());
    if (asRoot())
        process.start(QStandardPaths::findExecutable(QStringLiteral("runuser")),
                      QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program}
                          + arguments);
    else
        process.start(program, arguments);
    // Allows two minutes. A timeout, crash or nonzero exit kills the process and stores the tool's
    // name with its trimmed output.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        m_error = QStringLiteral("%1 failed: %2")
                      .arg(QFileInfo(program).fileName(), QString::fromLocal8Bit(process.readAll()).trimmed());
        return false;
    }
    return true;
}

bool PostgresFixture::initCluster()
{
    // A unix socket path has room for about a hundred bytes.
    const QString base = QDir::tempPath().size() < 40 ? QDir::tempPath() : QStringLiteral("/tmp");
    // QTemporaryDir replaces XXXXXX with random characters and deletes the folder when m_dir is
    // destroyed.
    m_dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/pg-prova-XXXXXX"));
    if (!m_dir->isValid()) {
        m_error = QStringLiteral("cannot make the fixture folder: ") + m_dir->errorString();
        // Resetting m_dir leaves folder() empty, so a later start tries initCluster again.
        m_dir.reset();
        return false;
    }
    // A new random password for each cluster. initdb reads it from a file, so it never appears on
    // a command line; m_password keeps it for clientEnvironment.
    m_password = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString passwordFile = path(QStringLiteral("superuser-password"));
    {
        QFile file(passwordFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(m_password.toUtf8() + '\n') <= 0) {
            m_error = QStringLiteral("cannot write %1").arg(passwordFile);
            return false;
        }
    }
    if (asRoot()) {
        // The folder stays 0700: only postgres, and root, reach the data and the socket.
        const passwd *postgres = ::getpwnam("postgres");
        // The folder and the password file are handed to postgres so that initdb, running as that
        // user, can read the password and create the data folder.
        for (const QString &owned : {folder(), passwordFile}) {
            if (::chown(QFile::encodeName(owned).constData(), postgres->pw_uid, postgres->pw_gid) != 0) {
                m_error = QStringLiteral("cannot give %1 to postgres").arg(owned);
                return false;
            }
        }
    }
    // scram-sha-256 requires a password on every connection. --no-locale with UTF8 gives C
    // ordering, and --no-sync skips flushing files to disk.
    const bool made =
        runAsServerUser(tool(QStringLiteral("initdb")),
                        {QStringLiteral("-D"), path(QStringLiteral("data")), QStringLiteral("-U"), superuser(),
                         QStringLiteral("--pwfile=") + passwordFile, QStringLiteral("--auth=scram-sha-256"),
                         QStringLiteral("--no-sync"), QStringLiteral("--no-instructions"),
                         QStringLiteral("--no-locale"), QStringLiteral("-E"), QStringLiteral("UTF8")});
    // The password file is removed whether or not initdb succeeded.
    QFile::remove(passwordFile);
    return made;
}

// Returns true at once while a server is running. The cluster is made only once and m_port is
// kept, so a stop followed by start reuses the same data and port.
bool PostgresFixture::start()
{
    m_error.clear();
    if (m_pid > 0)
        return true;
    if (!m_dir && !initCluster())
        return false;
    if (m_port == 0)
        m_port = freePort();
    if (m_port == 0) {
        m_error = QStringLiteral("no free port on 127.0.0.1");
        return false;
    }
    // pg_ctl leaves the server an orphan; as the subreaper this process
    // inherits it, so stop() can collect it by its id.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    const QString options = QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -c unix_socket_directories='%2'"
                                           " -c fsync=off -c synchronous_commit=off -c full_page_writes=off")
                                .arg(m_port)
                                .arg(folder());
    // -w with -t 60 makes pg_ctl wait up to 60 s for the server to accept connections. On failure
    // the end of the server log is added to the error.
    if (!runAsServerUser(tool(QStringLiteral("pg_ctl")),
                         {QStringLiteral("-D"), path(QStringLiteral("data")), QStringLiteral("-l"),
                          path(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("-t"),
                          QStringLiteral("60"), QStringLiteral("-o"), options, QStringLiteral("start")})) {
        m_error += QLatin1Char('\n') + logTail();
        return false;
    }
    QFile pidFile(path(QStringLiteral("data/postmaster.pid")));
    if (!pidFile.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("the server started but left no postmaster.pid");
        return false;
    }
    // The first line of postmaster.pid holds the server's process id. Unreadable text converts to
    // 0, which is rejected below.
    m_pid = pid_t(pidFile.readLine().trimmed().toLongLong());
    if (m_pid <= 0) {
        m_error = QStringLiteral("postmaster.pid names no process");
        return false;
    }
    startGuard();
    return true;
}

void PostgresFixture::startGuard()
{
    const pid_t parent = ::getpid();
    const pid_t server = m_pid;
    // Everything the child needs is made before the fork.
    const QByteArray lock = QFile::encodeName(path(QStringLiteral("data/postmaster.pid")));
    const QByteArray dir = QFile::encodeName(folder());
    const QByteArray rm = QFile::encodeName(QStandardPaths::findExecutable(QStringLiteral("rm")));
    // fork gives the parent the child's id, or -1 on failure; clamping to 0 makes stopGuard skip a
    // guard that never started.
    const pid_t guard = ::fork();
    if (guard != 0) {
        m_guard = std::max(guard, pid_t(0));
        return;
    }
    // The child: nothing but system calls until it ends. The parent's death
    // (of the thread that started the fixture, the test's main thread) sends
    // SIGTERM, waited for here rather than handled.
    sigset_t term;
    // Blocking SIGTERM keeps it pending for sigwait instead of letting its default action end the
    // guard.
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    ::sigprocmask(SIG_BLOCK, &term, nullptr);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before PR_SET_PDEATHSIG was set, the guard has a different parent already
    // and goes straight to the cleanup.
    if (::getppid() == parent) {
        int signal = 0;
        ::sigwait(&term, &signal);
    }
    ::kill(server, SIGQUIT);
    // The server removes its lock file as it ends; then the folder goes, as
    // the fixture's destructor would have removed it. Not our child any more,
    // the server cannot be waited for.
    for (int i = 0; i < 100 && ::access(lock.constData(), F_OK) == 0; ++i)
        ::usleep(50000);
    // Its last children may still be closing files.
    ::usleep(500000);
    // A successful execl replaces the guard with rm. Otherwise _exit ends it without running the
    // destructors or exit handlers it shares with the parent.
    if (!rm.isEmpty())
        ::execl(rm.constData(), "rm", "-rf", "--", dir.constData(), static_cast<char *>(nullptr));
    ::_exit(0);
}

// SIGKILL followed by a blocking waitpid reaps the guard, so it leaves no zombie.
void PostgresFixture::stopGuard()
{
    if (m_guard > 0) {
        ::kill(m_guard, SIGKILL);
        ::waitpid(m_guard, nullptr, 0);
    }
    m_guard = 0;
}

void PostgresFixture::stop()
{
    // The guard goes first: it must not outlive the server it would signal.
    stopGuard();
    if (m_pid > 0) {
        // Fast shutdown ends the sessions and writes a checkpoint; immediate,
        // then a kill, only if that hangs.
        ::kill(m_pid, SIGINT);
        // Waits 15 s after SIGINT, then 5 s after SIGQUIT, then 5 s after SIGKILL. m_pid is
        // cleared even if the last wait also times out.
        if (!waitEnd(m_pid, 15000)) {
            ::kill(m_pid, SIGQUIT);
            if (!waitEnd(m_pid, 5000)) {
                ::kill(m_pid, SIGKILL);
                waitEnd(m_pid, 5000);
            }
        }
    }
    m_pid = 0;
}

// Standard libpq variables point psql at this server. PGSERVICE and PGPASSFILE are removed so the
// user's own settings cannot redirect the connection.
QProcessEnvironment PostgresFixture::clientEnvironment(const QString &database) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGHOST"), host());
    environment.insert(QStringLiteral("PGPORT"), QString::number(m_port));
    environment.insert(QStringLiteral("PGUSER"), superuser());
    environment.insert(QStringLiteral("PGPASSWORD"), m_password);
    environment.insert(QStringLiteral("PGDATABASE"), database);
    environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    environment.remove(QStringLiteral("PGSERVICE"));
    environment.remove(QStringLiteral("PGPASSFILE"));
    return environment;
}

bool PostgresFixture::psql(const QStringList &arguments, QString *output, const QString &database)
{
    QProcess process;
    process.setProcessEnvironment(clientEnvironment(database));
    process.setStandardInputFile(QProcess::nullDevice());
    // -X skips psqlrc, -q suppresses chatter, and ON_ERROR_STOP=1 turns a failing statement into a
    // nonzero exit.
    process.start(
        tool(QStringLiteral("psql")),
        QStringList{QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1")}
            + arguments);
    const bool finished = process.waitForFinished(60000);
    // output is filled even when the run fails, so callers can read partial results.
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        m_error =
            QStringLiteral("psql %1: %2")
                .arg(arguments.join(QLatin1Char(' ')), QString::fromUtf8(process.readAllStandardError()).trimmed());
        return false;
    }
    return true;
}

QSqlDatabase PostgresFixture::connect(const QString &name, const QString &user, const QString &password,
                                      const QString &database) const
{
    // Adding a connection under a name already in use replaces the old one. A failed open is not
    // reported here; it shows in the returned db's state.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(host());
    db.setPort(m_port);
    db.setDatabaseName(database);
    db.setUserName(user);
    db.setPassword(password);
    db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    db.open();
    return db;
}

QString PostgresFixture::logTail(int lines) const
{
    QFile log(path(QStringLiteral("server.log")));
    if (!log.open(QIODevice::ReadOnly))
        return QStringLiteral("(no server log)");
    const QStringList all = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
    // For example, 100 log lines with lines = 20 keeps the last 20. A log shorter than that is
    // returned whole, and a trailing newline counts as one empty line.
    return all.mid(std::max(0, int(all.size()) - lines)).join(QLatin1Char('\n'));
}
