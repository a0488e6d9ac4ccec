/*
 * Runs a private weston for the test process and tears it down. start() makes a 0700 runtime
 * folder holding weston.ini and the log, and points this process's environment at that folder. It
 * then forks weston onto the headless backend and polls until its socket appears. stop() signals
 * weston by pid, then scans /proc for processes whose environment carries the same runtime folder,
 * kills any it finds, and removes the folder. m_pid and m_folder are the state the two methods
 * share: each marks something stop() still has to undo.
 */
#include "support/westonfixture.h"

#include "support/processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

QString westonProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("weston"));
}

// Qt's "wayland" platform, from the qt6-wayland package.
QString qtWaylandPlugin()
{
    return QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqwayland-generic.so");
}

} // namespace

WestonFixture::~WestonFixture()
{
    stop();
}

QString WestonFixture::unavailableReason()
{
    QStringList missing;
    if (westonProgram().isEmpty())
        missing << QStringLiteral("weston (package weston)");
    if (!QFileInfo::exists(qtWaylandPlugin()))
        missing << QStringLiteral("Qt's Wayland platform %1 (package qt6-wayland)").arg(qtWaylandPlugin());
    if (missing.isEmpty())
        return QString();
    return QStringLiteral("missing ") + missing.join(QStringLiteral(", "));
}

bool WestonFixture::start()
{
    m_error.clear();
    // A unix socket path has room for about a hundred bytes: stay short.
    QByteArray pattern = QFile::encodeName(QDir::tempPath().size() < 40 ? QDir::tempPath() : QStringLiteral("/tmp"))
        + "/weston-prova-XXXXXX";
    // mkdtemp makes it 0700 and ours, as a runtime folder must be.
    if (!::mkdtemp(pattern.data())) {
        m_error = QStringLiteral("cannot make a runtime folder: ") + QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    // Set before any later step can fail, so stop() removes the folder even when start() returns
    // false after this point.
    m_folder = QFile::decodeName(pattern);
    m_socket = QStringLiteral("wayland-prova-%1").arg(::getpid());

    // No panel, so a maximized window gets the whole output; no screen lock
    // and no on-screen keyboard, which would take windows' place or focus.
    QFile config(m_folder + QStringLiteral("/weston.ini"));
    if (!config.open(QIODevice::WriteOnly)
        || config.write("[core]\nidle-time=0\n\n[shell]\npanel-position=none\nlocking=false\n\n"
                        "[input-method]\npath=\n")
            < 0) {
        m_error = QStringLiteral("cannot write %1").arg(config.fileName());
        return false;
    }
    config.close();

    // Set before fork so weston inherits the same XDG_RUNTIME_DIR, which is how
    // processesOfTheSession later recognises weston and its clients.
    qputenv("XDG_RUNTIME_DIR", pattern);
    qputenv("WAYLAND_DISPLAY", m_socket.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "wayland");
    qunsetenv("DISPLAY");

    // Everything the child needs is made before fork: after it only exec may run.
    const QByteArray program = QFile::encodeName(westonProgram());
    std::vector<QByteArray> arguments{program,
                                      "--backend=headless-backend.so",
                                      "--socket=" + m_socket.toLocal8Bit(),
                                      "--width=" + QByteArray::number(outputSize().width()),
                                      "--height=" + QByteArray::number(outputSize().height()),
                                      "--config=" + QFile::encodeName(config.fileName())};
    // argv points into the buffers of arguments, which stay alive and unchanged until execv.
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const QByteArray log = QFile::encodeName(m_folder + QStringLiteral("/weston.log"));
    // Both descriptors close on exec. The copies that dup2 makes in the child onto stdin, stdout
    // and stderr do not, so weston keeps its standard streams while these originals close.
    const int logFd = ::open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int nullFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (logFd < 0 || nullFd < 0) {
        m_error = QStringLiteral("cannot open weston's log");
        return false;
    }

    const pid_t child = ::fork();
    if (child == 0) {
        // Should the test die without stopping it, the compositor goes too.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::dup2(nullFd, STDIN_FILENO);
        ::dup2(logFd, STDOUT_FILENO);
        ::dup2(logFd, STDERR_FILENO);
        ::execv(program.constData(), argv.data());
        ::_exit(127);
    }
    ::close(logFd);
    ::close(nullFd);
    if (child < 0) {
        m_error = QStringLiteral("cannot start weston: ") + QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    m_pid = child;

    const QString socketPath = m_folder + QLatin1Char('/') + m_socket;
    // Each 50 ms pass checks for the socket file, for weston having ended, and for the time limit.
    // waited reaches 20050 on the 402nd check, so the timeout error comes after a little over 20
    // s.
    for (int waited = 0;; waited += 50) {
        if (QFileInfo(socketPath).exists())
            return true;
        int status = 0;
        // A reaped weston's pid is cleared, so stop() never signals a number the system may since
        // have reused.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = 0;
            m_error = QStringLiteral("weston ended at start (status %1)\n").arg(status) + logTail();
            return false;
        }
        if (waited > 20000) {
            m_error = QStringLiteral("weston made no socket %1 within 20 s\n").arg(socketPath) + logTail();
            return false;
        }
        sleepMs(50);
    }
}

QList<pid_t> WestonFixture::processesOfTheSession() const
{
    // weston's clients and anything else started in this session carry its runtime folder.
    QList<pid_t> found;
    if (m_folder.isEmpty())
        return found;
    // The match is on a whole NUL-separated entry, so a folder /tmp/weston-prova-abc does not
    // match a process whose folder is /tmp/weston-prova-abcd.
    const QByteArray needle = "XDG_RUNTIME_DIR=" + QFile::encodeName(m_folder);
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        // This process is skipped because start() put the same variable into its own environment.
        if (!number || pid == ::getpid())
            continue;
        QFile environment(QStringLiteral("/proc/%1/environ").arg(entry));
        if (!environment.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> variables = environment.readAll().split('\0');
        if (variables.contains(needle))
            found << pid;
    }
    return found;
}

bool WestonFixture::stop()
{
    // With nothing started or everything already stopped, the result is whether m_error is empty.
    // Faults from an earlier stop() or a failed start() therefore still show.
    if (m_pid <= 0 && m_folder.isEmpty())
        return m_error.isEmpty();
    QStringList faults;
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        // SIGTERM gives weston up to 10 s to end on its own; SIGKILL follows only when it does
        // not.
        if (!waitForEnd(m_pid, 10000)) {
            faults << QStringLiteral("weston %1 did not end within 10 s of SIGTERM and was killed").arg(m_pid);
            ::kill(m_pid, SIGKILL);
            if (!waitForEnd(m_pid, 5000))
                faults << QStringLiteral("weston %1 is still there after SIGKILL").arg(m_pid);
        }
        m_pid = 0;
    }
    // Its clients see the connection close and end by themselves.
    QList<pid_t> left = processesOfTheSession();
    // Clients get up to 5 s, with a rescan every 50 ms. Any still there after that count as
    // faults.
    for (int waited = 0; !left.isEmpty() && waited < 5000; waited += 50) {
        sleepMs(50);
        left = processesOfTheSession();
    }
    for (const pid_t pid : std::as_const(left)) {
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
        // cmdline separates arguments with NUL bytes. Turning them into spaces gives a readable
        // command for the message; the name is empty when the process has already gone.
        const QByteArray name = command.open(QIODevice::ReadOnly) ? command.readAll().replace('\0', ' ') : QByteArray();
        faults << QStringLiteral("process %1 (%2) of the session outlived weston")
                      .arg(pid)
                      .arg(QString::fromLocal8Bit(name));
        ::kill(pid, SIGKILL);
    }
    // The log's last lines are read here, before the folder holding the log is removed.
    if (!faults.isEmpty())
        m_error = faults.join(QLatin1Char('\n')) + QLatin1Char('\n') + logTail();
    QDir(m_folder).removeRecursively();
    m_folder.clear();
    return faults.isEmpty();
}

// Splitting skips empty lines. With lines=25, a log of 100 non-empty lines gives its last 25 and
// one of 10 gives all 10, under a heading.
QString WestonFixture::logTail(int lines) const
{
    QFile log(m_folder + QStringLiteral("/weston.log"));
    if (m_folder.isEmpty() || !log.open(QIODevice::ReadOnly))
        return QString();
    const QStringList all = QString::fromLocal8Bit(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return QStringLiteral("--- weston's log ---\n") + all.mid(qMax(0, int(all.size()) - lines)).join(QLatin1Char('\n'));
}
