/*
 * Runs a private Xvfb with openbox on it. start() spawns Xvfb with a pipe on which Xvfb reports
 * the display number it chose, and points this process at that display. It then spawns openbox and
 * polls with xprop until openbox has claimed the root window. Both children have their output
 * discarded and get SIGTERM when this process dies. stop() ends openbox, then Xvfb, by pid.
 */
#include "support/xvfbfixture.h"

#include "support/processes.h"

#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

QString program(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

QString qtXcbPlugin()
{
    return QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqxcb.so");
}

// Starts arguments[0] with its output to /dev/null; keepFd stays open in the child.
pid_t spawn(std::vector<QByteArray> arguments, int keepFd = -1)
{
    // arguments is a copy owned by this call, so these pointers stay valid until execv.
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int nullFd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nullFd < 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        // Should the test die without stopping it, the server goes too.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::dup2(nullFd, STDIN_FILENO);
        ::dup2(nullFd, STDOUT_FILENO);
        ::dup2(nullFd, STDERR_FILENO);
        // Every descriptor opened here closes on exec. Clearing the flag on keepFd, in the child
        // only, lets Xvfb keep the pipe's write end.
        if (keepFd >= 0)
            ::fcntl(keepFd, F_SETFD, 0);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(nullFd);
    return child;
}

void stopProcess(pid_t &pid, const QString &name, QStringList &faults)
{
    // A pid of 0 or below is never signalled, because kill treats 0 and -1 as a whole group or
    // every process. spawn returns -1 when fork fails.
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    if (!waitForEnd(pid, 10000)) {
        faults << QStringLiteral("%1 %2 did not end within 10 s of SIGTERM and was killed").arg(name).arg(pid);
        ::kill(pid, SIGKILL);
        waitForEnd(pid, 5000);
    }
    pid = 0;
}

} // namespace

XvfbFixture::~XvfbFixture()
{
    stop();
}

QString XvfbFixture::unavailableReason()
{
    QStringList missing;
    if (program("Xvfb").isEmpty())
        missing << QStringLiteral("Xvfb (package xvfb)");
    if (program("openbox").isEmpty())
        missing << QStringLiteral("openbox (package openbox)");
    if (program("xprop").isEmpty())
        missing << QStringLiteral("xprop (package x11-utils)");
    if (!QFileInfo::exists(qtXcbPlugin()))
        missing << QStringLiteral("Qt's X11 platform %1").arg(qtXcbPlugin());
    if (missing.isEmpty())
        return QString();
    return QStringLiteral("missing ") + missing.join(QStringLiteral(", "));
}

bool XvfbFixture::start()
{
    m_error.clear();
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        m_error = QStringLiteral("cannot make a pipe: ") + QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    // Xvfb picks a free display itself and writes its number on the pipe.
    const QSize size = screenSize();
    // Xvfb is given the descriptor's number and writes to its inherited copy. The parent closes
    // its own copy right after, so the read end sees end-of-file once Xvfb has gone.
    m_xvfb = spawn({QFile::encodeName(program("Xvfb")), "-displayfd", QByteArray::number(pipeFds[1]), "-screen", "0",
                    QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height()) + "x24", "-nolisten",
                    "tcp", "-noreset"},
                   pipeFds[1]);
    ::close(pipeFds[1]);
    QByteArray number;
    pollfd waiting{pipeFds[0], POLLIN, 0};
    // Reads until a newline arrives. Each poll waits up to 20 s, and a read of 0 bytes means Xvfb
    // ended without naming a display.
    while (m_xvfb > 0 && !number.contains('\n') && ::poll(&waiting, 1, 20000) > 0) {
        char buffer[16];
        const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        number.append(buffer, got);
    }
    ::close(pipeFds[0]);
    if (m_xvfb <= 0 || !number.contains('\n')) {
        m_error = QStringLiteral("Xvfb did not tell its display within 20 s");
        stop();
        return false;
    }
    // An answer of "1\n" gives the display ":1".
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    qputenv("DISPLAY", m_display.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("WAYLAND_DISPLAY");

    // openbox is spawned only after DISPLAY is set, so it inherits the display it is to manage.
    m_windowManager = spawn({QFile::encodeName(program("openbox")), "--sm-disable"});
    // Polls every 100 ms for up to 20 s. openbox ending early stops the wait at once, and a failed
    // spawn (-1) skips the wait entirely.
    for (int waited = 0; m_windowManager > 0 && waited < 20000; waited += 100) {
        if (windowManagerReady())
            return true;
        if (::waitpid(m_windowManager, nullptr, WNOHANG) == m_windowManager) {
            m_windowManager = 0;
            break;
        }
        sleepMs(100);
    }
    m_error = QStringLiteral("openbox did not take display %1 within 20 s").arg(m_display);
    stop();
    return false;
}

bool XvfbFixture::windowManagerReady() const
{
    // A window manager names itself on the root window once it runs.
    const QByteArray command =
        "xprop -display " + m_display.toLocal8Bit() + " -root _NET_SUPPORTING_WM_CHECK 2>/dev/null";
    FILE *output = ::popen(command.constData(), "r");
    if (!output)
        return false;
    QByteArray answer;
    char buffer[256];
    while (const size_t got = std::fread(buffer, 1, sizeof buffer, output))
        answer.append(buffer, qsizetype(got));
    ::pclose(output);
    // The window manager counts as ready only when xprop's output holds "window id"; xprop's
    // errors go to /dev/null.
    return answer.contains("window id");
}

bool XvfbFixture::stop()
{
    QStringList faults;
    // openbox is stopped first, while the display it is connected to still exists.
    stopProcess(m_windowManager, QStringLiteral("openbox"), faults);
    stopProcess(m_xvfb, QStringLiteral("Xvfb"), faults);
    if (!faults.isEmpty())
        m_error = faults.join(QLatin1Char('\n'));
    return faults.isEmpty();
}
