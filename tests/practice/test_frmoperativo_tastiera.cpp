// The physical keyboard on the practice screen: each key presses the button it
// stands for, and only where that button could be pressed with the mouse.

#include "support/practicescreen.h"

#include <QtTest>

class TestTastiera : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numberKeypad();
    void helpAndIntervention();
    void signKeypad();
    void keysWithoutAButtonHere();
};

void TestTastiera::numberKeypad()
{
    Fixture f;
    f.scegli(0, 0); // 2 x 2 = ?
    PracticeScreen p(f);
    QVERIFY(p.open());
    QVERIFY(p.activate());

    // Nothing typed: "Cancella", "Verifica" and "Avanti" are disabled, so their keys do nothing.
    p.key(Qt::Key_Backspace);
    p.key(Qt::Key_Return);
    p.key(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(p.text("lblRisultato1"), QStringLiteral("?"));
    QCOMPARE(p.text("LblEsito"), QString());
    QCOMPARE(p.stato().operazioniEseguite, 1);

    // Main-row and keypad digits alike; the key takes the focus as a mouse press would.
    p.key(Qt::Key_1);
    p.key(Qt::Key_2, Qt::KeypadModifier);
    QCOMPARE(p.text("lblRisultato1"), QStringLiteral("12"));
    auto *due = p.control<SelectionButton>("Option1_2");
    QCOMPARE(QApplication::focusWidget(), due);
    QCOMPARE(due->background(), SelectionButton::focusColour);
    QCOMPARE(p.control<SelectionButton>("Option1_1")->background(), SelectionButton::restColour);

    p.key(Qt::Key_Backspace);
    QCOMPARE(p.text("lblRisultato1"), QStringLiteral("1"));
    p.key(Qt::Key_Backspace);
    QCOMPARE(p.text("lblRisultato1"), QStringLiteral("?"));
    p.key(Qt::Key_Backspace);
    QCOMPARE(p.stato().rispostaData, QString());

    f.clock.advance(6);
    p.key(Qt::Key_4, Qt::KeypadModifier);
    p.key(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(p.text("LblEsito"), QStringLiteral("Esatto"));
    QCOMPARE(p.stato().risposteEsatte, 1);
    QCOMPARE(p.text("LblTempoParziale"), QStringLiteral(" 6"));

    // The operation is closed: digits are disabled, Enter now means "Avanti".
    p.key(Qt::Key_7);
    QCOMPARE(p.text("lblRisultato1"), QStringLiteral("4"));
    p.key(Qt::Key_Return);
    QCOMPARE(p.stato().operazioniEseguite, 2);
    QCOMPARE(p.text("lblRisultato1"), QStringLiteral("?"));
    QCOMPARE(p.stato().risposteEsatte, 1);
}

void TestTastiera::helpAndIntervention()
{
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());
    QVERIFY(p.activate());

    p.key(Qt::Key_5);
    p.key(Qt::Key_Return);
    QVERIFY(p.usable("fraAiuto"));
    QCOMPARE(QApplication::focusWidget(), p.control("Option3_0"));

    // The keypad is behind the help panel: its keys do nothing.
    p.key(Qt::Key_8);
    p.key(Qt::Key_Backspace);
    QCOMPARE(p.stato().rispostaData, QStringLiteral("5"));

    // Enter presses the focused "No".
    p.key(Qt::Key_Return);
    QVERIFY(p.usable("fraTastierino"));
    QCOMPARE(p.stato().rifiutiAiuto, 1);

    // Space presses the focused button as well.
    p.key(Qt::Key_6);
    p.key(Qt::Key_Return);
    p.key(Qt::Key_Space);
    QVERIFY(p.usable("fraTastierino"));
    QCOMPARE(p.stato().rifiutiAiuto, 2);

    // Tab to "Sì", then Enter presses it.
    p.key(Qt::Key_7);
    p.key(Qt::Key_Return);
    p.key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), p.control("Option3_1"));
    f.clock.advance(3);
    p.key(Qt::Key_Return);
    QVERIFY(p.stato().righeOperazioni[1].endsWith(QStringLiteral("   4°  ...........(s. 3)")));
    QCOMPARE(p.stato().risposteErrate, 3);
    QVERIFY(p.usable("fraTastierino"));

    // Next operation: three refusals, then ENTER confirms the intervention.
    p.key(Qt::Key_Return);
    QCOMPARE(p.stato().operazioniEseguite, 2);
    for (Qt::Key sbagliato : {Qt::Key_1, Qt::Key_2, Qt::Key_3}) {
        p.key(sbagliato);
        p.key(Qt::Key_Return);
        p.key(Qt::Key_Return);
    }
    QVERIFY(p.usable("fraIntervento"));
    p.key(Qt::Key_9);
    p.key(Qt::Key_Space);
    QVERIFY(p.usable("fraIntervento"));
    // ENTER confirms even when the focus has strayed from "OK".
    p.screen->centralWidget()->setFocus();
    p.screen->setFocus();
    p.key(Qt::Key_Return);
    QVERIFY(p.usable("fraTastierino"));
    QCOMPARE(p.text("lblCorrezione"), QStringLiteral(" 4"));
    QVERIFY(p.control("Option1_12")->isEnabled());
}

void TestTastiera::signKeypad()
{
    Fixture f;
    f.scegli(4, 0); // pattern 7: 2 x 2 ? 4
    PracticeScreen p(f);
    QVERIFY(p.open());
    QVERIFY(p.activate());
    QVERIFY(p.usable("fraTastierinoRidotto"));

    // Verifica is disabled until a sign is chosen; Avanti too while the operation is open.
    p.key(Qt::Key_Return);
    QCOMPARE(p.text("LblEsito"), QString());
    QCOMPARE(p.stato().operazioniEseguite, 1);

    p.key(Qt::Key_Less);
    QCOMPARE(p.text("lblSegno2"), QStringLiteral("<"));
    p.key(Qt::Key_Greater);
    QCOMPARE(p.text("lblSegno2"), QStringLiteral(">"));
    // Digits and Backspace have no button on this keypad.
    p.key(Qt::Key_3);
    p.key(Qt::Key_Backspace);
    QCOMPARE(p.stato().rispostaData, QStringLiteral(">"));
    p.key(Qt::Key_Equal);
    QCOMPARE(p.text("lblSegno2"), QStringLiteral("="));

    p.key(Qt::Key_Return);
    QCOMPARE(p.text("LblEsito"), QStringLiteral("Esatto"));
    QCOMPARE(QApplication::focusWidget(), p.control("Option5_4"));
    p.key(Qt::Key_Less);
    QCOMPARE(p.text("lblSegno2"), QStringLiteral("="));
    p.key(Qt::Key_Return);
    QCOMPARE(p.stato().operazioniEseguite, 2);
    QCOMPARE(p.text("lblSegno2"), QStringLiteral("?"));
}

void TestTastiera::keysWithoutAButtonHere()
{
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());
    QVERIFY(p.activate());

    // The sign keys belong to the other keypad.
    p.key(Qt::Key_Equal);
    p.key(Qt::Key_Less);
    QCOMPARE(p.stato().rispostaData, QString());
    QCOMPARE(p.text("lblSegno2"), QStringLiteral("?"));

    // On the end notice neither digits nor Enter act on the keypad behind it.
    for (int operazione = 1; operazione <= 20; ++operazione) {
        p.key(Qt::Key_4);
        p.key(Qt::Key_Return);
        if (operazione < 20)
            p.key(Qt::Key_Return);
    }
    QVERIFY(p.usable("fraAvviso"));
    p.key(Qt::Key_Return);
    p.key(Qt::Key_4);
    QCOMPARE(p.stato().operazioniEseguite, 20);
    QCOMPARE(p.stato().risposteEsatte, 20);
    QVERIFY(p.usable("fraAvviso"));
}

QTEST_MAIN(TestTastiera)
#include "test_frmoperativo_tastiera.moc"
