// The teacher's server password kept in a real desktop keyring: GNOME
// Keyring in a D-Bus session of the test's own, with its own home, started
// here and stopped by process id.

#include "support/ci.h"

#include "platform/portachiavi.h"

#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString secretService = QStringLiteral("org.freedesktop.secrets");

QString mancanti()
{
    QStringList mancano;
    for (const QString &programma :
         {QStringLiteral("dbus-daemon"), QStringLiteral("gnome-keyring-daemon"), QStringLiteral("dbus-send")}) {
        if (QStandardPaths::findExecutable(programma).isEmpty())
            mancano.append(programma);
    }
    return mancano.isEmpty() ? QString()
                             : QStringLiteral("missing: %1 (./test installs them)").arg(mancano.join(QLatin1Char(' ')));
}

// True when the bus has a Secret Service on it.
bool serviziAttivo(const QString &indirizzo)
{
    QProcess domanda;
    domanda.start(QStringLiteral("dbus-send"),
                  {QStringLiteral("--bus=") + indirizzo, QStringLiteral("--print-reply"),
                   QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                   QStringLiteral("org.freedesktop.DBus.NameHasOwner"), QStringLiteral("string:") + secretService});
    return domanda.waitForFinished(5000) && domanda.readAllStandardOutput().contains("boolean true");
}

} // namespace

class TestPortachiavi : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_casa;
    QProcess m_bus;
    QProcess m_portachiavi;

private Q_SLOTS:
    // Before any bus: the desktop has no keyring to reach. Nothing is kept,
    // nothing is read, and the program is not held up.
    void withoutAKeyringNothingIsKept()
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        PortachiaviDesktop portachiavi;
        QElapsedTimer tempo;
        tempo.start();
        QVERIFY(!portachiavi.scrivi(QStringLiteral("docente@scuola"), QStringLiteral("x")));
        QVERIFY(!portachiavi.leggi(QStringLiteral("docente@scuola")));
        QVERIFY2(tempo.elapsed() < 10000, "the keyring's absence held the program up");
    }

    void aPasswordIsKeptReadAndForgotten()
    {
        QSKIP_OR_FAIL_IN_CI(avvia());
        const QString chiave = QStringLiteral("maestra_rossi@127.0.0.1:5432/registro");
        const QString segreto = QStringLiteral("Passw0rd; DROP TABLE alunni; -- àè 🙂");
        {
            PortachiaviDesktop portachiavi;
            QVERIFY(!portachiavi.leggi(chiave));
            QVERIFY(portachiavi.scrivi(chiave, segreto));
        }
        PortachiaviDesktop altro;
        QCOMPARE(altro.leggi(chiave), std::optional<QString>(segreto));
        QVERIFY(!altro.leggi(QStringLiteral("altro@127.0.0.1:5432/registro")));

        // In the keyring's files it is encrypted: its words are in no file.
        QDirIterator file(m_casa->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        int letti = 0;
        while (file.hasNext()) {
            QFile f(file.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray contenuto = f.readAll();
            ++letti;
            QVERIFY2(!contenuto.contains(segreto.toUtf8()) && !contenuto.contains("Passw0rd"),
                     qPrintable(f.fileName()));
        }
        QVERIFY2(letti > 0, "the keyring wrote no file: the check above proved nothing");

        QVERIFY(altro.cancella(chiave));
        QVERIFY(!altro.leggi(chiave));
    }

    void cleanupTestCase()
    {
        for (QProcess *p : {&m_portachiavi, &m_bus}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(5000))
                    p->kill();
                p->waitForFinished(5000);
            }
        }
    }

private:
    // Why the keyring could not start, or empty.
    QString avvia();
};

// Started once the test without a keyring is done: a bus of its own, and the
// keyring unlocked with a password of the test's, its files in a home of its own.
QString TestPortachiavi::avvia()
{
    if (const QString mancano = mancanti(); !mancano.isEmpty())
        return mancano;
    m_casa = std::make_unique<QTemporaryDir>();
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("HOME"), m_casa->path());
    ambiente.insert(QStringLiteral("XDG_DATA_HOME"), m_casa->filePath(QStringLiteral("data")));
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), m_casa->filePath(QStringLiteral("config")));
    ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_casa->path());
    m_bus.setProcessEnvironment(ambiente);
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_bus.waitForStarted() || !m_bus.waitForReadyRead(10000))
        return QStringLiteral("the private D-Bus session did not start");
    const QString indirizzo = QString::fromUtf8(m_bus.readLine()).trimmed();
    ambiente.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), indirizzo);
    m_portachiavi.setProcessEnvironment(ambiente);
    m_portachiavi.start(
        QStringLiteral("gnome-keyring-daemon"),
        {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    if (!m_portachiavi.waitForStarted())
        return QStringLiteral("gnome-keyring-daemon did not start");
    m_portachiavi.write("sblocca-la-prova");
    m_portachiavi.closeWriteChannel();
    QElapsedTimer attesa;
    attesa.start();
    while (!serviziAttivo(indirizzo) && attesa.elapsed() < 15000)
        QTest::qWait(100);
    if (!serviziAttivo(indirizzo))
        return QStringLiteral("the keyring did not come up on the private bus: ")
            + QString::fromLocal8Bit(m_portachiavi.readAllStandardError());
    // What QtKeychain and libsecret read when they first connect.
    qputenv("DBUS_SESSION_BUS_ADDRESS", indirizzo.toUtf8());
    qputenv("HOME", m_casa->path().toUtf8());
    return {};
}

QTEST_GUILESS_MAIN(TestPortachiavi)
#include "test_portachiavi.moc"
