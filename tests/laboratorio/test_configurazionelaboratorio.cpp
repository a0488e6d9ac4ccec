// The lab's system-wide file: found where QSettings' system scope looks, read
// whole when it is right, and one sentence naming what is wrong when it is not,
// the register then staying on the PC.

#include "support/ci.h"

#include "platform/laboratorio.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

class TestConfigurazioneLaboratorio : public QObject
{
    Q_OBJECT

    QTemporaryDir m_sistema;
    // Path of a file holding only a PEM header line. It is enough for a CA file that exists, and
    // it is used by the files that name it under ca.
    QString m_ca;

    // Where leggiLaboratorio is expected to find the lab's file, given the system scope that
    // initTestCase sets: moltiplicazioni/laboratorio.ini under that folder.
    QString file() const { return m_sistema.filePath(QStringLiteral("moltiplicazioni/laboratorio.ini")); }

    // Creates the moltiplicazioni folder if needed, truncates the file and checks that every byte
    // was written.
    void scrivi(const QByteArray &contenuto)
    {
        QVERIFY(QDir().mkpath(m_sistema.filePath(QStringLiteral("moltiplicazioni"))));
        QFile f(file());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(f.write(contenuto) == contenuto.size());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_sistema.isValid());
        // The system scope of this process is the temporary folder, never /etc/xdg.
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, m_sistema.path());
        m_ca = m_sistema.filePath(QStringLiteral("ca-scuola.pem"));
        QFile ca(m_ca);
        QVERIFY(ca.open(QIODevice::WriteOnly));
        ca.write("-----BEGIN CERTIFICATE-----\n");
    }

    // Only the ini goes after each test, so the next one starts without it; the CA file stays for
    // all of them.
    void cleanup() { QFile::remove(file()); }

    void withoutTheFileTheRegisterStaysOnThePc()
    {
        // With no file the register stays on the PC: no configuration and no error, though the
        // path looked at is still reported.
        const LetturaLaboratorio lettura = leggiLaboratorio();
        QCOMPARE(lettura.file, file());
        QVERIFY(!lettura.configurazione);
        QVERIFY(lettura.errore.isEmpty());
    }

    void aWholeFileIsReadAsWritten()
    {
        // The password is quoted and uses backslash escapes for its inner quotes, and ca is the CA
        // file written in initTestCase.
        scrivi("[server]\nhost=registro.scuola.lan\nporta=6543\ndatabase=registro_lab\ntls=verify-full\nca="
               + m_ca.toUtf8()
               + "\n\n[laboratorio]\nclasse=4B\nruolo_alunni=lab_informatica\n"
                 "password_alunni=\"a,b; c#d \\\"e\\\" \"\n");
        const LetturaLaboratorio lettura = leggiLaboratorio();
        QVERIFY2(lettura.errore.isEmpty(), qPrintable(lettura.errore));
        QVERIFY(lettura.configurazione);
        const ConfigurazioneLaboratorio &c = *lettura.configurazione;
        QCOMPARE(c.host, QStringLiteral("registro.scuola.lan"));
        QCOMPARE(c.porta, 6543);
        QCOMPARE(c.database, QStringLiteral("registro_lab"));
        QCOMPARE(c.tls, ModoTls::VerificaCompleta);
        QCOMPARE(c.ca, m_ca);
        QCOMPARE(c.classe, QStringLiteral("4B"));
        QCOMPARE(c.ruoloAlunni, QStringLiteral("lab_informatica"));
        // Quoted, the password keeps its commas, semicolon, hash, quotes and blanks.
        QCOMPARE(c.passwordAlunni, QStringLiteral("a,b; c#d \"e\" "));
        // The options carry fixed timeouts (5 s to connect, 10000 ms for TCP), the sslmode taken
        // from tls, and the CA path in single quotes.
        QCOMPARE(
            c.opzioniConnessione(),
            QStringLiteral("connect_timeout=5;tcp_user_timeout=10000;sslmode=verify-full;sslrootcert='%1'").arg(m_ca));
    }

    void whatIsLeftOutTakesItsDefault()
    {
        // prefer needs no CA; the port and database are the usual ones; no password at all.
        scrivi("[server]\nhost=10.0.0.5\ntls=prefer\n[laboratorio]\nclasse=3A\nruolo_alunni=lab\n");
        const LetturaLaboratorio lettura = leggiLaboratorio();
        QVERIFY2(lettura.configurazione, qPrintable(lettura.errore));
        // The port and database fall back to 5432 and "registro" when the file leaves them out.
        QCOMPARE(lettura.configurazione->porta, 5432);
        QCOMPARE(lettura.configurazione->database, QStringLiteral("registro"));
        QCOMPARE(lettura.configurazione->tls, ModoTls::Preferito);
        QCOMPARE(lettura.configurazione->passwordAlunni, QString());
        // With prefer and no ca there is no sslrootcert part at all.
        QCOMPARE(lettura.configurazione->opzioniConnessione(),
                 QStringLiteral("connect_timeout=5;tcp_user_timeout=10000;sslmode=prefer"));
    }

    void anUnquotedCommaInThePasswordIsKept()
    {
        // Unquoted, QSettings' INI format would read "uno,due" as a list of two; the test expects
        // the one string back whole.
        scrivi("[server]\nhost=h\ntls=prefer\n[laboratorio]\nclasse=3A\nruolo_alunni=lab\npassword_alunni=uno,due\n");
        const LetturaLaboratorio lettura = leggiLaboratorio();
        QVERIFY2(lettura.configurazione, qPrintable(lettura.errore));
        QCOMPARE(lettura.configurazione->passwordAlunni, QStringLiteral("uno,due"));
    }

    void aCaPathIsQuotedForLibpq()
    {
        ConfigurazioneLaboratorio c;
        c.ca = QStringLiteral("/etc/scuola/ca della 'scuola'\\x.pem");
        QCOMPARE(c.opzioniConnessione(),
                 QStringLiteral("connect_timeout=5;tcp_user_timeout=10000;sslmode=verify-full;sslrootcert='/etc/scuola/"
                                "ca della \\'scuola\\'\\\\x.pem'"));
    }

    void aFileThatCannotBeUsedSaysWhy_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<QString>("parola"); // what the sentence must name
        const QByteArray laboratorio = "[laboratorio]\nclasse=4B\nruolo_alunni=lab\n";
        // Each row pairs a file that cannot be used with the word its error sentence must contain;
        // the [laboratorio] part is shared unless the row is about it.
        QTest::newRow("no host") << "[server]\ntls=prefer\n" + laboratorio << QStringLiteral("host");
        QTest::newRow("a port that is not a number")
            << "[server]\nhost=h\nporta=cinque\ntls=prefer\n" + laboratorio << QStringLiteral("porta");
        QTest::newRow("a port out of range")
            << "[server]\nhost=h\nporta=70000\ntls=prefer\n" + laboratorio << QStringLiteral("porta");
        QTest::newRow("an empty database name")
            << "[server]\nhost=h\ndatabase=\ntls=prefer\n" + laboratorio << QStringLiteral("database");
        // disable is not one of the accepted modes, and the sentence quotes the value as written.
        QTest::newRow("an unknown TLS mode")
            << "[server]\nhost=h\ntls=disable\n" + laboratorio << QStringLiteral("\"disable\"");
        // With tls left out the mode is verify-full, which requires ca; the sentence names the key
        // as "(ca)".
        QTest::newRow("verify-full, the default, without a CA")
            << "[server]\nhost=h\n" + laboratorio << QStringLiteral("(ca)");
        QTest::newRow("a CA that is not there")
            << "[server]\nhost=h\nca=/nessuna/ca.pem\n" + laboratorio << QStringLiteral("certificato");
        QTest::newRow("no class") << QByteArray("[server]\nhost=h\ntls=prefer\n[laboratorio]\nruolo_alunni=lab\n")
                                  << QStringLiteral("classe");
        QTest::newRow("no pupils' role") << QByteArray("[server]\nhost=h\ntls=prefer\n[laboratorio]\nclasse=4B\n")
                                         << QStringLiteral("ruolo_alunni");
    }

    // Every bad file gives no configuration and one sentence that names the cause and the file's
    // path, and says the register "resta su questo computer".
    void aFileThatCannotBeUsedSaysWhy()
    {
        QFETCH(QByteArray, contenuto);
        QFETCH(QString, parola);
        scrivi(contenuto);
        const LetturaLaboratorio lettura = leggiLaboratorio();
        QVERIFY(!lettura.configurazione);
        QVERIFY2(lettura.errore.contains(parola), qPrintable(lettura.errore));
        QVERIFY2(lettura.errore.contains(file()), qPrintable(lettura.errore));
        QVERIFY2(lettura.errore.contains(QLatin1String("resta su questo computer")), qPrintable(lettura.errore));
    }

    void aFileThisUserCannotReadSaysSo()
    {
        // The file as the README has it, readable by the lab's users only,
        // met by a user left out: the child run below, as nobody.
        const QString sistema = qEnvironmentVariable("LAB_SISTEMA");
        if (!sistema.isEmpty()) {
            // The child must have dropped root, or it would read the file and the check would
            // prove nothing.
            if (::geteuid() == 0)
                QFAIL("the child is still root");
            QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, sistema);
            const LetturaLaboratorio lettura = leggiLaboratorio();
            QVERIFY(!lettura.configurazione);
            QVERIFY2(lettura.errore.contains(QStringLiteral("non può leggere")), qPrintable(lettura.errore));
            return;
        }
        scrivi("[server]\nhost=h\ntls=prefer\n[laboratorio]\nclasse=4B\nruolo_alunni=lab\n");
        // Owner read and write first: this is the mode that the root branch below keeps.
        QVERIFY(QFile::setPermissions(file(), QFile::ReadOwner | QFile::WriteOwner));
        // Not root: taking away the owner's read bit is enough, since then this user cannot read
        // the file.
        if (::geteuid() != 0) {
            QVERIFY(QFile::setPermissions(file(), QFile::WriteOwner));
            const LetturaLaboratorio lettura = leggiLaboratorio();
            QVERIFY(!lettura.configurazione);
            QVERIFY2(lettura.errore.contains(QStringLiteral("non può leggere")), qPrintable(lettura.errore));
            return;
        }
        // Root reads any file whatever its bits, so the check is made in a child run as nobody.
        const passwd *nessuno = ::getpwnam("nobody");
        if (!nessuno) {
            // In CI a missing nobody is a failure rather than a skip.
            if (runningInCi())
                QFAIL("running as root, which reads any file, with no user nobody to drop to");
            QSKIP("running as root, which reads any file, with no user nobody to drop to");
        }
        // The folders open to nobody, the file not; the program copied where nobody reaches it.
        const auto aperta = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
        // Others get read and search on both folders, so nobody can reach the file but not read
        // it.
        QVERIFY(QFile::setPermissions(m_sistema.path(), aperta));
        QVERIFY(QFile::setPermissions(m_sistema.filePath(QStringLiteral("moltiplicazioni")), aperta));
        // A copy of this test's executable goes in a folder that nobody can enter; the original's
        // folder is not set up for that.
        QTemporaryDir copia;
        QVERIFY(copia.isValid());
        QVERIFY(QFile::setPermissions(copia.path(), aperta));
        const QString eseguibile = copia.filePath(QStringLiteral("test_configurazionelaboratorio"));
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), eseguibile));
        const uid_t uid = nessuno->pw_uid;
        const gid_t gid = nessuno->pw_gid;
        QProcess figlio;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("LAB_SISTEMA"), m_sistema.path());
        figlio.setProcessEnvironment(ambiente);
        figlio.setProcessChannelMode(QProcess::MergedChannels);
        figlio.setWorkingDirectory(copia.path());
        // The modifier runs in the child before exec. Groups and gid are dropped before uid,
        // because after setuid the child could no longer change them. If any call fails, the child
        // exits with 3, which fails the exit-code check.
        figlio.setChildProcessModifier([uid, gid] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(3);
        });
        // Only this test function runs in the child, by name.
        figlio.start(eseguibile, {QStringLiteral("aFileThisUserCannotReadSaysSo")});
        QVERIFY(figlio.waitForFinished(60000));
        const QByteArray uscita = figlio.readAll();
        QVERIFY2(figlio.exitStatus() == QProcess::NormalExit && figlio.exitCode() == 0, uscita.constData());
        // The PASS line must be in the output, so a child that skipped or ran no test is not taken
        // for a success.
        QVERIFY2(uscita.contains("PASS   : TestConfigurazioneLaboratorio::aFileThisUserCannotReadSaysSo()"),
                 uscita.constData());
    }
};

QTEST_GUILESS_MAIN(TestConfigurazioneLaboratorio)
#include "test_configurazionelaboratorio.moc"
