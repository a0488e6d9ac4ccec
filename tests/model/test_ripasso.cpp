/*
 * Tests the review scheduler, which reads a history of attempts (Tentativo) to find which facts
 * are due on a given day, which are weak and how many days remain before a fact's next review.
 * They also test how scegliRipasso builds a practice plan of operazioniPerEsercitazione entries:
 * due facts first, then weak ones, then draws from the level. Histories are written as compact
 * strings such as "0F 1F 4W", and facts are turned into text such as "7x8" so that plans can be
 * compared as string lists. Further tests check that a planned fact fills the practice state the
 * same way the generator does, that Esercitazione follows a plan set with impostaPiano, and that
 * saved practices become attempts.
 */
#include "model/configurazione.h"
#include "model/esercitazione.h"
#include "model/generazione.h"
#include "model/ripasso.h"
#include "model/stato.h"
#include "platform/randomsource.h"
#include "platform/registro.h"
#include "platform/testdoubles/manualclock.h"
#include "platform/testdoubles/scriptedrandom.h"

#include <QtTest>

// Needed so that Operazione can be a column in the data tables below.
Q_DECLARE_METATYPE(Operazione)

namespace {

// Day 0 of every history; each test counts its days from here.
const QDate giornoZero(2026, 3, 2);

QDate giorno(int n)
{
    return giornoZero.addDays(n);
}

// A multiplication fact, so per(7, 8) is written "7x8".
Fatto per(int a, int b)
{
    return {Operazione::Moltiplicazione, a, b};
}

// Outcomes: F fluent (1 s), L right at the threshold (3 s), S right but slow (4 s), W wrong.
Tentativo tentativo(const Fatto &fatto, int giornoTentativo, QChar esito)
{
    // W also takes 1 second; only its correctness differs from F. Every attempt is timed at 10:00
    // on its day.
    const double secondi = esito == QLatin1Char('L') ? 3.0 : esito == QLatin1Char('S') ? 4.0 : 1.0;
    return {fatto, QDateTime(giorno(giornoTentativo), QTime(10, 0)), esito != QLatin1Char('W'), secondi};
}

// "0F 1F 4W": day and outcome of each answer to one fact.
QVector<Tentativo> storiaDi(const Fatto &fatto, const QString &risposte)
{
    QVector<Tentativo> storia;
    // "11W" gives chopped(1) = "11", which is day 11, and back() = 'W'. Because of SkipEmptyParts,
    // double spaces are harmless.
    for (const QString &r : risposte.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        storia.push_back(tentativo(fatto, r.chopped(1).toInt(), r.back()));
    return storia;
}

// The tests give levels from 1, and impostaLivello takes them from 0, so livello 4 here is index
// 3.
Configurazione configurazione(int codice, int livello, int obiettivo = 5)
{
    Configurazione config;
    config.codiceOperazione = codice;
    impostaObiettivo(config, obiettivo);
    impostaLivello(config, livello - 1);
    return config;
}

QString testo(const Fatto &f)
{
    // First term, sign, second term, which is the format every expected list in this file uses.
    return QStringLiteral("%1%2%3").arg(f.termine1).arg(segnoDi(f.operazione)).arg(f.termine2);
}

QStringList testi(const QVector<Fatto> &fatti)
{
    QStringList t;
    for (const Fatto &f : fatti)
        t << testo(f);
    return t;
}

// Keeps the plan's order and picks out only the entries of one origin.
QStringList testi(const PianoRipasso &piano, Provenienza provenienza)
{
    QStringList t;
    for (const VoceRipasso &v : piano.voci) {
        if (v.provenienza == provenienza)
            t << testo(v.fatto);
    }
    return t;
}

// Checks each pair of neighbouring entries, and the failure message names the fact that was
// repeated.
void nessunaRipetizione(const PianoRipasso &piano)
{
    for (int i = 1; i < piano.voci.size(); ++i)
        QVERIFY2(piano.voci[i].fatto != piano.voci[i - 1].fatto, qPrintable(testo(piano.voci[i].fatto)));
}

// Seen at day 10, a level 4 pupil:
//   7x8  wrong at day 0                      due day 1
//   6x7  fluent days 0 and 1                 due day 4
//   5x5  wrong day 8, slow day 9             due day 10, accuracy 1/2
//   3x4  fluent day 9                        due day 10, accuracy 1
//   9x9  fluent days 0, 1, 4                 due day 11
//   8x6  wrong 2, 3, fluent 4, 5, 8          due day 15, accuracy 3/5
//   4x9  slow today                          due day 11, last answer slow
QVector<Tentativo> storiaFissa()
{
    QVector<Tentativo> storia;
    storia << storiaDi(per(7, 8), QStringLiteral("0W")) << storiaDi(per(6, 7), QStringLiteral("0F 1F"))
           << storiaDi(per(5, 5), QStringLiteral("8W 9S")) << storiaDi(per(3, 4), QStringLiteral("9F"))
           << storiaDi(per(9, 9), QStringLiteral("0F 1F 4F")) << storiaDi(per(8, 6), QStringLiteral("2W 3W 4F 5F 8F"))
           << storiaDi(per(4, 9), QStringLiteral("10S"));
    // The register hands practices in any order.
    std::reverse(storia.begin(), storia.end());
    return storia;
}

} // namespace

class TestRipasso : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Intervals grow 1, 3, 7, 21 days, then stay at 21, each counted from the day of the answer. A
    // wrong answer, or a right one over the threshold, starts again from 1 day. For example, "0F
    // 1F 4F 11W 12F 13F" is due on 12 after the wrong answer; 12F makes it due on 13, and 13F adds
    // 3 days, giving 16.
    void spacing_data()
    {
        QTest::addColumn<QString>("risposte");
        QTest::addColumn<double>("soglia");
        QTest::addColumn<int>("dovutoIl");
        QTest::newRow("first fluent: 1 day") << "0F" << 3.0 << 1;
        QTest::newRow("second: 3 days") << "0F 1F" << 3.0 << 4;
        QTest::newRow("third: 7 days") << "0F 1F 4F" << 3.0 << 11;
        QTest::newRow("fourth: 21 days") << "0F 1F 4F 11F" << 3.0 << 32;
        QTest::newRow("then 21 days again") << "0F 1F 4F 11F 32F" << 3.0 << 53;
        // The third fluent answer comes on day 9 instead of 4, and 9 + 7 = 16.
        QTest::newRow("late answer counts from its day") << "0F 1F 9F" << 3.0 << 16;
        QTest::newRow("wrong: next day") << "0F 1F 4F 11W" << 3.0 << 12;
        QTest::newRow("after a wrong one, from the start") << "0F 1F 4F 11W 12F 13F" << 3.0 << 16;
        QTest::newRow("slow right: next day") << "0F 1F 4S" << 3.0 << 5;
        QTest::newRow("slow right: from the start") << "0F 1F 4S 5F" << 3.0 << 6;
        QTest::newRow("at the threshold is fluent") << "0L 1L" << 3.0 << 4;
        QTest::newRow("the teacher's threshold") << "0S 1S" << 5.0 << 4;
        // The two extra answers on day 0 come before the fact is due, so day 1 is still the second
        // step, and 1 + 3 = 4.
        QTest::newRow("early answers do not move it on") << "0F 0F 0F 1F" << 3.0 << 4;
        // The fact was due on day 4, but the wrong answer on day 2 resets the interval to 1 day,
        // so it is due on 3.
        QTest::newRow("an early wrong one still counts") << "0F 1F 2W" << 3.0 << 3;
    }
    // Histories are reversed because the order of the input must not matter. The day before the
    // due day, nothing is due and 1 day is left. On the due day the fact is due with 0 days left,
    // and two days later the result is -2, which is how an overdue fact is counted.
    void spacing()
    {
        QFETCH(QString, risposte);
        QFETCH(double, soglia);
        QFETCH(int, dovutoIl);
        const Fatto fatto = per(7, 8);
        QVector<Tentativo> storia = storiaDi(fatto, risposte);
        std::reverse(storia.begin(), storia.end());

        QVERIFY(fattiDovuti(storia, giorno(dovutoIl - 1), soglia).isEmpty());
        QCOMPARE(contaDovuti(storia, giorno(dovutoIl - 1), soglia), 0);
        QCOMPARE(giorniAlProssimoRipasso(storia, fatto, giorno(dovutoIl - 1), soglia), std::optional<int>(1));

        QCOMPARE(fattiDovuti(storia, giorno(dovutoIl), soglia), QVector<Fatto>{fatto});
        QCOMPARE(contaDovuti(storia, giorno(dovutoIl), soglia), 1);
        QCOMPARE(giorniAlProssimoRipasso(storia, fatto, giorno(dovutoIl), soglia), std::optional<int>(0));
        QCOMPARE(giorniAlProssimoRipasso(storia, fatto, giorno(dovutoIl + 2), soglia), std::optional<int>(-2));
    }

    // Called without a threshold, so the default threshold applies. Due facts come out in order of
    // due day; 5x5 and 3x4 share day 10, and 5x5 comes first with the lower accuracy. Weak facts
    // come out in rising accuracy, and the fluent 6x7, 3x4 and 9x9 are left out.
    void dueAndWeakFacts()
    {
        QVector<Tentativo> storia = storiaFissa();
        storia << Tentativo{per(2, 3), QDateTime(), false, 1.0}; // no time: left out
        QCOMPARE(testi(fattiDovuti(storia, giorno(10))), QStringList({"7x8", "6x7", "5x5", "3x4"}));
        QCOMPARE(contaDovuti(storia, giorno(10)), 4);
        QCOMPARE(testi(fattiDeboli(storia)), QStringList({"7x8", "5x5", "8x6", "4x9"}));

        // 8x6 is due on day 15 and today is day 10, so 5 days are left.
        QCOMPARE(giorniAlProssimoRipasso(storia, per(8, 6), giorno(10)), std::optional<int>(5));
        // A fact with no attempts has no next review.
        QCOMPARE(giorniAlProssimoRipasso(storia, per(2, 2), giorno(10)), std::nullopt);
        QVERIFY(fattiDovuti({}, giorno(10)).isEmpty());
        QVERIFY(fattiDeboli({}).isEmpty());
    }

    // Both facts have three right answers and one wrong one on the same day. Only 7x8 ends with
    // the wrong answer, so weakness depends on the order of answers within one practice and not
    // only on how many were right.
    void answersOfOnePracticeKeepTheirOrder()
    {
        // The register gives every answer of a practice the practice's time.
        QVector<Tentativo> storia = storiaDi(per(7, 8), QStringLiteral("0F 0F 0F 0W"));
        storia << storiaDi(per(6, 7), QStringLiteral("0W 0F 0F 0F"));
        QCOMPARE(testi(fattiDeboli(storia)), QStringList{"7x8"});
    }

    void planPutsDueFirstThenWeakThenDraws()
    {
        // A fixed seed keeps the drawn part of the plan the same on each run.
        SystemRandom random(7);
        const PianoRipasso piano = scegliRipasso(storiaFissa(), giorno(10), 3.0, configurazione(4, 4), random);
        // The history has facts of this level, so a plan is built.
        QVERIFY(!piano.senzaStoria);
        QCOMPARE(piano.voci.size(), operazioniPerEsercitazione);
        QStringList inizio;
        for (int i = 0; i < 6; ++i)
            inizio << testo(piano.voci[i].fatto);
        // The four due facts, then the two weak ones; 7x8 and 5x5 are weak too, but they are not
        // taken twice.
        QCOMPARE(inizio, QStringList({"7x8", "6x7", "5x5", "3x4", "8x6", "4x9"}));
        QCOMPARE(testi(piano, Provenienza::Dovuto), QStringList({"7x8", "6x7", "5x5", "3x4"}));
        QCOMPARE(testi(piano, Provenienza::Debole), QStringList({"8x6", "4x9"}));
        // The 14 drawn entries fill the rest of the practice.
        QCOMPARE(testi(piano, Provenienza::Estratto).size(), 14);
        nessunaRipetizione(piano);
    }

    // At most 14 entries are reviewed: due facts are taken first up to 14, and weak ones only fill
    // what is left. So 20 due give 14 and 0, and 10 and 10 give 10 and 4.
    void shareOfTheReview_data()
    {
        QTest::addColumn<int>("dovuti");
        QTest::addColumn<int>("deboli");
        QTest::addColumn<int>("sceltiDovuti");
        QTest::addColumn<int>("sceltiDeboli");
        QTest::newRow("many due") << 20 << 0 << 14 << 0;
        QTest::newRow("due and weak beyond the share") << 10 << 10 << 10 << 4;
        QTest::newRow("few") << 5 << 3 << 5 << 3;
        QTest::newRow("one due") << 1 << 0 << 1 << 0;
        QTest::newRow("weak only") << 0 << 2 << 0 << 2;
    }
    void shareOfTheReview()
    {
        QFETCH(int, dovuti);
        QFETCH(int, deboli);
        QFETCH(int, sceltiDovuti);
        QFETCH(int, sceltiDeboli);
        // Due fact i was missed on day i, so the lower i, the more overdue; a
        // weak fact is not due on day 25 and right in two of three.
        QVector<Tentativo> storia;
        QStringList attesi;
        for (int i = 0; i < dovuti; ++i) {
            storia << storiaDi(per(2, 10 + i), QStringLiteral("%1W").arg(i));
            if (i < sceltiDovuti)
                attesi << testo(per(2, 10 + i));
        }
        for (int i = 0; i < deboli; ++i)
            storia << storiaDi(per(3, 2 + i), QStringLiteral("20W 23F 24F"));
        SystemRandom random(11);
        const PianoRipasso piano = scegliRipasso(storia, giorno(25), 3.0, configurazione(4, 4), random);
        QCOMPARE(piano.voci.size(), operazioniPerEsercitazione);
        QCOMPARE(testi(piano, Provenienza::Dovuto), attesi);
        QCOMPARE(testi(piano, Provenienza::Debole).size(), sceltiDeboli);
        QCOMPARE(testi(piano, Provenienza::Estratto).size(), operazioniPerEsercitazione - sceltiDovuti - sceltiDeboli);
        // Every reviewed entry comes before any drawn one.
        for (int i = 0; i < sceltiDovuti + sceltiDeboli; ++i)
            QVERIFY(piano.voci[i].provenienza != Provenienza::Estratto);
        nessunaRipetizione(piano);
    }

    // Level 1 multiplication takes products from 4 to 30, so 7x8 = 56 is outside it. The addition
    // and the division are not of the operation this configuration uses.
    void noHistoryGivesAPlainPractice_data()
    {
        QTest::addColumn<QVector<Tentativo>>("storia");
        QTest::newRow("no history") << QVector<Tentativo>{};
        // Products beyond level 1, and an addition the multiplications ignore.
        QTest::newRow("only other levels and operations")
            << (storiaDi(per(7, 8), QStringLiteral("0W")) + storiaDi({Operazione::Addizione, 2, 3}, "0W")
                + storiaDi({Operazione::Divisione, 3, 4}, "0W"));
    }
    // With nothing usable, the plan is empty and senzaStoria is set, so the practice has no review
    // part.
    void noHistoryGivesAPlainPractice()
    {
        QFETCH(QVector<Tentativo>, storia);
        ScriptedRandom random({0.5});
        const PianoRipasso piano = scegliRipasso(storia, giorno(10), 3.0, configurazione(4, 1), random);
        QVERIFY(piano.senzaStoria);
        QVERIFY(piano.voci.isEmpty());
    }

    // Codes 4, 3, 6 and 7 cover the operations in segni. The minimum and maximum bound the value
    // each level allows, which is checked for every entry, drawn ones included.
    void staysInTheOperationAndLevel_data()
    {
        QTest::addColumn<int>("codice");
        QTest::addColumn<int>("livello");
        QTest::addColumn<QStringList>("scelti");
        QTest::addColumn<QString>("segni");
        QTest::addColumn<int>("minimo"); // of the sum, the minuend or the product
        QTest::addColumn<int>("massimo");
        QTest::newRow("multiplication, level 1") << 4 << 1 << QStringList{"3x4"} << "x" << 4 << 30;
        QTest::newRow("addition and subtraction, level 1") << 3 << 1 << QStringList{"2+3", "9-4"} << "+-" << 2 << 30;
        QTest::newRow("multiplication and division, level 2")
            << 6 << 2 << QStringList{"7x8", "6:7"} << "x:" << 30 << 60;
        QTest::newRow("all four, level 3") << 7 << 3 << QStringList{"30+30", "90-65", "9:9"} << "+-x:" << 60 << 99;
    }
    void staysInTheOperationAndLevel()
    {
        QFETCH(int, codice);
        QFETCH(int, livello);
        QFETCH(QStringList, scelti);
        QFETCH(QString, segni);
        QFETCH(int, minimo);
        QFETCH(int, massimo);
        QVector<Tentativo> storia;
        // Each fact is missed on day 0, so on day 1 every one that fits the operation and level is
        // due. scelti lists which of them the plan must take.
        const QVector<Fatto> mancati = {
            per(3, 4),
            per(7, 8),
            per(1, 5), // no factor 1 at any level
            {Operazione::Addizione, 2, 3},
            {Operazione::Addizione, 25, 3},
            {Operazione::Addizione, 30, 30},
            {Operazione::Sottrazione, 9, 4},
            {Operazione::Sottrazione, 4, 9},
            {Operazione::Sottrazione, 70, 5},
            {Operazione::Sottrazione, 90, 65},
            {Operazione::Sottrazione, 100, 5},
            {Operazione::Divisione, 6, 7},
            {Operazione::Divisione, 9, 9},
            {Operazione::Divisione, 60, 2},
        };
        for (const Fatto &f : mancati)
            storia << storiaDi(f, QStringLiteral("0W"));
        SystemRandom random(codice * 10 + livello);
        const Configurazione config = configurazione(codice, livello);
        // Fifty plans from one random source check many draws, while the due part has to be the
        // same each time.
        for (int volta = 0; volta < 50; ++volta) {
            const PianoRipasso piano = scegliRipasso(storia, giorno(1), 3.0, config, random);
            QCOMPARE(piano.voci.size(), operazioniPerEsercitazione);
            QStringList chosen = testi(piano, Provenienza::Dovuto);
            chosen.sort();
            QStringList attesi = scelti;
            attesi.sort();
            QCOMPARE(chosen, attesi);
            for (const VoceRipasso &v : piano.voci) {
                const Fatto &f = v.fatto;
                QVERIFY2(segni.contains(segnoDi(f.operazione)), qPrintable(testo(f)));
                // For a division the value is the product of the two terms, so 6:7 counts as 42
                // and fits level 2's range of 30 to 60.
                const int valore = f.operazione == Operazione::Addizione ? f.termine1 + f.termine2
                    : f.operazione == Operazione::Sottrazione            ? f.termine1
                                                                         : f.termine1 * f.termine2;
                QVERIFY2(valore >= minimo && valore <= massimo, qPrintable(testo(f)));
                // The second term of a subtraction must be the smaller one, which is why 4-9 is
                // never taken.
                if (f.operazione == Operazione::Sottrazione)
                    QVERIFY2(f.termine2 < f.termine1, qPrintable(testo(f)));
            }
            nessunaRipetizione(piano);
        }
    }

    void oneDueFactIsNotRepeatedInARow()
    {
        // The level's draw gives 3x4 twice, then 5x6, over and over:
        // a factor n is drawn by (n - 2 + 0.5) / 48 at level 4.
        const auto r = [](int n) { return (n - 2 + 0.5) / 48; };
        // The due 3x4 opens the plan. The first draw would put 3x4 right after it, so the second
        // entry becomes 5x6 from the next pair of values.
        ScriptedRandom random({r(3), r(4), r(3), r(4), r(5), r(6)});
        const PianoRipasso piano =
            scegliRipasso(storiaDi(per(3, 4), QStringLiteral("0W")), giorno(1), 3.0, configurazione(4, 4), random);
        QCOMPARE(piano.voci.size(), operazioniPerEsercitazione);
        QCOMPARE(testi(piano, Provenienza::Dovuto), QStringList{"3x4"});
        QCOMPARE(testo(piano.voci[0].fatto), QStringLiteral("3x4"));
        QCOMPARE(testo(piano.voci[1].fatto), QStringLiteral("5x6"));
        nessunaRipetizione(piano);
    }

    void plannedFactFillsTheRecordAsTheGenerator_data()
    {
        QTest::addColumn<Operazione>("operazione");
        QTest::addColumn<int>("livello");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QVector<double>>("estrazioni"); // what makes the generator draw a and b
        QTest::addColumn<int>("somma");
        QTest::addColumn<QStringList>("testiSomma"); // testoTermine1, testoTermine2, testoSomma
        QTest::addColumn<QStringList>("spazi");      // spazio1, spazio2, spazioRisultato
        // Every field starts at "#" or -1, so a field that a path leaves alone still shows it.
        const QString x = QStringLiteral("#");       // left as it was
        QTest::newRow("7 + 15") << Operazione::Addizione << 1 << 7 << 15 << QVector<double>{6.5 / 20, 14.5 / 20} << 22
                                << QStringList{"7", "15", "22"} << QStringList{x, x, x};
        // Multiplication pads each one-digit term or result with one space: 12x3 = 36 gives "", "
        // ", "", and 2x4 = 8 gives three spaces. Addition sets the texts and the sum instead and
        // leaves the spaces alone.
        QTest::newRow("12 x 3") << Operazione::Moltiplicazione << 4 << 12 << 3 << QVector<double>{10.5 / 48, 1.5 / 48}
                                << -1 << QStringList{x, x, x} << QStringList{"", " ", ""};
        QTest::newRow("2 x 4") << Operazione::Moltiplicazione << 4 << 2 << 4 << QVector<double>{0.5 / 48, 2.5 / 48}
                               << -1 << QStringList{x, x, x} << QStringList{" ", " ", " "};
        QTest::newRow("15 - 8") << Operazione::Sottrazione << 1 << 15 << 8 << QVector<double>{14.5 / 30, 7.5 / 30} << -1
                                << QStringList{x, x, x} << QStringList{"", " ", " "};
    }
    void plannedFactFillsTheRecordAsTheGenerator()
    {
        QFETCH(Operazione, operazione);
        QFETCH(int, livello);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QVector<double>, estrazioni);
        QFETCH(int, somma);
        QFETCH(QStringList, testiSomma);
        QFETCH(QStringList, spazi);
        // Code 4 is used on every row, because generaOperandi is given the operation directly.
        const Configurazione config = configurazione(4, livello);
        StatoEsercitazione prima;
        prima.somma = -1;
        prima.testoTermine1 = prima.testoTermine2 = prima.testoSomma = QStringLiteral("#");
        prima.spazio1 = prima.spazio2 = prima.spazioRisultato = QStringLiteral("#");

        StatoEsercitazione pianificato = prima;
        impostaFatto(pianificato, {operazione, a, b});
        StatoEsercitazione generato = prima;
        ScriptedRandom random(estrazioni);
        generaOperandi(operazione, config, generato, random);

        // Setting a fact from the plan and drawing the same terms from the generator must fill the
        // state identically, field by field.
        for (const StatoEsercitazione *s : {&pianificato, &generato}) {
            QCOMPARE(s->termine1, a);
            QCOMPARE(s->termine2, b);
            QCOMPARE(s->somma, somma);
            QCOMPARE(QStringList({s->testoTermine1, s->testoTermine2, s->testoSomma}), testiSomma);
            QCOMPARE(QStringList({s->spazio1, s->spazio2, s->spazioRisultato}), spazi);
        }
    }

    void practiceFollowsThePlan()
    {
        ManualClock clock;
        ScriptedRandom random({0.0});
        // Objective 0 uses pattern 1 only, and the fact is shown as first term, sign, second term.
        Configurazione config = configurazione(4, 4, 0); // pattern 1 only
        StatoEsercitazione stato;
        Esercitazione e(config, stato);
        e.inizia();
        e.impostaPiano({per(12, 3), per(7, 8)});

        QVERIFY(e.prossima(random, clock));
        QCOMPARE(e.presentazione()->numero1, QStringLiteral("12"));
        QCOMPARE(e.presentazione()->numero2, QStringLiteral("3"));
        // The expected answer is padded to three characters, so 36 becomes " 36".
        QCOMPARE(stato.rispostaAttesa, QStringLiteral(" 36"));
        QCOMPARE(stato.righeOperazioni[1], QStringLiteral("12 x  3 = . "));
        QVERIFY(e.prossima(random, clock));
        QCOMPARE(stato.righeOperazioni[2], QStringLiteral(" 7 x  8 = . "));
        // Past the plan, the level's draw: 0.0 draws the smallest factors.
        QVERIFY(e.prossima(random, clock));
        // The plan has run out, so the level's draw is used again.
        QCOMPARE(stato.righeOperazioni[3], QStringLiteral(" 2 x  2 = . "));

        // A restart replays the plan, and the objective's patterns still apply.
        impostaObiettivo(config, 4); // patterns 7 to 12; 0.0 draws 7
        // Restarting goes back to the first planned fact, 12x3. Pattern 7 places 12, 3 and 36 in
        // other slots, and "=" becomes the expected answer.
        e.ricomincia(random, clock);
        QCOMPARE(stato.modelloCorrente, 7);
        QCOMPARE(e.presentazione()->numero4, QStringLiteral("12"));
        QCOMPARE(e.presentazione()->numero6, QStringLiteral("3"));
        QCOMPARE(e.presentazione()->numero8, QStringLiteral("36"));
        QCOMPARE(stato.rispostaAttesa, QStringLiteral("="));

        e.impostaPiano({});
        // An empty plan leaves only the draw, so 0.0 gives 2x2 again.
        e.ricomincia(random, clock);
        QCOMPARE(stato.termine1, 2);
        QCOMPARE(stato.termine2, 2);
    }

    void attemptsFromTheRegister()
    {
        EsercitazioneRegistrata registrata;
        registrata.quando = QDateTime(giorno(3), QTime(9, 30));
        // Only the first four signs map to an operation; the answer marked "?" gives no attempt,
        // so 5 answers become 4 attempts.
        const QStringList segni = {"+", "-", "x", ":", "?"};
        for (int i = 0; i < segni.size(); ++i) {
            RispostaRegistrata r;
            r.tipo = segni[i];
            r.termine1 = 10 + i;
            r.termine2 = i;
            r.primaGiusta = i % 2 == 0;
            r.secondi = i + 0.5;
            registrata.risposte << r;
        }
        QVector<Tentativo> storia;
        aggiungiTentativi(storia, registrata);
        QCOMPARE(storia.size(), 4);
        QCOMPARE(testi(QVector<Fatto>{storia[0].fatto, storia[1].fatto, storia[2].fatto, storia[3].fatto}),
                 QStringList({"10+0", "11-1", "12x2", "13:3"}));
        // Every attempt takes the time of its practice.
        QCOMPARE(storia[3].quando, registrata.quando);
        QCOMPARE(storia[2].primaGiusta, true);
        QCOMPARE(storia[3].primaGiusta, false);
        // Index 3 is answer i = 3: 3 + 0.5 seconds, and not right at the first try because 3 is
        // odd.
        QCOMPARE(storia[3].secondi, 3.5);
    }
};

// No GUI application is needed for these tests.
QTEST_GUILESS_MAIN(TestRipasso)
#include "test_ripasso.moc"
