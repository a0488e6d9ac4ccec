#include "model/configurazione.h"
#include "model/flusso.h"
#include "model/presentazione.h"
#include "model/stato.h"
#include "model/testi.h"
#include "model/valutazione.h"
#include "platform/clock.h"
#include "platform/randomsource.h"
#include "platform/testdoubles/manualclock.h"
#include "platform/testdoubles/scriptedrandom.h"

#include <QtTest>

namespace {
// Addition pattern 2 with a = 7, b = 12, presented at the clock's time: "?" + 12 = 19.
StatoEsercitazione addizione7piu12(const ManualClock &clock)
{
    StatoEsercitazione stato;
    iniziaEsercitazione(stato);
    stato.operazioniEseguite = 1;
    stato.termine1 = 7;
    stato.termine2 = 12;
    stato.somma = 19;
    stato.testoTermine1 = N(7);
    stato.testoTermine2 = N(12);
    stato.testoSomma = N(19);
    Configurazione config;
    impostaObiettivo(config, 1); // patterns 2 and 3; a draw of 0 gives 2
    // The only draw is 0.0, which picks the first of the objective's two patterns.
    ScriptedRandom random({0.0});
    // Writes the line's start into righeOperazioni[1] and takes the operation's start from the
    // clock. The timing tests rely on this: the start they read back is the ManualClock's starting
    // reading.
    presentaOperazione(Operazione::Addizione, config, stato, random, clock);
    return stato;
}

// Stores the answer the way the keypad would and returns verificaRisposta's result. The sign text
// that verificaRisposta writes is dropped.
bool verifica(StatoEsercitazione &stato, const QString &risposta, const Clock &clock)
{
    QString segnoEsito;
    stato.rispostaData = risposta;
    return verificaRisposta(stato, segnoEsito, clock);
}
} // namespace

// Each slot builds its own state and clock, so no test depends on another.
class TestValutazione : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wrongThenRight()
    {
        ManualClock clock(1000);
        StatoEsercitazione stato = addizione7piu12(clock);
        // Before any answer, the line ends at "r." and the hidden first number shows as ".".
        QCOMPARE(stato.righeOperazioni[1], QStringLiteral("  . +  12 =  19   r."));

        QString segnoEsito;
        stato.rispostaData = QStringLiteral("8");
        // A wrong answer is appended right-aligned in three columns with "* " after it, so "8"
        // adds "  8* ".
        QVERIFY(!verificaRisposta(stato, segnoEsito, clock));
        QCOMPARE(segnoEsito, QStringLiteral("* "));
        QCOMPARE(stato.righeOperazioni[1], QStringLiteral("  . +  12 =  19   r.  8* "));
        QCOMPARE(stato.risposteErrate, 1);

        // A reading of 12.7 s shows as 12 in both the line and the partial time, so the fraction
        // is dropped, not rounded.
        clock.advance(12.7);
        stato.rispostaData = QStringLiteral("7");
        QVERIFY(verificaRisposta(stato, segnoEsito, clock));
        QCOMPARE(segnoEsito, QStringLiteral("  "));
        // A right answer ends the line with the answer, padding dots and " (s.N)", after the wrong
        // attempts already logged.
        QCOMPARE(stato.righeOperazioni[1], QStringLiteral("  . +  12 =  19   r.  8*   7  ............. (s.12)"));
        QCOMPARE(stato.risposteEsatte, 1);
        QCOMPARE(stato.risposteErrate, 1);
        QCOMPARE(testoTempoParziale(stato), QStringLiteral(" 12"));
        QCOMPARE(stato.righeEsercizi[1], QStringLiteral(" 12"));
    }

    void solutionShownByTheHelp()
    {
        ManualClock clock(1000);
        StatoEsercitazione stato = addizione7piu12(clock);
        // The wrong attempt comes first, so the shown solution follows a logged "8* ".
        QVERIFY(!verifica(stato, QStringLiteral("8"), clock));
        clock.advance(5);
        // The solution is marked "°". Unlike a right answer, its time has no leading space: "(s.
        // 5)".
        mostraSoluzione(stato, clock);
        QCOMPARE(stato.righeOperazioni[1], QStringLiteral("  . +  12 =  19   r.  8*   7°  .............(s. 5)"));
        // Showing the solution counts as neither right nor wrong, so only the earlier wrong
        // attempt stays counted.
        QCOMPARE(stato.risposteEsatte, 0);
        QCOMPARE(stato.risposteErrate, 1);
        QCOMPARE(stato.testoSecondi, QStringLiteral(" 5"));
        // The seconds text and its padding are kept apart: " 5" and one space to fill its place.
        QCOMPARE(stato.spazioSecondi, QStringLiteral(" "));
        QCOMPARE(stato.secondiTotali, 5.0);
    }

    // The expected answer may carry S-form padding. The given answer is compared as trimmed text,
    // not as a number.
    void answersCompareAsTrimmedText_data()
    {
        QTest::addColumn<QString>("attesa");
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("esatta");
        QTest::newRow("S form against typed digits") << " 7"
                                                     << "7" << true;
        // The comparison is textual, so "07" fails against "7" even though both are the number 7.
        QTest::newRow("leading zero") << "7"
                                      << "07" << false;
        QTest::newRow("other number") << " 24"
                                      << "42" << false;
        QTest::newRow("same sign") << "<"
                                   << "<" << true;
        QTest::newRow("other sign") << "<"
                                    << "=" << false;
    }
    void answersCompareAsTrimmedText()
    {
        QFETCH(QString, attesa);
        QFETCH(QString, data);
        QFETCH(bool, esatta);
        ManualClock clock;
        StatoEsercitazione stato;
        stato.operazioniEseguite = 1;
        stato.rispostaAttesa = attesa;
        QCOMPARE(verifica(stato, data, clock), esatta);
        QCOMPARE(stato.risposteEsatte, esatta ? 1 : 0);
        QCOMPARE(stato.risposteErrate, esatta ? 0 : 1);
    }

    // Correct answers put " (s." in column 44 and shown solutions "(s." right
    // under its "(", whatever the length of the line's start up to 38.
    void timesLineUp()
    {
        ManualClock clock;
        // The two line starts are 12 and 20 characters long, so the padding dots must make up a
        // different length each time.
        for (const QString &inizio : {QStringLiteral(" 4 x  6 = . "), QStringLiteral("  . +  12 =  19   r.")}) {
            StatoEsercitazione giusta;
            giusta.operazioniEseguite = 1;
            giusta.righeOperazioni[1] = inizio;
            giusta.rispostaAttesa = QStringLiteral(" 24");
            QVERIFY(verifica(giusta, QStringLiteral("24"), clock));
            // Index 43 is column 44 counted from one. Every right-answer line ends there, whatever
            // its start.
            QCOMPARE(giusta.righeOperazioni[1].indexOf(QLatin1String(" (s.")), 43);

            StatoEsercitazione aiutata;
            aiutata.operazioniEseguite = 1;
            aiutata.righeOperazioni[1] = inizio;
            aiutata.rispostaAttesa = QStringLiteral("=");
            // The solution path here has no presentation to fill the padding fields, so they are
            // computed from the state's texts first.
            calcolaSpazi(aiutata);
            mostraSoluzione(aiutata, clock);
            QCOMPARE(aiutata.righeOperazioni[1].indexOf(QLatin1String("(s.")), 44);
        }
    }

    void longLineGetsNoDots()
    {
        ManualClock clock;
        StatoEsercitazione stato;
        stato.operazioniEseguite = 1;
        // A 40-character start already reaches past where the time column would begin.
        stato.righeOperazioni[1] = QString(40, QLatin1Char('x'));
        stato.rispostaAttesa = QStringLiteral("5");
        // Starting the stopwatch at the current reading makes the time 0.
        stato.inizioCronometro = clock.monotonicSeconds();
        QVERIFY(verifica(stato, QStringLiteral("5"), clock));
        // With no room left, no dots are added: just the answer in three columns, two spaces and "
        // (s. 0)".
        QCOMPARE(stato.righeOperazioni[1], QString(40, QLatin1Char('x')) + QStringLiteral("  5   (s. 0)"));
    }

    void threeWrongAttemptsAreAllLogged()
    {
        ManualClock clock(100);
        StatoEsercitazione stato = addizione7piu12(clock);
        // Each wrong attempt keeps its own three-column slot, so "1", "22" and "333" line up as "
        // 1*  22* 333* ".
        for (const char *sbagliata : {"1", "22", "333"})
            QVERIFY(!verifica(stato, QString::fromLatin1(sbagliata), clock));
        QCOMPARE(stato.risposteErrate, 3);
        QCOMPARE(stato.righeOperazioni[1], QStringLiteral("  . +  12 =  19   r.  1*  22* 333* "));
        QCOMPARE(stato.righeOperazioni[1].count(QLatin1String("* ")), 3);
    }

    void displayCaps()
    {
        ManualClock clock(0);
        StatoEsercitazione stato;
        iniziaEsercitazione(stato);
        stato.operazioniEseguite = 1;
        stato.rispostaAttesa = QStringLiteral("9");
        stato.inizioCronometro = clock.monotonicSeconds();
        // After 120.4 s, the partial time text is capped at two characters, "99". The log line
        // still shows the full "(s.120)".
        clock.advance(120.4);
        QVERIFY(verifica(stato, QStringLiteral("9"), clock));
        QCOMPARE(testoTempoParziale(stato), QStringLiteral("99"));
        QVERIFY(stato.righeOperazioni[1].endsWith(QLatin1String("(s.120)")));
        QCOMPARE(testoTempoTotale(stato), QStringLiteral(" 120"));

        // The total is set directly to 990, so one more 15 s answer goes past the three-character
        // cap.
        stato.secondiTotali = 990;
        stato.operazioniEseguite = 2;
        stato.inizioCronometro = clock.monotonicSeconds();
        clock.advance(15);
        QVERIFY(verifica(stato, QStringLiteral("9"), clock));
        QCOMPARE(testoTempoTotale(stato), QStringLiteral("999"));
        QCOMPARE(stato.righeEsercizi[1], QStringLiteral(" 1005"));
    }

    // An operation shown before midnight and answered after it.
    void acrossMidnight()
    {
        // 86395.5 is 4.5 s before the day's 86400 s end. After 20 s, the wall reading has wrapped
        // to about 15.5.
        ManualClock clock(86395.5);
        StatoEsercitazione stato = addizione7piu12(clock);
        clock.advance(20.0);
        QVERIFY(clock.secondsSinceMidnight() < 100);
        QVERIFY(verifica(stato, QStringLiteral("7"), clock));
        // The 20 s come from time passed. Taking the difference of the wall readings would have
        // given a negative value.
        QCOMPARE(stato.secondiParziali, 20.0);
        QCOMPARE(stato.secondiTotali, 20.0);
        QVERIFY(stato.righeOperazioni[1].endsWith(QLatin1String("(s.20)")));
    }

    // What the wall clock does while an operation is open changes nothing in
    // its seconds: they are the real time that passed. The wall-clock readings
    // themselves are kept as they were.
    void wallClockChangesKeepTheTrueSeconds_data()
    {
        // inizio is the wall reading when the operation is presented. prima and dopo are seconds
        // that pass before and after the clock is moved. spostatoA is the wall reading it is moved
        // to. secondi and parziale are the expected seconds and their partial-time text.
        QTest::addColumn<double>("inizio");
        QTest::addColumn<double>("prima");
        QTest::addColumn<bool>("spostato");
        QTest::addColumn<double>("spostatoA");
        QTest::addColumn<double>("dopo");
        QTest::addColumn<int>("secondi");
        QTest::addColumn<QString>("parziale");
        // 02:59:50, and at 03:00:05 the clock goes back to 02:00:05.
        QTest::newRow("daylight saving ends") << 10790.0 << 15.0 << true << 7205.0 << 5.0 << 20 << " 20";
        // 01:59:50, and at 02:00:05 the clock goes forward to 03:00:05.
        QTest::newRow("daylight saving starts") << 7190.0 << 15.0 << true << 10805.0 << 5.0 << 20 << " 20";
        // 3 s pass, the clock is set 49000 s back, and 9 more s pass: 3 + 9 = 12 s.
        QTest::newRow("clock set back by hand") << 50000.0 << 3.0 << true << 1000.0 << 9.0 << 12 << " 12";
        QTest::newRow("clock set forward past midnight") << 80000.0 << 3.0 << true << 200.0 << 9.0 << 12 << " 12";
        // 30 + 30 = 60 s, though the wall reading goes from 130 to 86030.
        QTest::newRow("clock set back across midnight") << 100.0 << 30.0 << true << 86000.0 << 30.0 << 60 << " 60";
        QTest::newRow("open for more than a day") << 1000.0 << 90000.0 << false << 0.0 << 0.0 << 90000 << "99";
    }
    void wallClockChangesKeepTheTrueSeconds()
    {
        QFETCH(double, inizio);
        QFETCH(double, prima);
        QFETCH(bool, spostato);
        QFETCH(double, spostatoA);
        QFETCH(double, dopo);
        QFETCH(int, secondi);
        QFETCH(QString, parziale);
        ManualClock clock(inizio);
        StatoEsercitazione stato = addizione7piu12(clock);
        QCOMPARE(stato.inizioOperazione, inizio);
        // One wrong attempt at presentation time, so the right answer closes an operation that
        // already has a logged attempt.
        QVERIFY(!verifica(stato, QStringLiteral("8"), clock));
        clock.advance(prima);
        if (spostato)
            clock.set(spostatoA);
        clock.advance(dopo);

        QVERIFY(verifica(stato, QStringLiteral("7"), clock));
        QCOMPARE(stato.secondiParziali, double(secondi));
        QCOMPARE(testoTempoParziale(stato), parziale);
        QCOMPARE(stato.secondiTotali, double(secondi));
        QCOMPARE(stato.righeEsercizi[1], S(secondi));
        QVERIFY2(stato.righeOperazioni[1].endsWith(QStringLiteral(" (s.%1)").arg(secondi)),
                 qPrintable(stato.righeOperazioni[1]));
        // The start and end kept on the operation are the wall readings as they were read, not
        // corrected.
        QCOMPARE(stato.inizioOperazione, inizio);
        QCOMPARE(stato.fineOperazione, clock.secondsSinceMidnight());
    }

    // The shown solution is timed the same way.
    void solutionShownAfterTheClocksWentBack()
    {
        // 10795 + 10 = 10805, then one hour back gives 7205, then 4 more s. The time passed is 10
        // + 4 = 14 s.
        ManualClock clock(10795);
        StatoEsercitazione stato = addizione7piu12(clock);
        clock.advance(10);
        clock.set(clock.secondsSinceMidnight() - 3600);
        clock.advance(4);
        mostraSoluzione(stato, clock);
        QCOMPARE(stato.secondiParziali, 14.0);
        QVERIFY2(stato.righeOperazioni[1].endsWith(QLatin1String("(s.14)")), qPrintable(stato.righeOperazioni[1]));
    }

    void practiceBounds()
    {
        StatoEsercitazione stato;
        stato.righeOperazioni[21] = QStringLiteral("old line 21");
        stato.righeOperazioni[5] = QStringLiteral("old line 5");
        stato.risposteEsatte = 4;
        iniziaEsercitazione(stato);
        QCOMPARE(stato.numeroEsercizio, 1);
        QCOMPARE(stato.risposteEsatte, 0);
        QVERIFY(stato.righeOperazioni[5].isEmpty());
        QCOMPARE(stato.righeOperazioni[21], QStringLiteral("old line 21"));

        // The counter may run past the 20 operations of a practice, up to the last log line. Each
        // call clears the refused-help count.
        for (int i = 1; i <= ultimaRigaLog; ++i) {
            stato.rifiutiAiuto = 2;
            QVERIFY(contaNuovaOperazione(stato));
            QCOMPARE(stato.operazioniEseguite, i);
            QCOMPARE(stato.rifiutiAiuto, 0);
            // The practice counts as finished from the 20th operation on, although more operations
            // can still be counted.
            QCOMPARE(esercitazioneFinita(stato), i >= 20);
        }
        // Past ultimaRigaLog the call refuses and the count stays at the last line.
        QVERIFY(!contaNuovaOperazione(stato));
        QCOMPARE(stato.operazioniEseguite, ultimaRigaLog);

        stato.righeEsercizi[1] = QStringLiteral(" 57");
        stato.secondiTotali = 57;
        // Restarting clears the operation count, the exercise lines and the total time, and goes
        // back to exercise 1.
        ricominciaEsercitazione(stato);
        QCOMPARE(stato.operazioniEseguite, 0);
        QCOMPARE(stato.numeroEsercizio, 1);
        QVERIFY(stato.righeEsercizi[1].isEmpty());
        QCOMPARE(stato.secondiTotali, 0.0);
    }

    void textForms()
    {
        QCOMPARE(N(7), QStringLiteral("7"));
        // S leaves one place for the sign: a space for 7 and "-" for -3.
        QCOMPARE(S(7), QStringLiteral(" 7"));
        QCOMPARE(S(-3), QStringLiteral("-3"));
        QCOMPARE(Trim(QStringLiteral("  12 ")), QStringLiteral("12"));

        StatoEsercitazione stato;
        stato.spazio1 = QStringLiteral("x");
        // For texts of one to three characters, calcolaSpazi pads to three columns: "7" gets two
        // spaces, "45" one and "123" none.
        for (const auto &[testo, pad] : {std::pair{"7", "  "}, {"45", " "}, {"123", ""}, {"", ""}}) {
            stato.testoTermine1 = QString::fromLatin1(testo);
            calcolaSpazi(stato);
            QCOMPARE(stato.spazio1, QString::fromLatin1(pad));
        }
        stato.spazio1 = QStringLiteral(" ");
        stato.testoTermine1 = QStringLiteral("1234");
        calcolaSpazi(stato);
        QCOMPARE(stato.spazio1, QStringLiteral(" ")); // kept for lengths outside 1 to 3
    }
};

// The model tests need no widgets, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestValutazione)
#include "test_valutazione.moc"
