// Every screen as a screen reader reads it: names and roles of what can be used
// or read, decorations passed over, the choice groups and their chosen
// buttons, the practice row read as one sentence and what the practice
// screen announces, the report, the name box, the certificate and the
// worksheet grid read as text.

#include "ascolto.h"
#include "practice/frmoperativo.h"
#include "results/frmattestato.h"
#include "results/frmstampaesercizio.h"
#include "shell/frmautore.h"
#include "shell/frminizio.h"
#include "support/fixture.h"
#include "support/practicescreen.h"
#include "support/praticasvolta.h"
#include "widgets/accessibilita.h"
#include "widgets/selectionbutton.h"
#include "worksheets/frmstampaschede.h"
#include "worksheets/schede.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

const QString press = QAccessibleActionInterface::pressAction();

bool controllo(QAccessible::Role r)
{
    return r == QAccessible::Button || r == QAccessible::RadioButton || r == QAccessible::CheckBox
        || r == QAccessible::EditableText || r == QAccessible::MenuItem;
}

// What every screen owes a screen reader: a control that can be used has a
// name and a control's role; filler has no name; a group frame's caption
// names the frame only.
QStringList mancanze(QWidget *finestra)
{
    QStringList errori;
    QHash<QString, int> nomiCornici;
    for (QGroupBox *g : finestra->findChildren<QGroupBox *>())
        nomiCornici[g->title()] = 0;
    for (QAccessibleInterface *i : ascolto::raggiungibili(finestra)) {
        const QString nome = i->text(QAccessible::Name);
        const QAccessible::State s = i->state();
        QAccessibleActionInterface *a = i->actionInterface();
        const bool usabile = s.focusable || (a && a->actionNames().contains(press));
        if (usabile && nome.trimmed().isEmpty())
            errori << QStringLiteral("control without a name: ") + ascolto::descrivi(i);
        if (usabile && !controllo(i->role()))
            errori << QStringLiteral("control without a control's role: ") + ascolto::descrivi(i);
        if (i->role() == QAccessible::Client && !nome.isEmpty())
            errori << QStringLiteral("named filler: ") + ascolto::descrivi(i);
        if (nomiCornici.contains(nome) && ++nomiCornici[nome] > 1)
            errori << QStringLiteral("the frame's caption again: ") + ascolto::descrivi(i);
    }
    return errori;
}

bool raggiunge(QWidget *finestra, QObject *oggetto)
{
    for (QAccessibleInterface *i : ascolto::raggiungibili(finestra)) {
        if (i->object() == oggetto)
            return true;
    }
    return false;
}

// One run of the program from its main screen.
struct Avvio
{
    Fixture f;
    std::unique_ptr<frmInizio> inizio;

    Avvio()
    {
        QCoreApplication::setApplicationName(QStringLiteral("MOLTIPLICAZIONI"));
        inizio = std::make_unique<frmInizio>(f.sessione, f.services);
    }
    ~Avvio()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w != inizio.get() && w->isWindow() && qobject_cast<QMainWindow *>(w))
                w->deleteLater();
        }
        QCoreApplication::processEvents();
    }
    template <typename T = QWidget> T *trova(const QString &nome) const { return inizio->findChild<T *>(nome); }
};

} // namespace

class TestSchermate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mainScreen();
    void mainScreenChoices();
    void practiceScreenTree();
    void practiceRowIsOneSentence();
    void openingIsOneBurstThenTheOperation();
    void newOperationIsAnnounced();
    void answerChangesAreAnnounced();
    void rightAndWrongAreAnnounced();
    void typedDigitIsHeardOnce();
    void verdictAfterTheFocusMoves_data();
    void verdictAfterTheFocusMoves();
    void helpAndInterventionAreAnnounced();
    void shownSolutionIsAnnounced();
    void endOfPracticeIsAnnounced();
    void signRowIsReadInWords();
    void statisticsReadAsText();
    void statisticsByKeyAreReadOut();
    void reportAndNameBox();
    void reportLinesAreAList();
    void screensAreWindows();
    void certificatePicture();
    void certificateIsReadAsItOpens();
    void worksheetScreen();
    void smallScreens();
};

void TestSchermate::mainScreen()
{
    Avvio a;
    a.inizio->apri();
    QVERIFY(QTest::qWaitForWindowExposed(a.inizio.get()));
    const QStringList errori = mancanze(a.inizio.get());
    QVERIFY2(errori.isEmpty(), qPrintable(errori.join(QLatin1Char('\n'))));

    auto *cambia = a.trova(QStringLiteral("lblCambiaOb"));
    QCOMPARE(ascolto::ruolo(cambia), QAccessible::Button);
    QCOMPARE(ascolto::nome(cambia), QStringLiteral("Cambia gli obiettivi"));
    // The groups are named after their frames.
    QCOMPARE(ascolto::nome(a.trova(QStringLiteral("fraObiettivi"))), QStringLiteral("OBIETTIVI 1"));
    QCOMPARE(ascolto::nome(a.trova(QStringLiteral("fraLivelli"))), QStringLiteral("LIVELLI"));
    QCOMPARE(ascolto::ruolo(a.trova(QStringLiteral("optObiettivo0"))), QAccessible::RadioButton);
    QCOMPARE(ascolto::nome(a.trova(QStringLiteral("optObiettivo0"))), QStringLiteral("1. Calcolo del risultato"));
    QCOMPARE(ascolto::ruolo(a.trova(QStringLiteral("cmdAvanti"))), QAccessible::Button);
    QCOMPARE(ascolto::nome(a.trova(QStringLiteral("cmdEsci"))), QStringLiteral("Esci"));
    // The frame is read as the focus enters it; a choice labelled by it too
    // would have the group said again before every choice.
    for (const char *scelta : {"optObiettivo0", "optLivello1"}) {
        QAccessibleInterface *i = ascolto::interfaccia(a.trova(QString::fromLatin1(scelta)));
        QVERIFY2(i->relations(QAccessible::Label).isEmpty(), scelta);
        QCOMPARE(i->parent()->role(), QAccessible::Grouping);
    }
    // The decorations: markers, panels, the green dot and the curtains.
    for (const char *nome : {"lblSegnoObiettivo0", "lblSegnoLivello3", "shpRetro", "shpFronte", "shpScelte",
                             "shpPallino", "picTendinaSinistra", "picTendinaDestra"}) {
        QObject *d = a.trova(QString::fromLatin1(nome));
        QVERIFY2(d, nome);
        QCOMPARE(ascolto::ruolo(d), QAccessible::Client);
        QCOMPARE(ascolto::nome(d), QString());
        QVERIFY(!ascolto::stato(d).focusable);
    }
    // The labels read as text.
    QCOMPARE(ascolto::ruolo(a.trova(QStringLiteral("lblMotto"))), QAccessible::StaticText);
    QCOMPARE(ascolto::nome(a.trova(QStringLiteral("lblMotto"))), QStringLiteral("Impara giocando con i numeri"));
}

void TestSchermate::mainScreenChoices()
{
    Avvio a;
    a.inizio->apri();
    QVERIFY(QTest::qWaitForWindowExposed(a.inizio.get()));
    auto *obiettivo = a.trova<SelectionButton>(QStringLiteral("optObiettivo1"));
    auto *livello = a.trova<SelectionButton>(QStringLiteral("optLivello2"));
    QVERIFY(!ascolto::stato(obiettivo).checked);
    // Levels cannot be chosen yet: no press is offered.
    QVERIFY(!ascolto::azioni(livello).contains(press));

    ascolto::esegui(obiettivo, press);
    QVERIFY(ascolto::stato(obiettivo).checked);
    QVERIFY(!ascolto::stato(a.trova(QStringLiteral("optObiettivo0"))).checked);
    QVERIFY(ascolto::azioni(livello).contains(press));
    ascolto::esegui(livello, press);
    QVERIFY(ascolto::stato(livello).checked);
    QCOMPARE(a.f.sessione.config.livello, 3);

    // "Cambia gli obiettivi" through its press action: a new group, nothing chosen.
    ascolto::esegui(a.trova(QStringLiteral("lblCambiaOb")), press);
    QCOMPARE(ascolto::nome(a.trova(QStringLiteral("fraObiettivi"))), QStringLiteral("OBIETTIVI 2"));
    QVERIFY(!ascolto::stato(obiettivo).checked);
    QVERIFY(!ascolto::stato(livello).checked);
    QVERIFY(raggiunge(a.inizio.get(), a.trova(QStringLiteral("optObiettivo3"))));
    QVERIFY(!raggiunge(a.inizio.get(), obiettivo));
}

void TestSchermate::practiceScreenTree()
{
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());
    const QStringList errori = mancanze(p.screen);
    QVERIFY2(errori.isEmpty(), qPrintable(errori.join(QLatin1Char('\n'))));

    // Only the panel in front shows its buttons; the number row's labels are its sentence.
    QVERIFY(raggiunge(p.screen, p.control("Option1_7")));
    for (const char *coperto : {"Option5_0", "Option3_0", "optOK", "Option4_0", "LblNumero1", "lblRisultato1",
                                "LblSegno", "lblCorrezione", "Line3", "lblRifer_0", "lblNumero4"})
        QVERIFY2(!raggiunge(p.screen, p.control(coperto)), coperto);
    QCOMPARE(ascolto::nome(p.control("Option1_11")), QStringLiteral("Verifica"));
    QCOMPARE(ascolto::ruolo(p.control("Option1_11")), QAccessible::Button);
    QCOMPARE(ascolto::ruolo(p.control("LblEsito")), QAccessible::StaticText);
    QCOMPARE(ascolto::ruolo(p.control("annunci")), QAccessible::Notification);
}

void TestSchermate::practiceRowIsOneSentence()
{
    Fixture f;
    f.scegli(0, 0); // 2 x 2 = ?
    PracticeScreen p(f);
    QVERIFY(p.open());
    QWidget *numeri = p.control("fraNumero");
    QCOMPARE(ascolto::ruolo(numeri), QAccessible::StaticText);
    QCOMPARE(ascolto::nome(numeri), QStringLiteral("2 per 2 uguale quanto?"));
    QCOMPARE(ascolto::interfaccia(numeri)->childCount(), 0);
    // The sign row behind it says nothing.
    QCOMPARE(ascolto::nome(p.control("fraSegno")), QString());
    QCOMPARE(ascolto::ruolo(p.control("fraSegno")), QAccessible::Client);

    p.type(QStringLiteral("4"));
    QCOMPARE(ascolto::nome(numeri), QStringLiteral("2 per 2 uguale 4"));
    p.press("Option1_10");
    QCOMPARE(ascolto::nome(numeri), QStringLiteral("2 per 2 uguale quanto?"));
}

// Orca drops events past a flood, the announcement with them: opening sends
// no enabled-state change for a key that is not in front, none per key of a
// panel switched as a whole, and the operation comes last.
void TestSchermate::openingIsOneBurstThenTheOperation()
{
    RICHIEDI_EVENTI();
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    ascolto::svuota();
    QVERIFY(p.open());
    QTRY_COMPARE(ascolto::annunci(), QStringList{QStringLiteral("2 per 2 uguale quanto?")});
    QHash<QString, int> cambi;
    for (const ascolto::Evento &e : ascolto::eventi()) {
        if (e.tipo == QAccessible::StateChanged && e.cambiato.disabled && e.oggetto)
            ++cambi[e.oggetto->objectName()];
    }
    // Each control is switched once as the screen is built, the covered panels
    // off, and the digits the first operation wants are never switched.
    for (auto c = cambi.cbegin(); c != cambi.cend(); ++c)
        QVERIFY2(c.value() == 1, qPrintable(c.key()));
    for (int cifra = 0; cifra <= 9; ++cifra)
        QVERIFY(!cambi.contains(QStringLiteral("Option1_%1").arg(cifra)));
    QVERIFY(!cambi.contains(QStringLiteral("fraTastierino")));
    QStringList dopo;
    bool annunciato = false;
    for (const ascolto::Evento &e : ascolto::eventi()) {
        if (annunciato)
            dopo << QStringLiteral("%1 0x%2 %3")
                        .arg(e.oggetto ? e.oggetto->objectName() : QString())
                        .arg(int(e.tipo), 0, 16)
                        .arg(e.nome);
        annunciato = annunciato || e.tipo == QAccessible::Alert;
    }
    QVERIFY2(dopo.isEmpty(), qPrintable(dopo.join(QLatin1Char('\n'))));
}

void TestSchermate::newOperationIsAnnounced()
{
    RICHIEDI_EVENTI();
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    ascolto::svuota();
    QVERIFY(p.open());
    QTRY_COMPARE(ascolto::annunci(), QStringList{QStringLiteral("2 per 2 uguale quanto?")});

    p.type(QStringLiteral("4"));
    p.press("Option1_11");
    ascolto::annunciDopoUnGiro();
    ascolto::svuota();
    // "Avanti": the new row only, not the old one emptied on the way.
    p.press("Option1_12");
    QCOMPARE(ascolto::annunciDopoUnGiro(), QStringList{QStringLiteral("2 per 2 uguale quanto?")});
    QCOMPARE(f.sessione.stato.operazioniEseguite, 2);
}

void TestSchermate::answerChangesAreAnnounced()
{
    RICHIEDI_EVENTI();
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());
    ascolto::annunciDopoUnGiro();
    ascolto::svuota();
    // Each key the pupil presses is one event, with the event loop between them.
    p.type(QStringLiteral("1"));
    QCOMPARE(ascolto::annunciDopoUnGiro(), QStringList{QStringLiteral("2 per 2 uguale 1")});
    p.type(QStringLiteral("2"));
    ascolto::annunciDopoUnGiro();
    p.press("Option1_10");
    QCOMPARE(ascolto::annunciDopoUnGiro(),
             (QStringList{QStringLiteral("2 per 2 uguale 1"), QStringLiteral("2 per 2 uguale 12"),
                          QStringLiteral("2 per 2 uguale 1")}));
    ascolto::svuota();
    p.press("Option1_10");
    QCOMPARE(ascolto::annunciDopoUnGiro(), QStringList{QStringLiteral("2 per 2 uguale quanto?")});
    // Two changes in one event are read once, as they end.
    ascolto::svuota();
    p.type(QStringLiteral("12"));
    QCOMPARE(ascolto::annunciDopoUnGiro(), QStringList{QStringLiteral("2 per 2 uguale 12")});
}

void TestSchermate::rightAndWrongAreAnnounced()
{
    RICHIEDI_EVENTI();
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());
    p.type(QStringLiteral("4"));
    ascolto::annunciDopoUnGiro();
    ascolto::svuota();
    p.press("Option1_11");
    QCOMPARE(ascolto::annunciDopoUnGiro(), QStringList{QStringLiteral("Esatto")});
    QCOMPARE(p.text("LblEsito"), QStringLiteral("Esatto"));

    p.press("Option1_12");
    p.type(QStringLiteral("5"));
    ascolto::annunciDopoUnGiro();
    ascolto::svuota();
    p.press("Option1_11");
    // The verdict and the question name the panel the focus enters, ahead of "No".
    QCOMPARE(ascolto::annunciDopoUnGiro(), QStringList());
    QCOMPARE(ascolto::nome(p.control("fraAiuto")), QStringLiteral("Errato. Ti aiuto ?"));
    QVERIFY(p.control("Option3_0")->hasFocus());
    // The visible texts stay as they were.
    QCOMPARE(p.text("LblEsito"), QStringLiteral("Errato"));
    QCOMPARE(p.text("LblAiuto"), QStringLiteral("Ti aiuto ?"));
}

// A typed digit is one utterance, the row with the new answer: the focus stays
// where it was, so no key is read out on the way.
void TestSchermate::typedDigitIsHeardOnce()
{
    RICHIEDI_EVENTI();
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());
    QVERIFY(p.activate());
    ascolto::annunciDopoUnGiro();
    QWidget *fuoco = p.screen->focusWidget();
    ascolto::svuota();
    p.key(Qt::Key_2);
    QCOMPARE(ascolto::annunciDopoUnGiro(), QStringList{QStringLiteral("2 per 2 uguale 2")});
    ascolto::svuota();
    p.key(Qt::Key_2);
    QCOMPARE(ascolto::annunciDopoUnGiro(), QStringList{QStringLiteral("2 per 2 uguale 22")});
    QCOMPARE(p.screen->focusWidget(), fuoco);
    for (const ascolto::Evento &e : ascolto::eventi())
        QVERIFY2(e.tipo != QAccessible::Focus, qPrintable(e.nome));
}

// After Enter the focus goes straight to the next action, past no key switched
// off on the way, and what the screen has to say comes after it: a focus change
// cuts what a screen reader is saying.
void TestSchermate::verdictAfterTheFocusMoves_data()
{
    QTest::addColumn<QString>("risposta");
    QTest::addColumn<QString>("fuoco");
    QTest::addColumn<QStringList>("detto");
    QTest::newRow("right") << QStringLiteral("4") << QStringLiteral("Option1_12")
                           << QStringList{QStringLiteral("Esatto")};
    QTest::newRow("wrong") << QStringLiteral("5") << QStringLiteral("Option3_0") << QStringList();
}

void TestSchermate::verdictAfterTheFocusMoves()
{
    QFETCH(QString, risposta);
    QFETCH(QString, fuoco);
    QFETCH(QStringList, detto);
    RICHIEDI_EVENTI();
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());
    QVERIFY(p.activate());
    p.key(Qt::Key(Qt::Key_0 + risposta.toInt()));
    ascolto::annunciDopoUnGiro();
    ascolto::svuota();
    p.key(Qt::Key_Return);
    QCOMPARE(ascolto::annunciDopoUnGiro(), detto);
    QStringList fuochi;
    int ultimoFuoco = -1;
    int avviso = -1;
    const QList<ascolto::Evento> &eventi = ascolto::eventi();
    for (int k = 0; k < eventi.size(); ++k) {
        const ascolto::Evento &e = eventi.at(k);
        if (e.tipo == QAccessible::Focus && e.oggetto) {
            fuochi << e.oggetto->objectName();
            ultimoFuoco = k;
        }
        if (e.tipo == QAccessible::Alert)
            avviso = k;
    }
    QCOMPARE(fuochi, QStringList{fuoco});
    QCOMPARE(p.screen->focusWidget(), p.control(fuoco.toLatin1().constData()));
    if (!detto.isEmpty())
        QVERIFY(avviso > ultimoFuoco);
}

void TestSchermate::helpAndInterventionAreAnnounced()
{
    RICHIEDI_EVENTI();
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());
    for (int rifiuto = 1; rifiuto <= 3; ++rifiuto) {
        p.type(QStringLiteral("5"));
        p.press("Option1_11");
        ascolto::annunciDopoUnGiro();
        ascolto::svuota();
        p.press("Option3_0"); // "No"
        const QStringList sentito = ascolto::annunciDopoUnGiro();
        if (rifiuto < 3)
            QCOMPARE(sentito, QStringList{QStringLiteral("2 per 2 uguale quanto?")});
        else
            QCOMPARE(sentito, QStringList{QStringLiteral("Ora intevengo io")});
    }
    ascolto::svuota();
    ascolto::esegui(p.control("optOK"), press);
    QTRY_VERIFY(!ascolto::annunci().isEmpty());
    QCOMPARE(ascolto::annunci(), QStringList{QStringLiteral("2 per 2 uguale 4. Premi Avanti per continuare")});
    QCOMPARE(p.text("lblCorrezione"), QStringLiteral(" 4"));
}

void TestSchermate::shownSolutionIsAnnounced()
{
    RICHIEDI_EVENTI();
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());
    p.type(QStringLiteral("5"));
    p.press("Option1_11");
    ascolto::annunciDopoUnGiro();
    ascolto::svuota();
    p.press("Option3_1"); // "Sì"
    // What to press next follows the solution.
    QCOMPARE(ascolto::annunciDopoUnGiro(),
             QStringList{QStringLiteral("2 per 2 uguale 4. Premi Avanti per continuare")});
    // The keypad comes back as one change: its digits, off behind the help
    // and off after the solution, say nothing on the way.
    for (const ascolto::Evento &e : ascolto::eventi()) {
        if (e.tipo == QAccessible::StateChanged && e.cambiato.disabled && e.oggetto)
            QVERIFY2(!e.oggetto->objectName().contains(QRegularExpression(QStringLiteral("^Option1_[0-9]$"))),
                     qPrintable(e.oggetto->objectName()));
    }
    QCOMPARE(ascolto::nome(p.control("fraNumero")), QStringLiteral("2 per 2 uguale 4"));
    QVERIFY(p.control("Option1_12")->hasFocus());
}

void TestSchermate::endOfPracticeIsAnnounced()
{
    RICHIEDI_EVENTI();
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());
    for (int n = 1; n <= 20; ++n) {
        p.type(QStringLiteral("4"));
        ascolto::annunciDopoUnGiro();
        ascolto::svuota();
        p.press("Option1_11");
        if (n < 20) {
            QCOMPARE(ascolto::annunciDopoUnGiro(), QStringList{QStringLiteral("Esatto")});
            p.press("Option1_12");
        }
    }
    QVERIFY(p.usable("fraAvviso"));
    QCOMPARE(ascolto::annunciDopoUnGiro(), QStringList{QStringLiteral("Esatto. Esercitazione terminata")});
    // No choice is made for the pupil: none has the focus, and a screen reader finds them.
    QCOMPARE(p.screen->focusWidget(), nullptr);
    QVERIFY(raggiunge(p.screen, p.control("Option4_0")));
    QVERIFY(!raggiunge(p.screen, p.control("Option1_12")));
}

void TestSchermate::signRowIsReadInWords()
{
    RICHIEDI_EVENTI();
    Fixture f;
    f.scegli(4, 0); // the relation sign: 2 x 2 ? 4
    PracticeScreen p(f);
    ascolto::svuota();
    QVERIFY(p.open());
    QTRY_COMPARE(ascolto::annunci(), QStringList{QStringLiteral("2 per 2, quale segno?, 4")});
    QWidget *segni = p.control("fraSegno");
    QCOMPARE(ascolto::nome(segni), QStringLiteral("2 per 2, quale segno?, 4"));
    QCOMPARE(ascolto::nome(p.control("fraNumero")), QString());
    QCOMPARE(ascolto::nome(p.control("Option5_0")), QStringLiteral("uguale"));
    QCOMPARE(ascolto::nome(p.control("Option5_1")), QStringLiteral("minore di"));
    QCOMPARE(ascolto::nome(p.control("Option5_2")), QStringLiteral("maggiore di"));
    QCOMPARE(p.control<QPushButton>("Option5_1")->text(), QStringLiteral("<"));

    ascolto::svuota();
    ascolto::esegui(p.control("Option5_1"), press);
    QCOMPARE(ascolto::annunciDopoUnGiro(), QStringList{QStringLiteral("2 per 2 minore di 4")});
    ascolto::svuota();
    ascolto::esegui(p.control("Option5_3"), press);
    QCOMPARE(ascolto::annunciDopoUnGiro(), QStringList());
    QCOMPARE(ascolto::nome(p.control("fraAiuto")), QStringLiteral("Errato. Ti aiuto ?"));
    ascolto::svuota();
    ascolto::esegui(p.control("Option3_1"), press);
    QCOMPARE(ascolto::annunciDopoUnGiro(),
             QStringList{QStringLiteral("2 per 2 uguale 4. Premi Avanti per continuare")});
}

void TestSchermate::statisticsReadAsText()
{
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());
    p.type(QStringLiteral("4"));
    p.press("Option1_11");
    QWidget *sfondo = p.control("sfondo");
    QTest::mouseClick(sfondo, Qt::LeftButton, {}, QPoint(2, sfondo->height() - 2));
    QVERIFY(p.control("fraElaborazione")->isVisible());
    QCOMPARE(ascolto::ruolo(p.control("Label5_0")), QAccessible::StaticText);
    QCOMPARE(ascolto::nome(p.control("Label5_0")), QStringLiteral("Risposte esatte "));
    QCOMPARE(ascolto::ruolo(p.control("lblRisEsatte")), QAccessible::StaticText);
    QCOMPARE(ascolto::nome(p.control("lblRisEsatte")), QStringLiteral("1"));
    QVERIFY(raggiunge(p.screen, p.control("lblRisEsatte")));
    const QStringList errori = mancanze(p.screen);
    QVERIFY2(errori.isEmpty(), qPrintable(errori.join(QLatin1Char('\n'))));
}

// The statistics key is for a pupil who cannot see the strip too: it is read
// out as it comes up, and named with its figures while it is shown.
void TestSchermate::statisticsByKeyAreReadOut()
{
    RICHIEDI_EVENTI();
    Fixture f;
    f.scegli(0, 0);
    PracticeScreen p(f);
    QVERIFY(p.open());
    QVERIFY(p.activate());
    QWidget *statistiche = p.control("fraElaborazione");
    QVERIFY(!raggiunge(p.screen, statistiche));
    p.type(QStringLiteral("4"));
    f.clock.advance(6);
    p.press("Option1_11");
    p.press("Option1_12");
    p.type(QStringLiteral("5"));
    p.press("Option1_11");
    ascolto::annunciDopoUnGiro();
    ascolto::svuota();

    p.key(Qt::Key_S);
    // The second operation: its own time is not there yet, as on the strip.
    const QString lettura =
        QStringLiteral("Operazioni eseguite 1, Risposte esatte 1, Risposte errate 1, Tempo totale 6 secondi");
    QCOMPARE(p.text("LblTempoParziale"), QString());
    QCOMPARE(ascolto::annunciDopoUnGiro(), QStringList{QStringLiteral("Statistiche: ") + lettura});
    QVERIFY(raggiunge(p.screen, statistiche));
    QCOMPARE(ascolto::nome(statistiche), QStringLiteral("Statistiche"));
    QCOMPARE(ascolto::interfaccia(statistiche)->text(QAccessible::Description), lettura);
    const QStringList errori = mancanze(p.screen);
    QVERIFY2(errori.isEmpty(), qPrintable(errori.join(QLatin1Char('\n'))));

    // The description follows the figures; hiding is said too.
    p.key(Qt::Key_Return); // "No"
    p.press("Option1_4");
    f.clock.advance(3);
    p.press("Option1_11");
    QCOMPARE(ascolto::interfaccia(statistiche)->text(QAccessible::Description),
             QStringLiteral("Operazioni eseguite 1, Risposte esatte 2, Risposte errate 1, Tempo parziale 3 secondi, "
                            "Tempo totale 9 secondi"));
    ascolto::annunciDopoUnGiro();
    ascolto::svuota();
    p.key(Qt::Key_S);
    QCOMPARE(ascolto::annunciDopoUnGiro(), QStringList{QStringLiteral("Statistiche nascoste")});
    QVERIFY(!raggiunge(p.screen, statistiche));
}

void TestSchermate::reportAndNameBox()
{
    Fixture f;
    svolgiPratica(f.sessione, 12, 10);
    QWidget pratica;
    auto *resoconto = new FrmStampaEsercizio(f.sessione, f.services, &pratica);
    resoconto->apri();
    QVERIFY(QTest::qWaitForWindowExposed(resoconto));
    const QStringList errori = mancanze(resoconto);
    QVERIFY2(errori.isEmpty(), qPrintable(errori.join(QLatin1Char('\n'))));

    QObject *riga = resoconto->findChild<QLabel *>(QStringLiteral("LblOp_3"));
    QCOMPARE(ascolto::ruolo(riga), QAccessible::ListItem);
    QCOMPARE(ascolto::nome(riga), QStringLiteral("3 x 3 = 9 * 4"));
    QCOMPARE(ascolto::nome(resoconto->findChild<QLabel *>(QStringLiteral("Label5"))),
             QStringLiteral("Esercizi eseguiti"));
    QCOMPARE(ascolto::nome(resoconto->findChild<QWidget *>(QStringLiteral("Option1_0"))), QStringLiteral("Esci"));
    QCOMPARE(ascolto::nome(resoconto->findChild<QWidget *>(QStringLiteral("Option1_3"))), QStringLiteral("ATTESTATO"));

    resoconto->eseguiScelta(1);
    auto *nome = resoconto->findChild<QLineEdit *>(QStringLiteral("txtNome"));
    QVERIFY(raggiunge(resoconto, nome));
    QCOMPARE(ascolto::ruolo(nome), QAccessible::EditableText);
    QCOMPARE(ascolto::nome(nome).simplified(), QStringLiteral("IMMETTI IL TUO NOME"));
    QTest::keyClicks(nome, QStringLiteral("Anna"));
    QAccessibleTextInterface *testo = ascolto::interfaccia(nome)->textInterface();
    QVERIFY(testo);
    QCOMPARE(testo->text(0, testo->characterCount()), QStringLiteral("Anna"));
    delete resoconto;
}

// Read line by line, the report is one operation a line in the order done, not
// the columns side by side; the dot leaders and brackets say nothing.
void TestSchermate::reportLinesAreAList()
{
    Fixture f;
    svolgiPratica(f.sessione, 12, 10);
    f.sessione.stato.righeOperazioni[11] = QStringLiteral(" 7 x  3 =  21  ................... (s. 4)");
    f.sessione.stato.righeOperazioni[12] = QStringLiteral("12 x  3 =  35* ");
    FrmStampaEsercizio resoconto(f.sessione, f.services, nullptr);
    resoconto.apri();
    QVERIFY(QTest::qWaitForWindowExposed(&resoconto));
    QAccessibleInterface *elenco =
        ascolto::interfaccia(resoconto.findChild<QWidget *>(QStringLiteral("lstOperazioni")));
    QVERIFY(elenco);
    QCOMPARE(elenco->role(), QAccessible::List);
    QCOMPARE(elenco->childCount(), 12);
    for (int k = 0; k < 12; ++k) {
        QAccessibleInterface *voce = elenco->child(k);
        QCOMPARE(voce->role(), QAccessible::ListItem);
        QCOMPARE(voce->object()->objectName(), QStringLiteral("LblOp_%1").arg(k + 1));
        QCOMPARE(elenco->indexOfChild(voce), k);
        QCOMPARE(voce->parent()->object(), elenco->object());
    }
    QCOMPARE(elenco->child(0)->text(QAccessible::Name), QStringLiteral("1 x 3 = 3 4"));
    QCOMPARE(elenco->child(10)->text(QAccessible::Name), QStringLiteral("7 x 3 = 21 s. 4"));
    QCOMPARE(elenco->child(11)->text(QAccessible::Name), QStringLiteral("12 x 3 = 35*"));
    // What the screen shows is left as it is.
    QCOMPARE(resoconto.findChild<QLabel *>(QStringLiteral("LblOp_11"))->text(), f.sessione.stato.righeOperazioni[11]);
}

// Orca follows the focus only inside a window it finds active, named, with the
// role of a window; a plain widget shown as a window reads as filler.
void TestSchermate::screensAreWindows()
{
    Fixture f;
    svolgiPratica(f.sessione, 20, 18);
    auto *resoconto = new FrmStampaEsercizio(f.sessione, f.services, nullptr);
    resoconto->apri();
    QVERIFY(QTest::qWaitForWindowActive(resoconto));
    resoconto->eseguiScelta(1);
    resoconto->eseguiScelta(3);
    QPointer<FrmAttestato> attestato = resoconto->attestato();
    QVERIFY(attestato);
    QVERIFY(QTest::qWaitForWindowActive(attestato));
    const QList<std::pair<QWidget *, QString>> finestre{{resoconto, QStringLiteral("STAMPA DEGLI ESERCIZI ESEGUITI")},
                                                        {attestato.data(), QStringLiteral("Attestato di merito")}};
    for (const auto &[finestra, nome] : finestre) {
        QAccessibleInterface *i = ascolto::interfaccia(finestra);
        QCOMPARE(i->role(), QAccessible::Window);
        QCOMPARE(i->text(QAccessible::Name), nome);
        QCOMPARE(i->state().active, finestra->isActiveWindow());
        // Inside, no container passes for a window of its own.
        for (QAccessibleInterface *figlio : ascolto::raggiungibili(finestra)) {
            QVERIFY2(figlio->role() != QAccessible::Window && figlio->role() != QAccessible::Dialog,
                     qPrintable(ascolto::descrivi(figlio)));
        }
    }
    QVERIFY(ascolto::stato(attestato).active);
    // The window's title stays as it was designed.
    QCOMPARE(attestato->windowTitle(), QStringLiteral("Form1"));
    delete attestato.data();
    delete resoconto;
}

void TestSchermate::certificatePicture()
{
    Fixture f;
    svolgiPratica(f.sessione, 20, 18);
    f.sessione.nomeAlunno = QStringLiteral("anna");
    auto attestato = std::make_unique<FrmAttestato>(f.sessione, f.services);
    attestato->apri();
    QVERIFY(QTest::qWaitForWindowExposed(attestato.get()));
    QObject *figura = attestato->findChild<QWidget *>(QStringLiteral("Picture1"));
    QCOMPARE(ascolto::ruolo(figura), QAccessible::Graphic);
    QCOMPARE(ascolto::nome(figura), QStringLiteral("ATTESTATO DI MERITO"));
    // The certificate's own words, line by line.
    QStringList righe;
    for (const DisegnoAttestato::Riga &r : attestato->righeDisegnate()) {
        if (!r.testo.trimmed().isEmpty())
            righe << r.testo.trimmed();
    }
    QVERIFY(righe.size() >= 5);
    QCOMPARE(ascolto::interfaccia(figura)->text(QAccessible::Description), righe.join(QLatin1Char('\n')));
    QVERIFY(righe.contains(QStringLiteral("Anna")));
    const QStringList errori = mancanze(attestato.get());
    QVERIFY2(errori.isEmpty(), qPrintable(errori.join(QLatin1Char('\n'))));
}

// The grade is in the picture, which a pupil reaches only with an advanced
// command: its words are read out once as the certificate shows.
void TestSchermate::certificateIsReadAsItOpens()
{
    RICHIEDI_EVENTI();
    Fixture f;
    svolgiPratica(f.sessione, 20, 18);
    f.sessione.nomeAlunno = QStringLiteral("anna");
    ascolto::svuota();
    auto attestato = std::make_unique<FrmAttestato>(f.sessione, f.services);
    attestato->apri();
    QVERIFY(QTest::qWaitForWindowExposed(attestato.get()));
    QTRY_COMPARE(ascolto::annunci().size(), 1);
    QStringList righe;
    for (const DisegnoAttestato::Riga &r : attestato->righeDisegnate()) {
        if (r.visibile && !r.testo.trimmed().isEmpty())
            righe << r.testo.trimmed();
    }
    const QString letto = ascolto::annunci().constFirst();
    QCOMPARE(letto, righe.join(QStringLiteral(". ")));
    QVERIFY(letto.contains(f.sessione.giudizio));
    QVERIFY(letto.contains(QStringLiteral("Anna")));
    // A new size draws anew but says nothing more.
    attestato->resize(attestato->width() - 40, attestato->height() - 40);
    QCOMPARE(ascolto::annunciDopoUnGiro().size(), 1);
}

void TestSchermate::worksheetScreen()
{
    Fixture f;
    // The sheet draws until a product falls in its range: a source that always says 0 never gets there.
    SystemRandom casuale{4242};
    Services servizi{f.clock, casuale, f.printers, f.messages};
    StatoSchede schede;
    QWidget apertura;
    auto schermo = std::make_unique<FrmStampaSchede>(f.sessione, schede, servizi, &apertura);
    schermo->apri();
    QVERIFY(QTest::qWaitForWindowExposed(schermo.get()));
    QStringList errori = mancanze(schermo.get());
    QVERIFY2(errori.isEmpty(), qPrintable(errori.join(QLatin1Char('\n'))));

    QObject *cambia = schermo->findChild<QWidget *>(QStringLiteral("lblCambiaObSchede"));
    QCOMPARE(ascolto::ruolo(cambia), QAccessible::Button);
    QCOMPARE(ascolto::nome(cambia), QStringLiteral("Clicca per cambiare gli obiettivi"));
    QCOMPARE(ascolto::nome(schermo->findChild<QWidget *>(QStringLiteral("Frame1"))), QStringLiteral("OBIETTIVI 1"));
    ascolto::esegui(cambia, press);
    QCOMPARE(ascolto::nome(schermo->findChild<QWidget *>(QStringLiteral("Frame1"))), QStringLiteral("OBIETTIVI 2"));
    ascolto::esegui(cambia, press);

    auto *obiettivo = schermo->findChild<SelectionButton *>(QStringLiteral("Option1_0"));
    auto *livello = schermo->findChild<SelectionButton *>(QStringLiteral("Option2_1"));
    ascolto::esegui(obiettivo, press);
    ascolto::esegui(livello, press);
    QVERIFY(ascolto::stato(obiettivo).checked);
    QVERIFY(ascolto::stato(livello).checked);
    QCOMPARE(ascolto::ruolo(livello), QAccessible::RadioButton);
    ascolto::esegui(schermo->findChild<QPushButton *>(QStringLiteral("CmdSchedaAlunni")), press);
    // The press of a plain button is Qt's animated click.
    QTRY_VERIFY(!schermo->findChild<QLabel *>(QStringLiteral("LblOp_1"))->text().isEmpty());
    QObject *riga = schermo->findChild<QLabel *>(QStringLiteral("LblOp_1"));
    QCOMPARE(ascolto::ruolo(riga), QAccessible::StaticText);
    QCOMPARE(ascolto::nome(riga), schede.righeAlunni[1]);
    errori = mancanze(schermo.get());
    QVERIFY2(errori.isEmpty(), qPrintable(errori.join(QLatin1Char('\n'))));
}

void TestSchermate::smallScreens()
{
    frmAutore autore;
    auto *chiudi = autore.findChild<QPushButton *>(QStringLiteral("cmdChiudi"));
    QStringList errori;
    bool conFuoco = false;
    QTimer::singleShot(0, &autore, [&] {
        if (!QTest::qWaitForWindowActive(&autore))
            return;
        errori = mancanze(&autore);
        conFuoco = chiudi->hasFocus();
        // Enter presses it.
        QTest::keyClick(chiudi, Qt::Key_Return);
    });
    QTimer guardia;
    guardia.setSingleShot(true);
    connect(&guardia, &QTimer::timeout, &autore, &QDialog::reject);
    guardia.start(5000);
    QCOMPARE(autore.apri(), int(QDialog::Accepted));
    QVERIFY2(errori.isEmpty(), qPrintable(errori.join(QLatin1Char('\n'))));
    QVERIFY(conFuoco);
    QCOMPARE(chiudi->text(), QStringLiteral("C h i u d i"));
    QCOMPARE(ascolto::nome(chiudi), QStringLiteral("Chiudi"));
}

QTEST_MAIN(TestSchermate)
#include "test_schermate.moc"
