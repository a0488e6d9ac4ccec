// The main screen: start-up from the settings file, the choice sequence, the
// objective groups, the curtains, the menu bar, the notice and the program end;
// the choices made by taps on a touch screen.

#include "modale.h"
#include "practice/frmoperativo.h"
#include "results/frmstampaesercizio.h"
#include "shell/frminizio.h"
#include "support/fixture.h"
#include "support/tocco.h"
#include "widgets/selectionbutton.h"
#include "worksheets/frmstampaschede.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QMenuBar>
#include <QTest>
#include <QWindow>
#include <memory>

namespace {
// Colours the tests compare: a marker's window colour and a SelectionButton's text colour, each at
// rest and once chosen. The chosen marker and the chosen text share the same red.
const QColor markerRest(255, 255, 192);
const QColor markerChosen(255, 0, 0);
const QColor textRest(0, 0, 192);
const QColor textChosen(255, 0, 0);

// One run of the program: its state, its settings file and its main screen.
struct Avvio
{
    // Declared before inizio, so it is built first and the screen's constructor can take its
    // session and services. Members are destroyed in reverse order, so the screen goes before the
    // fixture.
    Fixture fixture;
    // Destroyed after the destructor body has deleted the leftover screens, and before the fixture
    // it refers to.
    std::unique_ptr<frmInizio> inizio;

    // The settings bytes are written to nome + ".dat" in the working directory before the screen
    // is built, so the screen finds them when it starts. A null pointer writes nothing. An empty
    // QByteArray writes a zero-length file, which the "empty" data row relies on.
    explicit Avvio(const QString &nome = QStringLiteral("MOLTIPLICAZIONI"), const QByteArray *impostazioni = nullptr)
        : fixture(nome)
    {
        if (impostazioni) {
            QFile file(nome + QStringLiteral(".dat"));
            // If the file cannot be opened the write is skipped and the test goes on without it.
            if (file.open(QIODevice::WriteOnly))
                file.write(*impostazioni);
        }
        QCoreApplication::setApplicationName(nome);
        inizio = std::make_unique<frmInizio>(fixture.sessione, fixture.services);
    }
    // Collects the leftover screens into QPointers first, then deletes them. If deleting one
    // screen also destroys another, that QPointer becomes null, and deleting a null pointer does
    // nothing.
    ~Avvio()
    {
        // Whatever the test left open goes with its run.
        QList<QPointer<QWidget>> rimaste;
        // Only practice, report and worksheet screens are swept here. Modal screens are closed by
        // whileModal during the test itself.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<FrmOperativo *>(w) || qobject_cast<FrmStampaEsercizio *>(w)
                || qobject_cast<FrmStampaSchede *>(w))
                rimaste << w;
        }
        for (const QPointer<QWidget> &w : std::as_const(rimaste))
            delete w.data();
    }

    // Opens the screen through apri and reports whether the window was exposed. Tests QVERIFY this
    // before they touch any widget.
    bool mostra()
    {
        inizio->apri();
        return QTest::qWaitForWindowExposed(inizio.get());
    }

    // findChild with T* matches on type as well as object name, so a widget of another type under
    // the same name is not returned.
    template <typename T = QWidget> T *trova(const QString &name) const { return inizio->findChild<T *>(name); }
    // Objectives are indexed 0 to 5 in object names and levels 0 to 3, while their visible labels
    // start at "1.".
    SelectionButton *obiettivo(int k) const { return trova<SelectionButton>(QStringLiteral("optObiettivo%1").arg(k)); }
    SelectionButton *livello(int k) const { return trova<SelectionButton>(QStringLiteral("optLivello%1").arg(k)); }
    QLabel *segnoObiettivo(int k) const { return trova<QLabel>(QStringLiteral("lblSegnoObiettivo%1").arg(k)); }
    QLabel *segnoLivello(int k) const { return trova<QLabel>(QStringLiteral("lblSegnoLivello%1").arg(k)); }
    QString testo(const QString &label) const { return trova<QLabel>(label)->text(); }
    // Menu bar entries are found as QAction children of the screen by object name.
    QAction *voce(const QString &name) const { return inizio->findChild<QAction *>(name); }

    // Clicks the centre of the action's rectangle on the menu bar, as a user would, rather than
    // triggering the action. The entries have no drop-down, so one click acts.
    void clicVoce(const QString &name)
    {
        QMenuBar *barra = inizio->menuBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(voce(name)).center());
    }
    // The "Cambia gli obiettivi" label acts as a button. The click lands at the widget's centre by
    // default.
    void clicCambiaObiettivi() { QTest::mouseClick(trova(QStringLiteral("lblCambiaOb")), Qt::LeftButton); }

    // Reads the file named by the session's nomeOperazione plus ".dat". When it cannot be opened
    // it returns "<missing>", so a failed comparison shows the file's absence plainly.
    QByteArray impostazioni() const
    {
        QFile file(fixture.sessione.config.nomeOperazione + QStringLiteral(".dat"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

// A full press and release at the widget's centre. The left button is the default; the right one
// is passed where a test shows it acts the same.
void premi(QWidget *button, Qt::MouseButton mouse = Qt::LeftButton)
{
    QTest::mouseClick(button, mouse);
}

// Counts only visible top-level widgets of type T, so a screen that was hidden but not deleted
// does not count as open.
template <typename T> QList<T *> aperte()
{
    QList<T *> found;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            found << t;
    }
    return found;
}

// Indices of the objective buttons currently visible. Group 1 shows 0 to 2 and group 2 shows 3 to
// 5; groups 0 and 3 show none, as the data rows expect.
QList<int> visibili(const Avvio &a)
{
    QList<int> shown;
    for (int k = 0; k < 6; ++k) {
        if (a.obiettivo(k)->isVisible())
            shown << k;
    }
    return shown;
}

// A screen of the program that counts how often it is asked to close.
class AltraSchermata : public QWidget
{
public:
    // Number of closeEvent calls. programEnd expects exactly one, so ending the program must ask
    // this screen to close once.
    int chiusure = 0;

protected:
    // Counts before handing on to QWidget, which accepts the event, so the window really hides.
    void closeEvent(QCloseEvent *event) override
    {
        ++chiusure;
        QWidget::closeEvent(event);
    }
};
} // namespace

// Each slot builds its own Avvio, so the screen, the session and the settings file start afresh
// for every test.
class TestFrmInizio : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsWithoutSettingsFile();
    void startsFromSettingsFile_data();
    void startsFromSettingsFile();
    void changingObjectivesFromNoGroup();
    void changingObjectivesFromGroup2();
    void aDoubleClickChangesTheObjectivesOnce();
    void choiceSequenceStartsThePractice();
    void choiceMarkersFollowTheLastChoice();
    void changingObjectivesResetsTheChoices();
    void secondAvantiWhileThePracticeIsOpen();
    void reportOpensOnceAndEndsTheProgram();
    void programEnd_data();
    void programEnd();
    void curtainStep_data();
    void curtainStep();
    void curtainsOpenAndEnableWorksheets();
    void curtainsMoveByTheClock();
    void curtainsStayOpenAfterResize();
    void controlsFollowTheWindowSize();
    void menuOpensModalScreens_data();
    void menuOpensModalScreens();
    void noticeOnlyForUnsetOperazioni_data();
    void noticeOnlyForUnsetOperazioni();
    void choicesByTaps();
};

// With no settings file the config falls back to code 4 and group 1, and the first three
// objectives are shown.
void TestFrmInizio::startsWithoutSettingsFile()
{
    Avvio a;
    QVERIFY(a.mostra());
    const Configurazione &c = a.fixture.sessione.config;
    QCOMPARE(c.codiceOperazione, 4);
    QCOMPARE(c.gruppoObiettivi, 1);
    QCOMPARE(c.nomeOperazione, QStringLiteral("MOLTIPLICAZIONI"));
    QCOMPARE(a.inizio->windowTitle(), QStringLiteral("MOLTIPLICAZIONI"));
    QCOMPARE(a.testo(QStringLiteral("lblNomeOperazione")), QStringLiteral("MOLTIPLICAZIONI.1"));
    QCOMPARE(a.trova<QGroupBox>(QStringLiteral("fraObiettivi"))->title(), QStringLiteral("OBIETTIVI 1"));
    QCOMPARE(visibili(a), (QList<int>{0, 1, 2}));
    QCOMPARE(a.obiettivo(0)->text(), QStringLiteral("1. Calcolo del risultato"));
    QCOMPARE(a.obiettivo(2)->text(), QStringLiteral("3. Calcolo del risultato o di un termine"));
    QCOMPARE(a.livello(3)->text(), QStringLiteral("4. Numeri da    1 a 99"));
    QCOMPARE(a.testo(QStringLiteral("lblRiepilogoObiettivo")), QStringLiteral("Obiettivo: "));
    QCOMPARE(a.testo(QStringLiteral("lblRiepilogoLivello")), QStringLiteral("Livello: "));
    QCOMPARE(a.testo(QStringLiteral("lblCambiaOb")), QStringLiteral("Cambia gli obiettivi"));
    QCOMPARE(a.testo(QStringLiteral("lblSottotitolo")), QStringLiteral(" OPERAZIONI IN  RIGA CON NUMERI INTERI"));
    QCOMPARE(a.testo(QStringLiteral("lblLeTueScelte")), QStringLiteral("Le tue scelte"));
    QVERIFY(a.trova(QStringLiteral("fraObiettivi"))->isEnabled());
    QVERIFY(!a.trova(QStringLiteral("fraLivelli"))->isEnabled());
    QVERIFY(!a.trova(QStringLiteral("fraOperativita"))->isEnabled());
    QVERIFY(a.trova(QStringLiteral("cmdEsci"))->isEnabled());
    QCOMPARE(a.trova(QStringLiteral("lblCambiaOb"))->cursor().shape(), Qt::SizeAllCursor);
    QVERIFY(a.inizio->isMaximized());
    QStringList menu;
    for (QAction *action : a.inizio->menuBar()->actions())
        menu << action->text();
    QCOMPARE(menu, (QStringList{"Stampa schede", "Valutazione", "Esemplicazione", "Abaout"}));
    for (QAction *action : a.inizio->menuBar()->actions())
        QVERIFY2(!action->menu(), "menu bar entries act on a click, without a drop-down");
    // Start-up only reads the settings file.
    QVERIFY(!QFile::exists(QStringLiteral("MOLTIPLICAZIONI.dat")));
}

// Each row gives the file bytes, the expected code and group, the title label, the frame title and
// the visible objectives. A line with only a code keeps group 1, and an empty file keeps both
// defaults. Groups outside 1 and 2 are kept in the config but show no objectives and drop the
// suffix from the title.
void TestFrmInizio::startsFromSettingsFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("codice");
    QTest::addColumn<int>("gruppo");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QString>("cornice");
    QTest::addColumn<QList<int>>("obiettivi");

    QTest::newRow("group 2") << QByteArray(" 1  2 \r\n") << 1 << 2 << "MOLTIPLICAZIONI.2"
                             << "OBIETTIVI 2" << QList<int>{3, 4, 5};
    QTest::newRow("code only") << QByteArray(" 5 \r\n") << 5 << 1 << "MOLTIPLICAZIONI.1"
                               << "OBIETTIVI 1" << QList<int>{0, 1, 2};
    QTest::newRow("empty") << QByteArray() << 4 << 1 << "MOLTIPLICAZIONI.1"
                           << "OBIETTIVI 1" << QList<int>{0, 1, 2};
    // Example: " 1  0 " reads code 1 and group 0. The title is "MOLTIPLICAZIONI" with no ".0", the
    // frame reads "OBIETTIVI", and the visible list is empty.
    QTest::newRow("group 0 shows no group") << QByteArray(" 1  0 \r\n") << 1 << 0 << "MOLTIPLICAZIONI"
                                            << "OBIETTIVI" << QList<int>{};
    QTest::newRow("group 3 shows no group") << QByteArray(" 2  3 \r\n") << 2 << 3 << "MOLTIPLICAZIONI"
                                            << "OBIETTIVI" << QList<int>{};
}

void TestFrmInizio::startsFromSettingsFile()
{
    QFETCH(QByteArray, file);
    QFETCH(int, codice);
    QFETCH(int, gruppo);
    QFETCH(QString, titolo);
    QFETCH(QString, cornice);
    QFETCH(QList<int>, obiettivi);

    Avvio a(QStringLiteral("MOLTIPLICAZIONI"), &file);
    QVERIFY(a.mostra());
    QCOMPARE(a.fixture.sessione.config.codiceOperazione, codice);
    QCOMPARE(a.fixture.sessione.config.gruppoObiettivi, gruppo);
    QCOMPARE(a.testo(QStringLiteral("lblNomeOperazione")), titolo);
    QCOMPARE(a.trova<QGroupBox>(QStringLiteral("fraObiettivi"))->title(), cornice);
    QCOMPARE(visibili(a), obiettivi);
    // Only group 2 checks the labels of the second set; the group 1 labels are checked in
    // startsWithoutSettingsFile.
    if (gruppo == 2) {
        QCOMPARE(a.obiettivo(3)->text(), QStringLiteral("4. Calcolo di un termine"));
        QCOMPARE(a.obiettivo(4)->text(), QStringLiteral("5. Calcolo del segno:  =  <  >"));
        QCOMPARE(a.obiettivo(5)->text(), QStringLiteral("6. Calcolo di un termine o del segno"));
    }
}

// From group 0 one change leads to group 1, and the file is rewritten at once. " 1  1 " keeps the
// code that was read and stores the new group.
void TestFrmInizio::changingObjectivesFromNoGroup()
{
    const QByteArray file(" 1  0 \r\n");
    Avvio a(QStringLiteral("MOLTIPLICAZIONI"), &file);
    QVERIFY(a.mostra());
    a.clicCambiaObiettivi();
    QCOMPARE(a.fixture.sessione.config.gruppoObiettivi, 1);
    QCOMPARE(a.testo(QStringLiteral("lblNomeOperazione")), QStringLiteral("MOLTIPLICAZIONI.1"));
    QCOMPARE(a.trova<QGroupBox>(QStringLiteral("fraObiettivi"))->title(), QStringLiteral("OBIETTIVI 1"));
    QCOMPARE(visibili(a), (QList<int>{0, 1, 2}));
    QCOMPARE(a.impostazioni(), QByteArray(" 1  1 \r\n"));
}

// Changes alternate 2, 1, 2. Each change rewrites the file with the code left at 4.
void TestFrmInizio::changingObjectivesFromGroup2()
{
    const QByteArray file(" 4  2 \r\n");
    Avvio a(QStringLiteral("MOLTIPLICAZIONI"), &file);
    QVERIFY(a.mostra());
    a.clicCambiaObiettivi();
    QCOMPARE(a.testo(QStringLiteral("lblNomeOperazione")), QStringLiteral("MOLTIPLICAZIONI.1"));
    QCOMPARE(visibili(a), (QList<int>{0, 1, 2}));
    QCOMPARE(a.impostazioni(), QByteArray(" 4  1 \r\n"));
    a.clicCambiaObiettivi();
    QCOMPARE(a.testo(QStringLiteral("lblNomeOperazione")), QStringLiteral("MOLTIPLICAZIONI.2"));
    QCOMPARE(visibili(a), (QList<int>{3, 4, 5}));
    QCOMPARE(a.impostazioni(), QByteArray(" 4  2 \r\n"));
}

// Qt reports a double-click as press, release, double-click, release: one
// click for the pupil, so one change of group.
void TestFrmInizio::aDoubleClickChangesTheObjectivesOnce()
{
    Avvio a;
    QVERIFY(a.mostra());
    // The click goes to the window at a point, so it hits whatever is in front there. The curtains
    // cover the label until they open.
    QTRY_VERIFY_WITH_TIMEOUT(a.inizio->tendineAperte(), 30000);
    QWidget *cambia = a.trova(QStringLiteral("lblCambiaOb"));
    // The point is in window coordinates because the events go to the QWindow, which routes them
    // through Qt's normal hit testing.
    const QPoint dove = cambia->mapTo(a.inizio.get(), cambia->rect().center());

    // Each double-click switches the group once: from 1 to 2, then from 2 back to 1.
    QTest::mouseDClick(a.inizio->windowHandle(), Qt::LeftButton, {}, dove);
    QCOMPARE(a.fixture.sessione.config.gruppoObiettivi, 2);
    QCOMPARE(visibili(a), (QList<int>{3, 4, 5}));
    QTest::mouseDClick(a.inizio->windowHandle(), Qt::LeftButton, {}, dove);
    QCOMPARE(a.fixture.sessione.config.gruppoObiettivi, 1);

    // Two clicks apart are two changes: the group switches at each of them.
    QTest::mouseClick(a.inizio->windowHandle(), Qt::LeftButton, {}, dove);
    QCOMPARE(a.fixture.sessione.config.gruppoObiettivi, 2);
    QCOMPARE(visibili(a), (QList<int>{3, 4, 5}));
    QTest::mouseClick(a.inizio->windowHandle(), Qt::LeftButton, {}, dove);
    QCOMPARE(a.fixture.sessione.config.gruppoObiettivi, 1);
    QCOMPARE(visibili(a), (QList<int>{0, 1, 2}));
    // Four changes starting from group 1 end in group 1 again, so the file holds " 4  1 ".
    QCOMPARE(a.impostazioni(), QByteArray(" 4  1 \r\n"));
}

// The choices must come in order: objective, then level, then Avanti. Any step taken too early is
// ignored.
void TestFrmInizio::choiceSequenceStartsThePractice()
{
    Avvio a;
    QVERIFY(a.mostra());
    QWidget *avanti = a.trova(QStringLiteral("cmdAvanti"));

    // Nothing chosen: neither the levels nor "Avanti" answer.
    premi(avanti);
    premi(a.livello(0));
    QVERIFY(aperte<FrmOperativo>().isEmpty());
    // No practice started, so no settings were saved.
    QVERIFY(!QFile::exists(QStringLiteral("MOLTIPLICAZIONI.dat")));
    // livello stays 0 while no level has been chosen.
    QCOMPARE(a.fixture.sessione.config.livello, 0);
    QCOMPARE(a.testo(QStringLiteral("lblRiepilogoLivello")), QStringLiteral("Livello: "));

    // The right button acts like the left one.
    premi(a.obiettivo(1), Qt::RightButton);
    QCOMPARE(a.testo(QStringLiteral("lblRiepilogoObiettivo")),
             QStringLiteral("Obiettivo n.2:     CALCOLO DEL TERMINE"));
    // The summary shown on screen is also stored in the session config.
    QCOMPARE(a.fixture.sessione.config.riepilogoObiettivo, QStringLiteral("Obiettivo n.2:     CALCOLO DEL TERMINE"));
    QVERIFY(a.trova(QStringLiteral("fraLivelli"))->isEnabled());
    QVERIFY(!a.trova(QStringLiteral("fraOperativita"))->isEnabled());
    premi(avanti);
    QVERIFY(aperte<FrmOperativo>().isEmpty());

    // Level index 3 shows "Livello n.4" and sets the number range 1 to 99 in the config.
    premi(a.livello(3));
    QCOMPARE(a.testo(QStringLiteral("lblRiepilogoLivello")),
             QStringLiteral("Livello n.4:         NUMERO MASSIMO da  1 a 99"));
    QCOMPARE(a.fixture.sessione.config.numeroMinimo, 1);
    QCOMPARE(a.fixture.sessione.config.numeroMassimo, 99);
    QVERIFY(a.trova(QStringLiteral("fraOperativita"))->isEnabled());

    // Avanti saves the settings and opens one practice screen. That screen is not modal, and the
    // main screen stays shown behind it.
    premi(avanti);
    QCOMPARE(a.impostazioni(), QByteArray(" 4  1 \r\n"));
    const auto pratiche = aperte<FrmOperativo>();
    QCOMPARE(pratiche.size(), 1);
    QVERIFY(!pratiche.first()->isModal());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY2(a.inizio->isVisible(), "the main screen stays open behind the practice");
}

// Pressing the same objective twice leaves it chosen. Choosing level 0 after level 3 moves both
// the marker and the red text, and exactly one level marker ends up red.
void TestFrmInizio::choiceMarkersFollowTheLastChoice()
{
    Avvio a;
    QVERIFY(a.mostra());
    premi(a.obiettivo(2));
    premi(a.obiettivo(2));
    QCOMPARE(a.segnoObiettivo(2)->palette().color(QPalette::Window), markerChosen);
    QCOMPARE(a.obiettivo(2)->textColour(), textChosen);
    premi(a.livello(3));
    premi(a.livello(0));
    QCOMPARE(a.livello(3)->textColour(), textRest);
    QCOMPARE(a.livello(0)->textColour(), textChosen);
    // Each comparison adds true as 1, so rossi counts the level markers shown in the chosen
    // colour.
    int rossi = 0;
    for (int k = 0; k < 4; ++k)
        rossi += a.segnoLivello(k)->palette().color(QPalette::Window) == markerChosen;
    QCOMPARE(rossi, 1);
    QCOMPARE(a.segnoLivello(0)->palette().color(QPalette::Window), markerChosen);
    // Another objective keeps the level chosen and "Avanti" reachable.
    premi(a.obiettivo(0));
    QVERIFY(a.trova(QStringLiteral("fraOperativita"))->isEnabled());
    // livello stores the level number counted from 1, so index 0 gives 1 and index 3 gives 4.
    QCOMPARE(a.fixture.sessione.config.livello, 1);
}

// Changing group after making choices clears both summaries and resets every marker and text
// colour. It also disables the levels and Avanti, and saves the new group.
void TestFrmInizio::changingObjectivesResetsTheChoices()
{
    Avvio a;
    QVERIFY(a.mostra());
    premi(a.obiettivo(1));
    premi(a.livello(2));
    a.clicCambiaObiettivi();

    // The reset texts lack the ": " shown at start-up ("Obiettivo: "), so the two states can be
    // told apart.
    QCOMPARE(a.testo(QStringLiteral("lblRiepilogoObiettivo")), QStringLiteral("Obiettivo"));
    QCOMPARE(a.testo(QStringLiteral("lblRiepilogoLivello")), QStringLiteral("Livello"));
    QCOMPARE(a.fixture.sessione.config.riepilogoObiettivo, QStringLiteral("Obiettivo"));
    QCOMPARE(a.fixture.sessione.config.riepilogoLivello, QStringLiteral("Livello"));
    for (int k = 0; k < 6; ++k) {
        QCOMPARE(a.segnoObiettivo(k)->palette().color(QPalette::Window), markerRest);
        QCOMPARE(a.obiettivo(k)->textColour(), textRest);
    }
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(a.segnoLivello(k)->palette().color(QPalette::Window), markerRest);
        QCOMPARE(a.livello(k)->textColour(), textRest);
    }
    QVERIFY(!a.trova(QStringLiteral("fraLivelli"))->isEnabled());
    QVERIFY(!a.trova(QStringLiteral("fraOperativita"))->isEnabled());
    QCOMPARE(a.fixture.sessione.config.gruppoObiettivi, 2);
    QCOMPARE(visibili(a), (QList<int>{3, 4, 5}));
    QCOMPARE(a.testo(QStringLiteral("lblNomeOperazione")), QStringLiteral("MOLTIPLICAZIONI.2"));
    QCOMPARE(a.impostazioni(), QByteArray(" 4  2 \r\n"));

    // The new group's choice starts again from the objective.
    premi(a.obiettivo(4));
    QCOMPARE(a.testo(QStringLiteral("lblRiepilogoObiettivo")), QStringLiteral("Obiettivo n.5:     CALCOLO DEL SEGNO"));
    QVERIFY(a.trova(QStringLiteral("fraLivelli"))->isEnabled());
    QVERIFY(!a.trova(QStringLiteral("fraOperativita"))->isEnabled());
}

// A second Avanti while a practice is open does not open a second practice.
void TestFrmInizio::secondAvantiWhileThePracticeIsOpen()
{
    Avvio a;
    QVERIFY(a.mostra());
    premi(a.obiettivo(0));
    premi(a.livello(0));
    premi(a.trova(QStringLiteral("cmdAvanti")));
    premi(a.trova(QStringLiteral("cmdAvanti")));
    QCOMPARE(aperte<FrmOperativo>().size(), 1);
}

// Emitting resocontoRichiesto twice opens only one report.
void TestFrmInizio::reportOpensOnceAndEndsTheProgram()
{
    Avvio a;
    QVERIFY(a.mostra());
    premi(a.obiettivo(0));
    premi(a.livello(0));
    premi(a.trova(QStringLiteral("cmdAvanti")));
    QCOMPARE(aperte<FrmOperativo>().size(), 1);
    FrmOperativo *pratica = aperte<FrmOperativo>().first();

    // The signal is emitted directly, without driving the practice screen's own controls.
    Q_EMIT pratica->resocontoRichiesto();
    Q_EMIT pratica->resocontoRichiesto();
    const auto resoconti = aperte<FrmStampaEsercizio>();
    QCOMPARE(resoconti.size(), 1);

    // The certificate's "FINE SESSIONE" reaches the report's signal: the program ends.
    Q_EMIT resoconti.first()->fineSessioneRichiesta();
    // QTRY polls until the condition holds or times out, so closes that happen later in the event
    // loop are still seen.
    QTRY_VERIFY(aperte<FrmStampaEsercizio>().isEmpty());
    QVERIFY(aperte<FrmOperativo>().isEmpty());
    QVERIFY(!a.inizio->isVisible());
    QVERIFY(a.fixture.sessione.fineProgramma);
    QCOMPARE(a.impostazioni(), QByteArray(" 4  1 \r\n"));
}

// The program can end through the Esci button or through the window's close box, and both must
// give the same result.
void TestFrmInizio::programEnd_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Esci") << false;
    QTest::newRow("close box") << true;
}

void TestFrmInizio::programEnd()
{
    QFETCH(bool, closeBox);
    // The run starts at code 6, group 2, and the group change writes group 1. Removing the file
    // afterwards means any line found at the end was written by the ending itself.
    const QByteArray file(" 6  2 \r\n");
    Avvio a(QStringLiteral("MOLTIPLICAZIONI"), &file);
    QVERIFY(a.mostra());
    // Change the group, so the file written at the end can be told from the one read.
    a.clicCambiaObiettivi();
    // The group change has just written the file, and Avanti writes it again, hence the second
    // removal.
    QFile::remove(QStringLiteral("MOLTIPLICAZIONI.dat"));
    premi(a.obiettivo(0));
    premi(a.livello(0));
    premi(a.trova(QStringLiteral("cmdAvanti")));
    QCOMPARE(aperte<FrmOperativo>().size(), 1);
    QFile::remove(QStringLiteral("MOLTIPLICAZIONI.dat"));
    // An unrelated top-level window, used to check that ending the program closes other screens
    // too, and closes each of them once.
    AltraSchermata altra;
    altra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&altra));

    if (closeBox) {
        // Closing through the QWindow sends the same close request as the window's close box.
        a.inizio->windowHandle()->close();
    } else {
        // altra was shown last, so the main screen is made active before its button is pressed.
        a.inizio->activateWindow();
        premi(a.trova(QStringLiteral("cmdEsci")));
    }
    // Lets queued events and closes run before the checks.
    QApplication::processEvents();

    // " 6  1 ": code 6 as read from the file, with group 1 after the change.
    QCOMPARE(a.impostazioni(), QByteArray(" 6  1 \r\n"));
    QVERIFY(a.fixture.sessione.fineProgramma);
    QVERIFY(!altra.isVisible());
    QCOMPARE(altra.chiusure, 1);
    QVERIFY(aperte<FrmOperativo>().isEmpty());
    // The practice screen brings nothing back while the program ends.
    QTest::qWait(20);
    QVERIFY(!a.inizio->isVisible());
}

// Maps milliseconds since the last tick to a step in twips: 15 twips per millisecond, never below
// 75 and never above 750. For example, 16 ms gives 240, any value from 0 to 5 ms gives the floor
// of 75, and 2000 ms is capped at 750.
void TestFrmInizio::curtainStep_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("twips");
    QTest::newRow("first tick") << 0 << 75;
    QTest::newRow("early tick") << 2 << 75;
    QTest::newRow("on time") << 5 << 75;
    QTest::newRow("a 60 Hz tick") << 16 << 240;
    QTest::newRow("a coarse 15.6 ms tick") << 15 << 225;
    QTest::newRow("limit") << 50 << 750;
    QTest::newRow("a stall") << 2000 << 750;
}

// passoTendineTwips is a free function, so it is tested here without any screen.
void TestFrmInizio::curtainStep()
{
    QFETCH(int, ms);
    QFETCH(int, twips);
    QCOMPARE(passoTendineTwips(ms), twips);
}

// Before mostra the curtains cover every control. Once they have opened, the worksheet entry is
// enabled and the timer has stopped.
void TestFrmInizio::curtainsOpenAndEnableWorksheets()
{
    Avvio a;
    QWidget *sfondo = a.trova(QStringLiteral("sfondo"));
    QWidget *sinistra = a.trova(QStringLiteral("picTendinaSinistra"));
    QWidget *destra = a.trova(QStringLiteral("picTendinaDestra"));
    QAction *schede = a.voce(QStringLiteral("mnuStampaSchede"));

    // Prepared: the curtains cover the whole screen, in front of every control.
    QCOMPARE(sinistra->palette().color(QPalette::Window), QColor(255, 128, 255));
    // The left curtain starts at x 0 and the right one ends at the last pixel. Together they are
    // at least as wide as sfondo, so no gap shows between them.
    QCOMPARE(sinistra->x(), 0);
    QCOMPARE(destra->geometry().right(), sfondo->width() - 1);
    QVERIFY(sinistra->width() + destra->width() >= sfondo->width());
    QCOMPARE(sinistra->height(), sfondo->height());
    for (const char *name : {"lblNomeOperazione", "cmdAvanti", "cmdEsci", "optObiettivo0", "lblMotto"}) {
        QWidget *control = a.trova(QString::fromLatin1(name));
        // childAt returns the topmost child at a point, so finding a curtain there proves it lies
        // in front of the control.
        QWidget *top = sfondo->childAt(control->mapTo(sfondo, control->rect().center()));
        QVERIFY2(top == sinistra || top == destra, name);
    }
    QVERIFY(!schede->isEnabled());
    QVERIFY(!a.inizio->tendineAperte());

    QVERIFY(a.mostra());
    // Opening is driven by the timer, so the check polls for up to 30 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(schede->isEnabled(), 30000);
    QVERIFY(a.inizio->tendineAperte());
    // A width times 15 of at most 74 twips means each curtain ends narrower than one 75-twip step.
    QVERIFY(destra->width() * 15 <= 74);
    QVERIFY(sinistra->width() * 15 <= 74);
    QCOMPARE(destra->geometry().right(), sfondo->width() - 1);
    QVERIFY(!a.inizio->findChild<QTimer *>(QStringLiteral("TimerTendine"))->isActive());
    // Despite its name, avanti holds cmdEsci. It must now be the topmost widget at its own centre.
    QWidget *avanti = a.trova(QStringLiteral("cmdEsci"));
    QCOMPARE(sfondo->childAt(avanti->mapTo(sfondo, avanti->rect().center())), avanti);

    // Now the worksheet screen opens, not modal.
    a.clicVoce(QStringLiteral("mnuStampaSchede"));
    QCOMPARE(aperte<FrmStampaSchede>().size(), 1);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    // A second click opens nothing new: there is still one worksheet screen.
    a.clicVoce(QStringLiteral("mnuStampaSchede"));
    QCOMPARE(aperte<FrmStampaSchede>().size(), 1);
}

// How far a tick moves the curtains is the time the clock seam says has
// passed since the last tick, so a test or the monkey can drive them.
void TestFrmInizio::curtainsMoveByTheClock()
{
    // The timer is stopped before showing the screen, so only the manual ticks below move the
    // curtains.
    Avvio a;
    auto *timer = a.inizio->findChild<QTimer *>(QStringLiteral("TimerTendine"));
    timer->stop();
    QVERIFY(a.mostra());
    QWidget *sinistra = a.trova(QStringLiteral("picTendinaSinistra"));
    QWidget *destra = a.trova(QStringLiteral("picTendinaDestra"));
    // Advances the fixture clock, fires timeout directly, and returns how many pixels the right
    // curtain shrank.
    const auto tick = [&](double secondi) {
        a.fixture.clock.advance(secondi);
        const int prima = destra->width();
        // Invoking the "timeout" signal by name with DirectConnection emits it synchronously, so
        // the width changes before the call returns.
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
        return prima - destra->width();
    };
    // 15 twips to the pixel: a designed step of 75 twips is 5 pixels.
    QCOMPARE(tick(0.0), 5);
    // 0.016 s is 16 ms, which gives 240 twips, or 16 pixels. 30 s is capped at 750 twips, or 50
    // pixels.
    QCOMPARE(tick(0.016), 16);
    QCOMPARE(tick(0.0), 5);
    QCOMPARE(tick(30.0), 50);
    // The wall clock set back an hour passes no time: one step.
    a.fixture.clock.set(a.fixture.clock.secondsSinceMidnight() - 3600.0);
    QCOMPARE(tick(0.0), 5);
    // The two curtains move by the same amount at each tick.
    QCOMPARE(sinistra->width(), destra->width());
    // After 5 + 16 + 5 + 50 + 5 = 81 pixels the curtains are still not open.
    QVERIFY(!a.inizio->tendineAperte());
}

// After a resize the open curtains stay narrow, stay against the edges, and match the height of
// sfondo.
void TestFrmInizio::curtainsStayOpenAfterResize()
{
    Avvio a;
    QVERIFY(a.mostra());
    QAction *schede = a.voce(QStringLiteral("mnuStampaSchede"));
    QTRY_VERIFY_WITH_TIMEOUT(schede->isEnabled(), 30000);
    QWidget *sfondo = a.trova(QStringLiteral("sfondo"));
    QWidget *sinistra = a.trova(QStringLiteral("picTendinaSinistra"));
    QWidget *destra = a.trova(QStringLiteral("picTendinaDestra"));

    // Leaves the maximized state before resizing.
    a.inizio->showNormal();
    a.inizio->resize(600, 450);
    QTRY_COMPARE(a.inizio->width(), 600);
    QVERIFY(sinistra->width() * 15 <= 74);
    QVERIFY(destra->width() * 15 <= 74);
    QCOMPARE(destra->geometry().right(), sfondo->width() - 1);
    QCOMPARE(sinistra->height(), sfondo->height());
    QVERIFY(schede->isEnabled());
}

void TestFrmInizio::controlsFollowTheWindowSize()
{
    Avvio a;
    QVERIFY(a.mostra());
    a.inizio->showNormal();
    // The menu bar height is added so that sfondo alone gets 1588 x 1112, twice the design area.
    a.inizio->resize(1588, 1112 + a.inizio->menuBar()->height());
    QWidget *sfondo = a.trova(QStringLiteral("sfondo"));
    QTRY_COMPARE(sfondo->size(), QSize(1588, 1112));

    // Twice the design area (794 x 556 pixels): every place and size doubles, the fonts stay.
    QLabel *titolo = a.trova<QLabel>(QStringLiteral("lblNomeOperazione"));
    // Each place and size doubles. For example, a title at 10,11 sized 740 x 63 becomes 20,22
    // sized 1480 x 126, while its font stays at 48 points.
    QCOMPARE(titolo->geometry(), QRect(20, 22, 1480, 126));
    QCOMPARE(titolo->font().pointSizeF(), 48.0);
    QCOMPARE(a.trova(QStringLiteral("cmdEsci"))->geometry(), QRect(1158, 742, 370, 210));
    // Inside a frame the place stays relative to the frame.
    QCOMPARE(a.livello(2)->geometry(), QRect(12, 262, 478, 106));
    // The font size does not scale with the window.
    QCOMPARE(a.livello(2)->font().pointSizeF(), 14.25);
}

// Each row gives the menu entry, the class name of the modal screen it opens, and that screen's
// title.
void TestFrmInizio::menuOpensModalScreens_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("title");
    QTest::newRow("Valutazione") << "mnuValutazione"
                                 << "FrmValutazione"
                                 << "SCALA  DI  VALUTAZIONE";
    QTest::newRow("Esemplicazione") << "mnuEsemplicazione"
                                    << "frmEsempi"
                                    << "Esempi";
    QTest::newRow("Abaout") << "mnuAbaout"
                            << "frmAutore"
                            << "AUTORE";
}

void TestFrmInizio::menuOpensModalScreens()
{
    QFETCH(QString, entry);
    QFETCH(QString, screen);
    QFETCH(QString, title);
    Avvio a;
    QVERIFY(a.mostra());
    // Presses the first push button found on the screen, which is expected to close it.
    auto chiudi = [](QWidget *w) { QTest::mouseClick(w->findChild<QPushButton *>(), Qt::LeftButton); };
    // whileModal inspects the screen from inside its own event loop. The menu click returns only
    // after the screen has been closed.
    const ScreenSeen first = whileModal([&] { a.clicVoce(entry); }, chiudi);
    QVERIFY(first.opened);
    QVERIFY(first.modal);
    QCOMPARE(first.className, screen);
    QCOMPARE(first.title, title);
    QVERIFY(!first.stillOpenAfterClose);
    // No modal screen is left once it has been closed.
    QVERIFY(QApplication::activeModalWidget() == nullptr);

    // A second opening shows the same screen again.
    const ScreenSeen second = whileModal([&] { a.clicVoce(entry); }, chiudi);
    QCOMPARE(second.className, screen);
    // The second opening shows the same label texts as the first.
    QCOMPARE(second.texts, first.texts);
    QVERIFY(!second.stillOpenAfterClose);
}

// Rows give the operation name, the settings file, whether the click lands on the frame or on a
// marker, and whether the notice is expected. Only OPERAZIONI with group 0 and a click on the
// frame itself opens the notice.
void TestFrmInizio::noticeOnlyForUnsetOperazioni_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("suCornice");
    QTest::addColumn<bool>("avviso");

    QTest::newRow("OPERAZIONI with no group") << "OPERAZIONI" << QByteArray(" 4  0 \r\n") << true << true;
    QTest::newRow("OPERAZIONI with no group, on a marker")
        << "OPERAZIONI" << QByteArray(" 4  0 \r\n") << false << false;
    QTest::newRow("OPERAZIONI with group 1") << "OPERAZIONI" << QByteArray(" 4  1 \r\n") << true << false;
    QTest::newRow("another name with no group") << "MOLTIPLICAZIONI" << QByteArray(" 4  0 \r\n") << true << false;
}

void TestFrmInizio::noticeOnlyForUnsetOperazioni()
{
    QFETCH(QString, nome);
    QFETCH(QByteArray, file);
    QFETCH(bool, suCornice);
    QFETCH(bool, avviso);

    Avvio a(nome, &file);
    QVERIFY(a.mostra());
    QWidget *cornice = a.trova(QStringLiteral("fraObiettivi"));
    // Below the last button, on the frame itself; or on a marker.
    const QPoint dove =
        suCornice ? QPoint(cornice->width() / 2, cornice->height() - 4) : a.segnoObiettivo(1)->geometry().center();
    const ScreenSeen seen =
        whileModal([&] { QTest::mouseClick(cornice, Qt::LeftButton, {}, dove); },
                   [](QWidget *w) { QTest::mouseClick(w->findChild<QPushButton *>(), Qt::LeftButton); });
    // When no notice is expected, whileModal sees nothing open and the click returns at once.
    QCOMPARE(seen.opened, avviso);
    if (avviso) {
        QCOMPARE(seen.className, QStringLiteral("frmNonFunziona"));
        QCOMPARE(seen.title, QStringLiteral("IMPOSTAZIONI"));
        QVERIFY(!seen.stillOpenAfterClose);
    }
}

// "Cambia gli obiettivi" answers a tap as a click, two quick taps as two;
// the buttons act as the finger comes down.
void TestFrmInizio::choicesByTaps()
{
    // The run starts in group 2, so the first tap moves to group 1 and writes " 4  1 ".
    const QByteArray file(" 4  2 \r\n");
    Avvio a(QStringLiteral("MOLTIPLICAZIONI"), &file);
    QVERIFY(a.mostra());
    // A finger lands on whatever is in front: the curtains first have to open.
    QTRY_VERIFY(a.inizio->tendineAperte());
    QWidget *cambia = a.trova(QStringLiteral("lblCambiaOb"));
    // Each tap counts as one click, so three taps switch the group three times.
    tocca(cambia);
    QCOMPARE(visibili(a), (QList<int>{0, 1, 2}));
    QCOMPARE(a.impostazioni(), QByteArray(" 4  1 \r\n"));
    tocca(cambia);
    QCOMPARE(visibili(a), (QList<int>{3, 4, 5}));
    QCOMPARE(a.testo(QStringLiteral("lblNomeOperazione")), QStringLiteral("MOLTIPLICAZIONI.2"));

    tocca(cambia);
    QCOMPARE(visibili(a), (QList<int>{0, 1, 2}));

    // appoggiaDito only presses. The objective is already chosen, with red text, before the finger
    // is lifted.
    appoggiaDito(a.obiettivo(1));
    QCOMPARE(a.fixture.sessione.config.riepilogoObiettivo, QStringLiteral("Obiettivo n.2:     CALCOLO DEL TERMINE"));
    QCOMPARE(a.obiettivo(1)->textColour(), textChosen);
    alzaDito(a.obiettivo(1));
    tocca(a.livello(3));
    QCOMPARE(a.fixture.sessione.config.livello, 4);

    // Avanti opens the practice on the press. Lifting the finger afterwards does not open a second
    // one.
    appoggiaDito(a.trova(QStringLiteral("cmdAvanti")));
    QCOMPARE(aperte<FrmOperativo>().size(), 1);
    QCOMPARE(a.impostazioni(), QByteArray(" 4  1 \r\n"));
    alzaDito(a.trova(QStringLiteral("cmdAvanti")));
    QCOMPARE(aperte<FrmOperativo>().size(), 1);
}

// QTEST_MAIN creates a QApplication, which the widget-based tests need.
QTEST_MAIN(TestFrmInizio)
#include "test_frminizio.moc"
