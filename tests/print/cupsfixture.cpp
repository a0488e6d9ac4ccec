/*
 * Runs a private cupsd for the print tests, built entirely inside one temporary folder. start()
 * makes the folder, and writeConfiguration() fills it with cupsd and cups-pdf configuration,
 * symlinks to the system's CUPS helpers and a wrapper backend. start() then launches cupsd, polls
 * it through lpstat until the scheduler answers, and has addQueue() register the cups-pdf queue as
 * the default. Every CUPS command goes through cups(), which records a failure in m_error, the
 * single error string reported by start(), restoreQueue() and waitForNewPdf(). stop() ends the
 * server and any leftover filters, can copy the PDFs out, and only then removes the folder.
 */
#include "cupsfixture.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

const QString cupsLib = QStringLiteral("/usr/lib/cups");
const QString cupsPdfBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString cupsPdfConf = QStringLiteral("/etc/cups/cups-pdf.conf");
// The model without options: the fixture's cups-pdf.conf then decides everything.
const QString cupsPdfPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd");

// Looks on PATH first, then in the usual sbin and bin folders, since tools such as cupsd and
// lpadmin may live in folders PATH does not list. An empty result is what unavailableReason()
// counts as a missing tool.
QString tool(const QString &name)
{
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(
            name,
            {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
    return found;
}

// Truncates any existing file and writes the text as UTF-8. It returns false when the file cannot
// be opened or its permissions cannot be set.
bool writeFile(const QString &path, const QString &text, QFile::Permissions permissions)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(text.toUtf8());
    file.close();
    return file.setPermissions(permissions);
}

QString lastLines(const QString &path, int lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QStringList all = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Keeps the last non-empty lines. With 30 lines and lines = 25, mid starts at index 5. With 10
    // lines, qMax clamps the start to 0 and all ten are returned. An unreadable file gives an
    // empty string.
    return all.mid(qMax(0, int(all.size()) - lines)).join(QLatin1Char('\n'));
}

// Processes whose command line names the fixture folder: the server's filters
// and backends, should any outlive it.
QList<pid_t> processesUsing(const QString &folder)
{
    QList<pid_t> found;
    const QByteArray needle = folder.toLocal8Bit();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        // Only numeric /proc entries are processes. The own process is skipped so stop() never
        // sends SIGKILL to itself.
        const pid_t pid = pid_t(entry.toInt(&number));
        if (!number || pid == ::getpid())
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        // cmdline holds the arguments separated by NUL bytes, and a plain substring search still
        // finds the folder inside any one argument. A process that has exited by now fails to open
        // and is skipped.
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(needle))
            found.append(pid);
    }
    return found;
}

} // namespace

CupsFixture::CupsFixture() = default;

// Cleans up even when a test never calls stop(). Calling it a second time does nothing, because
// the server is no longer running and m_dir is null.
CupsFixture::~CupsFixture()
{
    stop();
}

QString CupsFixture::unavailableReason()
{
    // Root comes first: without it the tool, file and namespace checks would not matter.
    if (::geteuid() != 0)
        return QStringLiteral("the private CUPS server needs root: cups-pdf only runs as root, "
                              "and its configuration is mounted in a namespace");
    QStringList missing;
    for (const char *name : {"cupsd", "lpadmin", "lpstat", "lp", "cupsaccept", "cupsreject", "cupsenable",
                             "cupsdisable", "unshare", "mount", "pdftotext", "pdffonts", "pdftoppm"}) {
        if (tool(QString::fromLatin1(name)).isEmpty())
            missing << QString::fromLatin1(name);
    }
    for (const QString &file : {cupsPdfBackend, cupsPdfConf, cupsPdfPpd}) {
        if (!QFileInfo::exists(file))
            missing << file;
    }
    if (!missing.isEmpty())
        return QStringLiteral("missing %1 (packages cups, printer-driver-cups-pdf, poppler-utils)")
            .arg(missing.join(QStringLiteral(", ")));
    // cupsd is configured with User lp and Group lp, and the filters' tmp folder is chowned to
    // group lp, so both names must resolve.
    if (!::getgrnam("lp") || !::getpwnam("lp"))
        return QStringLiteral("no user or group \"lp\" for the CUPS filters");
    // Tries the same unshare call the backend wrapper makes, with a command that only has to exit
    // with status 0. A timeout after 10 s or a non-zero exit means the wrapper would fail too.
    QProcess probe;
    probe.start(tool(QStringLiteral("unshare")),
                {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                 QStringLiteral("true")});
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return QStringLiteral("mount namespaces are not permitted here (unshare --mount failed)");
    return QString();
}

QString CupsFixture::folder() const
{
    // Empty before start() and after stop(), so path("cups.sock") then yields "/cups.sock".
    return m_dir ? m_dir->path() : QString();
}

QString CupsFixture::socketPath() const
{
    return path(QStringLiteral("cups.sock"));
}

QString CupsFixture::path(const QString &relative) const
{
    return folder() + QLatin1Char('/') + relative;
}

bool CupsFixture::start()
{
    m_error.clear();
    // A unix socket path has room for about a hundred bytes.
    const QString base = QDir::tempPath().size() < 40 ? QDir::tempPath() : QStringLiteral("/tmp");
    m_dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/cups-prova-XXXXXX"));
    if (!m_dir->isValid()) {
        m_error = QStringLiteral("cannot make the fixture folder: ") + m_dir->errorString();
        return false;
    }
    // The filters run as lp and must reach the spool inside.
    ::chmod(QFile::encodeName(folder()).constData(), 0755);
    if (!writeConfiguration())
        return false;

    // QProcess children inherit this environment, so cupsd and every tool started by cups() reach
    // the private socket. PRINTER is removed so that no other destination name is left in the
    // environment.
    qputenv("CUPS_SERVER", QFile::encodeName(socketPath()));
    qputenv("LPDEST", queue().toLocal8Bit());
    qunsetenv("PRINTER");

    m_server.setProgram(tool(QStringLiteral("cupsd")));
    // -f keeps cupsd in the foreground, so QProcess owns the process and can terminate it. -c and
    // -s point it at the two files writeConfiguration() wrote.
    m_server.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("etc/cupsd.conf")),
                           QStringLiteral("-s"), path(QStringLiteral("etc/cups-files.conf"))});
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    m_server.setStandardInputFile(QProcess::nullDevice());
    // Output is merged into a log file rather than a pipe, so no unread pipe can fill up and block
    // the server.
    m_server.setStandardOutputFile(path(QStringLiteral("log/cupsd.out")));
    // Should this process die without stopping the fixture, the server goes too.
    m_server.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_server.start();
    if (!m_server.waitForStarted(10000)) {
        m_error = QStringLiteral("cupsd did not start: ") + m_server.errorString();
        return false;
    }
    m_serverPid = m_server.processId();

    QElapsedTimer waited;
    waited.start();
    // Polls every 100 ms. The socket file may exist before the scheduler answers, so lpstat -r
    // must also report it running. A server that exits early, for instance on a bad configuration,
    // ends the wait at once instead of after 20 s.
    for (;;) {
        QString status;
        if (QFileInfo::exists(socketPath()) && cups(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &status)
            && status.contains(QLatin1String("scheduler is running")))
            break;
        if (m_server.state() == QProcess::NotRunning || waited.elapsed() > 20000) {
            m_error = QStringLiteral("the private cupsd did not come up within 20 s\n") + logTail();
            return false;
        }
        QTest::qWait(100);
    }
    // Failed lpstat calls during the wait leave messages in m_error; clearing them here means only
    // addQueue() can set it now.
    m_error.clear();
    return addQueue();
}

bool CupsFixture::writeConfiguration()
{
    const QDir root(folder());
    // Folders the fixture itself prepares. The spool, cache and state paths named in
    // cups-files.conf are not created here.
    for (const char *sub : {"etc", "log", "pdf", "cups-pdf", "bin/backend"}) {
        if (!root.mkpath(QString::fromLatin1(sub))) {
            m_error = QStringLiteral("cannot make %1").arg(path(QString::fromLatin1(sub)));
            return false;
        }
    }
    // The filters' temporary folder: shared with lp, sticky like the system's.
    const QByteArray tmp = QFile::encodeName(path(QStringLiteral("tmp")));
    const struct group *lp = ::getgrnam("lp");
    // mkdir's mode is reduced by the umask, so chmod sets 01770 afterwards: root owns the folder,
    // group lp may write to it, and the sticky bit restricts deletion to each file's owner. A tmp
    // folder that already exists makes mkdir fail.
    if (::mkdir(tmp.constData(), 0770) != 0 || !lp || ::chown(tmp.constData(), 0, lp->gr_gid) != 0
        || ::chmod(tmp.constData(), 01770) != 0) {
        m_error = QStringLiteral("cannot prepare the filters' temporary folder");
        return false;
    }

    // The system's filters and helpers, but a backend folder of our own.
    const QStringList parts = QDir(cupsLib).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString &part : parts) {
        if (part != QLatin1String("backend")
            && !QFile::link(cupsLib + QLatin1Char('/') + part, path(QStringLiteral("bin/") + part))) {
            m_error = QStringLiteral("cannot link %1 into the fixture").arg(part);
            return false;
        }
    }
    const QString ownConf = path(QStringLiteral("etc/cups-pdf.conf"));
    // The wrapper runs sh under unshare. Inside, sh gets the fixture's cups-pdf.conf as $0,
    // bind-mounts it over the system file, then execs the real cups-pdf with the original
    // arguments. The mount therefore lasts only as long as that namespace.
    const QString wrapper =
        QStringLiteral("#!/bin/sh\n"
                       "# cups-pdf with the print tests' configuration in place of %1,\n"
                       "# bind-mounted in a mount namespace of this backend's own.\n"
                       "exec %2 --mount --propagation private /bin/sh -c "
                       "'%3 --bind \"$0\" %1 && exec %4 \"$@\"' '%5' \"$@\"\n")
            .arg(cupsPdfConf, tool(QStringLiteral("unshare")), tool(QStringLiteral("mount")), cupsPdfBackend, ownConf);
    // Owner-only permissions make cupsd run the backend as root, as cups-pdf needs.
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // Mode 0644 for the configuration files: readable by any user, writable only by the owner.
    const QFile::Permissions readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;

    // cupsd listens on the fixture socket only, with browsing and the web interface off. The
    // Location and Policy blocks let any local client administer printers and jobs without
    // authentication, as lpadmin and the job tools here require.
    const QString cupsdConf =
        QStringLiteral("# The print tests' own server: one local socket, nothing shared or announced.\n"
                       "Listen %1\n"
                       "Browsing No\n"
                       "BrowseLocalProtocols none\n"
                       "WebInterface No\n"
                       "DefaultAuthType None\n"
                       "LogLevel info\n"
                       "MaxLogSize 0\n"
                       "<Location />\n"
                       "  Order allow,deny\n"
                       "  Allow all\n"
                       "</Location>\n"
                       "<Policy default>\n"
                       "  JobPrivateAccess all\n"
                       "  JobPrivateValues none\n"
                       "  SubscriptionPrivateAccess all\n"
                       "  SubscriptionPrivateValues none\n"
                       "  <Limit All>\n"
                       "    Order deny,allow\n"
                       "  </Limit>\n"
                       "</Policy>\n")
            .arg(socketPath());
    // Every folder cupsd uses points into the fixture folder, so nothing is written to the
    // system's CUPS folders.
    const QString filesConf = QStringLiteral("ServerRoot %1/etc\n"
                                             "ServerBin %1/bin\n"
                                             "RequestRoot %1/spool\n"
                                             "CacheDir %1/cache\n"
                                             "StateDir %1/state\n"
                                             "TempDir %1/tmp\n"
                                             "Printcap %1/state/printcap\n"
                                             "AccessLog %1/log/access_log\n"
                                             "ErrorLog %1/log/error_log\n"
                                             "PageLog %1/log/page_log\n"
                                             "FileDevice No\n"
                                             "User lp\n"
                                             "Group lp\n"
                                             "SystemGroup root\n")
                                  .arg(folder());
    // cups-pdf reads this through the bind mount. Named and anonymous output both land in pdf,
    // which pdfFiles() lists, and its logs go to log, where logTail() picks them up as cups-pdf*.
    const QString cupsPdf = QStringLiteral("Out %1/pdf\n"
                                           "AnonDirName %1/pdf\n"
                                           "Spool %1/cups-pdf\n"
                                           "GSTmp %1/cups-pdf\n"
                                           "Log %1/log\n"
                                           "LogType 3\n"
                                           "Grp lp\n"
                                           "TitlePref 1\n"
                                           "Label 2\n")
                                .arg(folder());
    // Stops at the first failed write. The backend gets owner-only 0700 permissions, the rest
    // 0644.
    if (!writeFile(path(QStringLiteral("bin/backend/cups-pdf")), wrapper, ownerOnly)
        || !writeFile(path(QStringLiteral("etc/cupsd.conf")), cupsdConf, readable)
        || !writeFile(path(QStringLiteral("etc/cups-files.conf")), filesConf, readable)
        || !writeFile(ownConf, cupsPdf, readable)) {
        m_error = QStringLiteral("cannot write the fixture's configuration");
        return false;
    }
    return true;
}

// -E enables the queue and makes it accept jobs in the same call. The second lpadmin makes it the
// server's default, which clients also reach through LPDEST.
bool CupsFixture::addQueue()
{
    // pdftocairo keeps the text of the page as text; the default renderer turns
    // it into glyph garbage. A failed job is dropped rather than stopping the
    // queue, so a test sees the failure at once.
    return cups(QStringLiteral("lpadmin"),
                {QStringLiteral("-p"), queue(), QStringLiteral("-E"), QStringLiteral("-v"),
                 QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), cupsPdfPpd, QStringLiteral("-o"),
                 QStringLiteral("pdftops-renderer-default=pdftocairo"), QStringLiteral("-o"),
                 QStringLiteral("printer-error-policy=abort-job")})
        && cups(QStringLiteral("lpadmin"), {QStringLiteral("-d"), queue()});
}

// Undoes what a test may have done to the queue. A missing queue is added again from scratch; an
// existing one is made to accept jobs, enabled and made the default again. The lpstat failure is
// ignored: empty output then counts as a missing queue.
bool CupsFixture::restoreQueue()
{
    QString printers;
    cups(QStringLiteral("lpstat"), {QStringLiteral("-p")}, &printers);
    if (!printers.contains(queue()))
        return addQueue();
    return cups(QStringLiteral("cupsaccept"), {queue()}) && cups(QStringLiteral("cupsenable"), {queue()})
        && cups(QStringLiteral("lpadmin"), {QStringLiteral("-d"), queue()});
}

void CupsFixture::stop()
{
    // terminate() sends SIGTERM and allows 15 s for cupsd to exit before kill() sends SIGKILL.
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(15000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
    if (m_dir) {
        // Filters and backends started by cupsd can outlive it while still running from the
        // folder, so they are killed before the folder is removed.
        for (pid_t pid : processesUsing(folder()))
            ::kill(pid, SIGKILL);
        // PRINT_TESTS_KEEP=<folder> keeps the printed pages for a look.
        const QString keep = qEnvironmentVariable("PRINT_TESTS_KEEP");
        // Copies happen before remove(). QFile::copy does not overwrite, so a file of the same
        // name already in the keep folder stays as it was.
        if (!keep.isEmpty() && QDir().mkpath(keep)) {
            for (const QString &pdf : pdfFiles())
                QFile::copy(pdf, QDir(keep).filePath(QFileInfo(pdf).fileName()));
        }
        m_dir->remove();
        m_dir.reset();
    }
}

// Finds the tool through tool() and waits up to 60 s. Standard output is handed back even on
// failure, so callers can still inspect it. On failure, m_error holds the command line, the tool's
// stderr and any timeout note; success leaves m_error untouched.
bool CupsFixture::cups(const QString &name, const QStringList &arguments, QString *output)
{
    QProcess process;
    process.start(tool(name), arguments);
    const bool finished = process.waitForFinished(60000);
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    if (output)
        *output = out;
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_error = QStringLiteral("%1 %2 failed: %3%4")
                      .arg(name, arguments.join(QLatin1Char(' ')),
                           QString::fromLocal8Bit(process.readAllStandardError()).trimmed(),
                           finished ? QString() : QStringLiteral(" (no answer within 60 s)"));
        return false;
    }
    return true;
}

// lpstat -o prints one line per unfinished job, so counting non-empty lines gives the number. An
// idle queue prints nothing and yields 0.
int CupsFixture::pendingJobs()
{
    QString jobs;
    if (!cups(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue()}, &jobs))
        return -1;
    return int(jobs.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
}

// Full paths sorted by file name. A missing pdf folder gives an empty list.
QStringList CupsFixture::pdfFiles() const
{
    QStringList files;
    const QDir pdf(path(QStringLiteral("pdf")));
    for (const QString &name : pdf.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name))
        files << pdf.filePath(name);
    return files;
}

// Succeeds only when the queue has no jobs left and exactly one new file exists. For example, with
// before = {a.pdf}, a folder holding a.pdf and b.pdf, and no jobs, it returns b.pdf. Waiting for
// the queue to empty ties the file to a finished job.
QString CupsFixture::waitForNewPdf(const QStringList &before, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QStringList fresh = pdfFiles();
        for (const QString &old : before)
            fresh.removeAll(old);
        // A result of -1 from a failed lpstat is not 0, so the loop keeps waiting until the
        // timeout.
        const int pending = pendingJobs();
        if (pending == 0) {
            if (fresh.size() == 1)
                return fresh.first();
            // No jobs and no new file means the job was dropped, as the abort-job policy does when
            // a job fails. Several new files mean one print produced more than one PDF.
            m_error = fresh.isEmpty() ? QStringLiteral("the queue has no job left and wrote no PDF file\n") + logTail()
                                      : QStringLiteral("the queue wrote %1 PDF files for one page: %2")
                                            .arg(fresh.size())
                                            .arg(fresh.join(QStringLiteral(", ")));
            return QString();
        }
        if (waited.elapsed() > timeoutMs) {
            m_error = QStringLiteral("no PDF file from the queue within %1 s (%2 jobs still pending)\n")
                          .arg(timeoutMs / 1000)
                          .arg(pending)
                + logTail();
            return QString();
        }
        QTest::qWait(100);
    }
}

// Empty before start() or after stop(). Appends the tail of each cups-pdf* log in the order the
// iterator yields them.
QString CupsFixture::logTail(int lines) const
{
    if (!m_dir)
        return QString();
    QString tail =
        QStringLiteral("--- cupsd error_log ---\n") + lastLines(path(QStringLiteral("log/error_log")), lines);
    QDirIterator logs(path(QStringLiteral("log")), {QStringLiteral("cups-pdf*")}, QDir::Files);
    while (logs.hasNext()) {
        const QString log = logs.next();
        tail += QStringLiteral("\n--- %1 ---\n").arg(QFileInfo(log).fileName()) + lastLines(log, lines);
    }
    return tail;
}
