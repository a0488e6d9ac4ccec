/*
 * Checks how an operation is presented for each of the twelve patterns: where the numbers, the
 * sign and the hidden place stand on the row, what expected answer goes into the state, and the
 * fixed-width log row. Two helpers support the tests. rigaLetta rebuilds the row from the
 * Presentazione fields, so one string covers every layout. operandi fills the state with the
 * operands and pads a generator would leave. The tests call presentaModello for a chosen pattern
 * or presentaOperazione for a drawn one. Both write the pattern, the expected answer and the log
 * row into the state, and presentaOperazione also writes the start time.
 */
#include "model/configurazione.h"
#include "model/presentazione.h"
#include "model/stato.h"
#include "model/testi.h"
#include "platform/clock.h"
#include "platform/randomsource.h"
#include "platform/testdoubles/manualclock.h"
#include "platform/testdoubles/scriptedrandom.h"

#include <QtTest>

Q_DECLARE_METATYPE(Operazione)

namespace {
// The row as the pupil reads it, left to right, one blank between the pieces.
QString rigaLetta(const Presentazione &p)
{
    // Number rows (patterns 1 to 6) place their pieces by slot index, and sign rows (7 to 12) use
    // numero4, numero6 and numero8.
    if (!p.rigaSegni()) {
        // The slot named by postoRisultato gets "?", so it marks whichever place is hidden. In add
        // 2 it is the leftmost, and the row reads "? + 12 = 19".
        QString posti[3];
        posti[int(p.postoNumero1)] = p.numero1;
        posti[int(p.postoNumero2)] = p.numero2;
        posti[int(p.postoRisultato)] = QStringLiteral("?");
        // Pieces are joined by one blank each. A number text that already has a pad keeps it, as
        // the double blank in "? x 4 =  24" shows.
        return QStringList{posti[0], p.segno, posti[1], p.uguale, posti[2]}.join(QLatin1Char(' '));
    }
    // With the operation on the left, the hidden sign sits between it and the compared number, as
    // in "7 + 12 ? 19". Otherwise the lone number comes first, as in "19 ? 7 + 12".
    if (p.operazioneASinistra)
        return QStringList{p.numero4, p.segnoOperazione, p.numero6, QStringLiteral("?"), p.numero8}.join(
            QLatin1Char(' '));
    return QStringList{p.numero4, QStringLiteral("?"), p.numero6, p.segnoOperazione, p.numero8}.join(QLatin1Char(' '));
}

// The operands and the pads their generator would leave.
StatoEsercitazione operandi(Operazione operazione, int a, int b)
{
    StatoEsercitazione stato;
    stato.operazioniEseguite = 1;
    stato.termine1 = a;
    stato.termine2 = b;
    // One blank for numbers below 10, none otherwise.
    auto pad = [](int x) { return x < 10 ? QStringLiteral(" ") : QString(); };
    // The pads follow test_generazione's checks: the difference for subtraction and the product
    // for multiplication and division.
    switch (operazione) {
    // Additions get their texts and sum instead of pads.
    case Operazione::Addizione:
        stato.somma = a + b;
        stato.testoTermine1 = N(a);
        stato.testoTermine2 = N(b);
        stato.testoSomma = N(a + b);
        break;
    case Operazione::Sottrazione:
        stato.spazio1 = pad(a);
        stato.spazio2 = pad(b);
        stato.spazioRisultato = pad(a - b);
        break;
    case Operazione::Moltiplicazione:
    case Operazione::Divisione:
        stato.spazio1 = pad(a);
        stato.spazio2 = pad(b);
        stato.spazioRisultato = pad(a * b);
        break;
    }
    return stato;
}
} // namespace

class TestPresentazione : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every pattern of every operation: a = 7, b = 12 for additions, a = 15, b = 8
    // for subtractions, a = 4, b = 6 for multiplications and divisions.
    void everyPattern_data()
    {
        QTest::addColumn<Operazione>("operazione");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("modello");
        // riga is the row as rigaLetta reads it, attesa the expected answer stored in the state,
        // and log the row written to slot 1 of the log.
        QTest::addColumn<QString>("riga");
        QTest::addColumn<QString>("attesa");
        QTest::addColumn<QString>("log");
        const auto add = Operazione::Addizione;
        const auto sot = Operazione::Sottrazione;
        const auto mol = Operazione::Moltiplicazione;
        const auto div = Operazione::Divisione;
        // In the log the hidden place shows as ".".
        QTest::newRow("add 1") << add << 7 << 12 << 1 << "7 + 12 = ?"
                               << "19"
                               << "  7 +  12 = .     r.";
        QTest::newRow("add 2") << add << 7 << 12 << 2 << "? + 12 = 19"
                               << "7"
                               << "  . +  12 =  19   r.";
        QTest::newRow("add 3") << add << 7 << 12 << 3 << "7 + ? = 19"
                               << "12"
                               << "  7 +  .  =  19   r.";
        QTest::newRow("add 4") << add << 7 << 12 << 4 << "? = 7 + 12"
                               << "19"
                               << "  . =   7 +  12   r.";
        QTest::newRow("add 5") << add << 7 << 12 << 5 << "19 = ? + 12"
                               << "7"
                               << " 19 =  .  +  12   r.";
        QTest::newRow("add 6") << add << 7 << 12 << 6 << "19 = 12 + ?"
                               << "7"
                               << " 19 =  12 +  .    r.";
        QTest::newRow("add 7") << add << 7 << 12 << 7 << "7 + 12 ? 19"
                               << "="
                               << "  7 +  12 .  19   r.";
        QTest::newRow("add 8") << add << 7 << 12 << 8 << "7 + 12 ? 18"
                               << ">"
                               << "  7 +  12 .  18   r.";
        QTest::newRow("add 9") << add << 7 << 12 << 9 << "7 + 12 ? 20"
                               << "<"
                               << "  7 +  12 .  20   r.";
        QTest::newRow("add 10") << add << 7 << 12 << 10 << "19 ? 7 + 12"
                                << "="
                                << " 19 .   7 +  12   r.";
        QTest::newRow("add 11") << add << 7 << 12 << 11 << "20 ? 7 + 12"
                                << ">"
                                << " 20 .   7 +  12   r.";
        QTest::newRow("add 12") << add << 7 << 12 << 12 << "18 ? 12 + 7"
                                << "<"
                                << " 18 .  12 +   7   r.";
        // The sum 105 passes 99, so everyPattern skips its 20-character check for this row.
        QTest::newRow("add 2, three digits") << add << 60 << 45 << 2 << "? + 45 = 105"
                                             << "60"
                                             << "  . +  45 = 105   r.";

        // Subtraction, multiplication and division store answers with a leading blank, " 7" and
        // even " 15". Addition's "19" and the sign answers have none.
        QTest::newRow("sot 1") << sot << 15 << 8 << 1 << "15 - 8 = ?"
                               << " 7"
                               << " 15 -  8 = . ";
        QTest::newRow("sot 2") << sot << 15 << 8 << 2 << "? - 7 = 8"
                               << " 15"
                               << " . - 7 =  8";
        QTest::newRow("sot 3") << sot << 15 << 8 << 3 << "15 - ? = 7"
                               << " 8"
                               << " 15 -  . =  7";
        QTest::newRow("sot 4") << sot << 15 << 8 << 4 << "? = 15 - 8"
                               << " 7"
                               << " . =  15 -  8";
        QTest::newRow("sot 5") << sot << 15 << 8 << 5 << "7 = ? - 8"
                               << " 15"
                               << "7 =  . -  8";
        QTest::newRow("sot 6") << sot << 15 << 8 << 6 << "7 = 15 - ?"
                               << " 8"
                               << " 7 =  15 - . ";
        QTest::newRow("sot 7") << sot << 15 << 8 << 7 << "15 - 7 ? 8"
                               << "="
                               << " 15 - 7 .  8";
        QTest::newRow("sot 8") << sot << 15 << 8 << 8 << "15 - 8 ? 8"
                               << "<"
                               << " 15 - 8 .  8";
        // Pattern 9 subtracts one less than the difference: 15 - 8 = 7, so 15 - 6 = 9, and 9 > 8.
        QTest::newRow("sot 9") << sot << 15 << 8 << 9 << "15 - 6 ? 8"
                               << ">"
                               << " 15 - 6 .  8";
        QTest::newRow("sot 10") << sot << 15 << 8 << 10 << "7 ? 15 - 8"
                                << "="
                                << "7 .  15 -  8";
        QTest::newRow("sot 11") << sot << 15 << 8 << 11 << "8 ? 15 - 8"
                                << ">"
                                << "8 .  15 -  8";
        QTest::newRow("sot 12") << sot << 15 << 8 << 12 << "6 ? 15 - 8"
                                << "<"
                                << "6 .  15 -  8";
        // 9 - 8 = 1, so the subtrahend drops to 0 and the row reads "9 - 0 ? 8".
        QTest::newRow("sot 9, difference 1") << sot << 9 << 8 << 9 << "9 - 0 ? 8"
                                             << ">"
                                             << " 9 -  0 .  8";

        QTest::newRow("mol 1") << mol << 4 << 6 << 1 << "4 x 6 = ?"
                               << " 24"
                               << " 4 x  6 = . ";
        QTest::newRow("mol 2") << mol << 4 << 6 << 2 << "? x 4 =  24"
                               << "6"
                               << " . x  4 =  24";
        QTest::newRow("mol 3") << mol << 4 << 6 << 3 << "4 x ? = 24"
                               << " 6"
                               << " 4 x  . = 24";
        QTest::newRow("mol 4") << mol << 4 << 6 << 4 << "24 = ? x 6"
                               << " 4"
                               << "24 =  . x  6";
        QTest::newRow("mol 5") << mol << 4 << 6 << 5 << "24 = 6 x ?"
                               << " 4"
                               << "24 =  6 x . ";
        QTest::newRow("mol 6") << mol << 4 << 6 << 6 << "? = 4 x  6"
                               << " 24"
                               << " . =  4 x   6";
        QTest::newRow("mol 7") << mol << 4 << 6 << 7 << "4 x 6 ? 24"
                               << "="
                               << " 4 x  6 . 24";
        QTest::newRow("mol 8") << mol << 4 << 6 << 8 << "4 x 6 ? 23"
                               << ">"
                               << " 4 x  6 . 23";
        QTest::newRow("mol 9") << mol << 4 << 6 << 9 << "3 x 6 ? 24"
                               << "<"
                               << " 3 x  6 . 24";
        QTest::newRow("mol 10") << mol << 4 << 6 << 10 << "24 ? 4 x 6"
                                << "="
                                << "24 .  4 x  6";
        QTest::newRow("mol 11") << mol << 4 << 6 << 11 << "25 ? 6 x 4"
                                << ">"
                                << "25 .  6 x  4";
        QTest::newRow("mol 12") << mol << 4 << 6 << 12 << "23 ? 4 x 6"
                                << "<"
                                << "23 .  4 x  6";
        // Pattern 9 lowers the first factor by one: 4 becomes 3 and 10 becomes 9, and the log pads
        // the now one-digit 9.
        QTest::newRow("mol 9, a = 10") << mol << 10 << 3 << 9 << "9 x 3 ? 30"
                                       << "<"
                                       << " 9 x  3 . 30";
        // Pattern 11 compares the product plus one with the swapped factors: 4 x 6 gives 25 ? 6 x
        // 4, and 12 x 3 gives 37 ? 3 x 12.
        QTest::newRow("mol 11, a = 12") << mol << 12 << 3 << 11 << "37 ? 3 x 12"
                                        << ">"
                                        << "37 .  3 x 12";

        // a = 4 and b = 6 give dividend 24, divisor 6 and quotient 4.
        QTest::newRow("div 1") << div << 4 << 6 << 1 << "24 : 6 = ?"
                               << " 4"
                               << "24 :  6 = . ";
        QTest::newRow("div 2") << div << 4 << 6 << 2 << "? : 4 = 6"
                               << " 24"
                               << " . :  4 =  6";
        QTest::newRow("div 3") << div << 4 << 6 << 3 << "24 : ? = 6"
                               << " 4"
                               << "24 :  . =  6";
        QTest::newRow("div 4") << div << 4 << 6 << 4 << "? = 24 : 6"
                               << " 4"
                               << " . = 24 :  6";
        QTest::newRow("div 5") << div << 4 << 6 << 5 << "4 = ? : 6"
                               << " 24"
                               << " 4 =  . :  6";
        QTest::newRow("div 6") << div << 4 << 6 << 6 << "4 = 24 : ?"
                               << " 6"
                               << " 4 = 24 : . ";
        QTest::newRow("div 7") << div << 4 << 6 << 7 << "24 : 4 ? 6"
                               << "="
                               << "24 :  4 .  6";
        QTest::newRow("div 8") << div << 4 << 6 << 8 << "24 : 4 ? 5"
                               << ">"
                               << "24 :  4 .  5";
        QTest::newRow("div 9") << div << 4 << 6 << 9 << "24 : 4 ? 7"
                               << "<"
                               << "24 :  4 .  7";
        QTest::newRow("div 10") << div << 4 << 6 << 10 << "4 ? 24 : 6"
                                << "="
                                << " 4 . 24 :  6";
        QTest::newRow("div 11") << div << 4 << 6 << 11 << "5 ? 24 : 6"
                                << ">"
                                << " 5 . 24 :  6";
        QTest::newRow("div 12") << div << 4 << 6 << 12 << "3 ? 24 : 6"
                                << "<"
                                << " 3 . 24 :  6";
        // Pattern 8 divides by a and compares with b minus one: 30 : 3 = 10 against 9.
        QTest::newRow("div 8, b = 10") << div << 3 << 10 << 8 << "30 : 3 ? 9"
                                       << ">"
                                       << "30 :  3 .  9";
        // Pattern 11 compares a plus one, here 8 + 1 = 9, with 24 : 3.
        QTest::newRow("div 11, a = 8") << div << 8 << 3 << 11 << "9 ? 24 : 3"
                                       << ">"
                                       << " 9 . 24 :  3";
    }
    void everyPattern()
    {
        QFETCH(Operazione, operazione);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, modello);
        QFETCH(QString, riga);
        QFETCH(QString, attesa);
        QFETCH(QString, log);
        StatoEsercitazione stato = operandi(operazione, a, b);
        const Presentazione p = presentaModello(operazione, modello, stato);
        // The pattern is echoed both in the presentation and in the state.
        QCOMPARE(p.modello, modello);
        QCOMPARE(stato.modelloCorrente, modello);
        QCOMPARE(rigaLetta(p), riga);
        QCOMPARE(stato.rispostaAttesa, attesa);
        QCOMPARE(stato.righeOperazioni[1], log);
        // The 20-character log width is asserted only for additions whose numbers all stay below
        // 100.
        if (operazione == Operazione::Addizione && a < 100 && b < 100 && a + b < 100)
            QCOMPARE(stato.righeOperazioni[1].size(), 20);
    }

    void drawnWithinTheObjective_data()
    {
        // obiettivo is the index passed to impostaObiettivo. Per the rows, index 0 allows pattern
        // 1 only, 1 allows 2 to 3, 4 allows 7 to 12, and 5 allows all twelve.
        QTest::addColumn<int>("obiettivo");
        QTest::addColumn<int>("minimo");
        QTest::addColumn<int>("massimo");
        QTest::newRow("objective 1") << 0 << 1 << 1;
        QTest::newRow("objective 2") << 1 << 2 << 3;
        QTest::newRow("objective 5") << 4 << 7 << 12;
        QTest::newRow("objective 6") << 5 << 1 << 12;
    }
    void drawnWithinTheObjective()
    {
        QFETCH(int, obiettivo);
        QFETCH(int, minimo);
        QFETCH(int, massimo);
        Configurazione config;
        impostaObiettivo(config, obiettivo);
        SystemRandom random(obiettivo);
        // presentaOperazione must copy the clock's time into stato.inizioOperazione, checked
        // against 500.25 below.
        ManualClock clock(500.25);
        QSet<int> visti;
        for (int i = 0; i < 2000; ++i) {
            // A fresh state for each draw, so nothing carries over from the last presentation.
            StatoEsercitazione stato = operandi(Operazione::Divisione, 6, 7);
            const Presentazione p = presentaOperazione(Operazione::Divisione, config, stato, random, clock);
            QVERIFY(p.modello >= minimo && p.modello <= massimo);
            // Sign rows are exactly the patterns from 7 up.
            QCOMPARE(p.rigaSegni(), p.modello >= 7);
            QCOMPARE(stato.inizioOperazione, 500.25);
            visti.insert(p.modello);
        }
        // All patterns in range turn up within 2000 draws.
        QCOMPARE(visti.size(), massimo - minimo + 1);
    }

    void emptyObjectivePresentsPatternOne()
    {
        // A default configuration sets no objective, and the presentation must fall back to
        // pattern 1 whatever value the scripted source gives.
        Configurazione config;
        ScriptedRandom random({0.3});
        ManualClock clock;
        StatoEsercitazione stato = operandi(Operazione::Moltiplicazione, 3, 5);
        const Presentazione p = presentaOperazione(Operazione::Moltiplicazione, config, stato, random, clock);
        QCOMPARE(p.modello, 1);
        // 3 x 5 = 15, stored with a leading blank like the other multiplication answers.
        QCOMPARE(stato.rispostaAttesa, QStringLiteral(" 15"));
    }
};

// Supplies main() and runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TestPresentazione)
#include "test_presentazione.moc"
