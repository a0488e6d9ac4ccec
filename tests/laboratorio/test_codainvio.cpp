// A lab PC's outbox: the newest practice held back for its name, let go by
// the name, by the next practice or by age; files that do not read set aside;
// nobody else reads the pupils' names in it.

#include "register/esercitazioni.h"

#include "platform/codainvio.h"
#include "platform/esercitazionejson.h"

#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Builds a practice with no pupil's name (an empty QString) on 2 March 2026, with a single
// operation, so the name can only come later through nomina.
EsercitazioneRegistrata unaPratica()
{
    return pratica(QString(), giorno(2026, 3, 2), {operazione(QStringLiteral("x"), 7, 8, true, 2)});
}

// Reads each outbox file back and keeps its id, or "?" where leggi gives nothing, so a test can
// compare ids or count the files that did not read.
QStringList idDi(CodaInvio &coda, const QStringList &file)
{
    QStringList ids;
    for (const QString &f : file) {
        const std::optional<EsercitazioneRegistrata> e = coda.leggi(f);
        ids.append(e ? e->id : QStringLiteral("?"));
    }
    return ids;
}

} // namespace

class TestCodaInvio : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // A folder path that does not exist yet, new for each test, so each test starts on an empty
    // outbox and one test can put a plain file in its place.
    QString m_cartella;

private Q_SLOTS:
    // A new UUID for each test function, under the one QTemporaryDir that holds them all.
    void init() { m_cartella = m_dir.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces)); }

    void theNewestWaitsForItsName()
    {
        CodaInvio coda(m_cartella);
        const EsercitazioneRegistrata prima = unaPratica();
        QVERIFY(coda.metti(prima, true));
        QCOMPARE(coda.quante(), 1);
        // Held for its name, it is not ready, and with a one-hour age limit it is still too young
        // to be let go by age.
        QCOMPARE(coda.pronte(1h), QStringList());
        // The name is trimmed and capitalised: "  aNNa " is read back as "Anna" below.
        QVERIFY(coda.nomina(prima.id, QStringLiteral("  aNNa ")));
        const QStringList pronte = coda.pronte(1h);
        QCOMPARE(pronte.size(), 1);
        const std::optional<EsercitazioneRegistrata> letta = coda.leggi(pronte.first());
        QVERIFY(letta);
        QCOMPARE(letta->id, prima.id);
        QCOMPARE(letta->alunno, QStringLiteral("Anna"));
        // Reading a ready file does not remove it; only togli does, and then the count drops to 0.
        QCOMPARE(coda.quante(), 1);
        // Let go, it may be on its way: a later name is not for this copy.
        QVERIFY(!coda.nomina(prima.id, QStringLiteral("Bruno")));
        QCOMPARE(coda.leggi(pronte.first())->alunno, QStringLiteral("Anna"));
        coda.togli(pronte.first());
        QCOMPARE(coda.quante(), 0);
    }

    void theNextPracticeOrAgeLetsItGo()
    {
        CodaInvio coda(m_cartella);
        const EsercitazioneRegistrata prima = unaPratica();
        const EsercitazioneRegistrata seconda = unaPratica();
        QVERIFY(coda.metti(prima, true));
        // Lets go of prima, so that only seconda is held when pronte is asked: the ready list is
        // prima's id alone.
        coda.liberaTrattenute();
        QVERIFY(coda.metti(seconda, true));
        QCOMPARE(idDi(coda, coda.pronte(1h)), QStringList{prima.id});
        // Held by a program that ended: the next one's round takes it once it is old enough.
        CodaInvio dopo(m_cartella);
        // A second CodaInvio on the same folder: with a one-hour limit seconda is too young and
        // only prima is ready; with 0 ms both are.
        QCOMPARE(dopo.pronte(1h).size(), 1);
        QCOMPARE(dopo.pronte(0ms).size(), 2);
        // seconda was let go in the other instance's round, so this instance no longer takes a
        // name for it, and neither file has been removed.
        QVERIFY(!coda.nomina(seconda.id, QStringLiteral("Carla")));
        QCOMPARE(coda.quante(), 2);
    }

    void aFileThatDoesNotReadIsSetAside()
    {
        CodaInvio coda(m_cartella);
        QVERIFY(coda.metti(unaPratica(), false));
        // A truncated JSON written by hand into the outbox folder, counted as a second entry next
        // to the unheld practice.
        QFile guasto(QDir(m_cartella).filePath(QStringLiteral("guasto.json")));
        QVERIFY(guasto.open(QIODevice::WriteOnly));
        guasto.write("{\"id\": ");
        guasto.close();
        QCOMPARE(coda.quante(), 2);
        // The round at 0 ms lists both files, and one of them fails to read. It is then set aside
        // under the same name with ".illeggibile" added, so the count falls to 1.
        QCOMPARE(idDi(coda, coda.pronte(0ms)).count(QStringLiteral("?")), 1);
        QCOMPARE(coda.quante(), 1);
        QVERIFY(QFile::exists(guasto.fileName() + QStringLiteral(".illeggibile")));
    }

    void onlyTheUserReadsIt()
    {
        CodaInvio coda(m_cartella);
        QVERIFY(coda.metti(unaPratica(), true));
        QVERIFY(coda.metti(unaPratica(), false));
        const QFile::Permissions altri = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::WriteOther | QFile::ExeOther;
        // The folder that metti made has no group or other bits.
        QCOMPARE(QFileInfo(m_cartella).permissions() & altri, QFile::Permissions());
        const QFileInfoList file = QDir(m_cartella).entryInfoList(QDir::Files);
        // Two practices give two files, one held and one not, and each is checked for the same
        // bits.
        QCOMPARE(file.size(), 2);
        for (const QFileInfo &f : file)
            QCOMPARE(f.permissions() & altri, QFile::Permissions());
    }

    void aFolderThatCannotBeMadeSaysSo()
    {
        // A plain file where the folder should go, so the folder cannot be made: metti returns
        // false and nothing is counted.
        QFile ostacolo(m_cartella);
        QVERIFY(ostacolo.open(QIODevice::WriteOnly));
        ostacolo.close();
        CodaInvio coda(m_cartella);
        QVERIFY(!coda.metti(unaPratica(), false));
        QCOMPARE(coda.quante(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCodaInvio)
#include "test_codainvio.moc"
