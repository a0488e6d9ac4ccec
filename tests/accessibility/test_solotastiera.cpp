// The keyboard alone runs the program: a whole practice from the main screen
// to the certificate with key events only, Tab and Shift+Tab in reading
// order, the focused control always visibly marked, the menus from F10 and
// Alt, and the two clickable labels.

#include "practice/frmoperativo.h"
#include "results/frmattestato.h"
#include "results/frmstampaesercizio.h"
#include "shell/frminizio.h"
#include "support/fixture.h"
#include "widgets/selectionbutton.h"
#include "worksheets/frmstampaschede.h"
#include "worksheets/schede.h"

#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

// Counts every mouse event the application delivers.
class NessunMouse : public QObject
{
public:
    // Number of pointer events seen; the run passes only if it stays at zero.
    int eventi = 0;
    // One entry per pointer event, its type as a number and the receiver's object name, joined
    // into the failure message.
    QStringList visti;

protected:
    // Always returns false, so every event still reaches its receiver; the filter only observes,
    // it never swallows a click.
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        switch (evento->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchEnd:
        case QEvent::NonClientAreaMouseButtonPress:
            ++eventi;
            visti << QStringLiteral("%1 on %2").arg(int(evento->type())).arg(oggetto->objectName());
            break;
        default: break;
        }
        return false;
    }
};

// A key as the keyboard delivers it: to the focused control, else the active window.
void tasto(int k, Qt::KeyboardModifiers modificatori = Qt::NoModifier)
{
    // A key goes to the focused control first; only with no focus at all does the active window
    // get it, as with a real keyboard.
    QWidget *bersaglio = QApplication::focusWidget();
    if (!bersaglio)
        bersaglio = QApplication::activeWindow();
    QVERIFY2(bersaglio, "no window takes keys");
    QTest::keyClick(bersaglio, Qt::Key(k), modificatori);
}

void scrivi(const QString &testo)
{
    for (const QChar c : testo) {
        // Digits map to Qt::Key_0 plus their value, so '7' gives Qt::Key_7; letters use their
        // uppercase code, because Qt's letter keys share the uppercase codes ('a' gives 0x41,
        // Qt::Key_A).
        const int k = c.isDigit() ? Qt::Key_0 + c.digitValue() : c.toUpper().unicode();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), Qt::NoModifier);
    }
}

// Tab until the focus is on the control, as a pupil would; false if it never gets there.
bool tabFinoA(QWidget *controllo, int passi = 40)
{
    // Stops as soon as the control has the focus, so a control already focused takes no Tab; the
    // 40-step cap ends the loop for a control outside the tab chain.
    for (int i = 0; i < passi && QApplication::focusWidget() != controllo; ++i)
        tasto(Qt::Key_Tab);
    return QApplication::focusWidget() == controllo;
}

// The window comes to the front as a window manager would bring it.
template <typename T> T *finestraAttiva()
{
    // The last visible top-level window of type T wins, so with two open the one listed later is
    // taken.
    T *trovata = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            trovata = t;
    }
    // The window may not become active by itself under a test platform; one explicit activation is
    // tried, and nullptr is returned if even that fails.
    if (trovata && !QTest::qWaitForWindowActive(trovata)) {
        QApplication::setActiveWindow(trovata);
        if (!QTest::qWaitForWindowActive(trovata))
            return nullptr;
    }
    return trovata;
}

// The names of the controls Tab (or Shift+Tab) goes through, from the focused one, once round.
QStringList giro(int k)
{
    QStringList nomi;
    QWidget *inizio = QApplication::focusWidget();
    if (!inizio)
        return nomi;
    // The starting control is listed first, and the loop stops when the focus comes back to it, so
    // each name appears once per lap.
    nomi << inizio->objectName();
    // The 60-step cap ends the lap when the focus never returns to where it began, e.g. when it
    // leaves the window.
    for (int i = 0; i < 60; ++i) {
        // Backtab is sent together with Shift, which is how a keyboard delivers Shift+Tab.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k),
                        k == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        if (QApplication::focusWidget() == inizio)
            break;
        nomi << QApplication::focusWidget()->objectName();
    }
    return nomi;
}

// A Shift+Tab lap starts on the same control as the Tab lap, so the first name stays and only the
// rest reverse: {a,b,c,d} becomes {a,d,c,b}.
QStringList alRovescio(QStringList nomi)
{
    if (!nomi.isEmpty())
        std::reverse(nomi.begin() + 1, nomi.end());
    return nomi;
}

// The focused control must look different from the same control without the focus.
QStringList senzaFuocoVisibile(const QStringList &nomi, QWidget *finestra)
{
    QStringList invisibili;
    for (const QString &nome : nomi) {
        auto *controllo = finestra->findChild<QWidget *>(nome);
        if (!controllo)
            continue;
        // TabFocusReason gives the control the look of a keyboard-moved focus before the first
        // picture is taken.
        controllo->setFocus(Qt::TabFocusReason);
        const QImage con = controllo->grab().toImage();
        // Focusing the window before clearing moves the focus off the control while keeping it
        // inside the same window, so the second picture differs only in the control's own focus
        // state.
        finestra->setFocus(Qt::OtherFocusReason);
        controllo->clearFocus();
        const QImage senza = controllo->grab().toImage();
        // Pixel-identical pictures mean the focus left no mark; names that match no child are
        // skipped, not reported.
        if (con == senza)
            invisibili << nome;
    }
    return invisibili;
}

struct Avvio
{
    // Declared before the screen so it is destroyed after it: the screen is built on the fixture's
    // session and services and must go first.
    Fixture f;
    std::unique_ptr<frmInizio> inizio;

    Avvio()
    {
        QCoreApplication::setApplicationName(QStringLiteral("MOLTIPLICAZIONI"));
        inizio = std::make_unique<frmInizio>(f.sessione, f.services);
    }
    ~Avvio()
    {
        // Deleting one screen may take another with it.
        QList<QPointer<QWidget>> rimaste;
        // Practice, report, certificate and worksheet windows opened during a case are top-level,
        // not children of the main screen, so they are gathered here to be deleted.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w != inizio.get()
                && (qobject_cast<FrmOperativo *>(w) || qobject_cast<FrmStampaEsercizio *>(w)
                    || qobject_cast<FrmAttestato *>(w) || qobject_cast<FrmStampaSchede *>(w)))
                rimaste << w;
        }
        // QPointer turns null when deleting an earlier window also destroyed this one, and
        // deleting a null pointer does nothing.
        for (const QPointer<QWidget> &w : std::as_const(rimaste))
            delete w.data();
    }
    bool apri()
    {
        inizio->apri();
        QApplication::setActiveWindow(inizio.get());
        // Returns whether the main screen really became active, which the key helpers need to find
        // a target.
        return QTest::qWaitForWindowActive(inizio.get());
    }
    // Searches only the main screen's children; controls of the other windows are looked up on
    // those windows.
    template <typename T = QWidget> T *trova(const QString &nome) const { return inizio->findChild<T *>(nome); }
};

} // namespace

class TestSoloTastiera : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wholePracticeWithKeysOnly();
    void mainScreenTabOrder();
    void practiceTabOrder();
    void reportAndCertificateTabOrder();
    void worksheetTabOrder();
    void focusIsAlwaysVisible();
    void focusFrameOnceTheKeyboardMovesTheFocus();
    void menusFromTheKeyboard();
    void cambiaGliObiettiviFromTheKeyboard();
};

// Installing the guard before the main screen is even built means a mouse event raised at any
// point of the run, construction included, is counted.
void TestSoloTastiera::wholePracticeWithKeysOnly()
{
    NessunMouse guardia;
    qApp->installEventFilter(&guardia);
    Avvio a;
    QVERIFY(a.apri());
    StatoEsercitazione &stato = a.f.sessione.stato;

    // The main screen starts on the first objective: Space chooses it.
    QCOMPARE(QApplication::focusWidget(), a.trova(QStringLiteral("optObiettivo0")));
    // Space on the focused objective chooses it, which brings the level options into the tab
    // chain.
    tasto(Qt::Key_Space);
    QVERIFY(tabFinoA(a.trova(QStringLiteral("optLivello0"))));
    tasto(Qt::Key_Space);
    QVERIFY(tabFinoA(a.trova(QStringLiteral("cmdAvanti"))));
    tasto(Qt::Key_Return);
    FrmOperativo *pratica = finestraAttiva<FrmOperativo>();
    QVERIFY(pratica);
    // The first operation is already counted as soon as the practice screen opens.
    QCOMPARE(stato.operazioniEseguite, 1);

    // Twenty operations with the digit keys and Enter; one wrong answer takes the help.
    for (int n = 1; n <= 20; ++n) {
        // The fifth answer is deliberately wrong: "99" then Enter moves the focus to the help
        // question's first option.
        if (n == 5) {
            scrivi(QStringLiteral("99"));
            tasto(Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Option3_0"));
            tasto(Qt::Key_Tab);
            tasto(Qt::Key_Space); // "Sì"
            QCOMPARE(stato.risposteErrate, 1);
        } else {
            // The expected answer comes from the session state, trimmed because it may carry
            // spaces.
            scrivi(stato.rispostaAttesa.trimmed());
            tasto(Qt::Key_Return);
        }
        tasto(Qt::Key_Return); // "Avanti", out of habit after the last one too
    }
    QCOMPARE(stato.operazioniEseguite, 20);
    // Twenty operations with one wrong answer leave 19 right ones.
    QCOMPARE(stato.risposteEsatte, 19);
    // After the last operation only the notice frame is usable, and the practice window is still
    // the one in front.
    QCOMPARE(pratica->riquadroUsabile(), pratica->findChild<QWidget *>(QStringLiteral("fraAvviso")));
    QCOMPARE(finestraAttiva<FrmOperativo>(), pratica);

    // Tab to "VISUALIZZA": the report, then the name and the certificate.
    tasto(Qt::Key_Tab);
    // One Tab from the notice reaches the first button of the notice ("VISUALIZZA").
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Option4_0"));
    tasto(Qt::Key_Space);
    FrmStampaEsercizio *resoconto = finestraAttiva<FrmStampaEsercizio>();
    QVERIFY(resoconto);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Option1_0"));
    tasto(Qt::Key_Tab);
    // Return on the report's second button puts the focus straight into the name field.
    tasto(Qt::Key_Return); // "SCRIVI IL NOME"
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtNome"));
    scrivi(QStringLiteral("anna"));
    tasto(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmdAvanti"));
    tasto(Qt::Key_Return);
    // Compared in lower case, since the typed keys carry no text case of their own.
    QCOMPARE(a.f.sessione.nomeAlunno.toLower(), QStringLiteral("anna"));
    QVERIFY(tabFinoA(resoconto->findChild<QWidget *>(QStringLiteral("Option1_3"))));
    tasto(Qt::Key_Space); // "ATTESTATO"
    FrmAttestato *attestato = finestraAttiva<FrmAttestato>();
    QVERIFY(attestato);
    // With 19 right out of 20, the certificate is expected to show a grade of 9.
    QCOMPARE(attestato->voto(), 9);
    bool conNome = false;
    // The drawn rows are searched for the name with an initial capital, however it was typed.
    for (const DisegnoAttestato::Riga &r : attestato->righeDisegnate())
        conNome = conNome || r.testo.contains(QStringLiteral("Anna"));
    QVERIFY(conNome);

    // Removed before the check so the assertion's own output cannot raise new events.
    qApp->removeEventFilter(&guardia);
    QVERIFY2(guardia.eventi == 0, qPrintable(guardia.visti.join(QLatin1Char('\n'))));
}

void TestSoloTastiera::mainScreenTabOrder()
{
    Avvio a;
    QVERIFY(a.apri());
    // Before an objective is chosen, the levels and "Avanti" are left out of the chain; after the
    // label the lap wraps back to the first objective.
    const QStringList primaDellaScelta{QStringLiteral("optObiettivo0"), QStringLiteral("optObiettivo1"),
                                       QStringLiteral("optObiettivo2"), QStringLiteral("cmdEsci"),
                                       QStringLiteral("lblCambiaOb")};
    QCOMPARE(giro(Qt::Key_Tab), primaDellaScelta);
    QCOMPARE(giro(Qt::Key_Backtab), alRovescio(primaDellaScelta));

    // The laps end where they began, so Space chooses the first objective.
    tasto(Qt::Key_Space);
    QVERIFY(tabFinoA(a.trova(QStringLiteral("optLivello1"))));
    tasto(Qt::Key_Return);
    // The second level option, optLivello1, sets level 2.
    QCOMPARE(a.f.sessione.config.livello, 2);
    // The lap is started from the label so the expected list can begin with it.
    a.trova(QStringLiteral("lblCambiaOb"))->setFocus(Qt::TabFocusReason);
    const QStringList tutti{QStringLiteral("lblCambiaOb"),   QStringLiteral("optObiettivo0"),
                            QStringLiteral("optObiettivo1"), QStringLiteral("optObiettivo2"),
                            QStringLiteral("optLivello0"),   QStringLiteral("optLivello1"),
                            QStringLiteral("optLivello2"),   QStringLiteral("optLivello3"),
                            QStringLiteral("cmdAvanti"),     QStringLiteral("cmdEsci")};
    QCOMPARE(giro(Qt::Key_Tab), tutti);
    QCOMPARE(giro(Qt::Key_Backtab), alRovescio(tutti));
}

void TestSoloTastiera::practiceTabOrder()
{
    Fixture f;
    f.scegli(0, 0);
    QWidget apertura;
    // The hidden parent widget is on the stack, so the practice screen is deleted explicitly
    // before that parent goes.
    auto *pratica = new FrmOperativo(f.sessione, f.services, &apertura);
    pratica->apri();
    QApplication::setActiveWindow(pratica);
    QVERIFY(QTest::qWaitForWindowActive(pratica));
    // Digits left to right, top row first; "Cancella" and "Verifica" wait for a digit.
    QStringList tastierino;
    for (int k = 0; k <= 9; ++k)
        tastierino << QStringLiteral("Option1_%1").arg(k);
    // Before any digit only the ten digit keys take the focus.
    QCOMPARE(giro(Qt::Key_Tab), tastierino);
    scrivi(QStringLiteral("4"));
    // The focus is put back on the first digit so the lap starts where the expected list does.
    pratica->findChild<QWidget *>(QStringLiteral("Option1_0"))->setFocus(Qt::TabFocusReason);
    const QStringList conRisposta =
        tastierino + QStringList{QStringLiteral("Option1_10"), QStringLiteral("Option1_11")};
    // With a digit typed, "Cancella" and "Verifica" (Option1_10 and Option1_11) join the chain
    // after the digits.
    QCOMPARE(giro(Qt::Key_Tab), conRisposta);
    // Checked: the focus waits on "Avanti".
    tasto(Qt::Key_Return);
    // After the check, only Option1_12 and Option1_13 remain in the lap.
    QCOMPARE(giro(Qt::Key_Tab), (QStringList{QStringLiteral("Option1_12"), QStringLiteral("Option1_13")}));
    delete pratica;
}

void TestSoloTastiera::reportAndCertificateTabOrder()
{
    Fixture f;
    // Twelve right out of twelve are set before the report is built, so it opens as for a finished
    // practice.
    f.sessione.stato.operazioniEseguite = 12;
    f.sessione.stato.risposteEsatte = 12;
    QWidget apertura;
    auto *resoconto = new FrmStampaEsercizio(f.sessione, f.services, &apertura);
    resoconto->apri();
    QApplication::setActiveWindow(resoconto);
    QVERIFY(QTest::qWaitForWindowActive(resoconto));
    const QStringList pulsanti{QStringLiteral("Option1_0"), QStringLiteral("Option1_1"), QStringLiteral("Option1_2"),
                               QStringLiteral("Option1_3")};
    QCOMPARE(giro(Qt::Key_Tab), pulsanti);
    QCOMPARE(giro(Qt::Key_Backtab), alRovescio(pulsanti));

    resoconto->findChild<QWidget *>(QStringLiteral("Option1_3"))->setFocus();
    tasto(Qt::Key_Return);
    FrmAttestato *attestato = finestraAttiva<FrmAttestato>();
    QVERIFY(attestato);
    // If the certificate opened without taking the focus, one Tab brings the focus into it before
    // the lap is measured.
    if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != attestato)
        tasto(Qt::Key_Tab);
    QCOMPARE(giro(Qt::Key_Tab),
             (QStringList{QStringLiteral("Option5_0"), QStringLiteral("Option5_1"), QStringLiteral("Option5_2")}));
    // "TORNA ALLA FINESTRA PRECEDENTE" from the keyboard.
    attestato->findChild<QWidget *>(QStringLiteral("Option5_1"))->setFocus();
    // Closing may delete the certificate, so the guarded pointer lets the wait accept either a
    // deleted or a hidden window.
    QPointer<FrmAttestato> chiuso(attestato);
    tasto(Qt::Key_Space);
    QTRY_VERIFY(!chiuso || !chiuso->isVisible());
    delete resoconto;
}

void TestSoloTastiera::worksheetTabOrder()
{
    Fixture f;
    // A fixed seed keeps the generated sheets the same on every run.
    SystemRandom casuale{4242};
    Services servizi{f.clock, casuale, f.printers, f.messages};
    StatoSchede schede;
    QWidget apertura;
    auto schermo = std::make_unique<FrmStampaSchede>(f.sessione, schede, servizi, &apertura);
    schermo->apri();
    QApplication::setActiveWindow(schermo.get());
    QVERIFY(QTest::qWaitForWindowActive(schermo.get()));
    // The worksheet screen opens on the first objective option.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Option1_0"));
    tasto(Qt::Key_Space);
    tasto(Qt::Key_Tab);
    tasto(Qt::Key_Tab);
    // After the objective is chosen, three Tabs pass Option1_1 and Option1_2 and land on the first
    // level option.
    tasto(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Option2_0"));
    tasto(Qt::Key_Return);
    // The level shows the pupils' button; Enter shows the sheet, then prints nothing yet.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("CmdSchedaAlunni"));
    tasto(Qt::Key_Return);
    // A non-empty first operation label shows that the pupils' sheet was filled in.
    QVERIFY(!schermo->findChild<QLabel *>(QStringLiteral("LblOp_1"))->text().isEmpty());
    schermo->findChild<QWidget *>(QStringLiteral("lblCambiaObSchede"))->setFocus(Qt::TabFocusReason);
    const QStringList tutti{
        QStringLiteral("lblCambiaObSchede"), QStringLiteral("Option1_0"),        QStringLiteral("Option1_1"),
        QStringLiteral("Option1_2"),         QStringLiteral("Option2_0"),        QStringLiteral("Option2_1"),
        QStringLiteral("Option2_2"),         QStringLiteral("Option2_3"),        QStringLiteral("CmdSchedaAlunni"),
        QStringLiteral("CmdStampaAlunni"),   QStringLiteral("CmdSchedaDocenti"), QStringLiteral("CmdStampaDocenti"),
        QStringLiteral("CmdRicomincia"),     QStringLiteral("Command1")};
    QCOMPARE(giro(Qt::Key_Tab), tutti);
    QCOMPARE(giro(Qt::Key_Backtab), alRovescio(tutti));
}

void TestSoloTastiera::focusIsAlwaysVisible()
{
    Avvio a;
    QVERIFY(a.apri());
    // An objective and a level are chosen first, so every control of the main screen is in the tab
    // chain being checked.
    tasto(Qt::Key_Space);
    a.trova(QStringLiteral("optLivello0"))->setFocus();
    tasto(Qt::Key_Space);
    a.trova(QStringLiteral("lblCambiaOb"))->setFocus(Qt::TabFocusReason);
    QStringList invisibili = senzaFuocoVisibile(giro(Qt::Key_Tab), a.inizio.get());
    QVERIFY2(invisibili.isEmpty(), qPrintable(QStringLiteral("main screen: ") + invisibili.join(QLatin1Char(' '))));

    // The other screens: the practice keypad, the report, the certificate, the worksheets.
    Fixture f;
    f.scegli(0, 0);
    QWidget apertura;
    auto pratica = std::make_unique<FrmOperativo>(f.sessione, f.services, &apertura);
    // The unique_ptr owns the window, so closing it must not delete it as well.
    pratica->setAttribute(Qt::WA_DeleteOnClose, false);
    pratica->apri();
    QApplication::setActiveWindow(pratica.get());
    QVERIFY(QTest::qWaitForWindowActive(pratica.get()));
    invisibili = senzaFuocoVisibile(giro(Qt::Key_Tab), pratica.get());
    QVERIFY2(invisibili.isEmpty(), qPrintable(QStringLiteral("practice: ") + invisibili.join(QLatin1Char(' '))));

    // A practice good enough for a certificate that can be printed.
    f.sessione.stato.operazioniEseguite = 12;
    f.sessione.stato.risposteEsatte = 12;
    // Twelve right out of twelve, set before the certificate is built, give a certificate that can
    // be printed.
    auto attestato = std::make_unique<FrmAttestato>(f.sessione, f.services);
    attestato->apri();
    QApplication::setActiveWindow(attestato.get());
    QVERIFY(QTest::qWaitForWindowActive(attestato.get()));
    tasto(Qt::Key_Tab); // the frames show once the keyboard has moved the focus
    // An explicit list rather than a lap, since the certificate's three buttons are the controls
    // that matter here.
    invisibili = senzaFuocoVisibile(
        {QStringLiteral("Option5_0"), QStringLiteral("Option5_1"), QStringLiteral("Option5_2")}, attestato.get());
    QVERIFY2(invisibili.isEmpty(), qPrintable(QStringLiteral("certificate: ") + invisibili.join(QLatin1Char(' '))));

    SystemRandom casuale{4242};
    Services servizi{f.clock, casuale, f.printers, f.messages};
    StatoSchede schede;
    auto schermo = std::make_unique<FrmStampaSchede>(f.sessione, schede, servizi, &apertura);
    schermo->apri();
    QApplication::setActiveWindow(schermo.get());
    QVERIFY(QTest::qWaitForWindowActive(schermo.get()));
    // Objective and level are chosen so that the level and command buttons are in the chain being
    // checked.
    tasto(Qt::Key_Space);
    schermo->findChild<QWidget *>(QStringLiteral("Option2_0"))->setFocus();
    tasto(Qt::Key_Space);
    schermo->findChild<QWidget *>(QStringLiteral("lblCambiaObSchede"))->setFocus(Qt::TabFocusReason);
    invisibili = senzaFuocoVisibile(giro(Qt::Key_Tab), schermo.get());
    QVERIFY2(invisibili.isEmpty(), qPrintable(QStringLiteral("worksheets: ") + invisibili.join(QLatin1Char(' '))));
}

// A dotted frame is for a keyboard user; a mouse user sees the design's look.
void TestSoloTastiera::focusFrameOnceTheKeyboardMovesTheFocus()
{
    Avvio a;
    QVERIFY(a.apri());
    // Whether the control with the focus looks any different without it.
    auto incorniciato = [&](QWidget *controllo) {
        // OtherFocusReason, unlike the Tab reason used elsewhere, does not by itself mark the
        // focus as keyboard-moved.
        controllo->setFocus(Qt::OtherFocusReason);
        const QImage con = controllo->grab().toImage();
        a.inizio->setFocus(Qt::OtherFocusReason);
        controllo->clearFocus();
        const QImage senza = controllo->grab().toImage();
        // The focus is given back so that later steps start from this control.
        controllo->setFocus(Qt::OtherFocusReason);
        return con != senza;
    };
    auto *primo = a.trova(QStringLiteral("optObiettivo0"));
    auto *secondo = a.trova(QStringLiteral("optObiettivo1"));
    QCOMPARE(QApplication::focusWidget(), primo);
    // The screen has just opened and no key has moved the focus yet, so no frame is drawn.
    QVERIFY(!incorniciato(primo));
    // A mouse click moves the focus, and a mouse-moved focus must not draw the frame either.
    QTest::mouseClick(secondo, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), secondo);
    QVERIFY(!incorniciato(secondo));
    QVERIFY(!incorniciato(a.trova(QStringLiteral("lblCambiaOb"))));

    // A single Tab switches the frames on for the whole screen: the newly focused control, the one
    // just left and the label all show one afterwards.
    tasto(Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != secondo);
    QVERIFY(incorniciato(QApplication::focusWidget()));
    QVERIFY(incorniciato(secondo));
    QVERIFY(incorniciato(a.trova(QStringLiteral("lblCambiaOb"))));
}

void TestSoloTastiera::menusFromTheKeyboard()
{
    Avvio a;
    QVERIFY(a.apri());
    QMenuBar *barra = a.inizio->menuBar();
    QWidget *primo = QApplication::focusWidget();

    // F10, then Right to "Valutazione" and Enter: the evaluation scale opens; Escape closes it.
    tasto(Qt::Key_F10);
    QCOMPARE(QApplication::focusWidget(), barra);
    // Right moves from the first menu to "Valutazione".
    tasto(Qt::Key_Right);
    QCOMPARE(barra->activeAction(), a.trova<QAction>(QStringLiteral("mnuValutazione")));
    QString aperta;
    // Return opens a modal dialog whose event loop blocks the test, so a 10 ms timer running
    // inside that loop reads the dialog's title and closes it with Escape.
    QTimer attesa;
    attesa.setInterval(10);
    connect(&attesa, &QTimer::timeout, [&] {
        if (QWidget *modale = QApplication::activeModalWidget()) {
            attesa.stop();
            aperta = modale->windowTitle();
            QTest::keyClick(modale, Qt::Key_Escape);
        }
    });
    attesa.start();
    tasto(Qt::Key_Return);
    QTRY_COMPARE(aperta, QStringLiteral("SCALA  DI  VALUTAZIONE"));
    attesa.stop();
    // Waits until the dialog has really gone before the main screen is activated again.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // The main screen is in front again, as a window manager brings it back, with the focus where it was.
    QApplication::setActiveWindow(a.inizio.get());
    QVERIFY(QTest::qWaitForWindowActive(a.inizio.get()));
    // After the menus the focus must be back on the control that had it before F10.
    QCOMPARE(QApplication::focusWidget(), primo);

    // Alt alone opens the menu bar too; Escape gives the focus back.
    tasto(Qt::Key_Alt, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), barra);
    tasto(Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), primo);

    // The practice screen's menu: the report of the executed operations.
    tasto(Qt::Key_Space);
    QVERIFY(tabFinoA(a.trova(QStringLiteral("optLivello0"))));
    tasto(Qt::Key_Space);
    QVERIFY(tabFinoA(a.trova(QStringLiteral("cmdAvanti"))));
    tasto(Qt::Key_Space);
    FrmOperativo *pratica = finestraAttiva<FrmOperativo>();
    QVERIFY(pratica);
    tasto(Qt::Key_F10);
    QCOMPARE(QApplication::focusWidget(), pratica->menuBar());
    // Return on the first entry of the practice menu opens the report of the operations done so
    // far.
    tasto(Qt::Key_Return);
    QVERIFY(finestraAttiva<FrmStampaEsercizio>());
}

void TestSoloTastiera::cambiaGliObiettiviFromTheKeyboard()
{
    Avvio a;
    QVERIFY(a.apri());
    auto *cornice = a.trova<QGroupBox>(QStringLiteral("fraObiettivi"));
    // The objectives frame's title shows which set of objectives is shown.
    QCOMPARE(cornice->title(), QStringLiteral("OBIETTIVI 1"));
    // One Shift+Tab from the first objective.
    tasto(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("lblCambiaOb"));
    // Space on the label switches to the second set of objectives, and Return switches back, so
    // both keys work the label like a button.
    tasto(Qt::Key_Space);
    QCOMPARE(cornice->title(), QStringLiteral("OBIETTIVI 2"));
    tasto(Qt::Key_Return);
    QCOMPARE(cornice->title(), QStringLiteral("OBIETTIVI 1"));

    Fixture f;
    SystemRandom casuale{4242};
    Services servizi{f.clock, casuale, f.printers, f.messages};
    StatoSchede schede;
    QWidget apertura;
    auto schermo = std::make_unique<FrmStampaSchede>(f.sessione, schede, servizi, &apertura);
    schermo->apri();
    QApplication::setActiveWindow(schermo.get());
    QVERIFY(QTest::qWaitForWindowActive(schermo.get()));
    // The worksheet screen opens on its first objective, so one Shift+Tab reaches its own label.
    tasto(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("lblCambiaObSchede"));
    tasto(Qt::Key_Return);
    QCOMPARE(schermo->findChild<QGroupBox *>(QStringLiteral("Frame1"))->title(), QStringLiteral("OBIETTIVI 2"));
}

QTEST_MAIN(TestSoloTastiera)
#include "test_solotastiera.moc"
