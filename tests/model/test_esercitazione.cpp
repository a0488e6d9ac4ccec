/*
 * Tests the practice model Esercitazione, which moves through phases (Attesa, Risposta, Esatta,
 * AiutoOfferto, Intervento, SoluzioneMostrata, Finita) as operations are presented, answered,
 * checked, helped or restarted. The Pratica harness builds a configuration, a practice state, a
 * manual clock and a scripted random source, then drives the model from a script of steps. The
 * data-driven rows check the phase, the shown answer and the counters in StatoEsercitazione. The
 * other tests pin down the digit limit, the end forced by a full log, and the exact order of the
 * signals a listener receives.
 */
#include "model/configurazione.h"
#include "model/esercitazione.h"
#include "model/stato.h"
#include "model/testi.h"
#include "platform/clock.h"
#include "platform/randomsource.h"
#include "platform/testdoubles/manualclock.h"
#include "platform/testdoubles/scriptedrandom.h"

#include <QSignalSpy>
#include <QtTest>

using Fase = Esercitazione::Fase;

namespace {

// A practice driven by a script of steps, as the screen's keys would drive it:
//   p       next operation           dN      digit N          c    clear
//   sN      relation sign N          v       check            y    help accepted ("Sì", "OK")
//   n       help refused             r       "Ricomincia"     t    wait three seconds
//   ok      type the right answer    ko      type a wrong one
struct Pratica
{
    // The clock starts at a fixed time and moves only on "t", so the measured times are exact.
    ManualClock clock{36000.0};
    // The single scripted draw of 0.0 is what makes objective 0 at level 0 present 2 x 2 in the
    // rows below.
    ScriptedRandom random{{0.0}};
    Configurazione config;
    StatoEsercitazione stato;
    // Members are built in declaration order, so e is constructed after config and stato exist;
    // declaring it earlier would hand it objects not yet built.
    Esercitazione e{config, stato};

    // The configuration must be loaded before the objective and level are set, and all three
    // before inizia, which leaves the practice in Attesa.
    Pratica(int obiettivo, int livello)
    {
        avviaConfigurazione(config, QStringLiteral("MOLTIPLICAZIONI"));
        impostaObiettivo(config, obiettivo);
        impostaLivello(config, livello);
        e.inizia();
    }

    // In a sign row the indices are "=" 0, "<" 1 and ">" 2, and a wrong answer takes the next
    // index modulo 3, so an expected "=" is answered "<". In a number row a wrong answer appends
    // the digit 1, so an expected "4" is typed as 4, 1 and shows "41".
    void risposta(bool giusta)
    {
        const QString attesa = Trim(stato.rispostaAttesa);
        if (e.rigaSegni()) {
            const int giusto = attesa == QLatin1String("=") ? 0 : attesa == QLatin1String("<") ? 1 : 2;
            e.scegliSegno(giusta ? giusto : (giusto + 1) % 3);
            return;
        }
        const QString testo = giusta ? attesa : attesa + QLatin1Char('1');
        for (const QChar c : testo)
            e.cifra(c.digitValue());
    }

    // Empty parts are skipped, so an empty script runs no step and extra spaces do no harm. QFAIL
    // on an unknown step leaves only esegui, but it still fails the test.
    void esegui(const QString &passi)
    {
        for (const QString &passo : passi.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (passo == QLatin1String("p"))
                e.prossima(random, clock);
            else if (passo == QLatin1String("c"))
                e.cancella();
            else if (passo == QLatin1String("v"))
                e.verifica(clock);
            else if (passo == QLatin1String("y"))
                e.mostraSoluzione(clock);
            else if (passo == QLatin1String("n"))
                e.rifiutaAiuto();
            else if (passo == QLatin1String("r"))
                e.ricomincia(random, clock);
            else if (passo == QLatin1String("t"))
                clock.advance(3);
            else if (passo == QLatin1String("ok") || passo == QLatin1String("ko"))
                risposta(passo == QLatin1String("ok"));
            else if (passo.startsWith(QLatin1Char('d')))
                e.cifra(passo.mid(1).toInt());
            else if (passo.startsWith(QLatin1Char('s')))
                e.scegliSegno(passo.mid(1).toInt());
            else
                QFAIL(qPrintable(QStringLiteral("unknown step ") + passo));
        }
    }
};

// The steps are repeated n times and joined with single spaces; n = 0 gives an empty script.
QString volte(const QString &passi, int n)
{
    QStringList tutti;
    for (int i = 0; i < n; ++i)
        tutti << passi;
    return tutti.join(QLatin1Char(' '));
}

} // namespace

class TestEsercitazione : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sequenze_data();
    void sequenze();
    void leCifreSiTaglianoATreFinoARicomincia_data();
    void leCifreSiTaglianoATreFinoARicomincia();
    void ilLogPienoChiudeLEsercitazione();
    void segnaliPerChiAscolta();
};

// Each row lists the objective, the script, and the phase, shown answer, right, wrong and
// presented counts and checkability expected once the script has run. The expected answer is
// always 4.
void TestEsercitazione::sequenze_data()
{
    QTest::addColumn<int>("obiettivo");
    QTest::addColumn<QString>("passi");
    QTest::addColumn<Fase>("fase");
    QTest::addColumn<QString>("mostrata");
    QTest::addColumn<int>("esatte");
    QTest::addColumn<int>("errate");
    QTest::addColumn<int>("presentate");
    QTest::addColumn<bool>("verificabile");

    // Objective 0 at level 0 draws 2 x 2 = ? from a draw of 0.
    QTest::newRow("nothing presented") << 0 << "" << Fase::Attesa << "?" << 0 << 0 << 0 << false;
    QTest::newRow("first operation") << 0 << "p" << Fase::Risposta << "?" << 0 << 0 << 1 << false;
    QTest::newRow("a digit can be checked") << 0 << "p d4" << Fase::Risposta << "4" << 0 << 0 << 1 << true;
    // Two clears after two digits empty the row back to "?", and a clear on an empty row is
    // harmless.
    QTest::newRow("cleared to nothing") << 0 << "p d4 d2 c c" << Fase::Risposta << "?" << 0 << 0 << 1 << false;
    QTest::newRow("clear on nothing") << 0 << "p c" << Fase::Risposta << "?" << 0 << 0 << 1 << false;
    // Checking with nothing typed changes no phase and counts nothing.
    QTest::newRow("check with no answer") << 0 << "p v" << Fase::Risposta << "?" << 0 << 0 << 1 << false;
    QTest::newRow("right") << 0 << "p d4 v" << Fase::Esatta << "4" << 1 << 0 << 1 << false;
    QTest::newRow("digits after a right answer") << 0 << "p d4 v d7" << Fase::Esatta << "4" << 1 << 0 << 1 << false;
    // A wrong answer is counted as soon as it is checked, before any help is chosen. Digits and
    // checks are then ignored until help is accepted or refused.
    QTest::newRow("wrong: help offered") << 0 << "p d5 v" << Fase::AiutoOfferto << "5" << 0 << 1 << 1 << false;
    QTest::newRow("digits while help is offered")
        << 0 << "p d5 v d4 v" << Fase::AiutoOfferto << "5" << 0 << 1 << 1 << false;
    QTest::newRow("help accepted") << 0 << "p d5 v y" << Fase::SoluzioneMostrata << "5" << 0 << 1 << 1 << false;
    // A refusal clears the row and returns to Risposta on the same operation; no new operation is
    // counted.
    QTest::newRow("refused: try again") << 0 << "p d5 v n" << Fase::Risposta << "?" << 0 << 1 << 1 << false;
    QTest::newRow("refused, then right") << 0 << "p d5 v n d4 v" << Fase::Esatta << "4" << 1 << 1 << 1 << false;
    QTest::newRow("two refusals") << 0 << "p d5 v n d5 v n" << Fase::Risposta << "?" << 0 << 2 << 1 << false;
    // The third refusal on one operation moves to Intervento, where a further refusal is ignored
    // and only acceptance moves on.
    QTest::newRow("third refusal: intervention")
        << 0 << "p d5 v n d5 v n d5 v n" << Fase::Intervento << "5" << 0 << 3 << 1 << false;
    QTest::newRow("no refusal at the intervention")
        << 0 << "p d5 v n d5 v n d5 v n n" << Fase::Intervento << "5" << 0 << 3 << 1 << false;
    QTest::newRow("intervention confirmed")
        << 0 << "p d5 v n d5 v n d5 v n y" << Fase::SoluzioneMostrata << "5" << 0 << 3 << 1 << false;
    // The refusals count within one operation: two on the first, one on the second.
    QTest::newRow("refusals per operation")
        << 0 << "p ko v n ko v n ok v p ko v n" << Fase::Risposta << "?" << 1 << 3 << 2 << false;
    // Help with no wrong answer does nothing, and the typed 4 can still be checked.
    QTest::newRow("no solution without a wrong answer")
        << 0 << "p d4 y" << Fase::Risposta << "4" << 0 << 0 << 1 << true;
    QTest::newRow("next after a right answer") << 0 << "p ok v p" << Fase::Risposta << "?" << 1 << 0 << 2 << false;
    QTest::newRow("nineteen right") << 0 << volte(QStringLiteral("p ok v"), 19) << Fase::Esatta << "4" << 19 << 0 << 19
                                    << false;
    // The twentieth answered operation ends the practice, whether it was right, shown by help, or
    // shown after an intervention.
    QTest::newRow("twenty right: the end")
        << 0 << volte(QStringLiteral("p ok v"), 20) << Fase::Finita << "4" << 20 << 0 << 20 << false;
    QTest::newRow("the twentieth by help") << 0 << volte(QStringLiteral("p ok v"), 19) + QStringLiteral(" p ko v y")
                                           << Fase::Finita << "41" << 19 << 1 << 20 << false;
    QTest::newRow("the twentieth by intervention")
        << 0 << volte(QStringLiteral("p ok v"), 19) + QStringLiteral(" p ko v n ko v n ko v n y") << Fase::Finita
        << "41" << 19 << 3 << 20 << false;
    // A restart resets the counters and presents a new operation at once, hence Risposta with one
    // presented.
    QTest::newRow("restart") << 0 << volte(QStringLiteral("p ok v"), 20) + QStringLiteral(" r") << Fase::Risposta << "?"
                             << 0 << 0 << 1 << false;
    // Objective 4 hides the relation sign: 2 x 2 ? 4.
    QTest::newRow("sign row: a sign") << 4 << "p s1" << Fase::Risposta << "<" << 0 << 0 << 1 << true;
    QTest::newRow("sign row: another sign") << 4 << "p s1 s0" << Fase::Risposta << "=" << 0 << 0 << 1 << true;
    // Digits do nothing in a sign row, and signs do nothing in a number row (last row).
    QTest::newRow("sign row: digits do nothing") << 4 << "p d4" << Fase::Risposta << "?" << 0 << 0 << 1 << false;
    QTest::newRow("sign row: right") << 4 << "p s0 v" << Fase::Esatta << "=" << 1 << 0 << 1 << false;
    QTest::newRow("sign row: wrong and shown")
        << 4 << "p s2 v y" << Fase::SoluzioneMostrata << ">" << 0 << 1 << 1 << false;
    QTest::newRow("number row: signs do nothing") << 0 << "p s0" << Fase::Risposta << "?" << 0 << 0 << 1 << false;
}

// Every row runs at level 0. QTEST compares each value with the column of the same name in the
// current row.
void TestEsercitazione::sequenze()
{
    QFETCH(int, obiettivo);
    QFETCH(QString, passi);
    Pratica p(obiettivo, 0);
    p.esegui(passi);
    QTEST(p.e.fase(), "fase");
    QTEST(p.e.rispostaMostrata(), "mostrata");
    QTEST(p.stato.risposteEsatte, "esatte");
    QTEST(p.stato.risposteErrate, "errate");
    QTEST(p.stato.operazioniEseguite, "presentate");
    QTEST(p.e.puoVerificare(), "verificabile");
}

// The rows show the expected limit: three digits before a restart, and four after one. A fifth
// digit cuts the row back to its first three, after which it grows again (d6 gives "1236").
void TestEsercitazione::leCifreSiTaglianoATreFinoARicomincia_data()
{
    QTest::addColumn<bool>("ricominciata");
    QTest::addColumn<QString>("cifre");
    QTest::addColumn<QString>("mostrata");

    QTest::newRow("first practice: three") << false << "d1 d2 d3"
                                           << "123";
    QTest::newRow("first practice: a fourth is cut") << false << "d1 d2 d3 d4"
                                                     << "123";
    QTest::newRow("after a restart: four") << true << "d1 d2 d3 d4"
                                           << "1234";
    QTest::newRow("after a restart: a fifth cuts to three") << true << "d1 d2 d3 d4 d5"
                                                            << "123";
    QTest::newRow("after a restart: and grows again") << true << "d1 d2 d3 d4 d5 d6"
                                                      << "1236";
}

void TestEsercitazione::leCifreSiTaglianoATreFinoARicomincia()
{
    QFETCH(bool, ricominciata);
    QFETCH(QString, cifre);
    Pratica p(0, 0);
    p.esegui(QStringLiteral("p"));
    // limiteCifre reports 0 in the first practice and 5 after a restart, and both values are
    // checked.
    QCOMPARE(p.e.limiteCifre(), 0);
    if (ricominciata) {
        p.esegui(QStringLiteral("r"));
        QCOMPARE(p.e.limiteCifre(), 5);
    }
    p.esegui(cifre);
    QTEST(p.e.rispostaMostrata(), "mostrata");
}

// Setting the counter just below ultimaRigaLog reaches the last row in one operation. The next
// prossima is refused, returns false, moves to Finita and adds nothing to the count.
void TestEsercitazione::ilLogPienoChiudeLEsercitazione()
{
    Pratica p(0, 0);
    p.stato.operazioniEseguite = ultimaRigaLog - 1;
    p.esegui(QStringLiteral("p ok v"));
    QCOMPARE(p.stato.operazioniEseguite, ultimaRigaLog);
    QVERIFY(!p.e.prossima(p.random, p.clock));
    QCOMPARE(p.e.fase(), Fase::Finita);
    QCOMPARE(p.stato.operazioniEseguite, ultimaRigaLog);
}

// What the screen and a register hear, in order, for a wrong answer refused
// three times and then shown.
void TestEsercitazione::segnaliPerChiAscolta()
{
    // Every listener appends to one list, so the comparison checks the order across all the
    // signals. Phase names come from QMetaEnum, which needs Fase registered with Qt's meta-object
    // system.
    Pratica p(0, 0);
    QStringList sentiti;
    QObject::connect(&p.e, &Esercitazione::faseCambiata,
                     [&](Fase f) { sentiti << QString::fromLatin1(QMetaEnum::fromType<Fase>().valueToKey(int(f))); });
    QObject::connect(&p.e, &Esercitazione::rigaSvuotata,
                     [&](int prima) { sentiti << QStringLiteral("svuotata %1").arg(prima); });
    QObject::connect(&p.e, &Esercitazione::operazionePresentata,
                     [&](const Presentazione &pr) { sentiti << QStringLiteral("presentata %1").arg(pr.modello); });
    QObject::connect(&p.e, &Esercitazione::rispostaCambiata, [&](const QString &m) { sentiti << m; });
    QObject::connect(&p.e, &Esercitazione::verificata, [&](Esercitazione::Esito esito, const QString &r) {
        sentiti << (esito == Esercitazione::Esito::Esatto ? QStringLiteral("esatto ") : QStringLiteral("errato ")) + r;
    });
    QObject::connect(&p.e, &Esercitazione::aiutoRifiutato, [&](bool intervento) {
        sentiti << (intervento ? QStringLiteral("intervento") : QStringLiteral("no"));
    });
    QObject::connect(&p.e, &Esercitazione::soluzioneMostrata,
                     [&](const QString &s) { sentiti << QStringLiteral("soluzione ") + s; });

    // "t" moves the clock 3 seconds between the second and third attempts; the measured time below
    // is exactly that advance.
    p.esegui(QStringLiteral("p d7 v n d7 v n t d8 v n y"));
    // A new operation first empties the row (reporting 0 as the previous size), then enters
    // Risposta, then presents. After a refusal the cleared row is not announced through
    // rispostaCambiata. The third refusal reports an intervention before the phase changes, and
    // the solution text begins with a space.
    const QStringList attesi = {
        QStringLiteral("svuotata 0"),
        QStringLiteral("Risposta"),
        QStringLiteral("presentata 1"),
        QStringLiteral("7"),
        QStringLiteral("errato 7"),
        QStringLiteral("AiutoOfferto"),
        QStringLiteral("no"),
        QStringLiteral("Risposta"),
        QStringLiteral("7"),
        QStringLiteral("errato 7"),
        QStringLiteral("AiutoOfferto"),
        QStringLiteral("no"),
        QStringLiteral("Risposta"),
        QStringLiteral("8"),
        QStringLiteral("errato 8"),
        QStringLiteral("AiutoOfferto"),
        QStringLiteral("intervento"),
        QStringLiteral("Intervento"),
        QStringLiteral("soluzione  4"),
        QStringLiteral("SoluzioneMostrata"),
    };
    QCOMPARE(sentiti, attesi);
    // Timed from the presentation, whatever happened between.
    QCOMPARE(p.stato.secondiParziali, 3.0);
    QCOMPARE(p.e.segnoEsito(), QStringLiteral("* "));

    // lascia must emit lasciata exactly once, with false as its argument in this case.
    QSignalSpy lasciata(&p.e, &Esercitazione::lasciata);
    p.e.lascia();
    QCOMPARE(lasciata.size(), 1);
    QCOMPARE(lasciata.at(0).at(0).toBool(), false);
}

// QTEST_GUILESS_MAIN runs the tests under QCoreApplication, since the model is tested without any
// widgets.
QTEST_GUILESS_MAIN(TestEsercitazione)
#include "test_esercitazione.moc"
