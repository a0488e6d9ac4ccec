/*
 * Checks that the operation generators keep every drawn operand inside the configured level, reach
 * the whole range, and draw factor pairs about evenly. Seeded SystemRandom sources, ScriptedRandom
 * and ManualClock make each run repeatable. A helper turns an operation code and level into a
 * Configurazione. Each test then calls generaOperazione, or a single generator, many times on one
 * StatoEsercitazione, which each draw overwrites, and reads the operands, pads and log rows back
 * from it. The tests also cover fattoPossibile against drawn and excluded pairs, unknown codes
 * that yield nothing, and odd configurations that must still end.
 */
#include "model/configurazione.h"
#include "model/generazione.h"
#include "model/stato.h"
#include "platform/clock.h"
#include "platform/randomsource.h"
#include "platform/testdoubles/manualclock.h"
#include "platform/testdoubles/scriptedrandom.h"

#include <QSet>
#include <QtTest>

namespace {
// Additions are drawn this many times so that the exact lowest and highest sums are both reached,
// which additionRanges compares with equality.
constexpr int draws = 20000;

// Codes 1, 2, 4 and 5 each pick one operation, and 3, 6 and 7 mix them, as the tests below use
// them.
Configurazione configurazione(int codice, int livello)
{
    Configurazione config;
    config.codiceOperazione = codice;
    // impostaLivello takes a zero-based index, so level 1 becomes index 0.
    impostaObiettivo(config, 5); // every pattern
    impostaLivello(config, livello - 1);
    return config;
}
} // namespace

class TestGenerazione : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A review uses a pupil's past pair only when the level could draw it:
    // every drawn pair must pass, and a pair just outside the level must not.
    void drawnPairsArePossible_data()
    {
        QTest::addColumn<int>("codice");
        QTest::addColumn<int>("livello");
        QTest::addColumn<int>("a"); // a pair the level never draws
        QTest::addColumn<int>("b");
        // Each entry, indexed by operation and then by level minus one, is a pair that level never
        // draws. For addition, level 1 allows operands 1 to 20, so 21 + 1 is out, and level 4
        // allows sums up to 98, so 50 + 49 = 99 is out.
        const int esclusi[4][4][2] = {
            {{21, 1}, {19, 21}, {20, 20}, {50, 49}}, // addition: operands, then sums
            {{5, 5}, {61, 30}, {99, 59}, {100, 1}},  // subtraction
            {{2, 16}, {5, 5}, {7, 8}, {50, 2}},      // multiplication
            {{3, 11}, {2, 14}, {2, 50}, {1, 50}},    // division
        };
        // The four single-operation codes, in the order of the table rows: codici[o] goes with
        // esclusi[o].
        const int codici[4] = {1, 2, 4, 5};
        for (int o = 0; o < 4; ++o) {
            for (int l = 1; l <= 4; ++l) {
                QTest::newRow(qPrintable(QStringLiteral("code %1, level %2").arg(codici[o]).arg(l)))
                    << codici[o] << l << esclusi[o][l - 1][0] << esclusi[o][l - 1][1];
            }
        }
    }
    void drawnPairsArePossible()
    {
        QFETCH(int, codice);
        QFETCH(int, livello);
        QFETCH(int, a);
        QFETCH(int, b);
        const Configurazione config = configurazione(codice, livello);
        // Each row gets its own repeatable seed from its code and level.
        SystemRandom random(codice * 10 + livello);
        StatoEsercitazione stato;
        const ManualClock clock;
        for (int i = 0; i < 2000; ++i) {
            // Every code in these rows is known, so the optional is dereferenced unchecked. The
            // pair is read from the state because each draw overwrites it.
            const Presentazione p = *generaOperazione(config, stato, random, clock);
            const Fatto fatto{p.operazione, stato.termine1, stato.termine2};
            QVERIFY2(fattoPossibile(config, fatto),
                     qPrintable(QStringLiteral("%1, %2").arg(fatto.termine1).arg(fatto.termine2)));
        }
        // Under a single-operation code this returns that operation, so the excluded pair is
        // checked against the right one.
        const Operazione operazione = *scegliOperazione(config, random);
        QVERIFY(!fattoPossibile(config, {operazione, a, b}));
        // Another operation is never possible under a single-operation code.
        const Operazione altra = operazione == Operazione::Addizione ? Operazione::Divisione : Operazione::Addizione;
        // The last drawn pair passed for its own operation, so only the change of operation can
        // make this fail.
        QVERIFY(!fattoPossibile(config, {altra, stato.termine1, stato.termine2}));
    }

    void additionRanges_data()
    {
        QTest::addColumn<int>("livello");
        QTest::addColumn<int>("operandoMinimo");
        QTest::addColumn<int>("operandoMassimo");
        QTest::addColumn<int>("sommaMinima");
        QTest::addColumn<int>("sommaMassima");
        // Sums need not follow from the operand range: level 1 allows operands 1 to 20 but sums
        // only from 2 (1 + 1) to 30.
        QTest::newRow("level 1") << 1 << 1 << 20 << 2 << 30;
        QTest::newRow("level 2") << 2 << 20 << 49 << 40 << 60;
        QTest::newRow("level 3") << 3 << 20 << 79 << 60 << 98;
        QTest::newRow("level 4") << 4 << 20 << 78 << 40 << 98;
    }
    void additionRanges()
    {
        QFETCH(int, livello);
        QFETCH(int, operandoMinimo);
        QFETCH(int, operandoMassimo);
        QFETCH(int, sommaMinima);
        QFETCH(int, sommaMassima);
        const Configurazione config = configurazione(1, livello);
        SystemRandom random(livello);
        StatoEsercitazione stato;
        // The start values lie outside every range, so the first draw sets both.
        int minimaVista = 1000;
        int massimaVista = 0;
        for (int i = 0; i < draws; ++i) {
            generaAddizione(config, stato, random);
            QVERIFY(stato.termine1 >= operandoMinimo && stato.termine1 <= operandoMassimo);
            QVERIFY(stato.termine2 >= operandoMinimo && stato.termine2 <= operandoMassimo);
            // The sum must match its operands, and its text must be the plain number with no pad.
            QCOMPARE(stato.somma, stato.termine1 + stato.termine2);
            QCOMPARE(stato.testoSomma, QString::number(stato.somma));
            minimaVista = std::min(minimaVista, stato.somma);
            massimaVista = std::max(massimaVista, stato.somma);
        }
        // The whole range is reached, and nothing beyond it.
        QCOMPARE(minimaVista, sommaMinima);
        QCOMPARE(massimaVista, sommaMassima);
    }

    void subtractionStaysInTheLevel_data()
    {
        QTest::addColumn<int>("livello");
        for (int l = 1; l <= 4; ++l)
            QTest::newRow(qPrintable(QStringLiteral("level %1").arg(l))) << l;
    }
    void subtractionStaysInTheLevel()
    {
        QFETCH(int, livello);
        const Configurazione config = configurazione(2, livello);
        // Seeds from 101 up keep these draws apart from additionRanges' seeds.
        SystemRandom random(100 + livello);
        StatoEsercitazione stato;
        for (int i = 0; i < draws; ++i) {
            generaSottrazione(config, stato, random);
            const int a = stato.termine1;
            const int b = stato.termine2;
            // The subtrahend is strictly smaller, so the difference is never zero or negative.
            QVERIFY(a > b);
            QVERIFY(b >= config.numeroMinimo && a <= config.numeroMassimo);
            // A single blank pads each one-digit number. For 15 - 8, spazio1 is empty while
            // spazio2 and spazioRisultato (7) are " ".
            QCOMPARE(stato.spazioRisultato, a - b < 10 ? QStringLiteral(" ") : QString());
            QCOMPARE(stato.spazio1, a < 10 ? QStringLiteral(" ") : QString());
            QCOMPARE(stato.spazio2, b < 10 ? QStringLiteral(" ") : QString());
        }
    }

    // Levels 1 and 4 keep every pair of "factors in range, none is 1, product at
    // most the maximum", each about equally often; levels 2 and 3 give products
    // inside the range instead of never ending.
    void factorsAtEveryLevel_data()
    {
        QTest::addColumn<int>("codice");
        QTest::addColumn<int>("livello");
        // Codes 4 and 5 are multiplication and division. Division must draw the same factor pairs,
        // with the product as dividend.
        for (int codice : {4, 5}) {
            for (int l = 1; l <= 4; ++l)
                QTest::newRow(qPrintable(QStringLiteral("code %1 level %2").arg(codice).arg(l))) << codice << l;
        }
    }
    void factorsAtEveryLevel()
    {
        QFETCH(int, codice);
        QFETCH(int, livello);
        const Configurazione config = configurazione(codice, livello);
        const int minimo = config.numeroMinimo;
        const int massimo = config.numeroMassimo;
        QSet<QPair<int, int>> attese;
        // Every ordered pair with both factors at least 2 and the product inside [minimo,
        // massimo]. No factor can exceed massimo.
        for (int a = 2; a <= massimo; ++a) {
            for (int b = 2; b <= massimo; ++b) {
                if (a * b <= massimo && a * b >= minimo)
                    attese.insert({a, b});
            }
        }
        // At level 1 exactly 52 such ordered pairs exist.
        if (livello == 1)
            QCOMPARE(attese.size(), 52);
        SystemRandom random(200 + livello);
        StatoEsercitazione stato;
        QHash<QPair<int, int>, int> viste;
        // About 200 draws per expected pair, so the bounds from 120 to 280 below allow a spread of
        // 40 percent either way.
        const int volte = 200 * int(attese.size());
        for (int i = 0; i < volte; ++i) {
            if (codice == 4)
                generaMoltiplicazione(config, stato, random);
            else
                generaDivisione(config, stato, random);
            const QPair<int, int> coppia{stato.termine1, stato.termine2};
            QVERIFY2(attese.contains(coppia),
                     qPrintable(QStringLiteral("%1 x %2").arg(coppia.first).arg(coppia.second)));
            ++viste[coppia];
            // The result pad follows the product: 2 x 4 = 8 gets " ", and 4 x 6 = 24 gets nothing.
            QCOMPARE(stato.spazioRisultato, coppia.first * coppia.second < 10 ? QStringLiteral(" ") : QString());
        }
        // Each draw was already in the expected set, so equal sizes mean every expected pair
        // turned up.
        QCOMPARE(viste.size(), attese.size());
        for (auto it = viste.cbegin(); it != viste.cend(); ++it)
            QVERIFY2(
                it.value() > 120 && it.value() < 280,
                qPrintable(
                    QStringLiteral("%1 x %2 seen %3 times").arg(it.key().first).arg(it.key().second).arg(it.value())));
    }

    void mixedKindsDrawEachOperation_data()
    {
        QTest::addColumn<int>("codice");
        QTest::addColumn<QList<int>>("ammesse");
        // Operations are counted by their enum value: 0 addition, 1 subtraction, 2 multiplication,
        // 3 division.
        QTest::newRow("additions and subtractions") << 3 << QList<int>{0, 1};
        QTest::newRow("multiplications and divisions") << 6 << QList<int>{2, 3};
        QTest::newRow("all four") << 7 << QList<int>{0, 1, 2, 3};
    }
    void mixedKindsDrawEachOperation()
    {
        QFETCH(int, codice);
        QFETCH(QList<int>, ammesse);
        const Configurazione config = configurazione(codice, 4);
        SystemRandom random(300 + codice);
        ManualClock clock;
        StatoEsercitazione stato;
        int conteggi[4] = {0, 0, 0, 0};
        const int volte = 8000;
        for (int i = 0; i < volte; ++i) {
            // Reset before each draw so every presentation logs into the same slot.
            stato.operazioniEseguite = 1;
            const auto p = generaOperazione(config, stato, random, clock);
            QVERIFY(p.has_value());
            ++conteggi[int(p->operazione)];
        }
        for (int op = 0; op < 4; ++op) {
            if (ammesse.contains(op)) {
                const double quota = double(conteggi[op]) / volte;
                // Each allowed operation must fall within 0.03 of an even share: 0.5 for codes 3
                // and 6, 0.25 for code 7.
                QVERIFY2(qAbs(quota - 1.0 / ammesse.size()) < 0.03, qPrintable(QString::number(quota)));
            } else {
                QCOMPARE(conteggi[op], 0);
            }
        }
    }

    void unknownCodeGeneratesNothing_data()
    {
        QTest::addColumn<int>("codice");
        // Codes outside 1 to 7 must yield no presentation.
        QTest::newRow("0") << 0;
        QTest::newRow("8") << 8;
        QTest::newRow("negative") << -4;
    }
    void unknownCodeGeneratesNothing()
    {
        QFETCH(int, codice);
        const Configurazione config = configurazione(codice, 1);
        // The scripted source supplies a fixed value, so no seed matters here.
        ScriptedRandom random({0.5});
        ManualClock clock;
        StatoEsercitazione stato;
        stato.operazioniEseguite = 1;
        QVERIFY(!generaOperazione(config, stato, random, clock).has_value());
        // Nothing is logged when the code is unknown.
        QVERIFY(stato.righeOperazioni[1].isEmpty());
    }

    // Configurations no screen produces still end, inside the arrays.
    void oddConfigurationsEnd_data()
    {
        QTest::addColumn<int>("livello");
        QTest::addColumn<int>("minimo");
        QTest::addColumn<int>("massimo");
        QTest::addColumn<int>("modelloMinimo");
        QTest::addColumn<int>("modelloMassimo");
        // Each row combines a level, a number range and a pattern range that no screen produces:
        // all zero, a single number, a prime, an upside-down range and negatives.
        QTest::newRow("nothing chosen") << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("one number") << 5 << 7 << 7 << 1 << 12;
        // No pair of factors of at least 2 gives 97, and the pattern range 13 to 20 lies above 12,
        // yet every code must still produce a presentation.
        QTest::newRow("prime range") << 0 << 97 << 97 << 13 << 20;
        QTest::newRow("upside down") << -1 << 60 << 30 << -3 << -1;
        QTest::newRow("negative") << 9 << -50 << -10 << 7 << 12;
    }
    void oddConfigurationsEnd()
    {
        QFETCH(int, livello);
        QFETCH(int, minimo);
        QFETCH(int, massimo);
        QFETCH(int, modelloMinimo);
        QFETCH(int, modelloMassimo);
        SystemRandom random(7);
        ManualClock clock;
        // Every known code is tried with the same odd configuration.
        for (int codice = 1; codice <= 7; ++codice) {
            Configurazione config;
            config.codiceOperazione = codice;
            config.livello = livello;
            config.numeroMinimo = minimo;
            config.numeroMassimo = massimo;
            config.modelloMinimo = modelloMinimo;
            config.modelloMassimo = modelloMassimo;
            StatoEsercitazione stato;
            // Three operations done, so the log row checked is slot 3.
            stato.operazioniEseguite = 3;
            for (int i = 0; i < 50; ++i) {
                const auto p = generaOperazione(config, stato, random, clock);
                QVERIFY(p.has_value());
                // Whatever modelloMinimo and modelloMassimo say, the pattern stays within 1 to 12.
                QVERIFY(p->modello >= 1 && p->modello <= 12);
                QVERIFY(!stato.rispostaAttesa.isEmpty());
                QVERIFY(!stato.righeOperazioni[3].isEmpty());
            }
        }
    }
};

// Supplies main() and runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TestGenerazione)
#include "test_generazione.moc"
