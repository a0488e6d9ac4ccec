// The report screen and its name panel, pressed as a pupil would, with the
// mouse or with a finger.

#include "results/frmattestato.h"
#include "results/frmstampaesercizio.h"
#include "results/stampaesercizi.h"
#include "support/fixture.h"
#include "support/praticasvolta.h"
#include "support/tocco.h"
#include "widgets/selectionbutton.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A report opened from a stand-in for the practice screen.
struct Resoconto
{
    // Declared first, so it is destroyed last: the session and services it holds outlive the
    // report, which the destructor body deletes before any member is destroyed.
    Fixture f;
    // Parent of the report and the window it returns to; tests read its visibility and activation
    // to see whether closing the report brought the practice back.
    QWidget pratica;
    // Turns null once the report is deleted, so tests can check isNull after a close and the
    // destructor's delete does nothing on an already deleted report.
    QPointer<FrmStampaEsercizio> schermata;

    // A negative esatte means every operation is right: Resoconto(20) does 20 with 20 right, while
    // Resoconto(20, 17) gets 17 right.
    explicit Resoconto(int operazioni, int esatte = -1)
    {
        svolgiPratica(f.sessione, operazioni, esatte < 0 ? operazioni : esatte);
        pratica.setWindowTitle(QStringLiteral("pratica"));
        pratica.resize(300, 200);
        // Built but not shown: the labels are already filled here, and only apri puts the window
        // on screen.
        schermata = new FrmStampaEsercizio(f.sessione, f.services, &pratica);
    }
    ~Resoconto()
    {
        // Deleting a null QPointer is harmless, so this also covers reports the test has already
        // closed and cleared.
        delete schermata;
        // Certificates outlive the report that opened them, so deleting the report does not remove
        // them; each one left as a top-level window is deleted here, so no test finds an earlier
        // test's certificate.
        const auto finestre = QApplication::topLevelWidgets();
        for (QWidget *w : finestre) {
            if (qobject_cast<FrmAttestato *>(w))
                delete w;
        }
    }

    // The wait for activation lets focus and isActiveWindow checks hold; a failed QVERIFY here
    // returns only from this helper, though the failure is still recorded.
    void apri()
    {
        schermata->apri();
        schermata->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(schermata));
    }
    SelectionButton *pulsante(int i) const
    {
        // Option1_0 to Option1_3 are, in order, the exit, name, print and certificate buttons.
        return schermata->findChild<SelectionButton *>(QStringLiteral("Option1_%1").arg(i));
    }
    // A press, not a click, is enough, because the buttons act as soon as they are pressed.
    void premi(int i) const { QTest::mousePress(pulsante(i), Qt::LeftButton); }
    QLabel *lblOp(int i) const { return schermata->findChild<QLabel *>(QStringLiteral("LblOp_%1").arg(i)); }
    QFrame *fraNome() const { return schermata->findChild<QFrame *>(QStringLiteral("fraNome")); }
    QLineEdit *txtNome() const { return schermata->findChild<QLineEdit *>(QStringLiteral("txtNome")); }
    QPushButton *cmdAvanti() const { return schermata->findChild<QPushButton *>(QStringLiteral("cmdAvanti")); }
    // The box may still hold the last name typed in this report, so it is cleared before typing,
    // and AVANTI confirms.
    void scriviNome(const QString &nome)
    {
        premi(1);
        txtNome()->clear();
        QTest::keyClicks(txtNome(), nome);
        QTest::mouseClick(cmdAvanti(), Qt::LeftButton);
    }
};

void eliminaFinestreChiuse()
{
    // Deletions posted for closed windows run now rather than on the next loop turn, so QPointer
    // checks right after a close see null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestFrmStampaEsercizio : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void elenco_data();
    void elenco();
    void aspetto();
    void collocazioneProporzionale();
    void esciSvuotaITempiERiportaLaPratica();
    void chiusuraDallaFinestraTieneITempi();
    void fineProgrammaNonRiportaLaPratica();
    void stampaRichiedeDieciOperazioni_data();
    void stampaRichiedeDieciOperazioni();
    void stampaSenzaCourier();
    void stampaAnnullataOFallita();
    void pannelloNome();
    void nomeDiQuindiciLettere();
    void invioConferma_data();
    void invioConferma();
    void avantiVuotoCancellaIlNome();
    void nomeNellIntestazioneDopoLAttestato();
    void attestatoApertoUnaVolta();
    void fineSessioneDallAttestato();
    void attestatoSopravviveAlResoconto();
    void attestatoRimastoApertoRitrovato();
    void tocchi();
};

void TestFrmStampaEsercizio::elenco_data()
{
    QTest::addColumn<int>("operazioni");
    // 35 is more operations than there are labels, so it also covers the lines that have no label.
    QTest::newRow("nessuna") << 0;
    QTest::newRow("12") << 12;
    QTest::newRow("30") << 30;
    QTest::newRow("35") << 35;
}

// Line i in label i for the operations presented; other labels stay empty even
// when the log still holds lines of an earlier practice.
void TestFrmStampaEsercizio::elenco()
{
    QFETCH(int, operazioni);
    Fixture f;
    // The log is filled with old lines up to 40, more than any row here produces, so a label that
    // shows one of them has read past the practice.
    for (int i = 1; i <= 40; ++i)
        f.sessione.stato.righeOperazioni[i] = QStringLiteral("vecchia %1").arg(i);
    svolgiPratica(f.sessione, operazioni, operazioni);
    // No apri yet: the texts below were set by the constructor.
    FrmStampaEsercizio schermata(f.sessione, f.services, nullptr);

    for (int i = 1; i <= 30; ++i) {
        auto *label = schermata.findChild<QLabel *>(QStringLiteral("LblOp_%1").arg(i));
        QVERIFY(label);
        // With 12 operations, labels 1 to 12 show their lines and 13 to 30 are empty; with 35, all
        // 30 are filled.
        QCOMPARE(label->text(), i <= operazioni ? rigaDiProva(i) : QString());
    }
    // Exactly 30 labels exist, whatever the number of operations.
    QVERIFY(!schermata.findChild<QLabel *>(QStringLiteral("LblOp_31")));

    // The list is read once: later changes to the practice do not show.
    f.sessione.stato.righeOperazioni[1] = QStringLiteral("cambiata");
    // apri runs after the log has changed, yet label 1 keeps the text it was given at
    // construction.
    schermata.apri();
    QVERIFY(schermata.findChild<QLabel *>(QStringLiteral("LblOp_1"))->text() != QStringLiteral("cambiata"));
}

void TestFrmStampaEsercizio::aspetto()
{
    Resoconto r(20);
    r.apri();
    QCOMPARE(r.schermata->windowTitle(), QStringLiteral("STAMPA DEGLI ESERCIZI ESEGUITI"));
    QCOMPARE(r.schermata->palette().color(QPalette::Window), QColor(255, 255, 128));
    // Either way is accepted: the window is maximized, or its size equals the screen's available
    // area.
    QVERIFY(r.schermata->isMaximized()
            || r.schermata->geometry().size() == r.schermata->screen()->availableGeometry().size());

    // Index i here is the i in the button name Option1_i.
    const QStringList didascalie{"E S C I", "SCRIVI IL NOME", "STAMPA", "ATTESTATO"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(r.pulsante(i)->text(), didascalie.at(i));
        QVERIFY(r.pulsante(i)->isEnabled());
        QCOMPARE(r.pulsante(i)->font().bold(), true);
        QCOMPARE(r.pulsante(i)->font().pointSizeF(), 9.75);
    }
    // The exit button starts with the focus, and its colour is how the buttons show which one
    // holds it.
    QVERIFY(r.pulsante(0)->hasFocus());
    QCOMPARE(r.pulsante(0)->background(), SelectionButton::focusColour);
    QCOMPARE(r.pulsante(1)->background(), SelectionButton::restColour);

    auto *titolo = r.schermata->findChild<QLabel *>(QStringLiteral("Label5"));
    QCOMPARE(titolo->text(), QStringLiteral("E S E R C I Z I   E S E G U I T I "));
    QCOMPARE(titolo->font().pointSizeF(), 15.75);
    QCOMPARE(titolo->palette().color(QPalette::WindowText), QColor(192, 0, 0));

    QLabel *riga = r.lblOp(1);
    QCOMPARE(riga->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(riga->font().pointSizeF(), 9.75);
    QCOMPARE(riga->font().bold(), false);
    QVERIFY(riga->alignment() & Qt::AlignLeft);
    // The name panel stays hidden until the name button is pressed.
    QVERIFY(!r.fraNome()->isVisible());
}

// At twice the design size every label sits at twice its design place.
void TestFrmStampaEsercizio::collocazioneProporzionale()
{
    Resoconto r(30);
    // 796 by 573 is the design size, so every design rectangle should come out doubled.
    r.schermata->resize(2 * 796, 2 * 573);
    r.schermata->show();
    QVERIFY(QTest::qWaitForWindowExposed(r.schermata));
    // Design rectangles in twips: the first column steps down 615 twips a label, label 15 sits in
    // a column at x 5505, and label 30 in one at x 10350 whose labels step 660 twips and are 1440
    // wide.
    const struct
    {
        int i;
        QRect twips;
    } attesi[] = {
        {1, {45, 450, 5145, 600}},
        {6, {30, 450 + 5 * 615, 5145, 600}},
        {8, {60, 450 + 7 * 615, 5145, 600}},
        {15, {5505, 450 + 4 * 615, 5145, 600}},
        {30, {10350, 450 + 9 * 660, 1440, 600}},
    };
    for (const auto &a : attesi) {
        const QRect g = r.lblOp(a.i)->geometry();
        // Twips become pixels at 15 to the pixel, then double: label 1 at x 45 gives 2 * 45 / 15 =
        // 6, y 450 gives 60, width 5145 gives 686 and height 600 gives 80.
        const QRect atteso(2 * a.twips.x() / 15, 2 * a.twips.y() / 15, 2 * a.twips.width() / 15,
                           2 * a.twips.height() / 15);
        // Two pixels of slack absorb the rounding of proportional placement.
        QVERIFY2(qAbs(g.x() - atteso.x()) <= 2 && qAbs(g.y() - atteso.y()) <= 2 && qAbs(g.width() - atteso.width()) <= 2
                     && qAbs(g.height() - atteso.height()) <= 2,
                 qPrintable(QStringLiteral("LblOp_%1").arg(a.i)));
    }
    // The buttons keep their place inside the bar.
    const QRect stampa = r.pulsante(2)->geometry();
    // The print button's design x of 5928 twips gives 2 * 5928 / 15 = 790 pixels after truncation.
    QVERIFY(qAbs(stampa.x() - 2 * 5928 / 15) <= 2);
    // Resizing moves and stretches widgets but leaves the button type at its design size.
    QCOMPARE(r.pulsante(2)->font().pointSizeF(), 9.75);
}

void TestFrmStampaEsercizio::esciSvuotaITempiERiportaLaPratica()
{
    Resoconto r(30);
    // Slot 4 is set apart from the first three, to show that leaving clears only slots 1 to 3.
    r.f.sessione.stato.righeEsercizi[4] = QStringLiteral(" 99");
    r.pratica.show();
    r.apri();
    // Opening the report took activation away from the practice window.
    QVERIFY(!r.pratica.isActiveWindow());

    r.premi(0);
    eliminaFinestreChiuse();
    QVERIFY(r.schermata.isNull());
    for (int k = 1; k <= 3; ++k)
        QVERIFY(r.f.sessione.stato.righeEsercizi[k].isEmpty());
    QCOMPARE(r.f.sessione.stato.righeEsercizi[4], QStringLiteral(" 99"));
    QVERIFY(r.pratica.isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&r.pratica));

    // A new report prints the emptied times.
    FrmStampaEsercizio di_nuovo(r.f.sessione, r.f.services, &r.pratica);
    di_nuovo.apri();
    QTest::mousePress(di_nuovo.findChild<SelectionButton *>(QStringLiteral("Option1_2")), Qt::LeftButton);
    // The emptied times are printed, not refused: with 30 operations the ten-operation rule still
    // allows printing.
    QCOMPARE(r.f.printer().pages().size(), 1);
    const auto testi = r.f.printer().pages().constLast().texts;
    // The page ends with the three time lines, so the third text from the end is the first of
    // them; an empty time leaves two spaces between "tot." and "secondi".
    QCOMPARE(testi.at(testi.size() - 3).text, QStringLiteral("Eser. n.1: Tempo tot.  secondi"));
}

void TestFrmStampaEsercizio::chiusuraDallaFinestraTieneITempi()
{
    Resoconto r(20);
    r.apri();
    // Unlike the exit button, the window's own close keeps the times the practice recorded for its
    // first two exercises.
    r.schermata->close();
    eliminaFinestreChiuse();
    QVERIFY(r.schermata.isNull());
    QCOMPARE(r.f.sessione.stato.righeEsercizi[1], QStringLiteral(" 57"));
    QCOMPARE(r.f.sessione.stato.righeEsercizi[2], QStringLiteral(" 61"));
    QVERIFY(r.pratica.isVisible());
}

void TestFrmStampaEsercizio::fineProgrammaNonRiportaLaPratica()
{
    Resoconto r(20);
    r.apri();
    // The practice window was never shown here, so it stays hidden only if this close does not
    // bring it back while the program is ending.
    r.f.sessione.fineProgramma = true;
    r.schermata->close();
    QVERIFY(!r.pratica.isVisible());
}

void TestFrmStampaEsercizio::stampaRichiedeDieciOperazioni_data()
{
    QTest::addColumn<int>("operazioni");
    QTest::addColumn<bool>("stampa");
    // The limit is ten: 9 operations are refused and 10 print.
    QTest::newRow("0") << 0 << false;
    QTest::newRow("9") << 9 << false;
    QTest::newRow("10") << 10 << true;
    QTest::newRow("20") << 20 << true;
}

void TestFrmStampaEsercizio::stampaRichiedeDieciOperazioni()
{
    QFETCH(int, operazioni);
    QFETCH(bool, stampa);
    Resoconto r(operazioni);
    r.apri();
    r.premi(2);
    if (stampa) {
        QVERIFY(r.f.messages.texts.isEmpty());
        QCOMPARE(r.f.printer().pages().size(), 1);
        // The file name offered for the PDF is the report's title.
        QCOMPARE(r.f.printers.lastPdfName(), QStringLiteral("Esercizi eseguiti.pdf"));
        QCOMPARE(r.f.printer().pages().first().texts.at(0).text,
                 QStringLiteral("Nome '...................    Data di stampa 12/12/26 10:00"));
    } else {
        QCOMPARE(r.f.messages.texts, QStringList{QStringLiteral("Esegui almeno 10 operazioni. ")});
        // A refusal starts no print job at all.
        QCOMPARE(r.f.printers.jobs(), 0);
        QVERIFY(r.f.printer().pages().isEmpty());
    }
    // The report stays open whether it printed or refused.
    QVERIFY(r.schermata->isVisible());
}

void TestFrmStampaEsercizio::stampaSenzaCourier()
{
    Resoconto r(10);
    // This list offers a fixed-pitch font, but only a font named Courier or Courier New is
    // accepted.
    r.f.printer().setFontNames({QStringLiteral("Arial"), QStringLiteral("DejaVu Sans Mono")});
    r.apri();
    r.premi(2);
    QCOMPARE(r.f.messages.texts, QStringList{QStringLiteral("Devi installare il font Courier o il font Courier New")});
    QVERIFY(r.f.printer().pages().isEmpty());
    // The failed font search left no half-begun page on the printer.
    QVERIFY(!r.f.printer().hasPageInProgress());
    QVERIFY(r.schermata->isVisible());
}

// Printing cancelled, and a printer that gives up: a cancel needs no word, a
// failure is told; nothing is lost, and printing again works.
void TestFrmStampaEsercizio::stampaAnnullataOFallita()
{
    Resoconto r(20);
    r.apri();

    // A cancelled job still counts as a job, but shows no message.
    r.f.printers.setCancelling(true);
    r.premi(2);
    QCOMPARE(r.f.printers.jobs(), 1);
    QCOMPARE(r.f.messages.texts, QStringList());
    r.f.printers.setCancelling(false);

    r.f.printer().setFailing(true);
    r.premi(2);
    QCOMPARE(r.f.messages.texts.size(), 1);
    // The message is printFailedText built from the printer's reason, and begins with the wording
    // the pupil reads.
    QCOMPARE(r.f.messages.texts.at(0), printFailedText(QStringLiteral("stampante non disponibile")));
    QVERIFY(r.f.messages.texts.at(0).startsWith(QStringLiteral("La stampa non è riuscita")));
    QVERIFY(r.f.printer().pages().isEmpty());
    QVERIFY(r.schermata->isVisible());
    // A failed print changes neither the count of operations nor the recorded times.
    QCOMPARE(r.f.sessione.stato.operazioniEseguite, 20);
    QCOMPARE(r.f.sessione.stato.righeEsercizi[2], QStringLiteral(" 61"));

    r.f.printer().setFailing(false);
    // With the printer working again the page is printed, and no second message appears.
    r.premi(2);
    QCOMPARE(r.f.messages.texts.size(), 1);
    // Neither the cancelled nor the failed job left a page behind, so this one page is from the
    // last press.
    QCOMPARE(r.f.printer().pages().size(), 1);
}

void TestFrmStampaEsercizio::pannelloNome()
{
    Resoconto r(20);
    r.apri();
    r.premi(1);
    QFrame *pannello = r.fraNome();
    QVERIFY(pannello->isVisible());
    QVERIFY(r.txtNome()->hasFocus());
    // The panel is centred in the report.
    QCOMPARE(pannello->geometry().center(), r.schermata->rect().center());
    QCOMPARE(pannello->palette().color(QPalette::Window), QColor(255, 192, 255));
    QCOMPARE(r.txtNome()->text(), QString());
    // The box itself limits the name to 15 characters.
    QCOMPARE(r.txtNome()->maxLength(), 15);
    QCOMPARE(r.cmdAvanti()->text(), QStringLiteral("AVANTI"));
    QCOMPARE(r.cmdAvanti()->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(r.schermata->findChild<QLabel *>(QStringLiteral("Label6"))->text(),
             QStringLiteral("   IMMETTI   IL  TUO  NOME"));
    QCOMPARE(r.schermata->findChild<QLabel *>(QStringLiteral("Label4"))->text(),
             QStringLiteral("Il nome viene troncato automaticamente alla 15a lettera"));
    QCOMPARE(r.schermata->findChild<QLabel *>(QStringLiteral("Label9"))->text(),
             QStringLiteral("Presta attenzione all'ortografia"));

    // The panel is in front of the labels it covers.
    const QPoint centro = pannello->geometry().center();
    // childAt returns the topmost widget at the point, so a label there would mean the panel lies
    // behind it.
    QWidget *sopra = r.schermata->childAt(centro);
    QVERIFY(sopra == pannello || pannello->isAncestorOf(sopra));

    // While it is open the other buttons still work, and pressing "SCRIVI IL
    // NOME" again only puts the focus back in the box.
    QTest::keyClicks(r.txtNome(), QStringLiteral(" mARIO rossi "));
    // Focus is moved away first, so the next press can show it coming back to the box.
    r.pulsante(3)->setFocus();
    r.premi(1);
    QVERIFY(r.txtNome()->hasFocus());
    QCOMPARE(r.txtNome()->text(), QStringLiteral(" mARIO rossi "));

    QTest::mouseClick(r.cmdAvanti(), Qt::LeftButton);
    QVERIFY(!pannello->isVisible());
    // Confirming hides the panel and moves the focus to STAMPA, ready to print.
    QVERIFY(r.pulsante(2)->hasFocus());
    // The name is stored exactly as typed: outer spaces and mixed case are kept.
    QCOMPARE(r.f.sessione.nomeAlunno, QStringLiteral(" mARIO rossi "));

    // Reopened, the box shows the last name typed in this screen.
    r.premi(1);
    QCOMPARE(r.txtNome()->text(), QStringLiteral(" mARIO rossi "));

    r.premi(2);
    // The header is "Nome ", the name with its own outer spaces and then four spaces, so the space
    // after the name makes five before "Data".
    QCOMPARE(r.f.printer().pages().constLast().texts.at(0).text,
             QStringLiteral("Nome  mARIO rossi     Data di stampa 12/12/26 10:00"));
}

void TestFrmStampaEsercizio::nomeDiQuindiciLettere()
{
    Resoconto r(10);
    r.apri();
    r.premi(1);
    // Seventeen letters are typed; the box stops at the fifteenth.
    QTest::keyClicks(r.txtNome(), QStringLiteral("ABCDEFGHIJKLMNOPQ"));
    QCOMPARE(r.txtNome()->text(), QStringLiteral("ABCDEFGHIJKLMNO"));

    r.txtNome()->clear();
    QApplication::clipboard()->setText(QStringLiteral("Massimilianooooo e altri"));
    // Pasting goes through the same limit: only the first 15 characters of the clipboard stay.
    QTest::keySequence(r.txtNome(), QKeySequence::Paste);
    QCOMPARE(r.txtNome()->text(), QStringLiteral("Massimilianoooo"));
    QTest::mouseClick(r.cmdAvanti(), Qt::LeftButton);
    // The stored name keeps the length of the truncated box.
    QCOMPARE(r.f.sessione.nomeAlunno.size(), 15);
}

// Enter in the box confirms as "AVANTI" does, from either Enter key.
void TestFrmStampaEsercizio::invioConferma_data()
{
    QTest::addColumn<int>("tasto");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

void TestFrmStampaEsercizio::invioConferma()
{
    QFETCH(int, tasto);
    Resoconto r(10);
    // A name stored beforehand, to show that confirming replaces it.
    r.f.sessione.nomeAlunno = QStringLiteral("prima");
    r.apri();
    // A new report opens the box empty, so the typed text is the whole name.
    r.premi(1);
    QTest::keyClicks(r.txtNome(), QStringLiteral("dopo"));
    QTest::keyClick(r.txtNome(), Qt::Key(tasto));
    QVERIFY(!r.fraNome()->isVisible());
    QCOMPARE(r.f.sessione.nomeAlunno, QStringLiteral("dopo"));
    // Enter leaves the focus on STAMPA, as AVANTI does.
    QVERIFY(r.pulsante(2)->hasFocus());
}

// A new report starts with an empty box: "AVANTI" without typing clears the
// name, and the header falls back to the dotted placeholder.
void TestFrmStampaEsercizio::avantiVuotoCancellaIlNome()
{
    Resoconto r(10);
    r.apri();
    r.scriviNome(QStringLiteral("Luca"));
    QCOMPARE(r.f.sessione.nomeAlunno, QStringLiteral("Luca"));
    // Leaving closes this report, so the next one starts from the session alone.
    r.premi(0);
    eliminaFinestreChiuse();

    FrmStampaEsercizio seconda(r.f.sessione, r.f.services, &r.pratica);
    seconda.apri();
    QTest::mousePress(seconda.findChild<SelectionButton *>(QStringLiteral("Option1_1")), Qt::LeftButton);
    auto *casella = seconda.findChild<QLineEdit *>(QStringLiteral("txtNome"));
    // The session still holds the earlier name, but the new report's box starts empty.
    QCOMPARE(casella->text(), QString());
    QTest::mouseClick(seconda.findChild<QPushButton *>(QStringLiteral("cmdAvanti")), Qt::LeftButton);
    // Confirming an empty box stores an empty name over the earlier one.
    QCOMPARE(r.f.sessione.nomeAlunno, QString());

    QTest::mousePress(seconda.findChild<SelectionButton *>(QStringLiteral("Option1_2")), Qt::LeftButton);
    QCOMPARE(r.f.printer().pages().constLast().texts.at(0).text,
             QStringLiteral("Nome '...................    Data di stampa 12/12/26 10:00"));
}

// A name typed in capitals prints in capitals until the certificate has been
// opened, which leaves only its first letter in upper case.
void TestFrmStampaEsercizio::nomeNellIntestazioneDopoLAttestato()
{
    Resoconto r(10);
    r.apri();
    r.scriviNome(QStringLiteral("LUCA"));
    r.premi(2);
    QCOMPARE(r.f.printer().pages().constLast().texts.at(0).text,
             QStringLiteral("Nome LUCA    Data di stampa 12/12/26 10:00"));

    // Opening the certificate rewrites the session's name with only its first letter in capitals.
    r.premi(3);
    QVERIFY(r.schermata->attestato());
    QVERIFY(r.schermata->attestato()->isVisible());
    QCOMPARE(r.f.sessione.nomeAlunno, QStringLiteral("Luca"));
    // The next print takes the rewritten name from the session.
    r.premi(2);
    QCOMPARE(r.f.printer().pages().constLast().texts.at(0).text,
             QStringLiteral("Nome Luca    Data di stampa 12/12/26 10:00"));
}

// "ATTESTATO" needs no operations; pressed again while the certificate is open
// it only brings it to the front, without grading again.
void TestFrmStampaEsercizio::attestatoApertoUnaVolta()
{
    Resoconto r(0);
    r.apri();
    r.premi(3);
    QPointer<FrmAttestato> attestato = r.schermata->attestato();
    QVERIFY(attestato);
    QVERIFY(attestato->isVisible());
    // No operations were done, so the grade is 0; opening the certificate starts no print job.
    QCOMPARE(attestato->voto(), 0);
    QCOMPARE(r.f.printers.jobs(), 0);

    // Practice done after opening must not change the certificate already shown.
    svolgiPratica(r.f.sessione, 10, 10);
    r.schermata->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(r.schermata));
    r.premi(3);
    // A second press returns the same window and neither the grade nor the judgement changes.
    QCOMPARE(r.schermata->attestato(), attestato.data());
    QCOMPARE(attestato->voto(), 0);
    QCOMPARE(r.f.sessione.giudizio, QStringLiteral("Non classificato"));
    QVERIFY(QTest::qWaitForWindowActive(attestato));

    // Going back puts the report in front again.
    QTest::mousePress(attestato->findChild<SelectionButton *>(QStringLiteral("Option5_1")), Qt::LeftButton);
    eliminaFinestreChiuse();
    QVERIFY(attestato.isNull());
    // Once the certificate is closed, the report no longer holds it.
    QVERIFY(r.schermata->attestato() == nullptr);
    QVERIFY(QTest::qWaitForWindowActive(r.schermata));

    // Opened anew, it grades the practice as it is now.
    r.premi(3);
    // The ten operations, all right, now give a grade of 10.
    QCOMPARE(r.schermata->attestato()->voto(), 10);
}

void TestFrmStampaEsercizio::fineSessioneDallAttestato()
{
    // 20 operations with 17 right, enough to grade.
    Resoconto r(20, 17);
    r.apri();
    QSignalSpy fine(r.schermata.data(), &FrmStampaEsercizio::fineSessioneRichiesta);
    r.premi(3);
    // Option5_2 is the certificate's FINE SESSIONE button.
    QTest::mousePress(r.schermata->attestato()->findChild<SelectionButton *>(QStringLiteral("Option5_2")),
                      Qt::LeftButton);
    // The certificate's request reaches the report's signal exactly once.
    QCOMPARE(fine.count(), 1);
}

// Closing the report leaves the certificate open; its "FINE SESSIONE" then
// still ends the program, closing every window.
void TestFrmStampaEsercizio::attestatoSopravviveAlResoconto()
{
    Resoconto r(20, 17);
    r.pratica.show();
    r.apri();
    r.premi(3);
    QPointer<FrmAttestato> attestato = r.schermata->attestato();
    // Closing the report leaves its certificate open; the QPointer shows it is still alive.
    r.schermata->close();
    eliminaFinestreChiuse();
    QVERIFY(r.schermata.isNull());
    QVERIFY(attestato);
    QVERIFY(attestato->isVisible());

    // With no report left, FINE SESSIONE closes the certificate and hides the practice window.
    QTest::mousePress(attestato->findChild<SelectionButton *>(QStringLiteral("Option5_2")), Qt::LeftButton);
    eliminaFinestreChiuse();
    QVERIFY(attestato.isNull());
    QVERIFY(!r.pratica.isVisible());
}

// A certificate left open by a report that was closed is the one the next
// report brings to the front: never two certificates at once. Its
// "FINE SESSIONE" then goes through the new report.
void TestFrmStampaEsercizio::attestatoRimastoApertoRitrovato()
{
    Resoconto r(20, 19);
    r.pratica.show();
    r.apri();
    r.premi(3);
    QPointer<FrmAttestato> attestato = r.schermata->attestato();
    // 19 right out of 20 grades this certificate 9.
    QCOMPARE(attestato->voto(), 9);
    r.schermata->close();
    eliminaFinestreChiuse();
    QVERIFY(attestato);

    // New results that would give another grade if the certificate were graded again.
    svolgiPratica(r.f.sessione, 10, 5);
    // Stored in the helper's pointer, so its destructor deletes this report too.
    r.schermata = new FrmStampaEsercizio(r.f.sessione, r.f.services, &r.pratica);
    r.apri();
    QSignalSpy fine(r.schermata.data(), &FrmStampaEsercizio::fineSessioneRichiesta);
    r.premi(3);
    QCOMPARE(r.schermata->attestato(), attestato.data());
    QCOMPARE(attestato->voto(), 9); // not graded again
    // Every top-level certificate is counted, so a second window would show up here.
    int certificati = 0;
    const auto finestre = QApplication::topLevelWidgets();
    for (QWidget *w : finestre)
        certificati += qobject_cast<FrmAttestato *>(w) ? 1 : 0;
    QCOMPARE(certificati, 1);

    QTest::mousePress(attestato->findChild<SelectionButton *>(QStringLiteral("Option5_2")), Qt::LeftButton);
    // The press goes through the new report's signal, since the old report is gone.
    QCOMPARE(fine.count(), 1);
    QVERIFY(r.pratica.isVisible()); // the shell ends the program, not the certificate on its own
}

// The report's and the certificate's buttons act once, as the finger comes down.
void TestFrmStampaEsercizio::tocchi()
{
    Resoconto r(20, 17);
    r.apri();
    QSignalSpy fine(r.schermata.data(), &FrmStampaEsercizio::fineSessioneRichiesta);

    // The panel opens on touch down, before the finger lifts.
    appoggiaDito(r.pulsante(1));
    QVERIFY(r.fraNome()->isVisible());
    alzaDito(r.pulsante(1));

    appoggiaDito(r.pulsante(2));
    QCOMPARE(r.f.printers.jobs(), 1);
    alzaDito(r.pulsante(2));
    // Lifting the finger does not print a second time.
    QCOMPARE(r.f.printers.jobs(), 1);

    // tocca is a whole tap, down and up.
    tocca(r.pulsante(3));
    QPointer<FrmAttestato> attestato = r.schermata->attestato();
    QVERIFY(attestato);
    QVERIFY(QTest::qWaitForWindowExposed(attestato));
    const auto pulsanteAttestato = [&attestato](int i) {
        return attestato->findChild<SelectionButton *>(QStringLiteral("Option5_%1").arg(i));
    };
    tocca(pulsanteAttestato(0));
    // Option5_0 prints the certificate: a second job and a second page.
    QCOMPARE(r.f.printers.jobs(), 2);
    QCOMPARE(r.f.printer().pages().size(), 2);
    tocca(pulsanteAttestato(2));
    QCOMPARE(fine.count(), 1);
}

// QTEST_MAIN makes the QApplication the widgets need.
QTEST_MAIN(TestFrmStampaEsercizio)
#include "test_frmstampaesercizio.moc"
