// A classroom day in fast time: practice after practice while the scripted
// clock runs through the hours and across midnight, with answers given after
// seconds, minutes or a whole night. Every recorded time and total is checked
// against the time the test itself let pass.

#include "support/fixture.h"

#include "model/flusso.h"
#include "model/generazione.h"
#include "model/testi.h"
#include "model/valutazione.h"

#include <QtTest>

#include <cmath>

class TestGiornata : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void operazioneAttraversoLaMezzanotte_data();
    void operazioneAttraversoLaMezzanotte();
    void dueGiorniDiEsercitazioni();
};

namespace {
constexpr double giorno = 86400.0;

// Something the pupil types that is not the expected answer.
QString rispostaSbagliata(const StatoEsercitazione &stato, int tentativo)
{
    const QString attesa = Trim(stato.rispostaAttesa);
    if (stato.modelloCorrente >= 7) {
        const QString segni[] = {QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">")};
        for (int i = 0; i < 3; ++i) {
            const QString &s = segni[(tentativo + i) % 3];
            if (s != attesa)
                return s;
        }
    }
    return N(attesa.toInt() + 1 + tentativo);
}

QString codaTempo(int secondi)
{
    return QStringLiteral("(s.") + (secondi < 10 ? QStringLiteral(" ") : QString()) + N(secondi) + QStringLiteral(")");
}
} // namespace

void TestGiornata::operazioneAttraversoLaMezzanotte_data()
{
    QTest::addColumn<double>("inizio");
    QTest::addColumn<double>("durata");
    QTest::addColumn<int>("secondi");
    QTest::addColumn<QString>("parziale");

    QTest::newRow("half a second before midnight, answered after one") << 86399.5 << 1.0 << 1 << " 1";
    QTest::newRow("ten seconds before midnight, answered after thirty") << 86390.0 << 30.0 << 30 << " 30";
    QTest::newRow("shown exactly at midnight") << 0.0 << 5.75 << 5 << " 5";
    QTest::newRow("answered exactly at midnight") << 86340.0 << 60.0 << 60 << " 60";
    QTest::newRow("over the hour") << 3599.0 << 2.0 << 2 << " 2";
    QTest::newRow("left open from 15:00 to 8:00") << 54000.0 << 61200.0 << 61200 << "99";
    QTest::newRow("left open from 23:00 to 22:59") << 82800.0 << 86340.0 << 86340 << "99";
}

void TestGiornata::operazioneAttraversoLaMezzanotte()
{
    QFETCH(double, inizio);
    QFETCH(double, durata);
    QFETCH(int, secondi);
    QFETCH(QString, parziale);

    Fixture f;
    f.scegli(0, 0);
    StatoEsercitazione &stato = f.sessione.stato;
    QString segnoEsito;
    iniziaEsercitazione(stato);
    stato.secondiTotali = 950; // earlier operations of the practice

    f.clock.set(inizio);
    QVERIFY(contaNuovaOperazione(stato));
    QVERIFY(generaOperazione(f.sessione.config, stato, f.random, f.clock));
    f.clock.advance(durata);
    stato.rispostaData = Trim(stato.rispostaAttesa);
    QVERIFY(verificaRisposta(stato, segnoEsito, f.clock));

    QCOMPARE(stato.secondiParziali, double(secondi));
    QCOMPARE(stato.testoSecondi, S(secondi));
    QCOMPARE(testoTempoParziale(stato), parziale);
    QCOMPARE(stato.secondiTotali, 950.0 + secondi);
    QCOMPARE(stato.righeEsercizi[1], S(950 + secondi));
    QCOMPARE(testoTempoTotale(stato), 950 + secondi >= 999 ? QStringLiteral("999") : S(950 + secondi));
    QVERIFY2(stato.righeOperazioni[1].endsWith(QStringLiteral(" ") + codaTempo(secondi)),
             qPrintable(stato.righeOperazioni[1]));
}

// Forty-eight hours from 22:00, practices of 20 operations back to back: right
// answers, wrong ones, the solution shown, operations skipped; pauses of
// seconds, minutes, an hour, and one overnight pause per day.
void TestGiornata::dueGiorniDiEsercitazioni()
{
    Fixture f;
    f.scegli(5, 3);
    f.sessione.config.codiceOperazione = 7;
    StatoEsercitazione &stato = f.sessione.stato;
    SystemRandom caso(4711);   // the program's draws
    SystemRandom alunno(1789); // the pupil's behaviour

    // Clock positions stay multiples of 1/8 s, so every sum is exact.
    auto pausa = [&]() {
        const int tipo = drawBetween(alunno, 0, 99);
        if (tipo < 85)
            return drawBetween(alunno, 0, 8 * 40) / 8.0;
        if (tipo < 98)
            return drawBetween(alunno, 8 * 40, 8 * 300) / 8.0;
        return drawBetween(alunno, 8 * 300, 8 * 3600) / 8.0;
    };

    const double inizioGiornata = 22 * 3600.0;
    f.clock.set(inizioGiornata);
    double trascorso = 0;
    double prossimaNotte = 16 * 3600.0; // 14:00 of the first day
    int mezzanotti = 0;
    QString segnoEsito;
    int esercitazioni = 0;
    int operazioniTimed = 0;

    auto avanza = [&](double secondi) {
        const double prima = f.clock.secondsSinceMidnight();
        f.clock.advance(secondi);
        trascorso += secondi;
        if (prima + secondi >= giorno)
            ++mezzanotti;
    };

    while (trascorso < 2 * giorno) {
        iniziaEsercitazione(stato);
        ++esercitazioni;
        int esatte = 0;
        int errate = 0;
        double totale = 0;
        for (int n = 1; n <= operazioniPerEsercitazione; ++n) {
            QVERIFY(contaNuovaOperazione(stato));
            QCOMPARE(stato.operazioniEseguite, n);
            QVERIFY(generaOperazione(f.sessione.config, stato, caso, f.clock));
            const QString presentata = stato.righeOperazioni[n];
            QCOMPARE(stato.inizioOperazione, f.clock.secondsSinceMidnight());

            double durata = 0;
            const int errori = drawBetween(alunno, 0, 9) < 7 ? 0 : drawBetween(alunno, 1, 3);
            for (int e = 0; e < errori; ++e) {
                const double p = pausa();
                avanza(p);
                durata += p;
                stato.rispostaData = rispostaSbagliata(stato, e);
                QVERIFY(!verificaRisposta(stato, segnoEsito, f.clock));
                ++errate;
            }
            const int esito = drawBetween(alunno, 0, 9); // 0: skipped, 1-2: solution shown, else right
            if (esito == 0)
                continue; // "Avanti": no answer and no time
            // Once a day the pupil leaves an operation open overnight.
            double p = pausa();
            if (trascorso + p >= prossimaNotte) {
                p += 15 * 3600.0;
                prossimaNotte += giorno;
            }
            avanza(p);
            durata += p;
            const int secondi = int(std::floor(durata));
            if (esito <= 2) {
                mostraSoluzione(stato, f.clock);
                QVERIFY(stato.righeOperazioni[n].endsWith(stato.rispostaAttesa + QStringLiteral("°  ")
                                                          + stato.riempimentoRiga + codaTempo(secondi)));
            } else {
                stato.rispostaData = Trim(stato.rispostaAttesa);
                QVERIFY(verificaRisposta(stato, segnoEsito, f.clock));
                ++esatte;
                QVERIFY(stato.righeOperazioni[n].endsWith(stato.rispostaData + QStringLiteral("  ")
                                                          + stato.riempimentoRiga + QStringLiteral(" ")
                                                          + codaTempo(secondi)));
            }
            ++operazioniTimed;
            totale += secondi;
            QVERIFY2(stato.righeOperazioni[n].startsWith(presentata), qPrintable(stato.righeOperazioni[n]));
            QCOMPARE(stato.secondiParziali, double(secondi));
            QCOMPARE(testoTempoParziale(stato), secondi >= 99 ? QStringLiteral("99") : S(secondi));
            QCOMPARE(stato.secondiTotali, totale);
            QCOMPARE(stato.righeEsercizi[1], S(int(totale)));
            QCOMPARE(testoTempoTotale(stato), totale >= 999 ? QStringLiteral("999") : S(int(totale)));
            QCOMPARE(stato.risposteEsatte, esatte);
            QCOMPARE(stato.risposteErrate, errate);
        }
        QVERIFY(esercitazioneFinita(stato));
        ricominciaEsercitazione(stato);
        QCOMPARE(stato.secondiTotali, 0.0);
        QCOMPARE(stato.righeEsercizi[1], QString());
    }
    // The run did cross midnight on both nights and the clock agrees with the
    // time the test let pass.
    QVERIFY(mezzanotti >= 2);
    QCOMPARE(f.clock.secondsSinceMidnight(), std::fmod(inizioGiornata + trascorso, giorno));
    qInfo("%d practices, %d timed operations, %d midnights", esercitazioni, operazioniTimed, mezzanotti);
}

QTEST_GUILESS_MAIN(TestGiornata)
#include "test_giornata.moc"
