// The practice screen driven through its real buttons: the flow of a practice,
// wrong answers with help and intervention, the sign keypad, restart, leaving,
// resizes and the end of the log; the same by taps on a touch screen.

#include "model/testi.h"
#include "practice/linecontrol.h"
#include "support/didascalia.h"
#include "support/practicescreen.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace {

// With every draw 0: 2 x 2, pattern 1 of objective 1, expected " 4".
const QString primaRiga = QStringLiteral(" 2 x  2 = . ");

// Builds the run of padding dots that fills a log line up to its time column.
QString dots(int n)
{
    return QString(n, QLatin1Char('.'));
}

} // namespace

// Each test builds a Fixture, picks an objective and level with scegli(objective, level), and
// opens the practice screen. It then presses, types, taps and resizes as a user would, and checks
// the labels, the practice state and which panel can be used.
class TestFrmOperativo : public QObject
{
    Q_OBJECT

private:
    // Answers the open number operation correctly after the given seconds.
    static void answerRight(PracticeScreen &p, double seconds)
    {
        // The clock is moved before the answer, so the operation's time is exactly the given
        // seconds.
        p.f.clock.advance(seconds);
        p.type(Trim(p.stato().rispostaAttesa));
        // Option1_11 is the keypad's check key ("Verifica").
        p.press("Option1_11");
    }

    static bool enabled(PracticeScreen &p, const char *name)
    {
        // Returns false both for a missing control and for a disabled one.
        const QWidget *w = p.control(name);
        return w && w->isEnabled();
    }

    // Only "Avanti" and "Esco" of the number keypad can be pressed.
    static void checkClosedKeypad(PracticeScreen &p)
    {
        QVERIFY(p.usable("fraTastierino"));
        // Keys 0 to 14 cover the whole number keypad. After a closed answer, only 12 ("Avanti")
        // and 13 ("Esco") stay on.
        for (int k = 0; k <= 14; ++k) {
            const QByteArray name = "Option1_" + QByteArray::number(k);
            QCOMPARE(enabled(p, name.constData()), k == 12 || k == 13);
        }
    }

    static bool showsCaptionColour(PracticeScreen &p, const char *name)
    {
        // Tells whether a selection button is drawn in its text colour, as a switched-on key is.
        return showsTextColour(p.control<SelectionButton>(name));
    }

    static void checkCrosses(PracticeScreen &p, bool visible)
    {
        // The four lines draw the cross over a wrong answer. They are shown together or hidden
        // together.
        for (const char *name : {"Line1", "Line2", "Line3", "Line4"})
            QCOMPARE(p.control(name)->isVisible(), visible);
    }

private Q_SLOTS:
    void opensOnOperationOne();
    void presentationMethods_data();
    void presentationMethods();
    void fullPracticeAnsweredRight();
    void wrongThenHelpAccepted();
    void wrongTwiceRefusedThenRight();
    void keysSwitchedOffLookSwitchedOff_data();
    void keysSwitchedOffLookSwitchedOff();
    void threeRefusalsBringTheIntervention();
    void signPatternCrossesTheSign_data();
    void signPatternCrossesTheSign();
    void restartAndDigitLimit();
    void leavingAndComingBack();
    void closeBoxDuringProgramEnd();
    void resizeBurstAtOpeningAndUserResize();
    void resizeKeepsPanelsStackedAndSlotsFilled();
    void logStopsAtLine90();
    void statisticsPanelClicks();
    void reportRequests();
    void disabledKeysDoNotReact();
    void operationsAnsweredByTaps();
    void interventionOkActsOnTouchDown();
    void tapSlidingOffAKey();
    void twoFingersOnTheKeypad();
    void statisticsPanelTaps();
};

void TestFrmOperativo::opensOnOperationOne()
{
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());

    QCOMPARE(p.screen->windowTitle(), QStringLiteral("MOLTIPLICAZIONI"));
    QCOMPARE(p.text("Label1_1"), QStringLiteral("   OPERAZIONE:    MOLTIPLICAZIONI"));
    QCOMPARE(p.text("Label1_0"), QStringLiteral("   Obiettivo n.1:     CALCOLO DEL RISULTATO"));
    QCOMPARE(p.text("Label2"), QStringLiteral("   Livello n.1:         NUMERO MASSIMO da  1 a 30"));

    QCOMPARE(p.stato().operazioniEseguite, 1);
    // The operation label shows the operations before the current one, so the first operation
    // shows "0".
    QCOMPARE(p.text("LblOperazione"), QStringLiteral("0"));
    QCOMPARE(p.stato().righeOperazioni[1], primaRiga);
    QCOMPARE(p.text("LblNumero1"), QStringLiteral("2"));
    QCOMPARE(p.text("LblSegno"), QStringLiteral("x"));
    QCOMPARE(p.text("LblNumero2"), QStringLiteral("2"));
    QCOMPARE(p.text("LblUguale"), QStringLiteral("="));
    QCOMPARE(p.text("lblRisultato1"), QStringLiteral("?"));
    QCOMPARE(p.text("LblEsito"), QString());
    QCOMPARE(p.screen->rigaInPrimoPiano(), p.control("fraNumero"));
    QVERIFY(p.usable("fraTastierino"));
    QVERIFY(!p.control("fraElaborazione")->isVisible());
    // Option1_14 is hidden as well as off.
    QVERIFY(!p.control("Option1_14")->isVisible());
    for (const char *name : {"Option1_10", "Option1_11", "Option1_12", "Option1_13", "Option1_14"})
        QVERIFY2(!enabled(p, name), name);
    checkCrosses(p, false);

    p.f.clock.advance(2);
    // Typing "4" answers 2 x 2 right, and Option1_12 ("Avanti") then presents operation 2.
    p.type(QStringLiteral("4"));
    p.press("Option1_11");
    p.press("Option1_12");
    QCOMPARE(p.stato().operazioniEseguite, 2);
    QCOMPARE(p.text("LblOperazione"), QStringLiteral("1"));
}

void TestFrmOperativo::presentationMethods_data()
{
    QTest::addColumn<int>("obiettivo");
    QTest::addColumn<double>("patternDraw");
    QTest::addColumn<QString>("metodo");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    // The captions are the texts of the four labels. The slots are the indices of the lblRifer_
    // references where the two numbers and the answer are placed.
    QTest::addColumn<QStringList>("captions"); // LblNumero1, LblSegno, LblNumero2, LblUguale
    QTest::addColumn<QList<int>>("slots");     // LblNumero1, LblNumero2, lblRisultato1
    QTest::addColumn<QString>("riga");
    QTest::addColumn<QString>("attesa");

    // The addition has "?" in slot 0, "12" in slot 1 and "19" in slot 2. The expected "7" is
    // plain, while the other rows expect S-form text such as " 7".
    QTest::newRow("addition 2: ? + 12 = 19")
        << 1 << 0.0 << "VisualizzaAdd" << 7 << 12 << QStringList{"12", "+", "19", "="} << QList<int>{1, 2, 0}
        << "  . +  12 =  19   r."
        << "7";
    QTest::newRow("subtraction 1: 15 - 8 = ?")
        << 0 << 0.0 << "VisualizzaSot" << 15 << 8 << QStringList{"15", "-", "8", "="} << QList<int>{0, 1, 2}
        << " 15 -  8 = . "
        << " 7";
    // A draw of 0.5 picks a different pattern of the same objective than 0.0 would.
    QTest::newRow("multiplication 4: 24 = ? x 6")
        << 3 << 0.5 << "VisualizzaMol" << 4 << 6 << QStringList{"24", "=", "6", "x"} << QList<int>{0, 2, 1}
        << "24 =  . x  6"
        << " 4";
    QTest::newRow("division 4: ? = 24 : 6") << 3 << 0.5 << "VisualizzaDiv" << 4 << 6 << QStringList{"24", "=", "6", ":"}
                                            << QList<int>{1, 2, 0} << " . = 24 :  6"
                                            << " 4";
}

void TestFrmOperativo::presentationMethods()
{
    QFETCH(int, obiettivo);
    QFETCH(double, patternDraw);
    QFETCH(QString, metodo);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QStringList, captions);
    QFETCH(QList<int>, slots);
    QFETCH(QString, riga);
    QFETCH(QString, attesa);

    Fixture f;
    f.scegli(obiettivo, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());

    // The numbers as the generator of each operation leaves them.
    StatoEsercitazione &s = p.stato();
    s.termine1 = a;
    s.termine2 = b;
    s.somma = a + b;
    s.testoTermine1 = N(a);
    s.testoTermine2 = N(b);
    s.testoSomma = N(a + b);
    // The result is worked out only to decide its padding. Every method but subtraction uses a*b.
    const int risultato = metodo == QLatin1String("VisualizzaSot") ? a - b : a * b;
    s.spazio1 = a < 10 ? QStringLiteral(" ") : QString();
    s.spazio2 = b < 10 ? QStringLiteral(" ") : QString();
    s.spazioRisultato = risultato < 10 ? QStringLiteral(" ") : QString();
    // The presentation method takes one draw, which picks the pattern.
    f.random.setValues({patternDraw});
    // The 30 s advance shows in inizioOperazione: 36030 is the wall reading after it.
    f.clock.advance(30);

    if (metodo == QLatin1String("VisualizzaAdd"))
        p.screen->VisualizzaAdd();
    else if (metodo == QLatin1String("VisualizzaSot"))
        p.screen->VisualizzaSot();
    else if (metodo == QLatin1String("VisualizzaMol"))
        p.screen->VisualizzaMol();
    else
        p.screen->VisualizzaDiv();

    QCOMPARE(p.text("LblNumero1"), captions[0]);
    QCOMPARE(p.text("LblSegno"), captions[1]);
    QCOMPARE(p.text("LblNumero2"), captions[2]);
    QCOMPARE(p.text("LblUguale"), captions[3]);
    const char *const placed[] = {"LblNumero1", "LblNumero2", "lblRisultato1"};
    for (int i = 0; i < 3; ++i) {
        const QByteArray slot = "lblRifer_" + QByteArray::number(slots[i]);
        // A label counts as placed in its slot when its x matches the reference label's x.
        QCOMPARE(p.control(placed[i])->x(), p.control(slot.constData())->x());
    }
    QCOMPARE(s.righeOperazioni[1], riga);
    QCOMPARE(s.rispostaAttesa, attesa);
    QCOMPARE(s.inizioOperazione, 36030.0);
    QCOMPARE(p.screen->rigaInPrimoPiano(), p.control("fraNumero"));
    QVERIFY(p.usable("fraTastierino"));
}

void TestFrmOperativo::fullPracticeAnsweredRight()
{
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());

    // Each operation is answered "4" after 3 s. The last one brings up the end notice.
    for (int operazione = 1; operazione <= 20; ++operazione) {
        QCOMPARE(p.stato().operazioniEseguite, operazione);
        QVERIFY(p.usable("fraTastierino"));
        if (operazione == 20) {
            // The end notice came up and went behind the keypad: its buttons are out of reach.
            p.press("Option4_1");
            // Option4_1 and Option4_0 are on the end notice, which is not shown yet. Pressing them
            // changes neither the count nor the answers.
            p.press("Option4_0");
            QCOMPARE(p.stato().operazioniEseguite, 20);
            QCOMPARE(p.stato().risposteEsatte, 19);
        }
        f.clock.advance(3);
        p.press("Option1_4");
        QCOMPARE(p.text("lblRisultato1"), QStringLiteral("4"));
        QVERIFY(enabled(p, "Option1_10"));
        QVERIFY(enabled(p, "Option1_11"));
        p.press("Option1_11");
        QCOMPARE(p.text("LblEsito"), QStringLiteral("Esatto"));
        QCOMPARE(p.text("lblRisEsatte"), N(operazione));
        QCOMPARE(p.text("LblTempoParziale"), QStringLiteral(" 3"));
        if (operazione < 20) {
            // Before the last operation, the keypad closes on the answer and Avanti moves on.
            checkClosedKeypad(p);
            p.press("Option1_12");
        }
    }

    QVERIFY(p.usable("fraAvviso"));
    QVERIFY(!p.control("fraTastierino")->isEnabled());
    QVERIFY(!p.control("fraTastierinoRidotto")->isEnabled());
    QCOMPARE(p.stato().risposteEsatte, 20);
    QCOMPARE(p.stato().risposteErrate, 0);
    // 20 operations of 3 s each give a total of 60.
    QCOMPARE(p.text("LblTempoTotale"), QStringLiteral(" 60"));
    QCOMPARE(p.stato().righeEsercizi[1], QStringLiteral(" 60"));
    // primaRiga is 12 characters, "  4  " is 5 and the 26 dots make 43, so " (s." starts at index
    // 43, as the model test requires.
    QCOMPARE(p.stato().righeOperazioni[20], primaRiga + QStringLiteral("  4  ") + dots(26) + QStringLiteral(" (s. 3)"));
    QCOMPARE(p.text("Label6"), QStringLiteral("Esercitazione terminata"));

    // The keypad behind the notice cannot be used: "Avanti" does nothing.
    p.press("Option1_12");
    QCOMPARE(p.stato().operazioniEseguite, 20);
    QVERIFY(p.usable("fraAvviso"));
}

void TestFrmOperativo::wrongThenHelpAccepted()
{
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());

    f.clock.advance(4);
    p.type(QStringLiteral("5"));
    p.press("Option1_11");
    QCOMPARE(p.text("LblEsito"), QStringLiteral("Errato"));
    QCOMPARE(p.text("lblRisErrate"), QStringLiteral("1"));
    // The wrong "5" is logged at once, crossed and followed by "* ".
    QCOMPARE(p.stato().righeOperazioni[1], primaRiga + QStringLiteral("  5* "));
    QVERIFY(p.usable("fraAiuto"));
    QCOMPARE(p.screen->focusWidget(), p.control("Option3_0"));
    checkCrosses(p, true);
    // A wrong answer closes no time, so the partial time stays empty.
    QCOMPARE(p.text("LblTempoParziale"), QString());

    f.clock.advance(3);
    // Option3_1 accepts the help. The 4 s before the wrong answer and the 3 s after it give the 7
    // s shown.
    p.press("Option3_1");
    QCOMPARE(p.stato().risposteEsatte, 0);
    QCOMPARE(p.stato().risposteErrate, 1);
    QCOMPARE(p.stato().righeOperazioni[1],
             primaRiga + QStringLiteral("  5*    4°  ") + dots(21) + QStringLiteral("(s. 7)"));
    QCOMPARE(p.text("LblTempoParziale"), QStringLiteral(" 7"));
    QCOMPARE(p.text("LblTempoTotale"), QStringLiteral(" 7"));
    QCOMPARE(p.text("lblCorrezione"), QStringLiteral(" 4"));
    QCOMPARE(p.text("LblEsito"), QString());
    // The wrong answer stays on display under the crosses, while the right one appears in
    // lblCorrezione.
    QCOMPARE(p.text("lblRisultato1"), QStringLiteral("5"));
    checkCrosses(p, true);
    checkClosedKeypad(p);

    // The next operation clears the correction and the crosses; the time was counted once.
    f.clock.advance(2);
    p.press("Option1_12");
    QCOMPARE(p.text("lblCorrezione"), QString());
    checkCrosses(p, false);
    // The 2 s between the solution and Avanti are not counted: the total is still 7.
    QCOMPARE(p.stato().secondiTotali, 7.0);
}

void TestFrmOperativo::wrongTwiceRefusedThenRight()
{
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());

    p.type(QStringLiteral("5"));
    p.press("Option1_11");
    // Option3_0 refuses the help. The answer goes back to "?", the typed answer is cleared and
    // focus returns to the first digit key.
    p.press("Option3_0");
    QVERIFY(p.usable("fraTastierino"));
    QCOMPARE(p.text("lblRisultato1"), QStringLiteral("?"));
    QCOMPARE(p.text("LblEsito"), QString());
    QCOMPARE(p.stato().rispostaData, QString());
    QCOMPARE(p.screen->focusWidget(), p.control("Option1_0"));
    checkCrosses(p, false);
    QVERIFY(enabled(p, "Option1_0"));
    for (const char *name : {"Option1_10", "Option1_11", "Option1_12", "Option1_13"})
        QVERIFY2(!enabled(p, name), name);

    p.type(QStringLiteral("16"));
    p.press("Option1_11");
    p.press("Option3_0");
    QVERIFY(p.usable("fraTastierino"));

    // The earlier attempts took no clock time, so the 12 s are all measured from the presentation.
    f.clock.advance(12);
    p.type(QStringLiteral("4"));
    p.press("Option1_11");
    QCOMPARE(p.text("LblEsito"), QStringLiteral("Esatto"));
    QCOMPARE(p.stato().risposteErrate, 2);
    QCOMPARE(p.stato().risposteEsatte, 1);
    QCOMPARE(p.text("lblRisErrate"), QStringLiteral("2"));
    QCOMPARE(p.text("lblRisEsatte"), QStringLiteral("1"));
    QCOMPARE(p.text("LblTempoParziale"), QStringLiteral(" 12"));
    QCOMPARE(p.stato().righeOperazioni[1],
             primaRiga + QStringLiteral("  5*  16*   4  ") + dots(16) + QStringLiteral(" (s.12)"));
    checkClosedKeypad(p);
}

void TestFrmOperativo::keysSwitchedOffLookSwitchedOff_data()
{
    QTest::addColumn<bool>("resize");
    QTest::newRow("No to the help") << false;
    QTest::newRow("resize while help is offered") << true;
}

// Back on the keypad with the answer at "?", "Cancella" and "Verifica" are
// switched off and look it, though they were switched off while the help
// panel was in front of the keypad.
void TestFrmOperativo::keysSwitchedOffLookSwitchedOff()
{
    QFETCH(bool, resize);
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());
    // A digit key that is on is drawn in its text colour.
    QVERIFY(showsCaptionColour(p, "Option1_3"));

    p.type(QStringLiteral("5"));
    p.press("Option1_11");
    QVERIFY(p.usable("fraAiuto"));
    if (resize) {
        f.clock.advance(5);
        p.screen->showNormal();
        // A resize 5 s after opening counts as a new gesture and presents a new operation, which
        // also sends the help panel away.
        p.screen->resize(900, 650);
        QTRY_COMPARE(p.stato().operazioniEseguite, 2);
    } else {
        p.press("Option3_0");
    }
    QVERIFY(p.usable("fraTastierino"));
    QCOMPARE(p.text("lblRisultato1"), QStringLiteral("?"));
    for (const char *name : {"Option1_10", "Option1_11"}) {
        QVERIFY2(!enabled(p, name), name);
        // The keys were switched off behind the help panel, and they must also look off once the
        // keypad is back in front.
        QVERIFY2(!showsCaptionColour(p, name), name);
    }
    QVERIFY(showsCaptionColour(p, "Option1_3"));
}

void TestFrmOperativo::threeRefusalsBringTheIntervention()
{
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());
    // The focus checks below read QApplication::focusWidget, which needs the window to be active.
    QVERIFY(p.activate());

    // Repeating the round shows that the intervention comes again after the refused-help count is
    // cleared.
    for (int volta = 1; volta <= 2; ++volta) {
        for (const char *sbagliata : {"5", "6", "7"}) {
            p.type(QString::fromLatin1(sbagliata));
            p.press("Option1_11");
            QVERIFY(p.usable("fraAiuto"));
            p.press("Option3_0");
        }
        // The third refused help brings up the intervention instead of the keypad, and the
        // refused-help count goes back to 0.
        QVERIFY(p.usable("fraIntervento"));
        QCOMPARE(p.text("lblIntervento"), QStringLiteral("Ora intevengo io"));
        QCOMPARE(QApplication::focusWidget(), p.control("optOK"));
        QCOMPARE(p.stato().rifiutiAiuto, 0);

        f.clock.advance(9);
        if (volta == 1) {
            // Other keys on "OK" are swallowed; ENTER confirms.
            p.key(Qt::Key_5);
            QVERIFY(p.usable("fraIntervento"));
            p.key(Qt::Key_Return);
        } else {
            p.press("optOK");
        }
        // Each round writes its own log line, with all three wrong attempts, the solution and 9 s.
        QCOMPARE(p.stato().righeOperazioni[volta],
                 primaRiga + QStringLiteral("  5*   6*   7*    4°  ") + dots(11) + QStringLiteral("(s. 9)"));
        QCOMPARE(p.text("lblCorrezione"), QStringLiteral(" 4"));
        checkClosedKeypad(p);
        // Each round adds three wrong answers, and no right one.
        QCOMPARE(p.stato().risposteErrate, 3 * volta);
        QCOMPARE(p.stato().risposteEsatte, 0);
        p.press("Option1_12");
    }
}

void TestFrmOperativo::signPatternCrossesTheSign_data()
{
    QTest::addColumn<double>("patternDraw");
    // signSlot and operationSlot are indices of the lblRif2_ references where the "?" sign and the
    // "x" are placed.
    QTest::addColumn<int>("signSlot");
    QTest::addColumn<int>("operationSlot");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("expected");

    // Objective 5 draws patterns 7 to 12; a = b = 2.
    QTest::newRow("pattern 7: 2 x 2 ? 4") << 0.0 << 3 << 1 << QStringLiteral(" 2 x  2 .  4") << QStringLiteral("=");
    QTest::newRow("pattern 10: 4 ? 2 x 2") << 0.5 << 1 << 3 << QStringLiteral(" 4 .  2 x  2") << QStringLiteral("=");
}

void TestFrmOperativo::signPatternCrossesTheSign()
{
    QFETCH(double, patternDraw);
    QFETCH(int, signSlot);
    QFETCH(int, operationSlot);
    QFETCH(QString, row);
    QFETCH(QString, expected);

    Fixture f;
    f.scegli(4, 0);
    // The first two draws give a = b = 2. The third picks the pattern, 7 or 10 as the row names
    // say.
    f.random.setValues({0.0, 0.0, patternDraw});
    PracticeScreen p(f);
    QVERIFY(p.open());

    QCOMPARE(p.screen->rigaInPrimoPiano(), p.control("fraSegno"));
    QVERIFY(p.usable("fraTastierinoRidotto"));
    QCOMPARE(p.text("lblUguale2"), QStringLiteral("x"));
    QCOMPARE(p.text("lblSegno2"), QStringLiteral("?"));
    QCOMPARE(p.stato().righeOperazioni[1], row);
    const QByteArray signRef = "lblRif2_" + QByteArray::number(signSlot);
    const QByteArray operationRef = "lblRif2_" + QByteArray::number(operationSlot);
    QCOMPARE(p.control("lblSegno2")->x(), p.control(signRef.constData())->x());
    QCOMPARE(p.control("lblUguale2")->x(), p.control(operationRef.constData())->x());
    // Until a sign is chosen, Option5_3 and the two keys after it stay off.
    QVERIFY(!enabled(p, "Option5_3"));
    QVERIFY(!enabled(p, "Option5_4"));
    QVERIFY(!enabled(p, "Option5_5"));

    // A later choice replaces the earlier one.
    p.press("Option5_1");
    QCOMPARE(p.text("lblSegno2"), QStringLiteral("<"));
    QVERIFY(enabled(p, "Option5_3"));
    p.press("Option5_2");
    QCOMPARE(p.text("lblSegno2"), QStringLiteral(">"));
    QCOMPARE(p.stato().rispostaData, QStringLiteral(">"));

    f.clock.advance(2);
    p.press("Option5_3");
    QCOMPARE(p.text("LblEsito"), QStringLiteral("Errato"));
    // The wrong sign is logged like a wrong number: ">" in three columns followed by "* ".
    QCOMPARE(p.stato().righeOperazioni[1], row + QStringLiteral("  >* "));
    QVERIFY(p.usable("fraAiuto"));

    // The cross lies over the chosen sign.
    const auto *line1 = p.control<LineControl>("Line1");
    const auto *line2 = p.control<LineControl>("Line2");
    const QWidget *segno = p.control("lblSegno2");
    const QRectF coperta(p.control("lblLineeS")->geometry());
    QVERIFY(line1->isVisible());
    QVERIFY(line2->isVisible());
    QCOMPARE(coperta.x(), qreal(segno->x()));
    // The two lines are the diagonals of lblLineeS, which starts at the chosen sign's x.
    QCOMPARE(line1->from(), coperta.topLeft());
    QCOMPARE(line1->to(), QPointF(coperta.x() + coperta.width(), coperta.y() + coperta.height()));
    QCOMPARE(line2->from(), QPointF(coperta.x(), coperta.y() + coperta.height()));
    QCOMPARE(line2->to(), QPointF(coperta.x() + coperta.width(), coperta.y()));
    QVERIFY(line1->geometry().intersects(segno->geometry()));

    p.press("Option3_1");
    // Accepting the help shows the right sign in lblCorrezioneS, at the same x as the crossed
    // sign.
    QCOMPARE(p.text("lblCorrezioneS"), expected);
    QCOMPARE(p.control("lblCorrezioneS")->x(), segno->x());
    QCOMPARE(p.stato().righeOperazioni[1], row + QStringLiteral("  >*   =°  ") + dots(21) + QStringLiteral("(s. 2)"));
    QVERIFY(p.usable("fraTastierinoRidotto"));
    QCOMPARE(p.screen->focusWidget(), p.control("Option5_4"));
    // After the solution, only Option5_4 and Option5_5 of the reduced keypad are on, and focus is
    // on Option5_4.
    for (int k = 0; k <= 5; ++k) {
        const QByteArray name = "Option5_" + QByteArray::number(k);
        QCOMPARE(enabled(p, name.constData()), k == 4 || k == 5);
    }

    // The next operation, the same sign row, answered right.
    p.press("Option5_4");
    QCOMPARE(p.text("lblSegno2"), QStringLiteral("?"));
    QCOMPARE(p.text("lblCorrezioneS"), QString());
    // Option5_0 followed by Option5_3 gives "Esatto" on the new operation.
    p.press("Option5_0");
    p.press("Option5_3");
    QCOMPARE(p.text("LblEsito"), QStringLiteral("Esatto"));
}

void TestFrmOperativo::restartAndDigitLimit()
{
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());

    // The digit limit starts at 0, where typing "1234" keeps only "123".
    QCOMPARE(f.sessione.esercitazione.limiteCifre(), 0);
    p.type(QStringLiteral("1234"));
    QCOMPARE(p.text("lblRisultato1"), QStringLiteral("123"));
    // Each Option1_10 takes off the last digit. When none is left, the answer is "?" and both
    // Option1_10 and Option1_11 switch off.
    p.press("Option1_10");
    p.press("Option1_10");
    QCOMPARE(p.text("lblRisultato1"), QStringLiteral("1"));
    p.press("Option1_10");
    QCOMPARE(p.text("lblRisultato1"), QStringLiteral("?"));
    QVERIFY(!enabled(p, "Option1_10"));
    QVERIFY(!enabled(p, "Option1_11"));

    // 20 right answers of 5 s each bring the total shown to " 100".
    for (int operazione = 1; operazione <= 20; ++operazione) {
        answerRight(p, 5);
        if (operazione < 20)
            p.press("Option1_12");
    }
    QVERIFY(p.usable("fraAvviso"));
    QCOMPARE(p.text("LblTempoTotale"), QStringLiteral(" 100"));

    p.press("Option4_1");
    QCOMPARE(f.sessione.esercitazione.limiteCifre(), 5);
    QCOMPARE(p.stato().operazioniEseguite, 1);
    QCOMPARE(p.stato().risposteEsatte, 0);
    QCOMPARE(p.stato().risposteErrate, 0);
    QCOMPARE(p.stato().numeroEsercizio, 1);
    QCOMPARE(p.stato().secondiTotali, 0.0);
    QCOMPARE(p.stato().righeEsercizi[1], QString());
    QCOMPARE(p.stato().righeOperazioni[1], primaRiga);
    for (int riga = 2; riga <= 20; ++riga)
        QCOMPARE(p.stato().righeOperazioni[riga], QString());
    QCOMPARE(p.text("LblOperazione"), QStringLiteral("0"));
    for (const char *name : {"LblTempoTotale", "LblTempoParziale", "lblRisEsatte", "lblRisErrate"})
        QCOMPARE(p.text(name), QString());
    QVERIFY(p.usable("fraTastierino"));

    p.type(QStringLiteral("1234"));
    QCOMPARE(p.text("lblRisultato1"), QStringLiteral("1234"));
    p.type(QStringLiteral("5"));
    // With limit 5, four digits are shown, and one more changes the display to "123".
    QCOMPARE(p.text("lblRisultato1"), QStringLiteral("123"));

    // The limit belongs to the run, not to one opening of the screen.
    QVERIFY(p.open());
    p.type(QStringLiteral("1234"));
    QCOMPARE(p.text("lblRisultato1"), QStringLiteral("1234"));
}

void TestFrmOperativo::leavingAndComingBack()
{
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    // The opener is shown first, so the screen has a window to return to.
    p.opener.show();
    QVERIFY(p.open());

    p.type(QStringLiteral("9"));
    p.press("Option1_11");
    // A wrong "9" with the help accepted, then a right answer, leaves one wrong and one right
    // answer to be cleared by leaving.
    p.press("Option3_1");
    p.press("Option1_12");
    answerRight(p, 2);
    QCOMPARE(p.stato().risposteErrate, 1);
    QCOMPARE(p.stato().risposteEsatte, 1);
    // Hiding the opener lets the later check prove that leaving shows it again.
    p.opener.hide();

    // A QPointer turns null when the screen is deleted, and QTRY_VERIFY waits for that.
    QPointer<FrmOperativo> vecchio = p.screen;
    // Option1_13 ("Esco") is on here because the last answer closed the keypad.
    p.press("Option1_13");
    QTRY_VERIFY(!vecchio);
    QVERIFY(p.opener.isVisible());

    QVERIFY(p.open());
    QCOMPARE(p.stato().operazioniEseguite, 1);
    QCOMPARE(p.stato().risposteEsatte, 0);
    QCOMPARE(p.stato().risposteErrate, 0);
    QCOMPARE(p.stato().secondiTotali, 0.0);
    QCOMPARE(p.text("LblOperazione"), QStringLiteral("0"));
    QCOMPARE(p.stato().righeOperazioni[2], QString());

    // The close box leaves the same way.
    p.opener.hide();
    vecchio = p.screen;
    p.screen->close();
    QTRY_VERIFY(!vecchio);
    QVERIFY(p.opener.isVisible());
}

void TestFrmOperativo::closeBoxDuringProgramEnd()
{
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());
    // With the end of the program under way, closing the screen does not bring the opener back.
    f.sessione.fineProgramma = true;
    QPointer<FrmOperativo> vecchio = p.screen;
    p.screen->close();
    QTRY_VERIFY(!vecchio);
    QVERIFY(!p.opener.isVisible());
}

void TestFrmOperativo::resizeBurstAtOpeningAndUserResize()
{
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());
    QCOMPARE(p.stato().operazioniEseguite, 1);

    // More events of the same opening gesture present nothing new.
    for (const QSize size : {QSize(700, 500), QSize(790, 590), QSize(800, 600)}) {
        // Events 0.05 s apart are part of the opening gesture and present nothing.
        f.clock.advance(0.05);
        p.screen->showNormal();
        p.screen->resize(size);
        QCoreApplication::processEvents();
    }
    QCOMPARE(p.stato().operazioniEseguite, 1);
    QCOMPARE(p.text("LblOperazione"), QStringLiteral("0"));

    // A later resize by the user presents a new operation; the old one stays
    // in the log without an answer.
    p.type(QStringLiteral("3"));
    f.clock.advance(5);
    p.screen->resize(640, 480);
    QTRY_COMPARE(p.stato().operazioniEseguite, 2);
    QCOMPARE(p.stato().righeOperazioni[1], primaRiga);
    QCOMPARE(p.text("LblOperazione"), QStringLiteral("1"));
    QCOMPARE(p.text("lblRisultato1"), QStringLiteral("?"));

    // A drag sends many events close together: one operation for the gesture.
    f.clock.advance(3);
    // Ten events 0.1 s apart, after a 3 s pause, add only one operation: the count goes from 2 to
    // 3.
    for (int passo = 0; passo < 10; ++passo) {
        if (passo > 0)
            f.clock.advance(0.1);
        p.screen->resize(650 + 10 * passo, 490 + 5 * passo);
        QCoreApplication::processEvents();
    }
    QCOMPARE(p.stato().operazioniEseguite, 3);

    // Gestures are told apart by the time that really passed: a resize just
    // after midnight, a while after the last one, is a new gesture; one a
    // moment later is not, even when the wall clock was set back or forward
    // an hour (across midnight) in between.
    f.clock.set(86399.0);
    f.clock.advance(1.2);
    p.screen->resize(700, 520);
    QCoreApplication::processEvents();
    QCOMPARE(p.stato().operazioniEseguite, 4);
    for (const double salto : {-3600.0, 3600.0}) {
        // fmod keeps the shifted reading within the day's 0 to 86400 s. The 0.1 s that really
        // passes keeps each resize in the same gesture.
        f.clock.set(std::fmod(f.clock.secondsSinceMidnight() + salto + 86400.0, 86400.0));
        f.clock.advance(0.1);
        p.screen->resize(p.screen->width() + 10, 530);
        QCoreApplication::processEvents();
        QCOMPARE(p.stato().operazioniEseguite, 4);
    }
}

void TestFrmOperativo::resizeKeepsPanelsStackedAndSlotsFilled()
{
    Fixture f;
    // The pattern puts the hidden first number on the left, which the slot checks below rely on.
    f.scegli(1, 0); // patterns 2 and 3; every draw 0 gives pattern 2: ? x 2 = 4
    PracticeScreen p(f);
    QVERIFY(p.open());
    QCOMPARE(p.stato().modelloCorrente, 2);

    for (const QSize size : {QSize(795, 573), QSize(1590, 1146), QSize(1000, 700)}) {
        f.clock.advance(0.1);
        p.screen->showNormal();
        p.screen->resize(size);
        QCoreApplication::processEvents();
        const QWidget *sfondo = p.screen->centralWidget();
        // The new width reaches the central widget through the event loop, so the test waits for
        // it.
        QTRY_COMPARE(sfondo->width(), size.width());
        QCOMPARE(p.stato().operazioniEseguite, 1);

        // lblRiferimento is the anchor. The number keypad's top-left corner sits on it, and the
        // other panels share the keypad's rectangle so they stay stacked.
        const QPoint anchor = p.control("lblRiferimento")->pos();
        const QRect keypad = p.control("fraTastierino")->geometry();
        QCOMPARE(keypad.topLeft(), anchor);
        for (const char *panel : {"fraTastierinoRidotto", "fraAiuto", "fraIntervento", "fraAvviso"})
            QCOMPARE(p.control(panel)->geometry(), keypad);
        // The anchor keeps its design proportion: 5865 of 11925 twips across.
        QVERIFY(qAbs(anchor.x() - 5865.0 / 11925.0 * sfondo->width()) <= 1.0);

        // The hidden number stays in the left slot, the visible ones in the others.
        QCOMPARE(p.control("lblRisultato1")->x(), p.control("lblRifer_0")->x());
        QCOMPARE(p.control("LblNumero1")->x(), p.control("lblRifer_1")->x());
        QCOMPARE(p.control("LblNumero2")->x(), p.control("lblRifer_2")->x());
        // The correction takes the hidden number's place, so it shares that x.
        QCOMPARE(p.control("lblCorrezione")->x(), p.control("lblRisultato1")->x());
    }
}

void TestFrmOperativo::logStopsAtLine90()
{
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());

    // Resizes present operation after operation, up to the last log line.
    int larghezza = 640;
    // The width switches between 640 and 660 with 1 s gaps, so each resize is a new gesture that
    // presents one operation.
    while (p.stato().operazioniEseguite < 89) {
        f.clock.advance(1);
        larghezza = larghezza == 640 ? 660 : 640;
        p.screen->showNormal();
        p.screen->resize(larghezza, 480);
        QCoreApplication::processEvents();
        QVERIFY(p.stato().operazioniEseguite <= 89);
    }
    QCOMPARE(p.stato().righeOperazioni[89], primaRiga);
    // Answering operation 89, past the 20 of a practice, brings up the end notice.
    answerRight(p, 1);
    QVERIFY(p.usable("fraAvviso"));

    // Even with the notice up, a resize presents operation 90, the last log line, on the keypad.
    f.clock.advance(1);
    p.screen->resize(700, 500);
    QTRY_COMPARE(p.stato().operazioniEseguite, 90);
    QVERIFY(p.usable("fraTastierino"));
    QCOMPARE(p.stato().righeOperazioni[90], primaRiga);
    QCOMPARE(p.text("LblOperazione"), QStringLiteral("89"));

    // Line 90 is the last: a further resize brings up the end notice and presents nothing.
    p.type(QStringLiteral("4"));
    for (int volta = 0; volta < 5; ++volta) {
        f.clock.advance(1);
        p.screen->resize(640 + 20 * volta, 480);
        QCoreApplication::processEvents();
        QCOMPARE(p.stato().operazioniEseguite, 90);
        QVERIFY(p.usable("fraAvviso"));
        p.press("Option1_11");
        p.press("Option1_12");
        QCOMPARE(p.stato().operazioniEseguite, 90);
    }
    QCOMPARE(p.stato().righeOperazioni[90], primaRiga);
    // Only operation 89's answer was counted.
    QCOMPARE(p.stato().risposteEsatte, 1);
    QCOMPARE(p.stato().risposteErrate, 0);
    QCOMPARE(p.text("LblOperazione"), QStringLiteral("89"));

    // "Ricomincia" starts over from the first line.
    p.press("Option4_1");
    QCOMPARE(p.stato().operazioniEseguite, 1);
    QVERIFY(p.usable("fraTastierino"));
}

void TestFrmOperativo::statisticsPanelClicks()
{
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());
    QWidget *sfondo = p.screen->centralWidget();
    QWidget *statistiche = p.control("fraElaborazione");
    // A spot of bare background, between the feedback word and the panels.
    const QRect esito = p.control("LblEsito")->geometry();
    // Takes the point halfway between the right edge of LblEsito and the anchor's x, 5 pixels
    // down, where the check below finds no child widget.
    const QPoint vuoto((esito.x() + esito.width() + p.control("lblRiferimento")->x()) / 2, esito.y() + 5);
    QVERIFY(!sfondo->childAt(vuoto));

    // Each click on the bare background switches the statistics panel, so two clicks show it and
    // then hide it.
    QTest::mouseClick(sfondo, Qt::LeftButton, {}, vuoto);
    QVERIFY(statistiche->isVisible());
    QTest::mouseClick(sfondo, Qt::LeftButton, {}, vuoto);
    QVERIFY(!statistiche->isVisible());

    // A mouse's double-click is one click; two quick clicks are two.
    const QPoint nellaFinestra = sfondo->mapTo(p.screen.data(), vuoto);
    QTest::mouseDClick(p.screen->windowHandle(), Qt::LeftButton, {}, nellaFinestra);
    QVERIFY(statistiche->isVisible());
    QTest::mouseDClick(p.screen->windowHandle(), Qt::LeftButton, {}, nellaFinestra);
    QVERIFY(!statistiche->isVisible());

    // A click on a label is not a click on the background.
    QTest::mouseClick(p.control("Label2"), Qt::LeftButton);
    QVERIFY(!statistiche->isVisible());

    // "Esatto" shows them, and a second click leaves them shown.
    p.type(QStringLiteral("4"));
    p.press("Option1_11");
    QTest::mouseClick(p.control("LblEsito"), Qt::LeftButton);
    QVERIFY(statistiche->isVisible());
    QTest::mouseClick(p.control("LblEsito"), Qt::LeftButton);
    QVERIFY(statistiche->isVisible());
    // The statistics show the one right answer.
    QCOMPARE(p.text("lblRisEsatte"), QStringLiteral("1"));
}

void TestFrmOperativo::reportRequests()
{
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());
    // Counts the report requests sent by the menu item and by the end notice's button.
    QSignalSpy richieste(p.screen.data(), &FrmOperativo::resocontoRichiesto);

    auto *menu = p.screen->findChild<QAction *>(QStringLiteral("mnuVisualizza"));
    QVERIFY(menu);
    QCOMPARE(menu->text(), QStringLiteral("Visualizza operazioni eseguite"));
    QVERIFY(menu->isEnabled());
    menu->trigger();
    QCOMPARE(richieste.count(), 1);

    for (int operazione = 1; operazione <= 20; ++operazione) {
        answerRight(p, 1);
        if (operazione < 20)
            p.press("Option1_12");
    }
    // A right-button press on Option4_0 asks for the report and leaves the practice and the notice
    // as they were.
    p.press("Option4_0", Qt::RightButton);
    QCOMPARE(richieste.count(), 2);
    QCOMPARE(p.stato().operazioniEseguite, 20);
    QVERIFY(p.usable("fraAvviso"));
}

void TestFrmOperativo::disabledKeysDoNotReact()
{
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());

    // While the operation is open "Avanti" and "Esco" are out of reach.
    p.press("Option1_12");
    p.press("Option1_13");
    QVERIFY(p.screen);
    QCOMPARE(p.stato().operazioniEseguite, 1);

    // While help is offered the keypad underneath does not take digits.
    p.type(QStringLiteral("7"));
    p.press("Option1_11");
    QVERIFY(p.usable("fraAiuto"));
    // The digit key under the help panel is ignored: both the display and the typed answer stay
    // "7".
    p.press("Option1_3");
    QCOMPARE(p.text("lblRisultato1"), QStringLiteral("7"));
    QCOMPARE(p.stato().rispostaData, QStringLiteral("7"));
    // Nor do the covered panels' buttons.
    p.press("Option4_1");
    p.press("optOK");
    // No new operation, no extra wrong answer, and the help panel is still the one in use.
    QCOMPARE(p.stato().operazioniEseguite, 1);
    QCOMPARE(p.stato().risposteErrate, 1);
    QVERIFY(p.usable("fraAiuto"));
}

// Each key acts as the finger comes down, once; lifting it adds nothing.
void TestFrmOperativo::operationsAnsweredByTaps()
{
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());

    QWidget *quattro = p.control("Option1_4");
    // appoggiaDito and alzaDito put a finger down and lift it, so the effect of each can be
    // checked on its own.
    appoggiaDito(quattro);
    QCOMPARE(p.text("lblRisultato1"), QStringLiteral("4"));
    alzaDito(quattro);
    QCOMPARE(p.text("lblRisultato1"), QStringLiteral("4"));
    // A quick second tap on the same key is a second digit, not lost as a double-click.
    p.tap("Option1_4");
    QCOMPARE(p.text("lblRisultato1"), QStringLiteral("44"));
    // The tap on Option1_10 takes off the second "4".
    p.tap("Option1_10");
    QCOMPARE(p.stato().rispostaData, QStringLiteral("4"));

    f.clock.advance(5);
    QWidget *verifica = p.control("Option1_11");
    appoggiaDito(verifica);
    QCOMPARE(p.text("LblEsito"), QStringLiteral("Esatto"));
    alzaDito(verifica);
    QCOMPARE(p.stato().risposteEsatte, 1);
    // Touch-down on Verifica closed the answer. Lifting the finger added no second check: one
    // right answer, logged once.
    QCOMPARE(p.stato().righeOperazioni[1], primaRiga + QStringLiteral("  4  ") + dots(26) + QStringLiteral(" (s. 5)"));
    checkClosedKeypad(p);

    p.tap("Option1_12");
    QCOMPARE(p.stato().operazioniEseguite, 2);
    QVERIFY(p.usable("fraTastierino"));

    // A wrong answer, help accepted, all by taps.
    p.tap("Option1_1");
    p.tap("Option1_6");
    // Tapping 1 and 6, then deleting, leaves the wrong answer "1".
    p.tap("Option1_10");
    QCOMPARE(p.text("lblRisultato1"), QStringLiteral("1"));
    f.clock.advance(4);
    p.tap("Option1_11");
    QVERIFY(p.usable("fraAiuto"));
    p.tap("Option3_1");
    QCOMPARE(p.stato().righeOperazioni[2],
             primaRiga + QStringLiteral("  1*    4°  ") + dots(21) + QStringLiteral("(s. 4)"));
    checkClosedKeypad(p);

    // The rest of the practice, to the end notice and the report.
    QSignalSpy richieste(p.screen.data(), &FrmOperativo::resocontoRichiesto);
    // Operations 3 to 20 are each answered "4". With the wrong answer on operation 2, that makes
    // 19 right answers.
    for (int operazione = 3; operazione <= 20; ++operazione) {
        p.tap("Option1_12");
        p.tap("Option1_4");
        p.tap("Option1_11");
    }
    QCOMPARE(p.stato().operazioniEseguite, 20);
    QCOMPARE(p.stato().risposteEsatte, 19);
    QVERIFY(p.usable("fraAvviso"));
    // A tap on Option4_0 asks for the report, as the right-button press does.
    p.tap("Option4_0");
    QCOMPARE(richieste.count(), 1);
}

// The intervention's "OK" is a tap target like the keys: the solution shows as
// the finger comes down, and only once.
void TestFrmOperativo::interventionOkActsOnTouchDown()
{
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());
    for (const char *sbagliata : {"Option1_5", "Option1_6", "Option1_7"}) {
        p.tap(sbagliata);
        p.tap("Option1_11");
        p.tap("Option3_0");
    }
    QVERIFY(p.usable("fraIntervento"));

    f.clock.advance(9);
    QWidget *ok = p.control("optOK");
    // The three refusals brought up the intervention. The solution appears as the finger comes
    // down on "OK".
    appoggiaDito(ok);
    QCOMPARE(p.text("lblCorrezione"), QStringLiteral(" 4"));
    checkClosedKeypad(p);
    const QString riga = primaRiga + QStringLiteral("  5*   6*   7*    4°  ") + dots(11) + QStringLiteral("(s. 9)");
    QCOMPARE(p.stato().righeOperazioni[1], riga);
    // Lifting the finger leaves the line and the total of 9 s unchanged, so the solution was not
    // shown twice.
    alzaDito(ok);
    QCOMPARE(p.stato().righeOperazioni[1], riga);
    QCOMPARE(p.stato().secondiTotali, 9.0);
}

// A finger that lands on "4", slides over "5" and off onto the background has
// typed "4" and nothing else: no "5", no statistics.
void TestFrmOperativo::tapSlidingOffAKey()
{
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());
    QWidget *finestra = p.screen;
    // Maps a widget's centre to window coordinates, where the touch points are given.
    const auto centro = [finestra](QWidget *w) { return w->mapTo(finestra, w->rect().center()); };
    const QRect esito = p.control("LblEsito")->geometry();
    QWidget *sfondo = p.screen->centralWidget();
    const QPoint vuoto =
        sfondo->mapTo(finestra, QPoint((esito.right() + p.control("lblRiferimento")->x()) / 2, esito.y() + 5));

    // The false turns automatic commit off, so each step below is sent by its own commit().
    auto dito = QTest::touchEvent(finestra, schermoTattile(), false);
    dito.press(0, centro(p.control("Option1_4")), finestra).commit();
    dito.move(0, centro(p.control("Option1_5")), finestra).commit();
    dito.move(0, vuoto, finestra).commit();
    dito.release(0, vuoto, finestra).commit();
    QCOMPARE(p.text("lblRisultato1"), QStringLiteral("4"));
    QCOMPARE(p.stato().rispostaData, QStringLiteral("4"));
    // The release over the background did not count as a tap on it, so the statistics stay hidden.
    QVERIFY(!p.control("fraElaborazione")->isVisible());
}

// Two fingers on two keys at once type one digit, the first finger's.
void TestFrmOperativo::twoFingersOnTheKeypad()
{
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());
    QWidget *finestra = p.screen;
    const QPoint quattro = p.control("Option1_4")->mapTo(finestra, QPoint(10, 10));
    const QPoint cinque = p.control("Option1_5")->mapTo(finestra, QPoint(10, 10));

    auto dita = QTest::touchEvent(finestra, schermoTattile(), false);
    // Both fingers land in the same commit. Only finger 0's key is typed.
    dita.press(0, quattro, finestra).press(1, cinque, finestra).commit();
    dita.release(0, quattro, finestra).release(1, cinque, finestra).commit();
    QCOMPARE(p.stato().rispostaData, QStringLiteral("4"));
    QCOMPARE(p.text("lblRisultato1"), QStringLiteral("4"));
}

// A tap on the bare background shows and hides the statistics as a click
// does; a tap on "Esatto" shows them.
void TestFrmOperativo::statisticsPanelTaps()
{
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());
    QWidget *sfondo = p.screen->centralWidget();
    QWidget *statistiche = p.control("fraElaborazione");
    const QRect esito = p.control("LblEsito")->geometry();
    const QPoint vuoto((esito.x() + esito.width() + p.control("lblRiferimento")->x()) / 2, esito.y() + 5);
    QVERIFY(!sfondo->childAt(vuoto));

    // tocca taps at a point of the central widget, and the bare background switches the statistics
    // like a click.
    tocca(sfondo, vuoto);
    QVERIFY(statistiche->isVisible());
    tocca(sfondo, vuoto);
    QVERIFY(!statistiche->isVisible());

    p.tap("Option1_4");
    p.tap("Option1_11");
    // After a right answer, a tap on "Esatto" shows the statistics.
    p.tap("LblEsito");
    QVERIFY(statistiche->isVisible());
    QCOMPARE(p.text("lblRisEsatte"), QStringLiteral("1"));
}

// The touch and mouse tests need widgets and windows, so the full application object is used.
QTEST_MAIN(TestFrmOperativo)
#include "test_frmoperativo.moc"
