// A register that is damaged, newer than the program, in a folder that cannot
// be written, on a disk that refuses writes or held by another program: no
// crash, no hang, no practice lost, and one sentence saying what is wrong.

#include "register/esercitazioni.h"

#include "support/ci.h"

#include "platform/registrosqlite.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// Tests that RegistroSqlite loses no practice and reports one state when its SQLite file is
// damaged, carries a newer schema version, sits in a folder it cannot write, runs into a
// per-process file size limit, or is locked by another connection. Each test builds a register in
// a temporary folder and saves practices from unaPratica. It then provokes the fault with raw byte
// writes, ConnessioneDiretta, folder permissions or DiscoPieno. Under a fault, salva answers
// InAttesa and keeps the practice pending, in memory or in the outbox folder, and riprova writes
// the pending ones once the fault is gone. When run as root, the read-only case reruns itself in a
// child process as user nobody.
const auto soloIo = QFile::ReadOwner | QFile::WriteOwner;
// Clears the ReadUser, WriteUser and ExeUser bits, which Qt reports for the current user on top of
// the owner bits, so that masking with it leaves only owner, group and other bits to compare with
// soloIo.
const auto senzaUser = ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);

// Builds a practice for Anna on day n of December 2026 with two operations made from n and 7, so n
// must be a valid day; callers keep it within 1..28.
EsercitazioneRegistrata unaPratica(int n)
{
    return pratica(QStringLiteral("Anna"), giorno(2026, 12, n),
                   {operazione(QStringLiteral("x"), n, 7, true, 2), operazione(QStringLiteral("x"), 7, n, false, 4)});
}
// While alive, no file of this process grows past the given size, as on a
// full disk: writes beyond it come back short or fail, without the signal
// that would end the process.
class DiscoPieno
{
public:
    // SIGXFSZ is ignored before the limit is set, so a write past the limit fails with an error
    // instead of ending the test process. Only the soft limit is lowered, and the previous limits
    // and handler are kept for libera. If setrlimit fails, attivo() reports false and libera
    // leaves the limit untouched.
    explicit DiscoPieno(rlim_t byte)
    {
        m_segnale = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_prima);
        rlimit limite = m_prima;
        limite.rlim_cur = byte;
        m_attivo = ::setrlimit(RLIMIT_FSIZE, &limite) == 0;
    }
    // Restores the limit even when a failing QVERIFY returns early from the test.
    ~DiscoPieno() { libera(); }
    // Copying would restore the saved limit and handler twice, from two objects.
    DiscoPieno(const DiscoPieno &) = delete;
    DiscoPieno &operator=(const DiscoPieno &) = delete;
    bool attivo() const { return m_attivo; }
    // May be called before destruction; the destructor then finds m_attivo false and only sets the
    // saved handler again.
    void libera()
    {
        if (m_attivo)
            ::setrlimit(RLIMIT_FSIZE, &m_prima);
        m_attivo = false;
        std::signal(SIGXFSZ, m_segnale);
    }

private:
    // Limits in force before the constructor, restored by libera.
    rlimit m_prima{};
    // Handler that SIGXFSZ had before it was ignored.
    void (*m_segnale)(int) = nullptr;
    // True only while the lowered limit is in force.
    bool m_attivo = false;
};
} // namespace

class TestRegistroGuasti : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // "da" is the byte offset from which the file is overwritten with noise, up to its end.
    void aDamagedFileIsPutAside_data()
    {
        QTest::addColumn<qint64>("da");
        // Noise from offset 0 destroys the SQLite header itself.
        QTest::newRow("garbage from the first byte") << qint64(0);
        // The header still reads; the tables do not.
        QTest::newRow("garbage after the first page") << qint64(4096);
    }

    // Checks that a damaged register is moved aside under a timestamped name and a fresh one takes
    // its place, so that the save made after the damage succeeds.
    void aDamagedFileIsPutAside()
    {
        QFETCH(qint64, da);
        QTemporaryDir cartella;
        QVERIFY(cartella.isValid());
        const QString percorso = QDir(cartella.path()).filePath(QStringLiteral("registro.sqlite"));
        const EsercitazioneRegistrata prima = unaPratica(1);
        {
            RegistroSqlite registro(percorso);
            for (int i = 0; i < 40; ++i)
                QCOMPARE(registro.salva(unaPratica(1 + i % 28)), Esito::Fatto);
            QCOMPARE(registro.salva(prima), Esito::Fatto);
        }
        {
            QFile file(percorso);
            // Guarantees at least one page of noise after the offset, so the damage reaches the
            // tables and not only the header.
            QVERIFY(file.size() > da + 4096);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(da));
            QByteArray rumore;
            // The noise depends only on position, so every run damages the file the same way: i =
            // 0 gives 7, i = 1 gives 138, i = 2 gives 269 % 251 = 18.
            for (qint64 i = da; i < file.size(); ++i)
                rumore.append(char((i * 131 + 7) % 251));
            QCOMPARE(file.write(rumore), qint64(rumore.size()));
        }
        // Snapshot of the damaged bytes, compared later with the copy put aside.
        const QByteArray danneggiato = contenuto(percorso);

        RegistroSqlite registro(percorso, [] { return QDateTime(QDate(2026, 12, 13), QTime(8, 5, 9)); });
        const EsercitazioneRegistrata dopo = unaPratica(2);
        QCOMPARE(registro.salva(dopo), Esito::Fatto);
        QCOMPARE(registro.stato(), StatoRegistro::Ricreato);
        QVERIFY(registro.utilizzabile());

        const QString aParte = percorso + QStringLiteral(".danneggiato-20261213-080509");
        QVERIFY2(registro.messaggio().contains(aParte), qPrintable(registro.messaggio()));
        QCOMPARE(contenuto(aParte), danneggiato);
        QVERIFY(registro.esercitazione(dopo.id));
        // Data from the damaged file is not carried over; it survives only in the copy put aside.
        QVERIFY(!registro.esercitazione(prima.id));
        QCOMPARE(registro.inAttesa(), 0);
        ConnessioneDiretta d(percorso);
        // The recreated file passes SQLite's own integrity check.
        QCOMPARE(d.valore(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    void aNewerRegisterIsLeftAlone()
    {
        QTemporaryDir cartella;
        QVERIFY(cartella.isValid());
        const QString percorso = QDir(cartella.path()).filePath(QStringLiteral("registro.sqlite"));
        const EsercitazioneRegistrata prima = unaPratica(1);
        {
            RegistroSqlite registro(percorso);
            QCOMPARE(registro.salva(prima), Esito::Fatto);
        }
        {
            ConnessioneDiretta d(percorso);
            // A user_version above versioneSchema makes the file look written by a newer program.
            QVERIFY(d.esegui(QStringLiteral("PRAGMA user_version = 99")));
        }
        const QByteArray scritto = contenuto(percorso);

        const EsercitazioneRegistrata dopo = unaPratica(2);
        {
            RegistroSqlite registro(percorso);
            QCOMPARE(registro.stato(), StatoRegistro::VersioneNuova);
            QVERIFY(registro.messaggio().contains(QStringLiteral("versione più recente")));
            QCOMPARE(registro.salva(dopo), Esito::InAttesa);
            QCOMPARE(registro.salva(dopo), Esito::InAttesa);
            QCOMPARE(registro.inAttesa(), 1);
            // NonDisponibile rather than InAttesa: retrying cannot help while the version is still
            // too new.
            QCOMPARE(registro.riprova(), Esito::NonDisponibile);
            // Nothing is read from a register of a newer version.
            QVERIFY(registro.alunni().isEmpty());
            const QStringList attesa = QDir(registro.cartellaInAttesa()).entryList(QDir::Files);
            QCOMPARE(attesa.size(), 1);
            // The pending file is readable and writable by its owner only.
            QCOMPARE(QFile::permissions(QDir(registro.cartellaInAttesa()).filePath(attesa.first())) & senzaUser,
                     soloIo);
        }
        // The newer register is not changed by a single byte.
        QCOMPARE(contenuto(percorso), scritto);

        // The next run, once the register is one this program knows, writes it.
        {
            ConnessioneDiretta d(percorso);
            // Setting the known version lets the next instance open the register as Pronto.
            QVERIFY(d.esegui(QStringLiteral("PRAGMA user_version = %1").arg(RegistroSqlite::versioneSchema)));
        }
        RegistroSqlite registro(percorso);
        QCOMPARE(registro.stato(), StatoRegistro::Pronto);
        // The pending practice of the previous run is found on disk by the new instance.
        QCOMPARE(registro.inAttesa(), 1);
        // A waiting file that no longer reads is kept aside, and does not block the others.
        const QString rotto = QDir(registro.cartellaInAttesa()).filePath(QStringLiteral("0-rotto.json"));
        {
            QFile file(rotto);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Truncated JSON that cannot be parsed.
            file.write("{\"id\": ");
        }
        // The unreadable file counts as pending until riprova tries it.
        QCOMPARE(registro.inAttesa(), 2);
        // The broken file does not stop the others: it is renamed with the .illeggibile suffix and
        // no longer counted.
        QCOMPARE(registro.riprova(), Esito::Fatto);
        QCOMPARE(registro.inAttesa(), 0);
        QVERIFY(QFile::exists(rotto + QStringLiteral(".illeggibile")));
        QVERIFY(registro.esercitazione(prima.id));
        const std::optional<EsercitazioneRegistrata> letta = registro.esercitazione(dopo.id);
        QVERIFY(letta);
        QCOMPARE(letta->quando, dopo.quando);
        QCOMPARE(letta->risposte.size(), 2);
        QVERIFY(letta->risposte.at(1) == dopo.risposte.at(1));
    }

    void aReadOnlyFolder_data()
    {
        QTest::addColumn<bool>("finisce");
        QTest::newRow("tried again") << false;
        QTest::newRow("the program ends meanwhile") << true;
    }

    // Checks that a register whose folder cannot be written keeps the practice pending and writes
    // it once write access returns, whether in the same run or in the next one.
    void aReadOnlyFolder()
    {
        QFETCH(bool, finisce);
        // Root ignores folder permissions, so the folder would still take writes and the case
        // would prove nothing.
        if (::geteuid() == 0) {
            // chmod does not stop root: the case runs again in a child as nobody.
            if (qEnvironmentVariableIsSet("REGISTRO_FIGLIO"))
                QFAIL("the child is still root");
            const passwd *nessuno = ::getpwnam("nobody");
            if (!nessuno) {
                // In CI a skip would hide the case, so it fails instead.
                if (runningInCi())
                    QFAIL("running as root with no user nobody to drop to");
                QSKIP("running as root, where a read-only folder still takes writes, with no user nobody to drop to");
            }
            const uid_t uid = nessuno->pw_uid;
            const gid_t gid = nessuno->pw_gid;
            QProcess figlio;
            QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
            ambiente.insert(QStringLiteral("REGISTRO_FIGLIO"), QStringLiteral("1"));
            ambiente.insert(QStringLiteral("TMPDIR"), QDir::tempPath());
            figlio.setProcessEnvironment(ambiente);
            figlio.setProcessChannelMode(QProcess::MergedChannels);
            figlio.setWorkingDirectory(QDir::tempPath());
            figlio.setChildProcessModifier([uid, gid] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                    ::_exit(3);
            });
            // Passing the function name with the data tag runs only this row in the child.
            const QString caso = QStringLiteral("aReadOnlyFolder:") + QString::fromUtf8(QTest::currentDataTag());
            // The build folder may lie where nobody cannot reach it (a home of
            // root's): the child runs from a copy in a folder open to it.
            QTemporaryDir copia;
            QVERIFY(copia.isValid());
            // Lets others enter the folder and read the copy, so nobody can start it.
            QVERIFY(QFile::setPermissions(copia.path(),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                              | QFile::ExeOther));
            const QString eseguibile = QDir(copia.path()).filePath(QStringLiteral("test_registro_guasti"));
            QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), eseguibile));
            figlio.start(eseguibile, {caso});
            // Waits up to two minutes for the child.
            QVERIFY(figlio.waitForFinished(120000));
            const QByteArray uscita = figlio.readAll();
            QVERIFY2(figlio.exitStatus() == QProcess::NormalExit && figlio.exitCode() == 0, uscita.constData());
            // Requires a PASS line for this row, so a child that skipped or ran nothing counts as
            // a failure.
            QVERIFY2(
                uscita.contains("PASS   : TestRegistroGuasti::aReadOnlyFolder(" + QByteArray(QTest::currentDataTag())),
                uscita.constData());
            return;
        }

        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString cartella = QDir(base.path()).filePath(QStringLiteral("registro"));
        const QString percorso = QDir(cartella).filePath(QStringLiteral("registro.sqlite"));
        const EsercitazioneRegistrata prima = unaPratica(1);
        {
            RegistroSqlite registro(percorso);
            QCOMPARE(registro.salva(prima), Esito::Fatto);
        }
        // The owner can still list and enter the folder but can no longer create files in it.
        QVERIFY(QFile::setPermissions(cartella, QFile::ReadOwner | QFile::ExeOwner));

        auto registro = std::make_unique<RegistroSqlite>(percorso);
        const EsercitazioneRegistrata dopo = unaPratica(2);
        QCOMPARE(registro->salva(dopo), Esito::InAttesa);
        QCOMPARE(registro->stato(), StatoRegistro::SolaLettura);
        // The message names the folder in native separators.
        QVERIFY2(registro->messaggio().contains(QDir::toNativeSeparators(cartella)), qPrintable(registro->messaggio()));
        // Not even the outbox folder can be made: the practice waits in memory.
        QCOMPARE(registro->inAttesa(), 1);
        QVERIFY(!QFile::exists(registro->cartellaInAttesa()));
        QCOMPARE(registro->riprova(), Esito::NonDisponibile);

        QVERIFY(QFile::setPermissions(cartella, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Destroying the register with a practice pending writes it to the outbox, now writable,
        // for the new instance to find.
        if (finisce) {
            // Closed before it tried again: the practice goes to a file, for the next run.
            registro.reset();
            registro = std::make_unique<RegistroSqlite>(percorso);
            QCOMPARE(registro->inAttesa(), 1);
        }
        QCOMPARE(registro->riprova(), Esito::Fatto);
        QCOMPARE(registro->stato(), StatoRegistro::Pronto);
        QCOMPARE(registro->inAttesa(), 0);
        QVERIFY(registro->esercitazione(prima.id));
        QVERIFY(registro->esercitazione(dopo.id));
    }

    // Checks that a write refused for lack of room leaves the practice pending, and that riprova
    // writes it once room returns.
    void aDiskThatRefusesWrites()
    {
        QTemporaryDir cartella;
        QVERIFY(cartella.isValid());
        const QString percorso = QDir(cartella.path()).filePath(QStringLiteral("registro.sqlite"));
        const EsercitazioneRegistrata prima = unaPratica(1);
        EsercitazioneRegistrata grande = unaPratica(2);
        for (int i = 0; i < 60; ++i)
            grande.righe.append(QStringLiteral("  %1 x  7 = %2   r.  %2").arg(i).arg(i * 7));
        RegistroSqlite registro(percorso);
        QCOMPARE(registro.salva(prima), Esito::Fatto);

        // Room for a part of the next write to the journal. SQLite retries the
        // rest and is refused, which it reports as an I/O error; the full
        // disk proper (ENOSPC, SQLITE_FULL) cannot be made without privileges.
        const qint64 giornale = QFileInfo(percorso + QStringLiteral("-wal")).size();
        // After the first save the -wal journal exists, which shows the register writes in WAL
        // mode; its size sets the limit.
        QVERIFY(giornale > 0);
        // Only 100 bytes beyond the current journal size, so the large practice cannot fit.
        DiscoPieno pieno(rlim_t(giornale + 100));
        QVERIFY(pieno.attivo());
        QCOMPARE(registro.salva(grande), Esito::InAttesa);
        // State, message and pending count are taken while the limit holds; the limit is lifted
        // before the checks so that riprova runs with no limit.
        const StatoRegistro stato = registro.stato();
        const QString messaggio = registro.messaggio();
        const int inAttesa = registro.inAttesa();
        pieno.libera();

        QCOMPARE(stato, StatoRegistro::ErroreDisco);
        QVERIFY2(messaggio.contains(QStringLiteral("forse pieno")), qPrintable(messaggio));
        QCOMPARE(inAttesa, 1);
        QCOMPARE(registro.riprova(), Esito::Fatto);
        QCOMPARE(registro.inAttesa(), 0);
        const std::optional<EsercitazioneRegistrata> letta = registro.esercitazione(grande.id);
        QVERIFY(letta);
        // The sixty added lines come back unchanged.
        QCOMPARE(letta->righe, grande.righe);
        QVERIFY(registro.esercitazione(prima.id));
    }

    void heldByAnotherProgram_data()
    {
        QTest::addColumn<bool>("primaDiAprire");
        QTest::newRow("taken while the register is open") << false;
        QTest::newRow("taken before it opens") << true;
    }

    void heldByAnotherProgram()
    {
        QFETCH(bool, primaDiAprire);
        QTemporaryDir cartella;
        QVERIFY(cartella.isValid());
        const QString percorso = QDir(cartella.path()).filePath(QStringLiteral("registro.sqlite"));
        const EsercitazioneRegistrata prima = unaPratica(1);
        std::unique_ptr<RegistroSqlite> registro = std::make_unique<RegistroSqlite>(percorso);
        QCOMPARE(registro->salva(prima), Esito::Fatto);
        // Closing first makes the register open while the other connection already holds the lock.
        if (primaDiAprire)
            registro.reset();

        ConnessioneDiretta altro(percorso);
        QVERIFY(altro.esegui(QStringLiteral("BEGIN EXCLUSIVE")));
        QVERIFY(altro.esegui(QStringLiteral("INSERT INTO alunni (nome) VALUES ('Zeta')")));
        if (primaDiAprire)
            registro = std::make_unique<RegistroSqlite>(percorso);

        const EsercitazioneRegistrata dopo = unaPratica(2);
        QCOMPARE(registro->salva(dopo), Esito::InAttesa);
        QCOMPARE(registro->stato(), StatoRegistro::Bloccato);
        QVERIFY(registro->messaggio().contains(QStringLiteral("altro programma")));
        QCOMPARE(registro->inAttesa(), 1);
        // Still InAttesa, not NonDisponibile: the lock is a state that can end.
        QCOMPARE(registro->riprova(), Esito::InAttesa);
        // Reading goes on meanwhile.
        QVERIFY(registro->esercitazione(prima.id));

        QVERIFY(altro.esegui(QStringLiteral("COMMIT")));
        QCOMPARE(registro->riprova(), Esito::Fatto);
        QCOMPARE(registro->stato(), StatoRegistro::Pronto);
        QCOMPARE(registro->inAttesa(), 0);
        QVERIFY(registro->esercitazione(dopo.id));
        QCOMPARE(registro->alunni(), (QStringList{QStringLiteral("Anna"), QStringLiteral("Zeta")}));
    }

    // Checks that a name given to a practice still pending is kept with it and written by the next
    // run.
    void aNameGivenWhileThePracticeWaitsGoesWithIt()
    {
        QTemporaryDir cartella;
        QVERIFY(cartella.isValid());
        const QString percorso = QDir(cartella.path()).filePath(QStringLiteral("registro.sqlite"));
        auto registro = std::make_unique<RegistroSqlite>(percorso);
        QCOMPARE(registro->salva(unaPratica(1)), Esito::Fatto);

        ConnessioneDiretta altro(percorso);
        QVERIFY(altro.esegui(QStringLiteral("BEGIN EXCLUSIVE")));
        EsercitazioneRegistrata senzaNome = unaPratica(2);
        // The practice is saved with no student name.
        senzaNome.alunno.clear();
        QCOMPARE(registro->salva(senzaNome), Esito::InAttesa);
        // The name joins the pending practice instead of adding a second pending entry, so the
        // count stays 1.
        QCOMPARE(registro->assegnaNome(senzaNome.id, QStringLiteral(" luca ")), Esito::InAttesa);
        QCOMPARE(registro->inAttesa(), 1);
        // The program closes while it waits; the next run writes it.
        registro.reset();
        // The lock is released only after the register has closed, so the write can happen only in
        // the next run.
        QVERIFY(altro.esegui(QStringLiteral("COMMIT")));

        registro = std::make_unique<RegistroSqlite>(percorso);
        QCOMPARE(registro->riprova(), Esito::Fatto);
        const std::optional<EsercitazioneRegistrata> letta = registro->esercitazione(senzaNome.id);
        QVERIFY(letta);
        // " luca " is stored trimmed and capitalised as "Luca".
        QCOMPARE(letta->alunno, QStringLiteral("Luca"));
        QCOMPARE(registro->alunni(), (QStringList{QStringLiteral("Anna"), QStringLiteral("Luca")}));
    }
};

QTEST_GUILESS_MAIN(TestRegistroGuasti)
#include "test_registro_guasti.moc"
