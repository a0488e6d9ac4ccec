/*
 * Tests the configuration model: how one settings line is written, how the `.dat` file named after
 * the program is read with fallbacks, how saving and changing the group rewrite that file, how the
 * program name is taken from argv0, and what the objective and level tables set. Each `_data` slot
 * fills rows that QtTest feeds one at a time to the slot of the same name, which reads them with
 * QFETCH. The reading tests show the defaults: code 4 and group 1, used for any field that cannot
 * be read.
 */
#include "model/configurazione.h"
#include "platform/programname.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {
// A failing QVERIFY here leaves only this helper, not the calling test. The test goes on running,
// but QtTest still records the failure.
void scriviFile(const QString &nome, const QByteArray &contenuto)
{
    QFile file(nome);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contenuto);
}

// An unreadable file gives the marker "<missing>" instead of empty bytes, so a missing file never
// compares equal to an expected empty file.
QByteArray leggiFile(const QString &nome)
{
    QFile file(nome);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}
} // namespace

class TestConfigurazione : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each field is written as a sign position (a space, or '-' when negative), then the digits,
    // then one space, with CRLF at the end. For example, code 12 and group 1 give " 12 " + " 1 " +
    // "\r\n".
    void settingsLineBytes_data()
    {
        QTest::addColumn<int>("codice");
        QTest::addColumn<int>("gruppo");
        QTest::addColumn<QByteArray>("atteso");
        QTest::newRow("code 4 group 1") << 4 << 1 << QByteArray(" 4  1 \r\n");
        QTest::newRow("code 1 group 2") << 1 << 2 << QByteArray(" 1  2 \r\n");
        QTest::newRow("negative code") << -3 << 0 << QByteArray("-3  0 \r\n");
        QTest::newRow("two digits") << 12 << 1 << QByteArray(" 12  1 \r\n");
    }
    void settingsLineBytes()
    {
        QFETCH(int, codice);
        QFETCH(int, gruppo);
        QFETCH(QByteArray, atteso);
        // The comparison is byte for byte, so the spacing and the CRLF are both part of the format
        // under test.
        QCOMPARE(testoImpostazioni(codice, gruppo), atteso);
    }

    // Each row gives the file bytes and the values expected after reading. Fields may be separated
    // by spaces or a comma, and a missing line end is accepted. A field that is unreadable or does
    // not fit a signed 16-bit value falls back on its own: code 4, group 1.
    void readingFallsBack_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<int>("codice");
        QTest::addColumn<int>("gruppo");
        QTest::newRow("written by the program") << QByteArray(" 4  1 \r\n") << 4 << 1;
        QTest::newRow("additions, group 2") << QByteArray(" 1  2 \r\n") << 1 << 2;
        QTest::newRow("single number") << QByteArray(" 5 \r\n") << 5 << 1;
        QTest::newRow("empty") << QByteArray() << 4 << 1;
        QTest::newRow("group 0 kept") << QByteArray(" 1  0 \r\n") << 1 << 0;
        QTest::newRow("comma separated") << QByteArray("6,2\r\n") << 6 << 2;
        QTest::newRow("no line end") << QByteArray("3 2") << 3 << 2;
        QTest::newRow("code outside 1 to 7 kept") << QByteArray(" 9  1 \r\n") << 9 << 1;
        QTest::newRow("negative") << QByteArray("-5 -2\r\n") << -5 << -2;
        QTest::newRow("not a number") << QByteArray("abc def\r\n") << 4 << 1;
        QTest::newRow("second not a number") << QByteArray(" 2  x \r\n") << 2 << 1;
        // 70000 does not fit in 16 bits, so the code falls back to 4; the group 1 would be 1
        // either way.
        QTest::newRow("beyond 16 bits") << QByteArray(" 70000  1 \r\n") << 4 << 1;
        // Only the group falls back here; the code 7 that was read is kept.
        QTest::newRow("group beyond 16 bits") << QByteArray(" 7  40000 \r\n") << 7 << 1;
        QTest::newRow("16-bit limits") << QByteArray("32767 -32768\r\n") << 32767 << -32768;
        // The group is looked for only on the first line, so the " 2 " on the next line is ignored
        // and the group stays 1.
        QTest::newRow("second field on the next line") << QByteArray(" 5 \r\n 2 \r\n") << 5 << 1;
        QTest::newRow("binary garbage") << QByteArray("\x00\xff\x13\x80 \x01", 6) << 4 << 1;
        // A 4 MiB run of digits neither fits in 16 bits nor ends inside the read limit, so both
        // fields fall back.
        QTest::newRow("megabytes of digits") << QByteArray(4 * 1024 * 1024, '7') << 4 << 1;
        // Only the first 256 bytes count, so the garbage after a good line changes nothing.
        QTest::newRow("good line, then megabytes")
            << (QByteArray(" 3  2 \r\n") + QByteArray(3 * 1024 * 1024, 'x')) << 3 << 2;
        // Reading stops at 256 bytes: a field the limit cuts is not read.
        QTest::newRow("first field cut at byte 256") << (QByteArray(255, ' ') + "12  2 \r\n") << 4 << 1;
        // The 3 bytes of " 5 " plus 252 spaces make 255 bytes, so only the '2' of "27" lies inside
        // the limit. The cut field is dropped and the group stays 1.
        QTest::newRow("second field cut at byte 256") << (" 5 " + QByteArray(252, ' ') + "27 \r\n") << 5 << 1;
        // With 300 leading spaces no field starts inside the limit, so both values fall back.
        QTest::newRow("first field past byte 256") << (QByteArray(300, ' ') + "7  2 \r\n") << 4 << 1;
        // The 3 + 251 = 254 bytes leave bytes 255 and 256 for "12", which ends exactly at the
        // limit and is read whole.
        QTest::newRow("second field ends at byte 256") << (" 3 " + QByteArray(251, ' ') + "12") << 3 << 12;
        QTest::newRow("second field ends at byte 256, more follows")
            << (" 3 " + QByteArray(251, ' ') + "12 \r\n") << 3 << 12;
    }
    void readingFallsBack()
    {
        QFETCH(QByteArray, contenuto);
        QFETCH(int, codice);
        QFETCH(int, gruppo);
        // avviaConfigurazione reads the file "<name>.dat" in the current folder, which is why the
        // file is written under the same name first.
        Fixture f(QStringLiteral("PROVA"));
        scriviFile(QStringLiteral("PROVA.dat"), contenuto);
        Configurazione config;
        avviaConfigurazione(config, QStringLiteral("PROVA"));
        QCOMPARE(config.codiceOperazione, codice);
        QCOMPARE(config.gruppoObiettivi, gruppo);
    }

    // The default fixture's configuration carries the fallback values and the default name and
    // summaries, which later tests rely on.
    void missingOrUnusableFile()
    {
        Fixture f;
        QCOMPARE(f.sessione.config.codiceOperazione, 4);
        QCOMPARE(f.sessione.config.gruppoObiettivi, 1);
        QCOMPARE(f.sessione.config.nomeOperazione, QStringLiteral("MOLTIPLICAZIONI"));
        QCOMPARE(f.sessione.config.riepilogoObiettivo, QStringLiteral("Obiettivo: "));
        QCOMPARE(f.sessione.config.riepilogoLivello, QStringLiteral("Livello: "));

        // A folder where the file should be: read falls back, write is silent.
        QVERIFY(QDir().mkdir(QStringLiteral("CARTELLA.dat")));
        // A folder named like the file must not crash reading. After the save, the check that the
        // path is still a folder proves the save did not replace it.
        Configurazione config;
        avviaConfigurazione(config, QStringLiteral("CARTELLA"));
        QCOMPARE(config.codiceOperazione, 4);
        QCOMPARE(config.gruppoObiettivi, 1);
        salvaImpostazioni(config);
        QVERIFY(QFileInfo(QStringLiteral("CARTELLA.dat")).isDir());
    }

    // Saving the default configuration writes the file named after nomeOperazione with the exact
    // eight-byte line.
    void firstSaveWritesTheEightBytes()
    {
        Fixture f;
        salvaImpostazioni(f.sessione.config);
        QCOMPARE(leggiFile(QStringLiteral("MOLTIPLICAZIONI.dat")), QByteArray(" 4  1 \r\n"));
    }

    // The rows show the rule: a group below 2 goes up by one (0→1, 1→2, -3→-2), and a group of 2
    // or more becomes 1. Each change rewrites the file and keeps the code.
    void changingTheGroupRewritesTheFile_data()
    {
        QTest::addColumn<QByteArray>("prima");
        QTest::addColumn<int>("gruppo");
        QTest::addColumn<QByteArray>("dopo");
        QTest::newRow("0 becomes 1") << QByteArray(" 1  0 \r\n") << 1 << QByteArray(" 1  1 \r\n");
        QTest::newRow("1 becomes 2") << QByteArray(" 4  1 \r\n") << 2 << QByteArray(" 4  2 \r\n");
        QTest::newRow("2 becomes 1") << QByteArray(" 5  2 \r\n") << 1 << QByteArray(" 5  1 \r\n");
        QTest::newRow("negative moves up by one") << QByteArray(" 2 -3 \r\n") << -2 << QByteArray(" 2 -2 \r\n");
        QTest::newRow("above 2 wraps to 1") << QByteArray(" 7  5 \r\n") << 1 << QByteArray(" 7  1 \r\n");
    }
    void changingTheGroupRewritesTheFile()
    {
        QFETCH(QByteArray, prima);
        QFETCH(int, gruppo);
        QFETCH(QByteArray, dopo);
        Fixture f;
        scriviFile(QStringLiteral("MOLTIPLICAZIONI.dat"), prima);
        // leggiLivelli loads the file just written into the fixture's configuration; without it,
        // the change would start from the defaults.
        leggiLivelli(f.sessione.config);
        cambiaGruppoObiettivi(f.sessione.config);
        QCOMPARE(f.sessione.config.gruppoObiettivi, gruppo);
        QCOMPARE(leggiFile(QStringLiteral("MOLTIPLICAZIONI.dat")), dopo);
    }

    // Only the file of the name passed is read, so MOLTIPLICAZIONI.dat, with its different values,
    // has no effect on ADDIZIONI.
    void renamedProgramUsesItsOwnFile()
    {
        Fixture f;
        scriviFile(QStringLiteral("MOLTIPLICAZIONI.dat"), " 5  2 \r\n");
        scriviFile(QStringLiteral("ADDIZIONI.dat"), " 1  1 \r\n");
        Configurazione config;
        avviaConfigurazione(config, QStringLiteral("ADDIZIONI"));
        QCOMPARE(config.nomeOperazione, QStringLiteral("ADDIZIONI"));
        QCOMPARE(config.codiceOperazione, 1);
        QCOMPARE(config.gruppoObiettivi, 1);
    }

    // The name is the last path component of argv0 without its extension, with the case kept.
    void programName_data()
    {
        QTest::addColumn<QByteArray>("argv0");
        QTest::addColumn<QString>("nome");
        QTest::newRow("installed") << QByteArray("/usr/bin/MOLTIPLICAZIONI") << QStringLiteral("MOLTIPLICAZIONI");
        QTest::newRow("link in the current folder") << QByteArray("./ADDIZIONI") << QStringLiteral("ADDIZIONI");
        QTest::newRow("extension dropped") << QByteArray("C:/prog/OPERAZIONI.exe") << QStringLiteral("OPERAZIONI");
        QTest::newRow("case kept") << QByteArray("build/Divisioni") << QStringLiteral("Divisioni");
    }
    void programName()
    {
        QFETCH(QByteArray, argv0);
        QFETCH(QString, nome);
        QCOMPARE(programNameFrom(argv0.constData()), nome);
    }

    // k is a zero-based index, while the summary numbers the objective from 1. minimo and massimo
    // are the range that objective sets.
    void objectives_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("minimo");
        QTest::addColumn<int>("massimo");
        QTest::addColumn<QString>("riepilogo");
        QTest::newRow("1") << 0 << 1 << 1 << QStringLiteral("Obiettivo n.1:     CALCOLO DEL RISULTATO");
        QTest::newRow("2") << 1 << 2 << 3 << QStringLiteral("Obiettivo n.2:     CALCOLO DEL TERMINE");
        QTest::newRow("3") << 2 << 1 << 3
                           << QStringLiteral("Obiettivo n.3:     CALCOLO CASUALE DEL RISULTATO O DEL TERMINE");
        QTest::newRow("4") << 3 << 1 << 6 << QStringLiteral("Obiettivo n.4:     CALCOLO DEL NUMERO");
        QTest::newRow("5") << 4 << 7 << 12 << QStringLiteral("Obiettivo n.5:     CALCOLO DEL SEGNO");
        QTest::newRow("6") << 5 << 1 << 12
                           << QStringLiteral("Obiettivo n.6:     CALCOLO CASUALE DEL NUMERO O DEL SEGNO");
    }
    // The level is set first so the test can check that setting the objective leaves numeroMassimo
    // (60 at index 1) as it was.
    void objectives()
    {
        QFETCH(int, k);
        QFETCH(int, minimo);
        QFETCH(int, massimo);
        QFETCH(QString, riepilogo);
        Configurazione config;
        impostaLivello(config, 1);
        impostaObiettivo(config, k);
        QCOMPARE(config.modelloMinimo, minimo);
        QCOMPARE(config.modelloMassimo, massimo);
        QCOMPARE(config.riepilogoObiettivo, riepilogo);
        QCOMPARE(config.numeroMassimo, 60); // the level stays
    }

    // k is zero-based and livello stores k + 1. The summary spacing ("da  1 a 30") is compared
    // exactly.
    void levels_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("minimo");
        QTest::addColumn<int>("massimo");
        QTest::addColumn<QString>("riepilogo");
        QTest::newRow("1") << 0 << 1 << 30 << QStringLiteral("Livello n.1:         NUMERO MASSIMO da  1 a 30");
        QTest::newRow("2") << 1 << 30 << 60 << QStringLiteral("Livello n.2:         NUMERO MASSIMO da  30 a 60");
        QTest::newRow("3") << 2 << 60 << 99 << QStringLiteral("Livello n.3:         NUMERO MASSIMO da  60 a 99");
        QTest::newRow("4") << 3 << 1 << 99 << QStringLiteral("Livello n.4:         NUMERO MASSIMO da  1 a 99");
    }
    // Objective 4 is set first so the test can check that setting a level leaves modelloMinimo at
    // 7.
    void levels()
    {
        QFETCH(int, k);
        QFETCH(int, minimo);
        QFETCH(int, massimo);
        QFETCH(QString, riepilogo);
        Configurazione config;
        impostaObiettivo(config, 4);
        impostaLivello(config, k);
        QCOMPARE(config.livello, k + 1);
        QCOMPARE(config.numeroMinimo, minimo);
        QCOMPARE(config.numeroMassimo, massimo);
        QCOMPARE(config.riepilogoLivello, riepilogo);
        QCOMPARE(config.modelloMinimo, 7); // the objective stays
    }

    // The captions are byte strings turned into text with fromUtf8, and their uneven spacing is
    // checked character for character.
    void captionsAreExact()
    {
        QCOMPARE(QString::fromUtf8(obiettivi[4].didascalia), QStringLiteral("5. Calcolo del segno:  =  <  >"));
        QCOMPARE(QString::fromUtf8(livelli[0].didascalia), QStringLiteral("1. Numeri da  1   a 30"));
        QCOMPARE(QString::fromUtf8(livelli[1].didascalia), QStringLiteral("2. Numeri da 30  a  60"));
        QCOMPARE(QString::fromUtf8(livelli[3].didascalia), QStringLiteral("4. Numeri da    1 a 99"));
    }
};

// QTEST_MAIN supplies main and runs every private slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestConfigurazione)
#include "test_configurazione.moc"
