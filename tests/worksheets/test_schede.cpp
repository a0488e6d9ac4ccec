/*
 * Tests the generator of multiplication worksheet lines. generaRigaScheda takes the configuration,
 * the exercise state and the sheet state by reference, plus a random source. It writes a student
 * line and a teacher line at rigaCorrente; the teacher line is the student line, seven blanks,
 * then the bracketed answer. It leaves the factors, offset and compared number in the state for
 * checking. ScriptedRandom replays draws built with scelta, so each pattern, factor and offset is
 * forced and the draws can be counted; seeded SystemRandom drives the statistical checks, and
 * impostaObiettivoSchede and impostaLivelloSchede fill the configuration that generation reads.
 */
#include "model/configurazione.h"
#include "model/stato.h"
#include "platform/randomsource.h"
#include "platform/testdoubles/scriptedrandom.h"
#include "worksheets/schede.h"

#include <QSet>
#include <QtTest>

namespace {

// The examples write a blank as "_".
QString testo(const char *conTrattini)
{
    // Only '_' is swapped, so expected strings keep their exact width: "_3_x__7_=__." becomes 12
    // characters with spaces.
    return QString::fromLatin1(conTrattini).replace(QLatin1Char('_'), QLatin1Char(' '));
}

// The gap between the student text and the bracketed answer in every teacher line, whatever
// riempimentoRiga holds.
const QString setteSpazi = QStringLiteral("       ");

// The draw that picks value v out of the range low..high.
double scelta(int v, int low, int high)
{
    // The centre of v's slot when [0,1) is cut into high - low + 1 equal slots, so a small
    // rounding error still lands on v: scelta(3, 1, 10) = 2.5 / 10 = 0.25, inside 0.2..0.3.
    return (v - low + 0.5) / (high - low + 1);
}

// Bundles the three objects that each generation call mutates, so a test sets only the pattern
// range and the sheet level and leaves every other field at its default.
struct Generatore
{
    Configurazione config;
    StatoEsercitazione stato;
    StatoSchede schede;

    Generatore(int modelloMinimo, int modelloMassimo, int livelloSchede)
    {
        config.modelloMinimo = modelloMinimo;
        config.modelloMassimo = modelloMassimo;
        schede.livelloSchede = livelloSchede;
    }
};

} // namespace

class TestSchede : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyPatternForThreeAndSeven_data()
    {
        QTest::addColumn<int>("modello");
        QTest::addColumn<QString>("alunni");
        QTest::addColumn<QString>("risposta");
        // Factors 3 and 7, offset 2.
        QTest::newRow("1") << 1 << testo("_3_x__7_=__.") << testo("___(21)");
        QTest::newRow("2") << 2 << testo("_._x__7_=_21") << testo("____(3)");
        QTest::newRow("3") << 3 << testo("_3_x__._=_21") << testo("____(7)");
        QTest::newRow("4") << 4 << testo("_._=__3_x__7") << testo("___(21)");
        QTest::newRow("5") << 5 << testo("21_=__._x__3") << testo("____(7)");
        QTest::newRow("6") << 6 << testo("21_=__7_x_._") << testo("____(3)");
        QTest::newRow("7") << 7 << testo("_3_x__7_._21") << testo("____(=)");
        // In the sign patterns the offset 2 moves the compared number to 23 or 19, and the answer
        // is the sign of 21 against it; patterns 7 and 10 keep 21 and answer "=".
        QTest::newRow("8") << 8 << testo("_3_x__7_._23") << testo("____(<)");
        QTest::newRow("9") << 9 << testo("_3_x__7_._19") << testo("____(>)");
        QTest::newRow("10") << 10 << testo("21_.__7_x__3") << testo("____(=)");
        QTest::newRow("11") << 11 << testo("23_.__7_x__3") << testo("____(>)");
        QTest::newRow("12") << 12 << testo("19_.__7_x__3") << testo("____(<)");
    }
    void everyPatternForThreeAndSeven()
    {
        QFETCH(int, modello);
        QFETCH(QString, alunni);
        QFETCH(QString, risposta);
        // Patterns 1..12 at level 1; codiceOperazione starts at 1 so the overwrite below shows.
        Generatore g(1, 12, 1);
        g.config.codiceOperazione = 1;
        g.schede.rigaCorrente = 17;
        // The dot leader of a practice answered just before.
        g.stato.riempimentoRiga = QStringLiteral("...........");
        // Pattern, then a = 3, b = 7 and offset 2 from the level-1 ranges.
        ScriptedRandom random({scelta(modello, 1, 12), scelta(3, 1, 10), scelta(7, 1, 10), scelta(2, 1, 3)});

        generaRigaScheda(g.config, g.stato, g.schede, random);

        // Four draws in this order: pattern, first factor, second factor, offset; every pattern
        // takes all four, even those that show no offset.
        QCOMPARE(random.drawsTaken(), 4);
        QCOMPARE(g.schede.modelloScheda, modello);
        QCOMPARE(g.stato.termine1, 3);
        QCOMPARE(g.stato.termine2, 7);
        QCOMPARE(g.schede.scartoConfronto, 2);
        QCOMPARE(g.schede.righeAlunni[17], alunni);
        // Every pattern fills exactly 12 characters, so the answer column lines up down the sheet.
        QCOMPARE(alunni.size(), 12);
        // Answers are right-aligned in seven characters: "___(21)" and "____(3)" have the same
        // width.
        QCOMPARE(g.schede.righeDocenti[17], alunni + setteSpazi + risposta);
        // Only the current row is written; its neighbours stay empty.
        QVERIFY(g.schede.righeAlunni[16].isEmpty());
        QVERIFY(g.schede.righeAlunni[18].isEmpty());
        // Each generated line sets codiceOperazione to 4, whatever it held before.
        QCOMPARE(g.config.codiceOperazione, 4);
        // riempimentoRiga keeps its 11 dots; the seven blanks do not come from it.
        QCOMPARE(g.stato.riempimentoRiga, QStringLiteral("..........."));
    }

    void comparedNumberNeverBelowZero_data()
    {
        QTest::addColumn<int>("modello");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QString>("alunni");
        QTest::addColumn<QString>("segno");
        // Pattern 9 compares a x b with the product minus the offset: 1 x 1 - 3 = -2 is raised to
        // 0, and 1 > 0.
        QTest::newRow("9, 1 x 1") << 9 << 1 << 1 << testo("_1_x__1_.__0") << QStringLiteral(">");
        // Pattern 12 writes the number first and the factors as b x a: 2 x 1 - 3 is raised to 0,
        // so 0 < 1 x 2.
        QTest::newRow("12, 2 x 1") << 12 << 2 << 1 << testo("_0_.__1_x__2") << QStringLiteral("<");
    }
    void comparedNumberNeverBelowZero()
    {
        QFETCH(int, modello);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QString, alunni);
        QFETCH(QString, segno);
        Generatore g(1, 12, 1);
        g.schede.rigaCorrente = 1;
        // The largest offset, 3, is what pushes products as small as 1 and 2 below zero before the
        // clamp.
        ScriptedRandom random({scelta(modello, 1, 12), scelta(a, 1, 10), scelta(b, 1, 10), scelta(3, 1, 3)});

        generaRigaScheda(g.config, g.stato, g.schede, random);

        QCOMPARE(g.schede.numeroConfronto, 0);
        QCOMPARE(g.schede.righeAlunni[1], alunni);
        QCOMPARE(g.schede.segnoConfronto, segno);
        // Single-character answers are padded to seven with four blanks before "(".
        QCOMPARE(g.schede.righeDocenti[1], alunni + setteSpazi + QStringLiteral("    (") + segno + QLatin1Char(')'));
    }

    // Sign patterns compare with a number of their own: risultato keeps the
    // value of an earlier line, and so does a pad that the line does not use.
    void signPatternsLeaveTheProductAlone()
    {
        // The range 8..8 leaves only pattern 8, so the first draw, 0.0, picks it.
        Generatore g(8, 8, 1);
        g.stato.risultato = 77;
        g.schede.rigaCorrente = 2;
        ScriptedRandom random({0.0, scelta(3, 1, 10), scelta(7, 1, 10), scelta(1, 1, 3)});
        GeneraMolSchede(g.config, g.stato, g.schede, random);
        QCOMPARE(g.stato.risultato, 77);
        // 3 x 7 plus offset 1 gives 22, and the product 21 is not written into risultato.
        QCOMPARE(g.schede.numeroConfronto, 22);
        QCOMPARE(g.schede.righeAlunni[2], testo("_3_x__7_._22"));
    }

    void levelBounds_data()
    {
        QTest::addColumn<int>("livello");
        QTest::addColumn<int>("fattoreMinimo");
        QTest::addColumn<int>("fattoreMassimo");
        QTest::addColumn<int>("prodottoMinimo");
        QTest::addColumn<int>("prodottoMassimo");
        QTest::addColumn<int>("limite");
        QTest::addColumn<bool>("primoLivello");
        // The largest products that leave room for an offset of 1: 4 x 7, 7 x 8, 8 x 11.
        // Only level 4 takes a level-1 line for a draw past its bound.
        QTest::newRow("level 1") << 1 << 1 << 10 << 1 << 28 << 30 << false;
        QTest::newRow("level 2") << 2 << 5 << 14 << 30 << 56 << 60 << false;
        QTest::newRow("level 3") << 3 << 5 << 19 << 60 << 88 << 90 << false;
        // Level 4 shares level 3's factors and limit but reaches down to 5 x 5 = 25, below level
        // 3's 60.
        QTest::newRow("level 4") << 4 << 5 << 19 << 25 << 88 << 90 << true;
    }
    void levelBounds()
    {
        QFETCH(int, livello);
        QFETCH(int, fattoreMinimo);
        QFETCH(int, fattoreMassimo);
        QFETCH(int, prodottoMinimo);
        QFETCH(int, prodottoMassimo);
        QFETCH(int, limite);
        QFETCH(bool, primoLivello);
        // Every sign pattern, so both compared numbers are exercised.
        Generatore g(7, 12, livello);
        // The seed depends on the level, so each row replays its own fixed sequence; the checks
        // below need both ends of the product range to be hit within 20000 lines.
        SystemRandom random(livello * 7919u);
        int minimoVisto = 1000;
        int massimoVisto = 0;
        int righePrimoLivello = 0;
        for (int i = 0; i < 20000; ++i) {
            g.schede.rigaCorrente = 1 + i % 60;
            generaRigaScheda(g.config, g.stato, g.schede, random);
            const int a = g.stato.termine1;
            const int b = g.stato.termine2;
            const int k = g.schede.scartoConfronto;
            // The offset stays within 1..3, and the product plus it never passes the level's
            // limit.
            QVERIFY(k >= 1 && k <= 3);
            QVERIFY2(a * b + k <= limite, qPrintable(QStringLiteral("%1 x %2 + %3").arg(a).arg(b).arg(k)));
            QVERIFY(g.schede.numeroConfronto >= 0 && g.schede.numeroConfronto <= limite);
            // Every line belongs to its own level, factors and product in the
            // level's range, or at level 4 it is a whole level-1 line.
            const bool delLivello = a >= fattoreMinimo && a <= fattoreMassimo && b >= fattoreMinimo
                && b <= fattoreMassimo && a * b >= prodottoMinimo;
            if (!delLivello) {
                // A stray line must obey level 1 whole: factors 1..10 and product plus its own
                // offset within 30.
                const bool rigaPrimoLivello = a >= 1 && a <= 10 && b >= 1 && b <= 10 && a * b + k <= 30;
                QVERIFY2(primoLivello && rigaPrimoLivello, qPrintable(QStringLiteral("%1 x %2").arg(a).arg(b)));
                ++righePrimoLivello;
                continue;
            }
            minimoVisto = std::min(minimoVisto, a * b);
            massimoVisto = std::max(massimoVisto, a * b);
        }
        // Equality, not just a bound: both extremes of the level must show up, and level-1 lines
        // drawn at level 4 are kept out of them.
        QCOMPARE(minimoVisto, prodottoMinimo);
        QCOMPARE(massimoVisto, prodottoMassimo);
        // Levels 1 to 3 must draw no stray line, and level 4 must draw at least one.
        QCOMPARE(righePrimoLivello > 0, primoLivello);
    }

    // 6 x 10 = 60 fits level 2, but 60 plus any offset does not: the line is
    // drawn again within level 2, with its own offset.
    void levelTwoDrawsAgainWithinTheLevel()
    {
        // The range 1..1 fixes pattern 1 from the 0.0 draw.
        Generatore g(1, 1, 2);
        g.schede.rigaCorrente = 3;
        // The first attempt, 6, 10 and offset 1, gives 61 > 60; the retry, 5, 8 and offset 3,
        // gives 43.
        ScriptedRandom random({0.0, scelta(6, 5, 14), scelta(10, 5, 14), scelta(1, 1, 3), scelta(5, 5, 14),
                               scelta(8, 5, 14), scelta(3, 1, 3)});
        generaRigaScheda(g.config, g.stato, g.schede, random);
        // Seven draws: the pattern is drawn once, and only the factors and offset are drawn again.
        QCOMPARE(random.drawsTaken(), 7);
        QCOMPARE(g.stato.termine1, 5);
        QCOMPARE(g.stato.termine2, 8);
        QCOMPARE(g.schede.scartoConfronto, 3);
        QCOMPARE(g.schede.righeAlunni[3], testo("_5_x__8_=__."));
    }

    // 9 x 10 = 90 fits level 4, but 90 plus any offset does not: a level-1
    // line is drawn instead, with the level-1 ranges and its own offset.
    void levelFourDrawsALevelOneLine()
    {
        Generatore g(1, 1, 4);
        g.schede.rigaCorrente = 4;
        // The first factors come from 5..19, the retry from level 1's 1..10: 9 x 10 + 1 = 91 > 90,
        // then 3 x 7 + 2 = 23 <= 30.
        ScriptedRandom random({0.0, scelta(9, 5, 19), scelta(10, 5, 19), scelta(1, 1, 3), scelta(3, 1, 10),
                               scelta(7, 1, 10), scelta(2, 1, 3)});
        generaRigaScheda(g.config, g.stato, g.schede, random);
        QCOMPARE(random.drawsTaken(), 7);
        QCOMPARE(g.stato.termine1, 3);
        QCOMPARE(g.stato.termine2, 7);
        QCOMPARE(g.schede.scartoConfronto, 2);
        QCOMPARE(g.schede.righeAlunni[4], testo("_3_x__7_=__."));
    }

    // Level 1 starts again from its first draw when the offset passes 30.
    void levelOneDrawsAgain()
    {
        Generatore g(1, 1, 1);
        g.schede.rigaCorrente = 1;
        // 3 x 10 + 1 = 31 > 30 rejects the first line; 2 x 9 + 3 = 21 is kept.
        ScriptedRandom random({0.0, scelta(3, 1, 10), scelta(10, 1, 10), scelta(1, 1, 3), scelta(2, 1, 10),
                               scelta(9, 1, 10), scelta(3, 1, 3)});
        generaRigaScheda(g.config, g.stato, g.schede, random);
        QCOMPARE(g.stato.termine1, 2);
        QCOMPARE(g.stato.termine2, 9);
        QCOMPARE(g.schede.scartoConfronto, 3);
    }

    void objectiveLimitsThePatterns_data()
    {
        QTest::addColumn<int>("obiettivo");
        QTest::addColumn<QList<int>>("modelli");
        // The objective argument counts from 0, so the row named objective 1 passes 0.
        QTest::newRow("objective 1") << 0 << QList<int>{1};
        QTest::newRow("objective 2") << 1 << QList<int>{2, 3};
        QTest::newRow("objective 5") << 4 << QList<int>{7, 8, 9, 10, 11, 12};
    }
    void objectiveLimitsThePatterns()
    {
        QFETCH(int, obiettivo);
        QFETCH(QList<int>, modelli);
        Generatore g(0, 0, 0);
        impostaObiettivoSchede(g.config, obiettivo);
        // Level choice 3 sets livelloSchede 4, as choicesWriteTheSharedFields shows, so level-1
        // lines are mixed in too.
        impostaLivelloSchede(g.config, g.schede, 3);
        SystemRandom random(99);
        QSet<int> visti;
        for (int i = 0; i < 2000; ++i) {
            g.schede.rigaCorrente = 1 + i % 60;
            generaRigaScheda(g.config, g.stato, g.schede, random);
            visti.insert(g.schede.modelloScheda);
            const QString &alunni = g.schede.righeAlunni[g.schede.rigaCorrente];
            const QString &docenti = g.schede.righeDocenti[g.schede.rigaCorrente];
            // A sign pattern asks for the sign and answers with it; the others ask for a number.
            const bool segno = g.schede.modelloScheda >= 7;
            QCOMPARE(docenti.endsWith(QStringLiteral("(=)")) || docenti.endsWith(QStringLiteral("(<)"))
                         || docenti.endsWith(QStringLiteral("(>)")),
                     segno);
            // The single '.' is the blank: a number in patterns 1..6, the sign in 7..12.
            QCOMPARE(alunni.count(QLatin1Char('.')), 1);
            QCOMPARE(alunni.size(), 12);
            QCOMPARE(alunni.contains(QLatin1Char('=')), !segno);
        }
        // Over 2000 lines the patterns seen must equal the objective's set exactly: each one
        // appears, and no other.
        QCOMPARE(visti, QSet<int>(modelli.cbegin(), modelli.cend()));
    }

    void noObjectiveLeavesTheLineUntouched()
    {
        // The range 0..0 selects pattern 0, which writes no line.
        Generatore g(0, 0, 1);
        g.config.codiceOperazione = 2;
        g.stato.termine1 = 41;
        g.stato.riempimentoRiga = QStringLiteral("....");
        g.schede.rigaCorrente = 5;
        g.schede.righeAlunni[5] = QStringLiteral("alunni");
        g.schede.righeDocenti[5] = QStringLiteral("docenti");
        ScriptedRandom random({0.3});
        generaRigaScheda(g.config, g.stato, g.schede, random);
        // Only the pattern is drawn; no factors or offset follow.
        QCOMPARE(random.drawsTaken(), 1);
        QCOMPARE(g.schede.righeAlunni[5], QStringLiteral("alunni"));
        QCOMPARE(g.schede.righeDocenti[5], QStringLiteral("docenti"));
        QCOMPARE(g.stato.termine1, 41);
        // codiceOperazione still becomes 4, even though nothing else changes.
        QCOMPARE(g.config.codiceOperazione, 4);
        QCOMPARE(g.stato.riempimentoRiga, QStringLiteral("...."));
    }

    void unknownLevelDrawsNoFactors()
    {
        Generatore g(1, 1, 0);
        g.stato.termine1 = 4;
        g.stato.termine2 = 6;
        g.schede.scartoConfronto = 2;
        g.schede.rigaCorrente = 1;
        ScriptedRandom random({0.0});
        // After the pattern nothing is drawn, so the preset 4 and 6 fill the line with answer 24;
        // pattern 1 shows no offset, so the preset 2 leaves no trace.
        generaRigaScheda(g.config, g.stato, g.schede, random);
        QCOMPARE(random.drawsTaken(), 1);
        QCOMPARE(g.schede.righeAlunni[1], testo("_4_x__6_=__."));
        QCOMPARE(g.schede.righeDocenti[1], testo("_4_x__6_=__.") + setteSpazi + testo("___(24)"));
    }

    // The first line after a practice has seven blanks too, not the dot
    // leader the practice left behind, which would run into the next column.
    void spacerOfTheFirstLineAfterAPractice()
    {
        Generatore g(1, 1, 1);
        g.stato.riempimentoRiga = QStringLiteral("....................");
        ScriptedRandom random({0.0, scelta(3, 1, 10), scelta(7, 1, 10), 0.0});
        // Two lines are written from the default rigaCorrente, and both expect the same 3 x 7 line
        // from the four scripted values.
        generaScheda(g.config, g.stato, g.schede, random, 2);
        QCOMPARE(g.schede.righeDocenti[1], testo("_3_x__7_=__.") + setteSpazi + testo("___(21)"));
        QCOMPARE(g.schede.righeDocenti[2], testo("_3_x__7_=__.") + setteSpazi + testo("___(21)"));
        // rigaCorrente moves on by one per line and ends past the last written row.
        QCOMPARE(g.schede.rigaCorrente, 3);
    }

    // Lines of one sheet are independent draws, however fast they come.
    void linesOfASheetDoNotRepeat()
    {
        Generatore g(1, 12, 4);
        SystemRandom random(5);
        // A whole sheet of righePerScheda lines at level 4, with every pattern allowed.
        generaScheda(g.config, g.stato, g.schede, random, righePerScheda);
        QSet<QString> righe;
        for (int n = 1; n <= righePerScheda; ++n)
            righe.insert(g.schede.righeDocenti[n]);
        // Teacher lines carry the pattern, the factors and the answer, so more than 50 distinct
        // ones means the draws differ from line to line.
        QVERIFY2(righe.size() > 50, qPrintable(QString::number(righe.size())));
    }

    void choicesWriteTheSharedFields()
    {
        Configurazione config;
        StatoSchede schede;
        config.livello = 3;
        // Objective choice 4 selects patterns 7..12 and its title.
        impostaObiettivoSchede(config, 4);
        // Level choice 1 gives numbers 30..60 and livelloSchede 2, one above the choice.
        impostaLivelloSchede(config, schede, 1);
        QCOMPARE(config.testoObiettivo, QStringLiteral("MOLTIPLICAZIONI.2   -   CALCOLO DEL SEGNO"));
        QCOMPARE(config.modelloMinimo, 7);
        QCOMPARE(config.modelloMassimo, 12);
        QCOMPARE(config.numeroMinimo, 30);
        QCOMPARE(config.numeroMassimo, 60);
        QCOMPARE(config.testoLivello, QStringLiteral("NUMERO MASSIMO da  30 a 60"));
        QCOMPARE(schede.livelloSchede, 2);
        // The sheet level is kept apart from config.livello, which stays 3.
        QCOMPARE(config.livello, 3);
        // A later choice overwrites the text set by the earlier one.
        impostaObiettivoSchede(config, 2);
        QCOMPARE(config.testoObiettivo,
                 QStringLiteral("MOLTIPLICAZIONI.1   -   CALCOLO CASUALE DEL RISULTATO O DI UN TERMINE"));
        impostaLivelloSchede(config, schede, 3);
        QCOMPARE(config.testoLivello, QStringLiteral("NUMERO MASSIMO da  1 a 99"));
        // Choice 3 maps to livelloSchede 4 with the range 1..99.
        QCOMPARE(schede.livelloSchede, 4);
    }
};

// Runs the test slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestSchede)
#include "test_schede.moc"
