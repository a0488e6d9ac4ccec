// The program as a native Wayland client, under a compositor of the test's own
// (weston, headless): the large screens open maximized over the whole output,
// the small screens and message boxes open modal with their parent window as
// the compositor's hint where to put them, a whole practice runs on the real
// screens to the report, and every screen closes as it does on X11. The
// program itself, started under a trainer's name, picks Wayland by itself and
// names its window after the trainer.

#include "support/westonfixture.h"

#include "model/sessione.h"
#include "model/testi.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/printer.h"
#include "platform/randomsource.h"
#include "platform/services.h"
#include "platform/testdoubles/manualclock.h"
#include "platform/testdoubles/recordingprinter.h"
#include "practice/frmoperativo.h"
#include "results/frmattestato.h"
#include "results/frmstampaesercizio.h"
#include "shell/frminizio.h"
#include "support/ci.h"
#include "worksheets/frmstampaschede.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// One run of the program as main.cpp puts it together, with the clock moved by
// the test, a fixed seed, a recording printer so nothing reaches a real one,
// and real message boxes.
struct Programma
{
    ManualClock orologio{36000.0};
    SystemRandom caso{1307};
    RecordingPrinterProvider stampanti;
    MessageBoxes messaggi;
    Services servizi{orologio, caso, stampanti, messaggi};
    Sessione sessione;
    QTemporaryDir cartella;
    QString cartellaPrima = QDir::currentPath();
    std::unique_ptr<frmInizio> inizio;

    Programma(const QString &nome, const QByteArray &impostazioni)
    {
        QDir::setCurrent(cartella.path());
        QFile file(nome + QStringLiteral(".dat"));
        if (file.open(QIODevice::WriteOnly))
            file.write(impostazioni);
        file.close();
        QCoreApplication::setApplicationName(nome);
        inizio = std::make_unique<frmInizio>(sessione, servizi);
    }

    ~Programma()
    {
        // The screens hold the session and the services: they go first.
        QList<QPointer<QWidget>> rimaste;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<FrmOperativo *>(w) || qobject_cast<FrmStampaEsercizio *>(w)
                || qobject_cast<FrmAttestato *>(w) || qobject_cast<FrmStampaSchede *>(w))
                rimaste << w;
        }
        for (const QPointer<QWidget> &w : std::as_const(rimaste))
            delete w.data();
        inizio.reset();
        QDir::setCurrent(cartellaPrima);
    }

    template <typename T = QWidget> T *trova(const QString &name) const { return inizio->findChild<T *>(name); }

    QByteArray impostazioni() const
    {
        QFile file(sessione.config.nomeOperazione + QStringLiteral(".dat"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

// A mouse button goes down on a button found by name and, if the button is still
// there, comes up again: selection buttons act on the press.
bool premi(QWidget *screen, const QString &name)
{
    QPointer<QPushButton> button = screen ? screen->findChild<QPushButton *>(name) : nullptr;
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    QTest::mousePress(button, Qt::LeftButton);
    if (button)
        QTest::mouseRelease(button, Qt::LeftButton);
    return true;
}

void clicVoce(QMainWindow *screen, const QString &name)
{
    QMenuBar *barra = screen->menuBar();
    QAction *voce = screen->findChild<QAction *>(name);
    QVERIFY2(voce, qPrintable(name));
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(voce).center());
}

template <typename T> QList<T *> aperte()
{
    QList<T *> found;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            found << t;
    }
    return found;
}

QString testo(QWidget *screen, const QString &label)
{
    const QLabel *l = screen->findChild<QLabel *>(label);
    return l ? l->text() : QStringLiteral("<no label %1>").arg(label);
}

// A large screen as the compositor shows it: mapped, maximized, its frame
// (Qt draws the title bar itself on weston, as on GNOME) over the whole output.
bool massimizzata(QWidget *screen)
{
    return screen && QTest::qWaitForWindowExposed(screen, 10000)
        && QTest::qWaitFor(
               [&] { return screen->isMaximized() && screen->frameGeometry().size() == WestonFixture::outputSize(); },
               10000);
}

QString descrivi(QWidget *screen)
{
    if (!screen)
        return QStringLiteral("no screen");
    return QStringLiteral("%1: exposed %2, states %3, frame %4x%5")
        .arg(QString::fromLatin1(screen->metaObject()->className()))
        .arg(screen->windowHandle() && screen->windowHandle()->isExposed())
        .arg(int(screen->windowState()))
        .arg(screen->frameGeometry().width())
        .arg(screen->frameGeometry().height());
}

// What a modal screen looked like from inside its own event loop.
struct Modale
{
    bool aperta = false;
    bool esposta = false;        // the compositor mapped it
    bool modale = false;         // blocks the other windows while it is open
    QWindow *genitore = nullptr; // the transient parent the compositor is given
    QString classe;
    QString titolo;
    QString messaggio;          // a message box's text
    bool restataAperta = false; // still shown after being closed
};

// Runs azione, which opens a modal screen and waits for it to close; from
// inside that screen's loop waits for the compositor to show it, notes what it
// is, and closes it with chiudi.
Modale mentreAperta(const std::function<void()> &azione, const std::function<void(QWidget *)> &chiudi)
{
    Modale visto;
    QPointer<QWidget> schermo;
    QTimer attesa;
    attesa.setInterval(20);
    QObject::connect(&attesa, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (schermo || !w || !w->isVisible())
            return;
        attesa.stop();
        schermo = w;
        visto.aperta = true;
        visto.modale = w->windowModality() != Qt::NonModal;
        visto.classe = QString::fromLatin1(w->metaObject()->className());
        visto.titolo = w->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(w))
            visto.messaggio = box->text();
        visto.esposta = QTest::qWaitForWindowExposed(w, 10000);
        visto.genitore = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
        chiudi(w);
        // Whatever happens, the test goes on instead of waiting for a hand.
        QTimer::singleShot(3000, &attesa, [&] {
            if (schermo && schermo->isVisible()) {
                visto.restataAperta = true;
                if (auto *dialog = qobject_cast<QDialog *>(schermo.data()))
                    dialog->reject();
            }
        });
    });
    attesa.start();
    azione();
    attesa.stop();
    return visto;
}

void clicChiudi(QWidget *w)
{
    for (QPushButton *b : w->findChildren<QPushButton *>()) {
        if (b->text() == QLatin1String("C h i u d i") || b->text() == QLatin1String("OK")) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    }
}

// The way the desktop's close box reaches a window.
void chiudiDalBordo(QWidget *w)
{
    w->windowHandle()->close();
}

// Answers the open operation right on the keypad in front, after three seconds:
// digits and "Verifica", or the sign and its "Verifica". The answer given, or
// empty when a key of it could not be pressed.
QString rispondi(FrmOperativo *pratica, Sessione &sessione, ManualClock &orologio)
{
    orologio.advance(3);
    const QString risposta = Trim(sessione.stato.rispostaAttesa);
    QWidget *tastierino = pratica->riquadroUsabile();
    if (!tastierino || risposta.isEmpty())
        return QString();
    if (tastierino->objectName() == QLatin1String("fraTastierinoRidotto")) {
        const int segno = QStringLiteral("=<>").indexOf(risposta);
        if (segno < 0 || !premi(tastierino, QStringLiteral("Option5_%1").arg(segno))
            || !premi(tastierino, QStringLiteral("Option5_3")))
            return QString();
    } else {
        for (const QChar cifra : risposta) {
            if (!premi(tastierino, QStringLiteral("Option1_%1").arg(cifra)))
                return QString();
        }
        if (!premi(tastierino, QStringLiteral("Option1_11")))
            return QString();
    }
    return risposta;
}

// "Avanti" of the keypad in front.
bool avanti(FrmOperativo *pratica)
{
    QWidget *tastierino = pratica->riquadroUsabile();
    if (!tastierino)
        return false;
    return tastierino->objectName() == QLatin1String("fraTastierinoRidotto")
        ? premi(tastierino, QStringLiteral("Option5_4"))
        : premi(tastierino, QStringLiteral("Option1_12"));
}

} // namespace

class TestWayland : public QObject
{
    Q_OBJECT
public:
    TestWayland(WestonFixture &weston, const QString &nonDisponibile)
        : m_weston(weston)
        , m_nonDisponibile(nonDisponibile)
    { }

private Q_SLOTS:
    void initTestCase();
    void mainScreenMaximizedAndRestored();
    void smallScreensModalOverTheirParent_data();
    void smallScreensModalOverTheirParent();
    void wholePracticeToTheReport();
    void programStartsAsWaylandClient();

private:
    WestonFixture &m_weston;
    QString m_nonDisponibile;
};

void TestWayland::initTestCase()
{
    if (!m_nonDisponibile.isEmpty()) {
        if (runningInCi())
            QFAIL(qPrintable(QStringLiteral("the Wayland tests must run in CI: ") + m_nonDisponibile));
        QSKIP(qPrintable(m_nonDisponibile));
    }
    QVERIFY2(m_weston.running(), qPrintable(m_weston.error()));
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    QVERIFY(QGuiApplication::primaryScreen());
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), WestonFixture::outputSize());
}

void TestWayland::mainScreenMaximizedAndRestored()
{
    Programma p(QStringLiteral("MOLTIPLICAZIONI"), " 4  1 \r\n");
    p.inizio->apri();
    QVERIFY2(massimizzata(p.inizio.get()), qPrintable(descrivi(p.inizio.get())));
    QCOMPARE(p.inizio->windowTitle(), QStringLiteral("MOLTIPLICAZIONI"));

    // Restored by the user, the window comes back at its design size (794 x 556
    // under the menu bar), as the report, certificate and worksheet screens
    // do: not the whole output behind a title bar, nor its controls' minimum.
    p.inizio->showNormal();
    QTRY_VERIFY2_WITH_TIMEOUT(!p.inizio->isMaximized(), qPrintable(descrivi(p.inizio.get())), 10000);
    QWidget *sfondo = p.trova(QStringLiteral("sfondo"));
    QTRY_COMPARE_WITH_TIMEOUT(sfondo->size(), QSize(794, 556), 10000);
    QVERIFY2(p.inizio->frameGeometry().width() < WestonFixture::outputSize().width()
                 && p.inizio->frameGeometry().height() < WestonFixture::outputSize().height(),
             qPrintable(descrivi(p.inizio.get())));
    // (Maximized again at once, weston may ignore the request: it weighs it
    // against the last frame the window drew, which can still be maximized.)
}

void TestWayland::smallScreensModalOverTheirParent_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QByteArray>("impostazioni");
    QTest::addColumn<QString>("voce"); // menu entry, or empty for a click on the objectives frame
    QTest::addColumn<QString>("classe");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<bool>("dalBordo"); // closed with the close box instead of "C h i u d i"

    const QString m = QStringLiteral("MOLTIPLICAZIONI");
    const QByteArray gruppo1(" 4  1 \r\n");
    QTest::newRow("Valutazione") << m << gruppo1 << "mnuValutazione"
                                 << "FrmValutazione"
                                 << "SCALA  DI  VALUTAZIONE" << false;
    QTest::newRow("Esemplicazione") << m << gruppo1 << "mnuEsemplicazione"
                                    << "frmEsempi"
                                    << "Esempi" << false;
    QTest::newRow("Abaout") << m << gruppo1 << "mnuAbaout"
                            << "frmAutore"
                            << "AUTORE" << false;
    QTest::newRow("Abaout, close box") << m << gruppo1 << "mnuAbaout"
                                       << "frmAutore"
                                       << "AUTORE" << true;
    QTest::newRow("notice") << "OPERAZIONI" << QByteArray(" 4  0 \r\n") << QString() << "frmNonFunziona"
                            << "IMPOSTAZIONI" << false;
    QTest::newRow("notice, close box") << "OPERAZIONI" << QByteArray(" 4  0 \r\n") << QString() << "frmNonFunziona"
                                       << "IMPOSTAZIONI" << true;
}

void TestWayland::smallScreensModalOverTheirParent()
{
    QFETCH(QString, nome);
    QFETCH(QByteArray, impostazioni);
    QFETCH(QString, voce);
    QFETCH(QString, classe);
    QFETCH(QString, titolo);
    QFETCH(bool, dalBordo);

    Programma p(nome, impostazioni);
    p.inizio->apri();
    QVERIFY2(massimizzata(p.inizio.get()), qPrintable(descrivi(p.inizio.get())));

    const Modale visto = mentreAperta(
        [&] {
            if (!voce.isEmpty()) {
                clicVoce(p.inizio.get(), voce);
            } else {
                // Below the last objective button, on the frame itself.
                QWidget *cornice = p.trova(QStringLiteral("fraObiettivi"));
                QTest::mouseClick(cornice, Qt::LeftButton, {}, QPoint(cornice->width() / 2, cornice->height() - 4));
            }
        },
        dalBordo ? chiudiDalBordo : clicChiudi);

    QVERIFY(visto.aperta);
    QCOMPARE(visto.classe, classe);
    QCOMPARE(visto.titolo, titolo);
    QVERIFY(visto.modale);
    QVERIFY2(visto.esposta, "the compositor never showed the screen");
    QVERIFY2(visto.genitore, "no parent window for the compositor to put the screen over");
    QCOMPARE(visto.genitore, p.inizio->windowHandle());
    QVERIFY(!visto.restataAperta);
    QVERIFY(!QApplication::activeModalWidget());
    // Back on the main screen, as it was.
    QVERIFY(massimizzata(p.inizio.get()));
    QVERIFY(p.inizio->isVisible());
}

void TestWayland::wholePracticeToTheReport()
{
    // Group 2: objective 6 asks for numbers and signs, so both keypads are used.
    Programma p(QStringLiteral("MOLTIPLICAZIONI"), " 4  2 \r\n");
    p.inizio->apri();
    QVERIFY2(massimizzata(p.inizio.get()), qPrintable(descrivi(p.inizio.get())));
    QVERIFY(premi(p.inizio.get(), QStringLiteral("optObiettivo5")));
    QVERIFY(premi(p.inizio.get(), QStringLiteral("optLivello3")));
    QVERIFY(premi(p.inizio.get(), QStringLiteral("cmdAvanti")));
    QCOMPARE(aperte<FrmOperativo>().size(), 1);
    QPointer<FrmOperativo> pratica = aperte<FrmOperativo>().first();
    QVERIFY2(massimizzata(pratica), qPrintable(descrivi(pratica)));
    QTRY_COMPARE(p.sessione.stato.operazioniEseguite, 1);
    QCOMPARE(testo(pratica, QStringLiteral("Label1_0")),
             QStringLiteral("   Obiettivo n.6:     CALCOLO CASUALE DEL NUMERO O DEL SEGNO"));

    QStringList risposte;
    risposte << rispondi(pratica, p.sessione, p.orologio);
    QVERIFY2(!risposte.last().isEmpty(), "operation 1 could not be answered");
    QCOMPARE(testo(pratica, QStringLiteral("LblEsito")), QStringLiteral("Esatto"));

    // The report opened early from the menu: printing asks for ten operations,
    // in a message box over the report.
    clicVoce(pratica, QStringLiteral("mnuVisualizza"));
    QCOMPARE(aperte<FrmStampaEsercizio>().size(), 1);
    QPointer<FrmStampaEsercizio> resoconto = aperte<FrmStampaEsercizio>().first();
    QVERIFY2(massimizzata(resoconto), qPrintable(descrivi(resoconto)));
    const Modale avviso = mentreAperta([&] { QVERIFY(premi(resoconto, QStringLiteral("Option1_2"))); }, clicChiudi);
    QVERIFY(avviso.aperta);
    QCOMPARE(avviso.classe, QStringLiteral("QMessageBox"));
    QCOMPARE(avviso.messaggio, QStringLiteral("Esegui almeno 10 operazioni. "));
    QVERIFY(avviso.modale);
    QVERIFY2(avviso.esposta, "the compositor never showed the message box");
    QVERIFY2(avviso.genitore, "no parent window for the compositor to put the message box over");
    QCOMPARE(avviso.genitore, resoconto->windowHandle());
    QVERIFY(!avviso.restataAperta);
    // "E S C I" leaves the report; the practice goes on where it was.
    QVERIFY(premi(resoconto, QStringLiteral("Option1_0")));
    QTRY_VERIFY(!resoconto);
    QVERIFY2(massimizzata(pratica), qPrintable(descrivi(pratica)));

    for (int operazione = 2; operazione <= 20; ++operazione) {
        QVERIFY2(avanti(pratica), qPrintable(QStringLiteral("no \"Avanti\" before operation %1").arg(operazione)));
        QCOMPARE(p.sessione.stato.operazioniEseguite, operazione);
        risposte << rispondi(pratica, p.sessione, p.orologio);
        QVERIFY2(!risposte.last().isEmpty(),
                 qPrintable(QStringLiteral("operation %1 could not be answered").arg(operazione)));
        QCOMPARE(testo(pratica, QStringLiteral("LblEsito")), QStringLiteral("Esatto"));
    }
    QCOMPARE(p.sessione.stato.risposteEsatte, 20);
    QVERIFY2(risposte.filter(QRegularExpression(QStringLiteral("^[=<>]$"))).size() > 0, "no sign was asked for");
    QVERIFY2(risposte.filter(QRegularExpression(QStringLiteral("^\\d+$"))).size() > 0, "no number was asked for");

    // The end notice: "VISUALIZZA" opens the report of the twenty operations.
    QVERIFY(pratica->riquadroUsabile());
    QCOMPARE(pratica->riquadroUsabile()->objectName(), QStringLiteral("fraAvviso"));
    QVERIFY(premi(pratica->riquadroUsabile(), QStringLiteral("Option4_0")));
    QCOMPARE(aperte<FrmStampaEsercizio>().size(), 1);
    resoconto = aperte<FrmStampaEsercizio>().first();
    QVERIFY2(massimizzata(resoconto), qPrintable(descrivi(resoconto)));
    for (int i = 1; i <= 20; ++i) {
        const QString riga = testo(resoconto, QStringLiteral("LblOp_%1").arg(i));
        QCOMPARE(riga, p.sessione.stato.righeOperazioni[i]);
        // Each line closes with the answer given, right, and its three seconds.
        QVERIFY2(riga.contains(risposte[i - 1] + QStringLiteral("  .")) && riga.endsWith(QStringLiteral(" (s. 3)")),
                 qPrintable(QStringLiteral("line %1: %2, answered %3").arg(i).arg(riga, risposte[i - 1])));
    }
    QCOMPARE(testo(resoconto, QStringLiteral("LblOp_21")), QString());

    // Closing as on X11: the report brings the practice back, the practice the
    // main screen, and "Esci" ends the program and writes its settings.
    QVERIFY(premi(resoconto, QStringLiteral("Option1_0")));
    QTRY_VERIFY(!resoconto);
    QVERIFY2(massimizzata(pratica), qPrintable(descrivi(pratica)));
    chiudiDalBordo(pratica);
    QTRY_VERIFY(!pratica);
    QVERIFY2(massimizzata(p.inizio.get()), qPrintable(descrivi(p.inizio.get())));
    QFile::remove(QStringLiteral("MOLTIPLICAZIONI.dat"));
    QVERIFY(premi(p.inizio.get(), QStringLiteral("cmdEsci")));
    QTRY_VERIFY(!p.inizio->isVisible());
    QTRY_VERIFY(!p.inizio->windowHandle() || !p.inizio->windowHandle()->isExposed());
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), w->metaObject()->className());
    QVERIFY(p.sessione.fineProgramma);
    QCOMPARE(p.impostazioni(), QByteArray(" 4  2 \r\n"));
}

void TestWayland::programStartsAsWaylandClient()
{
    // The program as a desktop starts it from the ADDIZIONI menu entry: through
    // its link, on a Wayland session with no X display and no platform asked for.
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString collegamento = cartella.filePath(QStringLiteral("ADDIZIONI"));
    QVERIFY(QFile::link(QStringLiteral(PROGRAMMA), collegamento));

    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove(QStringLiteral("QT_QPA_PLATFORM"));
    ambiente.remove(QStringLiteral("DISPLAY"));
    ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_weston.runtimeFolder());
    ambiente.insert(QStringLiteral("WAYLAND_DISPLAY"), m_weston.socketName());
    // A home of its own, so the user's register is never opened.
    ambiente.insert(QStringLiteral("HOME"), cartella.path());
    ambiente.insert(QStringLiteral("XDG_DATA_HOME"), cartella.filePath(QStringLiteral("data")));
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), cartella.filePath(QStringLiteral("config")));
    ambiente.insert(QStringLiteral("XDG_CACHE_HOME"), cartella.filePath(QStringLiteral("cache")));
    // libwayland then writes every request and event on the standard error.
    ambiente.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));

    QProcess programma;
    programma.setProgram(collegamento);
    programma.setWorkingDirectory(cartella.path());
    programma.setProcessEnvironment(ambiente);
    programma.setProcessChannelMode(QProcess::MergedChannels);
    programma.start();
    QVERIFY2(programma.waitForStarted(10000), qPrintable(programma.errorString()));

    // Sent and received once its main screen is up: its name, its title, the
    // maximize request, and the compositor's answer giving it the whole output.
    const QStringList attesi{
        QStringLiteral("xdg_toplevel@\\d+\\.set_app_id\\(\"ADDIZIONI\"\\)"),
        QStringLiteral("xdg_toplevel@\\d+\\.set_title\\(\"ADDIZIONI\"\\)"),
        QStringLiteral("xdg_toplevel@\\d+\\.set_maximized\\(\\)"),
        QStringLiteral("xdg_toplevel@\\d+\\.configure\\(%1, %2, ")
            .arg(WestonFixture::outputSize().width())
            .arg(WestonFixture::outputSize().height()),
    };
    QString uscita;
    auto visto = [&](const QString &espressione) { return uscita.contains(QRegularExpression(espressione)); };
    const bool tutti = QTest::qWaitFor(
        [&] {
            uscita += QString::fromLocal8Bit(programma.readAll());
            return programma.state() != QProcess::Running || std::all_of(attesi.begin(), attesi.end(), visto);
        },
        20000);
    const bool vivo = programma.state() == QProcess::Running;
    const qint64 pid = programma.processId();

    // Stopped by its process id, as a session ending would.
    programma.terminate();
    const bool fermato = programma.waitForFinished(10000);
    if (!fermato) {
        programma.kill();
        programma.waitForFinished(5000);
    }
    QVERIFY2(fermato, qPrintable(QStringLiteral("program %1 did not end on SIGTERM").arg(pid)));

    const QString coda = uscita.right(3000);
    QVERIFY2(vivo, qPrintable(QStringLiteral("the program ended by itself:\n") + coda));
    QVERIFY2(uscita.contains(QLatin1String("wl_display@1.get_registry")),
             qPrintable(QStringLiteral("not a Wayland client:\n") + coda));
    for (const QString &atteso : attesi)
        QVERIFY2(visto(atteso),
                 qPrintable(QStringLiteral("never seen %1; after %2:\n%3").arg(atteso).arg(tutti).arg(coda)));
    QVERIFY2(!visto(QStringLiteral("set_app_id\\(\"MOLTIPLICAZIONI\"\\)")), "named after the file behind the link");
}

int main(int argc, char *argv[])
{
    // The compositor before the application, which connects to it as it is made.
    WestonFixture weston;
    const QString nonDisponibile = WestonFixture::unavailableReason();
    if (nonDisponibile.isEmpty() && !weston.start())
        std::fprintf(stderr, "%s\n", qPrintable(weston.error()));
    if (!weston.running()) {
        // Only so the tests can say why they skip or fail.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    int esito = 0;
    {
        QApplication app(argc, argv);
        TestWayland test(weston, nonDisponibile);
        esito = QTest::qExec(&test, argc, argv);
    }

    // With the application gone the compositor can go too, and nothing of it may stay.
    if (weston.running()) {
        const qint64 pid = weston.pid();
        if (weston.stop()) {
            std::printf("weston %lld stopped; nothing of its session is left\n", pid);
        } else {
            std::fprintf(stderr, "FAIL!  : stopping the compositor: %s\n", qPrintable(weston.error()));
            esito = esito ? esito : 1;
        }
    }
    return esito;
}

#include "test_wayland.moc"
