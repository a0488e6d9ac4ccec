#pragma once

#include "support/ci.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A CUPS server of the print tests' own: configuration, spool, logs and socket
// in one temporary folder, and one cups-pdf queue that writes its PDF files into
// that folder. The queue is the default printer of this process (CUPS_SERVER and
// LPDEST point at it), so the system's printers and default printer are never
// seen. The server is stopped by its process id when the fixture ends, and the
// folder goes with it.
//
// cups-pdf reads its output folder from /etc/cups/cups-pdf.conf only. The queue
// therefore runs it through a wrapper backend that bind-mounts the fixture's own
// cups-pdf.conf over that file in a private mount namespace: the system file is
// never changed and nobody else sees the mount.
//
// start() must come before the first use of the printing system in the process:
// the CUPS client library reads CUPS_SERVER once.
class CupsFixture
{
public:
    CupsFixture();
    ~CupsFixture();
    CupsFixture(const CupsFixture &) = delete;
    CupsFixture &operator=(const CupsFixture &) = delete;

    // Why a private server cannot run on this machine (not root, CUPS or
    // cups-pdf missing, no mount namespaces, no poppler tools), or empty.
    static QString unavailableReason();

    // Starts the server and adds the queue as the default. False with error().
    bool start();
    // Stops the server by its process id, ends anything still running from the
    // fixture folder and removes the folder. Safe to call twice. With
    // PRINT_TESTS_KEEP set to a folder, the printed PDF files are kept there.
    void stop();
    QString error() const { return m_error; }

    QString queue() const { return QStringLiteral("ScuolaPdf"); }
    QString folder() const;
    QString socketPath() const;
    qint64 serverPid() const { return m_serverPid; }

    // The queue as start() leaves it: present, accepting, enabled, the default.
    bool restoreQueue();
    // Runs a CUPS command-line tool against this server; false with error().
    bool cups(const QString &tool, const QStringList &arguments, QString *output = nullptr);
    // Jobs of the queue not yet completed, or -1 when lpstat fails.
    int pendingJobs();

    // The PDF files the queue has written so far.
    QStringList pdfFiles() const;
    // Waits for a PDF file not in before, with the queue emptied of jobs, for at
    // most timeoutMs. Its path, or empty with error() saying what happened.
    QString waitForNewPdf(const QStringList &before, int timeoutMs = 90000);

    // The last lines of the server's and cups-pdf's logs, for failure messages.
    QString logTail(int lines = 25) const;

private:
    bool writeConfiguration();
    bool addQueue();
    QString path(const QString &relative) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_server;
    qint64 m_serverPid = 0;
    QString m_error;
};
