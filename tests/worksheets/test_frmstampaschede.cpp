/*
 * Tests the worksheet screen by driving its controls, found by object name, through the Banco
 * bench built on a Fixture. Each test then checks the screen's labels and colours, the shared
 * worksheet state in StatoSchede, the session config, and the pages a recording printer received.
 * Banco holds the screen through a QPointer, so a test can see it delete itself on closing. Its
 * services use the fixture's printers unless a ProviderDiProva is passed in to hand out a printer
 * the test chooses. The screen enforces an order: an objective before a level, and a level before
 * the sheet and print buttons. The helper scegli switches the objective group first when the
 * objective asked for is not on show.
 */
#include "model/generazione.h"
#include "support/fixture.h"
#include "support/tastotenuto.h"
#include "support/tocco.h"
#include "widgets/selectionbutton.h"
#include "worksheets/frmstampaschede.h"
#include "worksheets/schede.h"

#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QtTest>

namespace {

// Colour of a chosen button's caption and of its marker's background.
const QColor rosso(255, 0, 0);
// Caption colour of a button that is not chosen; the tests expect it back after another choice is
// made.
const QColor bluScelta(0, 0, 192);
const QColor markerLibero(255, 255, 192);
// Separator between a pupils' line and its answer: every teachers' line must start with the
// matching pupils' line followed by these seven spaces.
const QString setteSpazi = QStringLiteral("       ");

// A printer whose job breaks down as soon as the heading is drawn.
class PrinterGuasto : public RecordingPrinter
{
public:
    // Reports the job as broken once any text has been drawn, so the screen can learn of the
    // failure partway through a page.
    bool isValid() const override { return !m_rotto; }
    // The screen's message must contain this text; aFailingPrinterIsReported checks for it.
    QString errorString() const override { return QStringLiteral("la stampante non risponde."); }

protected:
    void drawText(double x, double y, const QFont &font, const QString &text) override
    {
        // The text is recorded before the flag is set, so the text that breaks the job still
        // appears in the page in progress.
        RecordingPrinter::drawText(x, y, font, text);
        m_rotto = true;
    }

private:
    bool m_rotto = false;
};

// Hands out a printer of the test's choosing, or none.
class ProviderDiProva : public PrinterProvider
{
public:
    // Does not own the printer: the same pointer is returned for every job. A null printer makes
    // every job come back with no printer.
    explicit ProviderDiProva(RecordingPrinter *printer)
        : m_printer(printer)
    { }
    Printer *beginJob(QWidget *, const QString &) override
    {
        // Counted even when the printer handed out is null.
        ++jobs;
        return m_printer;
    }
    int jobs = 0;

private:
    RecordingPrinter *m_printer;
};

// The worksheet screen over a fixture, with a seeded random source so sheets vary.
struct Banco
{
    // Declared before services, as is random, so both exist when services binds references to
    // them.
    Fixture f;
    SystemRandom random{4242};
    // The constructor's member initializer replaces this default, so this form only documents the
    // usual wiring.
    Services services{f.clock, random, f.printers, f.messages};
    StatoSchede schede;
    QWidget opener;
    // QPointer becomes null when the screen deletes itself on closing. The destructor's delete
    // then acts on null and does nothing.
    QPointer<FrmStampaSchede> schermo;

    // A null provider falls back to the fixture's printers, whose jobs and PDF names the print
    // tests inspect.
    explicit Banco(PrinterProvider *printers = nullptr)
        : services{f.clock, random, printers ? *printers : f.printers, f.messages}
    {
        // The opener is the parent, so closingBringsTheMainScreenBack can check whether it is
        // shown again.
        schermo = new FrmStampaSchede(f.sessione, schede, services, &opener);
    }
    ~Banco() { delete schermo; }

    template <typename T> T *trova(const QString &nome) const
    {
        // Stops the whole run with the missing name, rather than letting callers dereference null.
        T *w = schermo->findChild<T *>(nome);
        if (!w)
            qFatal("control %s missing", qPrintable(nome));
        return w;
    }
    // Objective buttons are named Option1_0 to Option1_5 and levels Option2_0 onward; k counts
    // from 0.
    SelectionButton *obiettivo(int k) const { return trova<SelectionButton>(QStringLiteral("Option1_%1").arg(k)); }
    SelectionButton *livello(int k) const { return trova<SelectionButton>(QStringLiteral("Option2_%1").arg(k)); }
    QPushButton *pulsante(const char *nome) const { return trova<QPushButton>(QString::fromLatin1(nome)); }
    QGroupBox *cornice(int n) const { return trova<QGroupBox>(QStringLiteral("Frame%1").arg(n)); }
    QLabel *etichetta(const QString &nome) const { return trova<QLabel>(nome); }
    // The shown lines are 1-based, from LblOp_1 to LblOp_60.
    QString riga(int n) const { return etichetta(QStringLiteral("LblOp_%1").arg(n))->text(); }
    QStringList griglia() const
    {
        QStringList righe;
        for (int n = 1; n <= 60; ++n)
            righe << riga(n);
        return righe;
    }
    // Reads righeStampa from index 1 to 60, matching the label numbering; index 0 is never
    // compared.
    QStringList log() const
    {
        QStringList righe;
        for (int n = 1; n <= 60; ++n)
            righe << schede.righeStampa[n];
        return righe;
    }

    void apri()
    {
        // A failing QVERIFY here leaves only this helper, and the calling test carries on.
        schermo->apri();
        QVERIFY(QTest::qWaitForWindowExposed(schermo));
    }
    void attiva()
    {
        // Only needed where focus is checked: apri shows the screen but does not make it the
        // active window.
        schermo->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(schermo));
    }
    void premi(SelectionButton *b)
    {
        // Press and release are sent separately, and selection buttons act on the press.
        QTest::mousePress(b, Qt::LeftButton);
        QTest::mouseRelease(b, Qt::LeftButton);
    }
    void clicca(const char *nome) { QTest::mouseClick(pulsante(nome), Qt::LeftButton); }
    // Objectives 3 to 5 are offered by the second group.
    void scegli(int obiettivoK, int livelloK)
    {
        // Clicks the group label when the objective and the current group disagree. For example,
        // scegli(4, 2) in group 1 compares true with false, so the label switches to group 2 and
        // Option1_4 becomes reachable; scegli(1, 0) in group 1 compares false with false and
        // clicks nothing.
        if ((obiettivoK >= 3) != (schede.gruppoObiettiviSchede == 2))
            QTest::mouseClick(etichetta(QStringLiteral("lblCambiaObSchede")), Qt::LeftButton);
        premi(obiettivo(obiettivoK));
        premi(livello(livelloK));
    }
    QList<bool> abilitate() const
    {
        // Enabled state of frames 1 to 4, in order, so one comparison shows how far the choices
        // have unlocked the screen.
        return {cornice(1)->isEnabled(), cornice(2)->isEnabled(), cornice(3)->isEnabled(), cornice(4)->isEnabled()};
    }
};

QColor sfondo(const QLabel *marker)
{
    // Markers show their state through the palette's Window colour, not through their text.
    return marker->palette().color(QPalette::Window);
}

} // namespace

class TestFrmStampaSchede : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openingPreparesTheScreen()
    {
        Banco b;
        // A different choice on the main screen, so the test can show that opening does not take
        // it over.
        b.f.scegli(2, 3); // the main screen's choice
        b.f.sessione.config.codiceOperazione = 1;
        for (int n = 0; n <= 90; ++n)
            b.f.sessione.stato.righeOperazioni[n] = QStringLiteral("vecchia");
        b.schede.gruppoObiettiviSchede = 2;
        b.apri();

        QCOMPARE(b.schermo->windowTitle(), QStringLiteral("MOLTIPLICAZIONI - SCHEDE"));
        QVERIFY(b.schermo->isMaximized());
        QCOMPARE(b.etichetta(QStringLiteral("Label1"))->text(),
                 QStringLiteral("CALCOLO CASUALE DEL RISULTATO O DEL TERMINE"));
        QCOMPARE(b.cornice(1)->title(), QStringLiteral("OBIETTIVI 1"));
        // Opening goes back to group 1 although the state said 2.
        QCOMPARE(b.schede.gruppoObiettiviSchede, 1);
        QVERIFY(b.obiettivo(0)->isVisible());
        QVERIFY(!b.obiettivo(3)->isVisible());
        QCOMPARE(b.log(), QStringList(60, QString()));
        // A practice's log is not the worksheet's: every line of it stays.
        for (int n = 0; n <= 90; ++n)
            QCOMPARE(b.f.sessione.stato.righeOperazioni[n], QStringLiteral("vecchia"));
        QCOMPARE(b.griglia(), QStringList(60, QString()));
        // The lines generated while opening are not shown, but make the kind multiplication.
        QCOMPARE(b.f.sessione.config.codiceOperazione, 4);
        QCOMPARE(b.schede.tipoStampaScheda, 0);
        QCOMPARE(b.schede.numeroRigheScheda, 60);

        QCOMPARE(b.obiettivo(2)->text(), QStringLiteral("3. Calcolo del risultato o di un termine"));
        QCOMPARE(b.livello(1)->text(), QStringLiteral("da 30  a  60"));
        QCOMPARE(b.pulsante("CmdStampaAlunni")->text(), QStringLiteral("STAMPA SCHEDA "));
        QCOMPARE(b.pulsante("CmdStampaDocenti")->text(), QStringLiteral("STAMPA SCHEDA"));
        QCOMPARE(b.etichetta(QStringLiteral("lblCambiaObSchede"))->text(),
                 QStringLiteral("Clicca per cambiare gli obiettivi"));
        const QFont font = b.etichetta(QStringLiteral("LblOp_60"))->font();
        QCOMPARE(font.family(), QStringLiteral("Courier New"));
        QCOMPARE(font.pointSizeF(), 9.75);
        QVERIFY(font.bold());

        b.attiva();
        // After activation the first objective holds the focus, so the keyboard starts at the
        // first choice.
        QCOMPARE(QApplication::focusWidget(), b.obiettivo(0));
    }

    void framesOpenOneAfterTheOther()
    {
        Banco b;
        b.apri();
        b.attiva();
        using Stato = QList<bool>;
        // Only the objectives' frame starts enabled, and both print buttons are hidden.
        QCOMPARE(b.abilitate(), (Stato{true, false, false, false}));
        QVERIFY(!b.pulsante("CmdStampaAlunni")->isVisible());
        QVERIFY(!b.pulsante("CmdStampaDocenti")->isVisible());

        // A level cannot be chosen before an objective.
        b.premi(b.livello(0));
        // The level frame is still disabled, so the press is lost and livelloSchede stays 0.
        QCOMPARE(b.schede.livelloSchede, 0);

        b.premi(b.obiettivo(1));
        QCOMPARE(b.abilitate(), (Stato{true, true, false, false}));
        QCOMPARE(b.etichetta(QStringLiteral("Label1"))->text(),
                 QStringLiteral("MOLTIPLICAZIONI.1   -   CALCOLO DI UN TERMINE"));
        QCOMPARE(b.obiettivo(1)->textColour(), rosso);
        QCOMPARE(sfondo(b.etichetta(QStringLiteral("Label9_1"))), rosso);

        b.premi(b.livello(1));
        QCOMPARE(b.abilitate(), (Stato{true, true, true, false}));
        QCOMPARE(b.etichetta(QStringLiteral("Label1"))->text(),
                 QStringLiteral("MOLTIPLICAZIONI.1   -   CALCOLO DI UN TERMINE   -   NUMERO MASSIMO da  30 a 60"));
        QCOMPARE(b.livello(1)->textColour(), rosso);
        QCOMPARE(sfondo(b.etichetta(QStringLiteral("Label10_1"))), rosso);
        // After a level the focus jumps to the pupils' sheet button, and only that sheet's print
        // button appears.
        QCOMPARE(QApplication::focusWidget(), b.pulsante("CmdSchedaAlunni"));
        QVERIFY(b.pulsante("CmdStampaAlunni")->isVisible());
        QVERIFY(!b.pulsante("CmdStampaDocenti")->isVisible());
        QCOMPARE(b.griglia(), QStringList(60, QString()));

        // Another level: only one marker stays red.
        b.premi(b.livello(3));
        // The previously chosen level goes back to blue and its marker to the free colour: one
        // choice per group.
        QCOMPARE(b.livello(1)->textColour(), bluScelta);
        QCOMPARE(sfondo(b.etichetta(QStringLiteral("Label10_1"))), markerLibero);
        QCOMPARE(b.livello(3)->textColour(), rosso);

        b.clicca("CmdSchedaAlunni");
        QCOMPARE(b.abilitate(), (Stato{true, true, true, true}));
        QCOMPARE(QApplication::focusWidget(), b.pulsante("CmdSchedaDocenti"));
        QVERIFY(b.pulsante("CmdStampaDocenti")->isVisible());

        // A new objective asks for the level again.
        b.premi(b.obiettivo(0));
        // A new objective disables the level frame and everything after it, and clears the old
        // objective's marks.
        QCOMPARE(b.abilitate(), (Stato{true, true, false, false}));
        QCOMPARE(b.obiettivo(1)->textColour(), bluScelta);
        QCOMPARE(sfondo(b.etichetta(QStringLiteral("Label9_1"))), markerLibero);
    }

    void eachPupilsSheetIsNewAndTheTeachersAnswerTheLast()
    {
        Banco b;
        b.apri();
        b.scegli(5, 0);
        b.clicca("CmdSchedaAlunni");
        const QStringList prima = b.griglia();
        b.clicca("CmdSchedaAlunni");
        const QStringList seconda = b.griglia();

        // Two presses draw two different random sheets, and the log follows the one shown last.
        QVERIFY(prima != seconda);
        QCOMPARE(b.log(), seconda);
        // More than 40 distinct lines out of 60 shows the lines are not repeats of a few.
        QCOMPARE(QSet<QString>(seconda.cbegin(), seconda.cend()).size() > 40, true);
        for (const QString &riga : seconda) {
            // Each pupils' line is 12 characters with exactly one dot.
            QCOMPARE(riga.size(), 12);
            QCOMPARE(riga.count(QLatin1Char('.')), 1);
        }

        b.clicca("CmdSchedaDocenti");
        const QStringList docenti = b.griglia();
        QCOMPARE(b.log(), docenti);
        for (int i = 0; i < 60; ++i) {
            // A teachers' line is the pupils' line, seven spaces, then an answer closing with ')'.
            QVERIFY2(docenti[i].startsWith(seconda[i] + setteSpazi), qPrintable(docenti[i]));
            QVERIFY(docenti[i].endsWith(QLatin1Char(')')));
        }
        // Showing the teachers' sheet draws nothing new.
        b.clicca("CmdSchedaDocenti");
        // Pressing the teachers' button again leaves the grid unchanged rather than drawing a new
        // sheet.
        QCOMPARE(b.griglia(), docenti);
    }

    // A level pressed after a pupils' sheet draws a sheet nobody has seen:
    // the teachers' sheet, on screen or on paper, still answers the one shown.
    void theTeachersAnswerThePupilsSheetShown()
    {
        Banco b;
        b.apri();
        b.attiva();
        b.scegli(3, 1);
        b.clicca("CmdSchedaAlunni");
        const QStringList alunni = b.griglia();

        // The new level draws a new sheet in the state, but the grid still shows the old one.
        b.premi(b.livello(2));
        b.clicca("CmdSchedaDocenti");
        b.clicca("CmdStampaDocenti");
        b.clicca("CmdStampaAlunni");
        const QStringList mostrate = b.griglia();
        for (int i = 0; i < 60; ++i)
            QVERIFY2(mostrate[i].startsWith(alunni[i]), qPrintable(mostrate[i]));
        QVERIFY(!b.f.printer().pages().isEmpty());
        // On each page, text 0 is the heading and text 1 the objective, so line n sits at index 1
        // + n.
        for (const auto &pagina : b.f.printer().pages()) {
            for (int n = 1; n <= 60; ++n)
                QVERIFY2(pagina.texts[1 + n].text.startsWith(alunni[n - 1]), qPrintable(pagina.texts[1 + n].text));
        }

        // Once the new level's pupils' sheet is shown, its answers are there.
        b.clicca("CmdSchedaAlunni");
        const QStringList nuove = b.griglia();
        QVERIFY(nuove != alunni);
        b.clicca("CmdSchedaDocenti");
        for (int i = 0; i < 60; ++i)
            QVERIFY2(b.riga(i + 1).startsWith(nuove[i] + setteSpazi), qPrintable(b.riga(i + 1)));
    }

    void printedPage_data()
    {
        QTest::addColumn<bool>("docenti");
        QTest::addColumn<QString>("pulsanteStampa");
        QTest::addColumn<double>("dimensione");
        QTest::addColumn<QString>("nomePdf");
        QTest::newRow("pupils' sheet") << false << QStringLiteral("CmdStampaAlunni") << 12.0
                                       << QStringLiteral("Scheda alunni.pdf");
        QTest::newRow("teachers' sheet") << true << QStringLiteral("CmdStampaDocenti") << 10.0
                                         << QStringLiteral("Scheda docenti.pdf");
        // The button chooses only the size: the lines are those shown last.
        QTest::newRow("teachers' lines, pupils' button")
            << true << QStringLiteral("CmdStampaAlunni") << 12.0 << QStringLiteral("Scheda alunni.pdf");
    }
    void printedPage()
    {
        QFETCH(bool, docenti);
        QFETCH(QString, pulsanteStampa);
        QFETCH(double, dimensione);
        QFETCH(QString, nomePdf);
        Banco b;
        b.apri();
        b.scegli(4, 2);
        b.clicca("CmdSchedaAlunni");
        if (docenti)
            b.clicca("CmdSchedaDocenti");
        const QStringList righe = b.griglia();
        QTest::mouseClick(b.trova<QPushButton>(pulsanteStampa), Qt::LeftButton);

        // One print gives exactly one job, named after the button's sheet.
        QCOMPARE(b.f.printers.jobs(), 1);
        QCOMPARE(b.f.printers.lastPdfName(), nomePdf);
        QVERIFY(b.f.messages.texts.isEmpty());
        const auto &pagine = b.f.printer().pages();
        QCOMPARE(pagine.size(), 1);
        const auto &testi = pagine.first().texts;
        // 63 texts: the name heading, the objective, the 60 lines and the footer.
        QCOMPARE(testi.size(), 63);
        const QString obiettivo = QStringLiteral("MOLTIPLICAZIONI.2   -   CALCOLO DEL SEGNO");

        const auto controlla = [](const RecordingPrinter::Text &t, const QString &testo, double x, double y,
                                  double size) {
            QCOMPARE(t.text, testo);
            QCOMPARE(t.x, x);
            QCOMPARE(t.y, y);
            QCOMPARE(t.size, size);
            QCOMPARE(t.fontName, QStringLiteral("Courier"));
        };
        controlla(testi[0], QStringLiteral("Cognome e nome: "), 1000, 1000, 14);
        controlla(testi[1], obiettivo, 1000, 1500, 12);
        // Two columns of three blocks of ten lines.
        const int sinistra[] = {1000, 6000};
        const int blocchi[] = {2000, 6500, 11000};
        for (int n = 1; n <= 60; ++n) {
            // Worked example: n = 31 gives column (30)/30 = 1, so x = 6000, and block (30 % 30)/10
            // = 0, so y = 2000. n = 11 gives x = 1000 and block 1, so y = 6500.
            const double x = sinistra[(n - 1) / 30];
            const double y = blocchi[((n - 1) % 30) / 10] + 400 * ((n - 1) % 10);
            controlla(testi[1 + n], righe[n - 1], x, y, dimensione);
        }
        // n = 30 is in block 2 at row 9, so y = 11000 + 400 * 9 = 14600. n = 10 is in block 0 at
        // row 9, so y = 2000 + 3600 = 5600.
        QCOMPARE(testi[1 + 30].y, 14600.0);
        QCOMPARE(testi[1 + 10].y, 5600.0);
        // The footer repeats the objective at size 8, below the last block.
        controlla(testi[62], obiettivo, 1000, 15100, 8);
        // The state remembers which print button was used: 1 for the pupils' button, 2 for the
        // teachers'.
        QCOMPARE(b.schede.tipoStampaScheda, pulsanteStampa == QStringLiteral("CmdStampaAlunni") ? 1 : 2);
    }

    // A held key acts once: the first Enter shows the pupils' sheet and moves
    // the focus to the teachers' one, which the repeats must not show on the
    // projector; on a print button each repeat would be another job.
    void aHeldKeyActsOnce_data()
    {
        QTest::addColumn<int>("tasto");
        QTest::addColumn<int>("modificatori");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    }
    void aHeldKeyActsOnce()
    {
        QFETCH(int, tasto);
        QFETCH(int, modificatori);
        Banco b;
        b.apri();
        b.attiva();
        b.scegli(0, 0);
        QCOMPARE(QApplication::focusWidget(), b.pulsante("CmdSchedaAlunni"));
        // Focus is on the pupils' sheet button, so the first press shows that sheet and moves the
        // focus to the teachers' button. If the held key acted again, the teachers' answers would
        // replace the grid.
        tieniPremuto(Qt::Key(tasto), 3, Qt::KeyboardModifiers(modificatori));
        QCOMPARE(QApplication::focusWidget(), b.pulsante("CmdSchedaDocenti"));
        for (int n = 1; n <= 60; ++n)
            QCOMPARE(b.riga(n), b.schede.righeAlunni[n]);
        // The grid holds pupils' lines, with no answers after them.
        QVERIFY(!b.riga(1).contains(setteSpazi));

        b.pulsante("CmdStampaAlunni")->setFocus(Qt::TabFocusReason);
        // Held on a print button, the key must give one job however long it is held.
        tieniPremuto(Qt::Key(tasto), 5, Qt::KeyboardModifiers(modificatori));
        QCOMPARE(b.f.printers.jobs(), 1);
        // Released and pressed again, it acts again.
        tieniPremuto(Qt::Key(tasto), 0, Qt::KeyboardModifiers(modificatori));
        // A new hold, after the previous one ended, prints again.
        QCOMPARE(b.f.printers.jobs(), 2);
    }

    // Right after the choices the print button is there, and the lines shown
    // last are the 60 empty ones of the opening.
    void printBeforeAnySheet()
    {
        Banco b;
        b.apri();
        b.scegli(0, 0);
        QVERIFY(b.pulsante("CmdStampaAlunni")->isVisible());
        b.clicca("CmdStampaAlunni");
        QCOMPARE(b.f.printer().pages().size(), 1);
        const auto &testi = b.f.printer().pages().first().texts;
        // Only the heading, the objective and the footer: the 60 empty lines add no texts, but the
        // footer keeps its place at 15100.
        QCOMPARE(testi.size(), 3);
        QCOMPARE(testi[0].text, QStringLiteral("Cognome e nome: "));
        QCOMPARE(testi[1].text, QStringLiteral("MOLTIPLICAZIONI.1   -   CALCOLO DEL RISULTATO"));
        QCOMPARE(testi[2].y, 15100.0);
    }

    void clearingKeepsTheSheetForPrinting()
    {
        Banco b;
        b.apri();
        b.attiva();
        b.scegli(3, 1);
        b.clicca("CmdSchedaAlunni");
        const QStringList righe = b.griglia();
        // CmdRicomincia clears the grid and hides both print buttons, but the log keeps the sheet
        // and every frame stays enabled.
        b.clicca("CmdRicomincia");
        QCOMPARE(b.griglia(), QStringList(60, QString()));
        QVERIFY(!b.pulsante("CmdStampaAlunni")->isVisible());
        QVERIFY(!b.pulsante("CmdStampaDocenti")->isVisible());
        QCOMPARE(b.log(), righe);
        QCOMPARE(b.abilitate(), (QList<bool>{true, true, true, true}));

        // Reaching the sheet button by the keyboard brings its print button back.
        b.pulsante("CmdSchedaAlunni")->setFocus(Qt::TabFocusReason);
        // Keyboard focus on a sheet button brings back that sheet's print button only.
        QVERIFY(b.pulsante("CmdStampaAlunni")->isVisible());
        QVERIFY(!b.pulsante("CmdStampaDocenti")->isVisible());
        b.clicca("CmdStampaAlunni");
        const auto &testi = b.f.printer().pages().first().texts;
        QCOMPARE(testi.size(), 63);
        // The print uses the logged sheet even though the grid is empty.
        QCOMPARE(testi[2].text, righe[0]);
        QCOMPARE(testi[61].text, righe[59]);

        b.pulsante("CmdSchedaDocenti")->setFocus(Qt::TabFocusReason);
        QVERIFY(b.pulsante("CmdStampaDocenti")->isVisible());
    }

    // The print button comes with the level even while another window is
    // active and the focus move has to wait.
    void printButtonWithoutTheFocus()
    {
        Banco b;
        b.apri();
        QWidget altra;
        altra.show();
        altra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&altra));
        b.scegli(0, 0);
        // The screen is not active, so the focus cannot move there. The print buttons must still
        // show.
        QVERIFY(!b.schermo->isActiveWindow());
        QVERIFY(b.pulsante("CmdStampaAlunni")->isVisible());
        b.clicca("CmdSchedaAlunni");
        QVERIFY(b.pulsante("CmdStampaDocenti")->isVisible());
    }

    void switchingTheObjectiveGroup()
    {
        Banco b;
        b.apri();
        b.scegli(2, 2);
        b.clicca("CmdSchedaAlunni");
        b.clicca("CmdSchedaDocenti");
        const QStringList docenti = b.griglia();
        QLabel *cambia = b.etichetta(QStringLiteral("lblCambiaObSchede"));

        QTest::mouseClick(cambia, Qt::LeftButton);
        QCOMPARE(b.cornice(1)->title(), QStringLiteral("OBIETTIVI 2"));
        QCOMPARE(b.schede.gruppoObiettiviSchede, 2);
        for (int k = 0; k < 6; ++k) {
            // Group 2 shows only objectives 3 to 5, and every objective and level loses its chosen
            // colours.
            QCOMPARE(b.obiettivo(k)->isVisible(), k >= 3);
            QCOMPARE(b.obiettivo(k)->textColour(), bluScelta);
            QCOMPARE(sfondo(b.etichetta(QStringLiteral("Label9_%1").arg(k))), markerLibero);
        }
        for (int k = 0; k < 4; ++k)
            QCOMPARE(b.livello(k)->textColour(), bluScelta);
        // The level and sheet frames close, but the teachers' frame stays enabled.
        QCOMPARE(b.abilitate(), (QList<bool>{true, false, false, true}));
        // The choices stay in the shared fields until new ones are made.
        QCOMPARE(b.f.sessione.config.modelloMassimo, 3);

        b.clicca("CmdRicomincia");
        // After clearing, the teachers' button still brings back the answers of the last sheet.
        b.clicca("CmdSchedaDocenti");
        QCOMPARE(b.griglia(), docenti);

        QTest::mouseClick(cambia, Qt::LeftButton);
        QCOMPARE(b.cornice(1)->title(), QStringLiteral("OBIETTIVI 1"));
        QCOMPARE(b.obiettivo(0)->isVisible(), true);
        QCOMPARE(b.obiettivo(3)->isVisible(), false);

        // A right click also switches the group.
        QTest::mouseClick(cambia, Qt::RightButton);
        QCOMPARE(b.schede.gruppoObiettiviSchede, 1);
    }

    // Qt reports a double-click as press, release, double-click, release: one
    // click for the teacher, so one switch of group.
    void aDoubleClickSwitchesTheGroupOnce()
    {
        Banco b;
        b.apri();
        QLabel *cambia = b.etichetta(QStringLiteral("lblCambiaObSchede"));
        QWindow *finestra = b.schermo->windowHandle();
        const QPoint dove = cambia->mapTo(b.schermo, cambia->rect().center());

        // One double click on the window at the label's centre is one switch: group 1 goes to 2,
        // not back to 1.
        QTest::mouseDClick(finestra, Qt::LeftButton, {}, dove);
        QCOMPARE(b.schede.gruppoObiettiviSchede, 2);
        QCOMPARE(b.cornice(1)->title(), QStringLiteral("OBIETTIVI 2"));
        QTest::mouseDClick(finestra, Qt::LeftButton, {}, dove);
        QCOMPARE(b.schede.gruppoObiettiviSchede, 1);

        // Two clicks apart are two switches.
        QTest::mouseClick(finestra, Qt::LeftButton, {}, dove);
        QCOMPARE(b.schede.gruppoObiettiviSchede, 2);
        QTest::mouseClick(finestra, Qt::LeftButton, {}, dove);
        QCOMPARE(b.schede.gruppoObiettiviSchede, 1);
    }

    // A practice started afterwards runs multiplications with the worksheet's
    // pattern and number ranges, whatever the main screen chose.
    void aPracticeAfterwardsUsesTheWorksheetChoices()
    {
        Banco b;
        b.f.scegli(0, 3);
        b.f.sessione.config.codiceOperazione = 1;
        b.apri();
        b.scegli(4, 1);
        // Closing leaves the worksheet's choices in the shared config for the practice that
        // follows.
        b.schermo->close();

        Configurazione &config = b.f.sessione.config;
        QCOMPARE(config.codiceOperazione, 4);
        QCOMPARE(config.livello, 4);
        StatoEsercitazione stato;
        SystemRandom random(77);
        QSet<int> modelli;
        for (int i = 0; i < 500; ++i) {
            // Reset before each generation so that each call starts from the same count.
            stato.operazioniEseguite = 1;
            const std::optional<Presentazione> p = generaOperazione(config, stato, random, b.f.clock);
            QVERIFY(p.has_value());
            QCOMPARE(p->operazione, Operazione::Moltiplicazione);
            modelli.insert(p->modello);
            const int prodotto = stato.termine1 * stato.termine2;
            // Level 1 offers "da 30 a 60", so every product must lie in that range.
            QVERIFY2(prodotto >= 30 && prodotto <= 60, qPrintable(QString::number(prodotto)));
        }
        // Over 500 draws, objective 4 gives exactly patterns 7 to 12, and the main screen's choice
        // of 0 adds none.
        QCOMPARE(modelli, (QSet<int>{7, 8, 9, 10, 11, 12}));
    }

    void closingBringsTheMainScreenBack_data()
    {
        QTest::addColumn<bool>("fineProgramma");
        QTest::addColumn<bool>("daPulsante");
        QTest::newRow("ESCI") << false << true;
        QTest::newRow("close box") << false << false;
        QTest::newRow("program end") << true << false;
    }
    void closingBringsTheMainScreenBack()
    {
        QFETCH(bool, fineProgramma);
        QFETCH(bool, daPulsante);
        Banco b;
        b.apri();
        b.f.sessione.fineProgramma = fineProgramma;
        if (daPulsante)
            b.clicca("Command1");
        else
            b.schermo->close();
        // Runs the pending deleteLater so that the QPointer can be checked for null right away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(b.schermo.isNull());
        // The opener comes back unless the program is ending.
        QCOMPARE(b.opener.isVisible(), !fineProgramma);
    }

    void noCourierPrintsNothing()
    {
        // Neither "Courier 10 Pitch" nor the lower-case "courier new" is accepted as Courier or
        // Courier New.
        RecordingPrinter printer(
            {QStringLiteral("Arial"), QStringLiteral("Courier 10 Pitch"), QStringLiteral("courier new")});
        ProviderDiProva provider(&printer);
        Banco b(&provider);
        b.apri();
        b.scegli(0, 0);
        b.clicca("CmdSchedaAlunni");
        const QStringList righe = b.griglia();
        b.clicca("CmdStampaAlunni");
        QCOMPARE(b.f.messages.texts,
                 QStringList{QStringLiteral("Devi installare il font Courier o il font Courier New")});
        QVERIFY(printer.pages().isEmpty());
        // The check happens before any page is begun, so nothing is left open on the printer.
        QVERIFY(!printer.hasPageInProgress());
        QCOMPARE(b.griglia(), righe);
    }

    void courierNewIsFoundToo()
    {
        // Courier New alone is enough to print.
        RecordingPrinter printer({QStringLiteral("Arial"), QStringLiteral("Courier New")});
        ProviderDiProva provider(&printer);
        Banco b(&provider);
        b.apri();
        b.scegli(0, 0);
        b.clicca("CmdStampaAlunni");
        QVERIFY(b.f.messages.texts.isEmpty());
        QCOMPARE(printer.pages().size(), 1);
    }

    // The program carries on, the sheet as it was, and says why nothing came out.
    void aFailingPrinterIsReported()
    {
        PrinterGuasto printer;
        ProviderDiProva provider(&printer);
        Banco b(&provider);
        b.apri();
        b.scegli(1, 0);
        b.clicca("CmdSchedaAlunni");
        const QStringList righe = b.griglia();
        b.clicca("CmdStampaAlunni");
        QCOMPARE(b.f.messages.texts.size(), 1);
        QVERIFY(b.f.messages.texts.first().contains(QStringLiteral("la stampante non risponde.")));
        // Nothing past the heading was printed, and no page was sent.
        QVERIFY(printer.pages().isEmpty());
        // Only the heading and one more text reached the page in progress, and no page was
        // finished.
        QCOMPARE(printer.pageInProgress().texts.size(), 2);
        QVERIFY(b.schermo);
        QCOMPARE(b.griglia(), righe);
        QCOMPARE(b.log(), righe);
        // The grid, the log and the print button are left unchanged, so the teacher can try again.
        QVERIFY(b.pulsante("CmdStampaAlunni")->isVisible());
    }

    void aPageThatDoesNotReachThePrinterIsReported()
    {
        Banco b;
        b.apri();
        b.scegli(1, 0);
        b.clicca("CmdSchedaAlunni");
        b.f.printer().setFailing(true);
        b.clicca("CmdStampaAlunni");
        QCOMPARE(b.f.messages.texts.size(), 1);
        // A page the printer refuses is reported too, and printing works again once the printer
        // recovers.
        QVERIFY(b.f.messages.texts.first().contains(QStringLiteral("stampante non disponibile")));
        QVERIFY(b.f.printer().pages().isEmpty());
        b.f.printer().setFailing(false);
        b.clicca("CmdStampaAlunni");
        QCOMPARE(b.f.printer().pages().size(), 1);
    }

    void nowhereToPrint()
    {
        Banco b;
        b.apri();
        b.scegli(1, 0);
        b.f.printers.setCancelling(true);
        b.clicca("CmdStampaAlunni");
        // The job was begun, but a cancelled printer dialog shows no message and prints nothing.
        QCOMPARE(b.f.printers.jobs(), 1);
        QCOMPARE(b.f.messages.texts, QStringList());
        QVERIFY(b.f.printer().pages().isEmpty());
    }

    // On a touch screen: the group label answers each tap as a click, two
    // quick taps as two; the choices act as the finger comes down.
    void choicesByTaps()
    {
        Banco b;
        b.apri();
        QLabel *cambia = b.etichetta(QStringLiteral("lblCambiaObSchede"));
        // Each tap on the group label counts as one click and switches the group.
        tocca(cambia);
        QCOMPARE(b.schede.gruppoObiettiviSchede, 2);
        QCOMPARE(b.cornice(1)->title(), QStringLiteral("OBIETTIVI 2"));
        tocca(cambia);
        QCOMPARE(b.schede.gruppoObiettiviSchede, 1);
        QVERIFY(b.obiettivo(0)->isVisible());

        // The choice acts while the finger is still down, before it lifts.
        appoggiaDito(b.obiettivo(1));
        QCOMPARE(b.obiettivo(1)->textColour(), rosso);
        QVERIFY(b.cornice(2)->isEnabled());
        alzaDito(b.obiettivo(1));
        appoggiaDito(b.livello(2));
        QCOMPARE(b.livello(2)->textColour(), rosso);
        QVERIFY(b.cornice(3)->isEnabled());
        alzaDito(b.livello(2));
        // Level index 2 is stored as 3 in livelloSchede.
        QCOMPARE(b.schede.livelloSchede, 3);
    }

    void scaledToTheScreen()
    {
        Banco b;
        b.apri();
        b.schermo->showNormal();
        // Twice the designed size of 796 × 573 pixels.
        b.schermo->resize(796 * 2, 573 * 2);
        QTRY_COMPARE(b.schermo->width(), 796 * 2);
        const QRect g = b.pulsante("Command1")->geometry();
        // 6360, 7860, 5400, 540 twips, doubled.
        QVERIFY(qAbs(g.x() - 848) <= 2 && qAbs(g.y() - 1048) <= 2);
        QVERIFY(qAbs(g.width() - 720) <= 2 && qAbs(g.height() - 72) <= 2);
        const QRect r = b.etichetta(QStringLiteral("LblOp_31"))->geometry();
        QVERIFY(qAbs(r.x() - 38) <= 2 && qAbs(r.y() - 458) <= 2);
        // Scaling moves and sizes the labels but leaves their font at 9.75 points.
        QCOMPARE(b.etichetta(QStringLiteral("LblOp_31"))->font().pointSizeF(), 9.75);
    }
};

QTEST_MAIN(TestFrmStampaSchede)
#include "platform/testdoubles/recordingprinter.h"
#include "test_frmstampaschede.moc"
