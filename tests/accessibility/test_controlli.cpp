// The shared controls as assistive technology sees them: selection buttons
// (role, name, chosen state, the press action), the clickable label, the
// decorations, the panels read as one text or covered by another, the
// announcements, and F10 for the menu bar.

#include "ascolto.h"
#include "widgets/accessibilita.h"
#include "widgets/forme.h"
#include "widgets/selectionbutton.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

// The standard name of the press action, compared against the action lists and passed to esegui.
const QString press = QAccessibleActionInterface::pressAction();

// A window with a frame of three selection buttons, and their markers if asked.
struct Pannello
{
    // Declared before finestra, so it is destroyed after the window and its buttons. It is built
    // with no Qt parent.
    SelectionGroup gruppo;
    QWidget finestra;
    // Owned by finestra. The buttons and markers are children of this frame, where Qt would
    // otherwise name unnamed controls after its caption.
    QGroupBox *cornice = new QGroupBox(QStringLiteral("OBIETTIVI 1"), &finestra);
    QList<SelectionButton *> pulsanti;
    QList<QLabel *> segni;

    // reazioni holds the group's reaction flags; the data rows use 0 for a choice group. conSegni
    // links each marker label to its button.
    Pannello(int reazioni, bool conSegni)
        : gruppo(nullptr, reazioni)
    {
        finestra.resize(420, 200);
        cornice->setGeometry(0, 0, 420, 200);
        for (int i = 0; i < 3; ++i) {
            auto *b = new SelectionButton(QStringLiteral("Tasto %1").arg(i), cornice);
            // The buttons sit 130 pixels apart, at x = 10, 140 and 270; the markers lie below them
            // at y = 90.
            b->setGeometry(10 + 130 * i, 20, 120, 60);
            gruppo.add(b, i);
            pulsanti << b;
            auto *s = new QLabel(cornice);
            s->setGeometry(10 + 130 * i, 90, 120, 10);
            segni << s;
            if (conSegni)
                gruppo.setMarker(i, s);
        }
    }

    // Shows and activates the window. It returns false when the window did not become active,
    // because the focus and key checks would not hold then.
    bool mostra()
    {
        finestra.show();
        finestra.activateWindow();
        QApplication::setActiveWindow(&finestra);
        return QTest::qWaitForWindowActive(&finestra);
    }
};

// What a press left behind, to compare a mouse click with the accessible press.
struct Effetto
{
    // Indices sent by the group's pressed and released signals, in order.
    QList<int> premuti;
    QList<int> rilasciati;
    // The index of the focused button, or -1 if none of the three has the focus.
    int fuoco = -1;
    // The background colour of each button after the press, in button order.
    QList<QColor> sfondi;
    // The group's chosen index after the press.
    int scelto = -1;
    bool operator==(const Effetto &o) const
    {
        return premuti == o.premuti && rilasciati == o.rilasciati && fuoco == o.fuoco && sfondi == o.sfondi
            && scelto == o.scelto;
    }
};

// QCOMPARE finds this by argument lookup and uses it to print two Effetto values that differ;
// QTest frees the qstrdup copy.
char *toString(const Effetto &e)
{
    QStringList sfondi;
    for (const QColor &c : e.sfondi)
        sfondi << c.name();
    return qstrdup(QStringLiteral("pressed %1 released %2 focus %3 backgrounds %4 chosen %5")
                       .arg(QString::number(e.premuti.size()), QString::number(e.rilasciati.size()),
                            QString::number(e.fuoco), sfondi.join(QLatin1Char(',')), QString::number(e.scelto))
                       .toUtf8()
                       .constData());
}

// Builds a fresh panel, moves the focus to button 2 by Tab, applies come to button 1 and records
// what followed. This lets two ways of pressing be compared from the same start.
Effetto premiCon(int reazioni, bool conSegni, const std::function<void(SelectionButton *)> &come)
{
    Pannello p(reazioni, conSegni);
    Effetto e;
    // A window that never became active gives the empty result, which fails the test's check that
    // the mouse press reports button 1.
    if (!p.mostra())
        return e;
    p.pulsanti[2]->setFocus(Qt::TabFocusReason);
    // Connected after the focus move, so only the signals caused by come are recorded.
    QObject::connect(&p.gruppo, &SelectionGroup::pressed, [&](int i) { e.premuti << i; });
    QObject::connect(&p.gruppo, &SelectionGroup::released, [&](int i) { e.rilasciati << i; });
    come(p.pulsanti[1]);
    for (int i = 0; i < 3; ++i) {
        if (p.pulsanti[i]->hasFocus())
            e.fuoco = i;
        e.sfondi << p.pulsanti[i]->background();
    }
    e.scelto = p.gruppo.chosen();
    return e;
}

} // namespace

class TestControlli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void selectionButtonsAreButtons();
    void choiceButtonsAreOptionsWithTheirState();
    void choiceChangesAreAnnounced();
    void pressActionIsAMouseClick_data();
    void pressActionIsAMouseClick();
    void pressOnlyWhereAClickCouldAct();
    void clickLabelByKeyboardAndPressAction();
    void clickLabelShowsItsFocus();
    void decorationsHaveNoName_data();
    void decorationsHaveNoName();
    void panelReadAsOneText();
    void coveredPanelShowsNothing();
    void announcementsOfOneEventAreOne();
    void announcementShowsANotification();
    void f10OpensTheMenuBar();
};

void TestControlli::selectionButtonsAreButtons()
{
    // FocusColours alone makes plain buttons, not options: role Button, focusable and not
    // checkable.
    Pannello p(SelectionGroup::FocusColours, false);
    QVERIFY(p.mostra());
    QCOMPARE(ascolto::ruolo(p.pulsanti[0]), QAccessible::Button);
    // Its caption, not the frame's caption that Qt gives controls in a group box.
    QCOMPARE(ascolto::nome(p.pulsanti[0]), QStringLiteral("Tasto 0"));
    // An explicit accessible name replaces the caption.
    p.pulsanti[0]->setAccessibleName(QStringLiteral("zero"));
    QCOMPARE(ascolto::nome(p.pulsanti[0]), QStringLiteral("zero"));
    const QAccessible::State s = ascolto::stato(p.pulsanti[1]);
    QVERIFY(s.focusable);
    QVERIFY(!s.checkable);
    // The first action offered must be press.
    QCOMPARE(ascolto::azioni(p.pulsanti[1]).value(0), press);
}

void TestControlli::choiceButtonsAreOptionsWithTheirState()
{
    // With flags 0 and markers, the buttons are options whose checked state follows the group's
    // choice.
    Pannello p(0, true);
    QVERIFY(p.mostra());
    for (SelectionButton *b : std::as_const(p.pulsanti)) {
        QCOMPARE(ascolto::ruolo(b), QAccessible::RadioButton);
        QVERIFY(ascolto::stato(b).checkable);
        QVERIFY(!ascolto::stato(b).checked);
    }
    // A mouse click on button 1 makes it the choice and the only checked option.
    QTest::mouseClick(p.pulsanti[1], Qt::LeftButton);
    QCOMPARE(p.gruppo.chosen(), 1);
    QList<bool> scelti;
    for (SelectionButton *b : std::as_const(p.pulsanti))
        scelti << bool(ascolto::stato(b).checked);
    QCOMPARE(scelti, (QList<bool>{false, true, false}));

    // markChoice moves the checked state; resetChoice leaves nothing checked and sets chosen() to
    // -1.
    p.gruppo.markChoice(2);
    QVERIFY(!ascolto::stato(p.pulsanti[1]).checked);
    QVERIFY(ascolto::stato(p.pulsanti[2]).checked);
    p.gruppo.resetChoice();
    QCOMPARE(p.gruppo.chosen(), -1);
    QVERIFY(!ascolto::stato(p.pulsanti[2]).checked);
}

void TestControlli::choiceChangesAreAnnounced()
{
    // Skips the test, or fails it under CI, when events cannot be recorded.
    RICHIEDI_EVENTI();
    Pannello p(0, true);
    QVERIFY(p.mostra());
    // Starts from a choice of 0 and clears the log, so only the change to 2 is seen.
    p.gruppo.markChoice(0);
    ascolto::svuota();
    QTest::mouseClick(p.pulsanti[2], Qt::LeftButton);
    // The bridge sends object:state-changed:checked for these.
    QList<QObject *> cambiati;
    for (const ascolto::Evento &e : ascolto::eventi()) {
        if (e.tipo == QAccessible::StateChanged && e.cambiato.checked)
            cambiati << e.oggetto.data();
    }
    // Both the option that loses the check and the one that gains it send a change, in that order.
    QCOMPARE(cambiati, (QList<QObject *>{p.pulsanti[0], p.pulsanti[2]}));
}

void TestControlli::pressActionIsAMouseClick_data()
{
    // Three kinds of group: a choice group with markers, plain focus colours, and a keypad that
    // also uses the release focus colour.
    QTest::addColumn<int>("reazioni");
    QTest::addColumn<bool>("conSegni");
    QTest::newRow("choice group") << 0 << true;
    QTest::newRow("focus colours") << int(SelectionGroup::FocusColours) << false;
    QTest::newRow("keypad") << int(SelectionGroup::FocusColours | SelectionGroup::ReleaseFocusColour) << false;
}

void TestControlli::pressActionIsAMouseClick()
{
    QFETCH(int, reazioni);
    QFETCH(bool, conSegni);
    // Each press runs on its own fresh panel, so both results start from the same state.
    const Effetto mouse =
        premiCon(reazioni, conSegni, [](SelectionButton *b) { QTest::mouseClick(b, Qt::LeftButton); });
    const Effetto accessibile = premiCon(reazioni, conSegni, [](SelectionButton *b) { ascolto::esegui(b, press); });
    // Guards against two empty results, which would compare equal.
    QCOMPARE(mouse.premuti, (QList<int>{1}));
    // The signals, focus, backgrounds and choice must all match those of the mouse click.
    QCOMPARE(accessibile, mouse);
}

void TestControlli::pressOnlyWhereAClickCouldAct()
{
    Pannello p(SelectionGroup::FocusColours, false);
    QVERIFY(p.mostra());
    // Counts presses across every case below; the count must stay at zero until the final press.
    QSignalSpy premuti(&p.gruppo, &SelectionGroup::pressed);

    // A disabled button, a button in a disabled frame and a hidden button each offer no press and
    // ignore one.
    p.pulsanti[0]->setEnabled(false);
    QVERIFY(!ascolto::azioni(p.pulsanti[0]).contains(press));
    ascolto::esegui(p.pulsanti[0], press);
    p.cornice->setEnabled(false);
    QVERIFY(!ascolto::azioni(p.pulsanti[1]).contains(press));
    ascolto::esegui(p.pulsanti[1], press);
    p.cornice->setEnabled(true);
    p.pulsanti[2]->hide();
    QVERIFY(!ascolto::azioni(p.pulsanti[2]).contains(press));
    ascolto::esegui(p.pulsanti[2], press);
    QCOMPARE(premuti.count(), 0);

    // Behind a modal screen the mouse cannot reach it, and neither can the action.
    QDialog modale(&p.finestra);
    QStringList offerte;
    // Queued to run once the modal loop of exec is running, while the dialog blocks the window; it
    // then closes the dialog.
    QTimer::singleShot(0, &modale, [&] {
        offerte = ascolto::azioni(p.pulsanti[1]);
        ascolto::esegui(p.pulsanti[1], press);
        modale.accept();
    });
    modale.exec();
    QVERIFY(!offerte.contains(press));
    QCOMPARE(premuti.count(), 0);

    // With the dialog closed, the action is offered again and one press is counted.
    QVERIFY(ascolto::azioni(p.pulsanti[1]).contains(press));
    ascolto::esegui(p.pulsanti[1], press);
    QCOMPARE(premuti.count(), 1);
}

void TestControlli::clickLabelByKeyboardAndPressAction()
{
    QWidget finestra;
    auto *prima = new SelectionButton(QStringLiteral("Prima"), &finestra);
    auto *etichetta = new ClickLabel(QStringLiteral("Cambia gli obiettivi"), &finestra);
    // The label is placed below the button, so both can be focused and Tab can move from one to
    // the other.
    etichetta->move(0, 60);
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    QVERIFY(QTest::qWaitForWindowActive(&finestra));
    // The spy counts only the clicks made from here on.
    QSignalSpy cliccata(etichetta, &ClickLabel::clicked);

    QCOMPARE(ascolto::ruolo(etichetta), QAccessible::Button);
    QCOMPARE(ascolto::nome(etichetta), QStringLiteral("Cambia gli obiettivi"));
    QVERIFY(ascolto::stato(etichetta).focusable);

    // Tab reaches it; Space and Enter click it.
    prima->setFocus(Qt::TabFocusReason);
    // Tab moves the focus from the button to the label, so the label is in the focus chain.
    QTest::keyClick(prima, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), etichetta);
    QTest::keyClick(etichetta, Qt::Key_Space);
    QTest::keyClick(etichetta, Qt::Key_Return);
    // Space, Return and keypad Enter each click once, three clicks in all.
    QTest::keyClick(etichetta, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(cliccata.count(), 3);

    ascolto::esegui(etichetta, press);
    QCOMPARE(cliccata.count(), 4);
    // When disabled, the label offers no press and ignores one, so the count stays at four.
    etichetta->setEnabled(false);
    QVERIFY(!ascolto::azioni(etichetta).contains(press));
    ascolto::esegui(etichetta, press);
    QCOMPARE(cliccata.count(), 4);
    // The mouse still clicks as before.
    etichetta->setEnabled(true);
    // Once re-enabled, a mouse click brings the count to five.
    QTest::mouseClick(etichetta, Qt::LeftButton);
    QCOMPARE(cliccata.count(), 5);
}

void TestControlli::clickLabelShowsItsFocus()
{
    QWidget finestra;
    auto *altra = new SelectionButton(QStringLiteral("Altra"), &finestra);
    auto *etichetta = new ClickLabel(QStringLiteral("Cambia gli obiettivi"), &finestra);
    etichetta->setGeometry(0, 60, 200, 30);
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    QVERIFY(QTest::qWaitForWindowActive(&finestra));
    altra->setFocus();
    // The reference image, taken while the focus is elsewhere.
    const QImage senza = etichetta->grab().toImage();
    // Focused by a click, it keeps its look: the frame is for the keyboard.
    etichetta->setFocus(Qt::MouseFocusReason);
    QVERIFY(etichetta->hasFocus());
    QCOMPARE(etichetta->grab().toImage(), senza);
    // The focus goes back to the other button first, so the Tab below reaches the label by
    // keyboard.
    altra->setFocus();
    QTest::keyClick(altra, Qt::Key_Tab);
    QVERIFY(etichetta->hasFocus());
    // Focused by Tab, the label draws differently; losing the focus restores the unfocused image.
    QVERIFY(etichetta->grab().toImage() != senza);
    altra->setFocus();
    QCOMPARE(etichetta->grab().toImage(), senza);
}

void TestControlli::decorationsHaveNoName_data()
{
    // Which decoration to build: one of two shapes, a selection marker, or a label presented as a
    // decoration.
    QTest::addColumn<QString>("quale");
    QTest::newRow("rounded panel") << "RoundedBox";
    QTest::newRow("disc") << "Disc";
    QTest::newRow("marker") << "marker";
    QTest::newRow("hidden reference") << "reference";
}

void TestControlli::decorationsHaveNoName()
{
    QFETCH(QString, quale);
    QWidget finestra;
    // Inside a group box Qt names a control without a name after the frame.
    auto *cornice = new QGroupBox(QStringLiteral("OBIETTIVI 1"), &finestra);
    cornice->setGeometry(0, 0, 300, 200);
    QWidget *decorazione = nullptr;
    // A local group used only in the marker case.
    SelectionGroup gruppo;
    if (quale == QLatin1String("RoundedBox")) {
        decorazione = new RoundedBox(Qt::yellow, cornice);
    } else if (quale == QLatin1String("Disc")) {
        decorazione = new Disc(Qt::green, cornice);
    } else if (quale == QLatin1String("marker")) {
        auto *segno = new QLabel(cornice);
        // Before it becomes a marker, a nameless label inside the frame takes the frame's caption.
        // The checks below require that it loses that name.
        QCOMPARE(ascolto::nome(segno), QStringLiteral("OBIETTIVI 1"));
        gruppo.add(new SelectionButton(QStringLiteral("1. Calcolo del risultato"), cornice), 0);
        gruppo.setMarker(0, segno);
        decorazione = segno;
    } else {
        auto *riferimento = new QLabel(cornice);
        accessibilita::presentaCome(riferimento, accessibilita::Ruolo::Decorazione);
        decorazione = riferimento;
    }
    decorazione->setGeometry(10, 30, 40, 40);
    finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));

    // Every decoration must read as nameless filler: role Client, no name or description, not
    // focusable, no actions and no children.
    QCOMPARE(ascolto::ruolo(decorazione), QAccessible::Client);
    QCOMPARE(ascolto::nome(decorazione), QString());
    QCOMPARE(ascolto::interfaccia(decorazione)->text(QAccessible::Description), QString());
    QVERIFY(!ascolto::stato(decorazione).focusable);
    QVERIFY(ascolto::azioni(decorazione).isEmpty());
    QCOMPARE(ascolto::interfaccia(decorazione)->childCount(), 0);
}

void TestControlli::panelReadAsOneText()
{
    QWidget finestra;
    auto *riga = new QFrame(&finestra);
    // Five separate labels spell out the question inside the row.
    for (const char *t : {"6", "x", "3", "=", "?"})
        new QLabel(QString::fromLatin1(t), riga);
    accessibilita::presentaCome(riga, accessibilita::Ruolo::TestoUnico);
    finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));

    // Without a sentence it is filler; with one, one text and no children.
    QCOMPARE(ascolto::ruolo(riga), QAccessible::Client);
    QCOMPARE(ascolto::interfaccia(riga)->childCount(), 0);
    riga->setAccessibleName(QStringLiteral("6 per 3 uguale quanto?"));
    // Once named, the row becomes static text with that name.
    QCOMPARE(ascolto::ruolo(riga), QAccessible::StaticText);
    QCOMPARE(ascolto::nome(riga), QStringLiteral("6 per 3 uguale quanto?"));
    QCOMPARE(ascolto::interfaccia(riga)->childCount(), 0);
    QList<QAccessibleInterface *> visti = ascolto::raggiungibili(&finestra);
    // Only the row is reachable; its five labels stay out of the tree.
    QCOMPARE(visti.size(), 1);
}

void TestControlli::coveredPanelShowsNothing()
{
    QWidget finestra;
    auto *pannello = new QFrame(&finestra);
    auto *tasto = new SelectionButton(QStringLiteral("Verifica"), pannello);
    // Presented as covered: the panel shows its child while enabled.
    accessibilita::presentaCome(pannello, accessibilita::Ruolo::Sovrapposto);
    finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));

    QCOMPARE(ascolto::interfaccia(pannello)->childCount(), 1);
    QCOMPARE(ascolto::interfaccia(pannello)->child(0)->object(), tasto);
    QVERIFY(!ascolto::stato(pannello).invisible);
    // Once disabled, the panel reports no children and the invisible state, so raggiungibili finds
    // nothing in the window.
    pannello->setEnabled(false);
    QCOMPARE(ascolto::interfaccia(pannello)->childCount(), 0);
    QVERIFY(ascolto::stato(pannello).invisible);
    QVERIFY(ascolto::raggiungibili(&finestra).isEmpty());
}

void TestControlli::announcementsOfOneEventAreOne()
{
    QWidget finestra;
    auto *annunci = new Annunciatore(&finestra);
    QSignalSpy inviati(annunci, &Annunciatore::annunciato);
    // Plain objects, used only as keys that group announcements by source.
    QObject riga;
    QObject pannelli;

    // One event: a stale row, the row as it ends, a panel withdrawn, a result.
    annunci->annuncia(QStringLiteral("4 per 6 uguale quanto?"), &riga);
    annunci->annuncia(QStringLiteral("Errato"));
    annunci->annuncia(QStringLiteral("Esercitazione terminata"), &pannelli);
    annunci->annuncia(QStringLiteral("6 per 3 uguale quanto?"), &riga);
    annunci->annuncia(QString(), &pannelli);
    annunci->annuncia(QStringLiteral("Ti aiuto ?"));
    // Nothing is sent at once; QTRY then waits for the one combined message.
    QCOMPARE(inviati.count(), 0);
    QTRY_COMPARE(inviati.count(), 1);
    // The row's later text replaces its stale one, and the panel's emptied text drops out. The
    // unkeyed texts are joined in order, so the result is the question, then "Errato.", then "Ti
    // aiuto ?".
    QCOMPARE(inviati.at(0).at(0).toString(), QStringLiteral("6 per 3 uguale quanto? Errato. Ti aiuto ?"));
    QCOMPARE(annunci->testo(), QStringLiteral("6 per 3 uguale quanto? Errato. Ti aiuto ?"));

    // Nothing left to say: nothing is sent.
    annunci->annuncia(QStringLiteral("Esatto"), &pannelli);
    annunci->annuncia(QString(), &pannelli);
    // Waits 20 ms so that a late send would show up before the count is checked again.
    QTest::qWait(20);
    QCOMPARE(inviati.count(), 1);
}

void TestControlli::announcementShowsANotification()
{
    RICHIEDI_EVENTI();
    QWidget finestra;
    auto *annunci = new Annunciatore(&finestra);
    finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));
    // The announcer is a notification and never takes the focus.
    QCOMPARE(ascolto::ruolo(annunci), QAccessible::Notification);
    QVERIFY(!ascolto::stato(annunci).focusable);

    ascolto::svuota();
    annunci->annuncia(QStringLiteral("Esatto"));
    // One announcement shows one notification once the event loop has run.
    QCOMPARE(ascolto::annunciDopoUnGiro(), QStringList{QStringLiteral("Esatto")});
    // The same words again are said again: shown anew, not a name left unchanged.
    annunci->annuncia(QStringLiteral("Esatto"));
    QCOMPARE(ascolto::annunciDopoUnGiro(), (QStringList{QStringLiteral("Esatto"), QStringLiteral("Esatto")}));
    // Its name is the last text said.
    QCOMPARE(ascolto::nome(annunci), QStringLiteral("Esatto"));
}

void TestControlli::f10OpensTheMenuBar()
{
    QMainWindow finestra;
    QAction *uno = finestra.menuBar()->addAction(QStringLiteral("Valutazione"));
    QAction *due = finestra.menuBar()->addAction(QStringLiteral("Esemplicazione"));
    auto *tasto = new SelectionButton(QStringLiteral("Avanti"));
    finestra.setCentralWidget(tasto);
    // Installs F10 handling on the window before it is shown.
    accessibilita::menuConF10(&finestra);
    QSignalSpy primo(uno, &QAction::triggered);
    QSignalSpy secondo(due, &QAction::triggered);
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    QVERIFY(QTest::qWaitForWindowActive(&finestra));
    tasto->setFocus();

    // F10 moves the focus to the menu bar, with its first action active.
    QTest::keyClick(tasto, Qt::Key_F10);
    QCOMPARE(QApplication::focusWidget(), finestra.menuBar());
    QCOMPARE(finestra.menuBar()->activeAction(), uno);
    // Right and then Return trigger only the second action and give the focus back to the button.
    QTest::keyClick(finestra.menuBar(), Qt::Key_Right);
    QTest::keyClick(finestra.menuBar(), Qt::Key_Return);
    QCOMPARE(secondo.count(), 1);
    QCOMPARE(primo.count(), 0);
    QCOMPARE(QApplication::focusWidget(), tasto);

    // Escape leaves the menu bar and gives the focus back.
    QTest::keyClick(tasto, Qt::Key_F10);
    QCOMPARE(QApplication::focusWidget(), finestra.menuBar());
    QTest::keyClick(finestra.menuBar(), Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), tasto);

    // Alt alone does the same, as Qt already provides.
    QTest::keyClick(tasto, Qt::Key_Alt, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), finestra.menuBar());
    QTest::keyClick(finestra.menuBar(), Qt::Key_Return);
    QCOMPARE(primo.count(), 1);
}

// Creates the application object and runs each private slot as a test.
QTEST_MAIN(TestControlli)
#include "test_controlli.moc"
