// The physical keyboard on the practice screen: each key presses the button it
// stands for, and only where that button could be pressed with the mouse.

#include "support/practicescreen.h"

#include <QShortcut>
#include <QSignalSpy>
#include <QtTest>

namespace {
// The key that types c on either keypad.
Qt::Key tastoPer(QChar c)
{
    switch (c.unicode()) {
    case '=': return Qt::Key_Equal;
    case '<': return Qt::Key_Less;
    case '>': return Qt::Key_Greater;
    default: return Qt::Key(Qt::Key_0 + c.digitValue());
    }
}
} // namespace

class TestTastiera : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numberKeypad();
    void helpAndIntervention();
    void signKeypad();
    void enterPressesTheFocusedCommand_data();
    void enterPressesTheFocusedCommand();
    void aCommandKeyLeavesTheFocusOnTheAnswer();
    void keysWithoutAButtonHere();
    void theEndNoticeWaitsForAChoice();
    void statisticsKey();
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

    // Main-row and keypad digits alike. The focus stays on the key the keypad
    // gave it: a screen reader would read a key it moved to over the answer.
    p.key(Qt::Key_1);
    p.key(Qt::Key_2, Qt::KeypadModifier);
    QCOMPARE(p.text("lblRisultato1"), QStringLiteral("12"));
    auto *zero = p.control<SelectionButton>("Option1_0");
    QCOMPARE(QApplication::focusWidget(), zero);
    QCOMPARE(zero->background(), SelectionButton::focusColour);
    QCOMPARE(p.control<SelectionButton>("Option1_2")->background(), SelectionButton::restColour);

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

void TestTastiera::enterPressesTheFocusedCommand_data()
{
    QTest::addColumn<int>("obiettivo"); // 0: 2 x 2 = ?, 4: 2 x 2 ? 4
    QTest::addColumn<QString>("tasti"); // typed, then Enter when "checked" is set
    QTest::addColumn<bool>("verificata");
    QTest::addColumn<QString>("fuoco"); // the focused key; empty: none
    QTest::addColumn<bool>("chiusa");
    QTest::addColumn<int>("operazioni");
    QTest::addColumn<QString>("esito");
    QTest::addColumn<QString>("risposta");

    // A command with the focus is what Enter presses.
    QTest::newRow("Esco") << 0 << "4" << true << "Option1_13" << true << 1 << "Esatto"
                          << "4";
    QTest::newRow("Avanti") << 0 << "4" << true << "Option1_12" << false << 2 << ""
                            << "";
    QTest::newRow("Cancella") << 0 << "12" << false << "Option1_10" << false << 1 << ""
                              << "1";
    QTest::newRow("Verifica") << 0 << "4" << false << "Option1_11" << false << 1 << "Esatto"
                              << "4";
    QTest::newRow("sign keypad: Esco") << 4 << "=" << true << "Option5_5" << true << 1 << "Esatto"
                                       << "=";
    QTest::newRow("sign keypad: Verifica") << 4 << ">" << false << "Option5_3" << false << 1 << "Errato"
                                           << ">";
    // A digit, a sign or no key: "Verifica", then "Avanti".
    QTest::newRow("a digit") << 0 << "4" << false << "Option1_7" << false << 1 << "Esatto"
                             << "4";
    QTest::newRow("no key") << 0 << "4" << false << "" << false << 1 << "Esatto"
                            << "4";
    QTest::newRow("no key, checked") << 0 << "4" << true << "" << false << 2 << ""
                                     << "";
    QTest::newRow("a sign") << 4 << "=" << false << "Option5_1" << false << 1 << "Esatto"
                            << "=";
}

void TestTastiera::enterPressesTheFocusedCommand()
{
    QFETCH(int, obiettivo);
    QFETCH(QString, tasti);
    QFETCH(bool, verificata);
    QFETCH(QString, fuoco);
    QFETCH(bool, chiusa);
    QFETCH(int, operazioni);
    QFETCH(QString, esito);
    QFETCH(QString, risposta);

    Fixture f;
    f.scegli(obiettivo, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());
    QVERIFY(p.activate());
    for (const QChar c : tasti)
        p.key(tastoPer(c));
    if (verificata) {
        p.key(Qt::Key_Return);
        QCOMPARE(p.text("LblEsito"), QStringLiteral("Esatto"));
    }
    if (fuoco.isEmpty()) {
        if (QWidget *w = QApplication::focusWidget())
            w->clearFocus();
    } else {
        // A disabled key cannot have the focus: the row would test nothing.
        QWidget *tasto = p.control(fuoco.toLatin1().constData());
        QVERIFY(tasto && tasto->isEnabled());
        tasto->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), tasto);
    }

    p.key(Qt::Key_Return);
    QCOMPARE(!p.screen || !p.screen->isVisible(), chiusa);
    QCOMPARE(p.stato().operazioniEseguite, operazioni);
    if (chiusa)
        return;
    QCOMPARE(p.text("LblEsito"), esito);
    QCOMPARE(p.stato().rispostaData, risposta);
}

// Backspace presses "Cancella" without moving the focus there, so the
// following Enter still checks the answer rather than clearing it further.
void TestTastiera::aCommandKeyLeavesTheFocusOnTheAnswer()
{
    Fixture f;
    f.scegli(0, 0); // 2 x 2 = ?
    PracticeScreen p(f);
    QVERIFY(p.open());
    QVERIFY(p.activate());
    p.key(Qt::Key_1);
    p.key(Qt::Key_2);
    p.key(Qt::Key_Backspace);
    QCOMPARE(p.stato().rispostaData, QStringLiteral("1"));
    QCOMPARE(QApplication::focusWidget(), p.control("Option1_0"));
    p.key(Qt::Key_Return);
    QCOMPARE(p.text("LblEsito"), QStringLiteral("Errato"));
    QCOMPARE(p.stato().risposteErrate, 1);
    QVERIFY(p.usable("fraAiuto"));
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
    QSignalSpy resoconto(p.screen.data(), &FrmOperativo::resocontoRichiesto);
    p.key(Qt::Key_Return);
    p.key(Qt::Key_4);
    QCOMPARE(p.stato().operazioniEseguite, 20);
    QCOMPARE(p.stato().risposteEsatte, 20);
    QVERIFY(p.usable("fraAvviso"));
    // Nor on the notice: nothing was chosen.
    QCOMPARE(resoconto.count(), 0);
    QCOMPARE(p.text("lblRisultato1"), QStringLiteral("4"));
}

// The pupil's habit, Enter to check and Enter to go on, meets the end notice
// after the last check: the second Enter must not open the report unseen.
void TestTastiera::theEndNoticeWaitsForAChoice()
{
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());
    QVERIFY(p.activate());
    QSignalSpy resoconto(p.screen.data(), &FrmOperativo::resocontoRichiesto);
    for (int operazione = 1; operazione <= 20; ++operazione) {
        p.key(Qt::Key_4);
        p.key(Qt::Key_Return);
        p.key(Qt::Key_Return);
    }
    QCOMPARE(p.stato().operazioniEseguite, 20);
    QVERIFY(p.usable("fraAvviso"));
    QCOMPARE(resoconto.count(), 0);
    QVERIFY(!QApplication::focusWidget());
    p.key(Qt::Key_Space);
    p.key(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(resoconto.count(), 0);
    QVERIFY(p.usable("fraAvviso"));

    // Tab finds the choices; Enter presses the chosen one.
    p.key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), p.control("Option4_0"));
    p.key(Qt::Key_Return);
    QCOMPARE(resoconto.count(), 1);
    p.key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), p.control("Option4_1"));
    p.key(Qt::Key_Return);
    QCOMPARE(p.stato().operazioniEseguite, 1);
    QVERIFY(p.usable("fraTastierino"));
    QCOMPARE(resoconto.count(), 1);
}

// "S" shows and hides the statistics from any panel, and nothing else.
void TestTastiera::statisticsKey()
{
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());
    QVERIFY(p.activate());
    QWidget *statistiche = p.control("fraElaborazione");
    QVERIFY(statistiche->isHidden());

    p.key(Qt::Key_S);
    QVERIFY(statistiche->isVisible());
    QCOMPARE(p.text("LblOperazione"), QStringLiteral("0"));
    p.key(Qt::Key_3);
    p.key(Qt::Key_S);
    QVERIFY(statistiche->isHidden());
    QCOMPARE(p.stato().rispostaData, QStringLiteral("3"));
    QVERIFY(p.usable("fraTastierino"));

    // The intervention's "OK" swallows every key it does not take, but not this one.
    for (int rifiuto = 0; rifiuto < 3; ++rifiuto) {
        p.key(Qt::Key_Return);
        p.key(Qt::Key_Return);
        if (rifiuto < 2)
            p.key(Qt::Key_3);
    }
    QVERIFY(p.usable("fraIntervento"));
    QCOMPARE(QApplication::focusWidget(), p.control("optOK"));
    p.key(Qt::Key_S);
    QVERIFY(statistiche->isVisible());
    QCOMPARE(p.text("lblRisErrate"), QStringLiteral("3"));
    QVERIFY(p.usable("fraIntervento"));
}

QTEST_MAIN(TestTastiera)
#include "test_frmoperativo_tastiera.moc"
