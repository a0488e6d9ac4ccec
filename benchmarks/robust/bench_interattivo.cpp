// How quickly the real screens answer, measured in-process on whatever
// platform the program runs on (scripts/benchmark runs it under Xvfb):
//   - a keypad press on the practice screen until the answer label has been
//     repainted and flushed to the window system, over 1,000 presses;
//   - "Avanti" on the main screen until the first operation has been painted;
//   - a 60-line worksheet generated, and printed to a PDF file.
// Prints figures only; there is nothing to pass or fail.

#include "model/configurazione.h"
#include "model/sessione.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/printer.h"
#include "platform/qtprinter.h"
#include "platform/randomsource.h"
#include "platform/services.h"
#include "platform/testdoubles/manualclock.h"
#include "platform/testdoubles/recordingmessages.h"
#include "platform/testdoubles/recordingprinter.h"
#include "practice/frmoperativo.h"
#include "shell/frminizio.h"
#include "widgets/selectionbutton.h"
#include "worksheets/schede.h"
#include "worksheets/stampascheda.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Notes every paint of a widget with the given name inside a window of the given class.
class PaintWatch : public QObject
{
public:
    // The class name is kept as a raw pointer, not copied, so it must outlive the watch; both
    // callers pass string literals.
    PaintWatch(const char *windowClass, const QString &name)
        : m_windowClass(windowClass)
        , m_name(name)
    { }
    // Set by the filter and never cleared by it; each caller resets it to false just before the
    // step it times.
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Widgets are matched by object name alone, so when the watch is installed on the whole
        // application it sees the paint events of every object with that name.
        if (event->type() == QEvent::Paint && watched->objectName() == m_name) {
            auto *w = static_cast<QWidget *>(watched);
            // The window check keeps a same-named widget in another top-level window from
            // counting.
            if (w->window()->inherits(m_windowClass))
                painted = true;
        }
        // Returning false lets the paint go on to the widget, so watching does not change what is
        // drawn.
        return false;
    }

private:
    const char *m_windowClass;
    QString m_name;
};

// Events until the watch has seen a paint; the paint and the flush to the
// window system happen within the same pass. False after a second without it.
bool untilPainted(PaintWatch &watch)
{
    // Each processEvents call runs for at most 5 ms, so the flag is checked between calls and the
    // wait stops within about 5 ms of the paint, or after 1000 ms.
    QElapsedTimer limit;
    limit.start();
    while (!watch.painted && limit.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return watch.painted;
}

// Nearest rank on a sorted copy, with index round(p/100 × (n − 1)); for 1000 samples p=99 gives
// index 989, p=50 gives 500, and p=100 gives 999, the maximum. An empty vector gives 0.
double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, std::size_t(p / 100.0 * double(v.size() - 1) + 0.5));
    return v[i];
}

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

void pressToRepaint(Services &services)
{
    Sessione sessione;
    avviaConfigurazione(sessione.config, QStringLiteral("MOLTIPLICAZIONI"));
    impostaObiettivo(sessione.config, 0);
    impostaLivello(sessione.config, 0);
    QWidget opener;
    auto *screen = new FrmOperativo(sessione, services, &opener);
    // The screen is a child of the stack-held opener and is deleted explicitly at the end, before
    // the opener goes out of scope.
    screen->apri();
    if (!QTest::qWaitForWindowExposed(screen))
        std::fprintf(stderr, "the practice screen was not exposed\n");
    // Gives the exposed screen 300 ms of events before the first timed press.
    QTest::qWait(300);

    auto *label = screen->findChild<QLabel *>(QStringLiteral("lblRisultato1"));
    auto *cifra = screen->findChild<SelectionButton *>(QStringLiteral("Option1_7"));
    auto *cancella = screen->findChild<SelectionButton *>(QStringLiteral("Option1_10"));
    PaintWatch watch("FrmOperativo", QStringLiteral("lblRisultato1"));
    label->installEventFilter(&watch);

    // A digit, then "Cancella": every press changes the label ("7", then "?").
    std::vector<double> times;
    // Presses with no paint within a second are counted here and left out of the times, so the
    // percentiles cover only painted presses.
    int missed = 0;
    for (int i = 0; i < 1000; ++i) {
        SelectionButton *key = i % 2 == 0 ? cifra : cancella;
        // Reset before the timer starts, so a paint left over from the previous round cannot end
        // this one.
        watch.painted = false;
        QElapsedTimer t;
        t.start();
        // Only the span from the press to the label's paint is timed; the release and the event
        // drain below fall outside it.
        QTest::mousePress(key, Qt::LeftButton);
        if (untilPainted(watch))
            times.push_back(ms(t));
        else
            ++missed;
        QTest::mouseRelease(key, Qt::LeftButton);
        // Drains the events of the release before the next press is timed.
        QCoreApplication::processEvents();
    }
    std::printf("press_to_repaint_ms median=%.3f p99=%.3f max=%.3f n=%zu missed=%d\n", percentile(times, 50),
                percentile(times, 99), percentile(times, 100), times.size(), missed);
    delete screen;
}

void avantiToFirstOperation(Services &services)
{
    Sessione sessione;
    frmInizio inizio(sessione, services);
    inizio.apri();
    // The curtains get up to 10 s to open before the buttons are pressed.
    if (!QTest::qWaitForWindowExposed(&inizio) || !QTest::qWaitFor([&] { return inizio.tendineAperte(); }, 10000))
        std::fprintf(stderr, "the main screen did not open\n");
    auto premi = [&](const char *name) {
        auto *b = inizio.findChild<SelectionButton *>(QString::fromLatin1(name));
        QTest::mousePress(b, Qt::LeftButton);
        QTest::mouseRelease(b, Qt::LeftButton);
    };
    premi("optObiettivo0");
    premi("optLivello0");

    // Installed on the application because the practice screen and its label do not exist yet when
    // Avanti is pressed.
    PaintWatch watch("FrmOperativo", QStringLiteral("LblNumero1"));
    qApp->installEventFilter(&watch);
    std::vector<double> times;
    double first = -1;
    for (int i = 0; i < 20; ++i) {
        auto *avanti = inizio.findChild<SelectionButton *>(QStringLiteral("cmdAvanti"));
        watch.painted = false;
        QElapsedTimer t;
        t.start();
        QTest::mousePress(avanti, Qt::LeftButton);
        if (untilPainted(watch)) {
            times.push_back(ms(t));
            // The first painted run is the cold one, printed apart from the median; it stays −1 if
            // no run painted.
            if (first < 0)
                first = times.back();
        }
        QTest::mouseRelease(avanti, Qt::LeftButton);
        // Each round closes every practice screen, so the next Avanti opens a new one.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *screen = qobject_cast<FrmOperativo *>(w))
                screen->close();
        // Widgets queued for deletion are destroyed now rather than left to a later event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(100);
    }
    qApp->removeEventFilter(&watch);
    std::printf("avanti_to_first_operation_ms first=%.2f median=%.2f max=%.2f n=%zu\n", first, percentile(times, 50),
                percentile(times, 100), times.size());
    sessione.fineProgramma = true;
}

void worksheet(const QString &folder)
{
    Configurazione config;
    StatoEsercitazione stato;
    StatoSchede schede;
    SystemRandom random(2026);
    impostaObiettivoSchede(config, 5);
    impostaLivelloSchede(config, schede, 3);

    std::vector<double> generation;
    // 200 sheets of righePerScheda lines each, with one timer per sheet.
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer t;
        t.start();
        generaScheda(config, stato, schede, random, righePerScheda);
        generation.push_back(ms(t));
    }
    // Copies the last generated sheet's lines, indices 1 to righePerScheda, into the state that
    // stampaScheda prints.
    for (int n = 1; n <= righePerScheda; ++n)
        stato.righeOperazioni[n] = schede.righeAlunni[n];

    const QString pdf = QDir(folder).filePath(QStringLiteral("scheda.pdf"));
    SystemPrinterProvider printers;
    // All ten jobs write the same file, so the byte count printed is that of the last one.
    printers.setPdfOutput(pdf);
    std::vector<double> printing;
    bool ok = true;
    for (int i = 0; i < 10; ++i) {
        QElapsedTimer t;
        t.start();
        Printer *printer = printers.beginJob(nullptr, QStringLiteral("scheda.pdf"));
        // Once a job fails, ok stays false for the rest of the loop while the timing goes on.
        ok = ok && printer
            && stampaScheda(*printer, config.testoObiettivo, stato.righeOperazioni, 1) == EsitoStampaScheda::Disegnata;
        ok = ok && printer->endDoc();
        printing.push_back(ms(t));
    }
    std::printf("worksheet_generation_ms median=%.3f max=%.3f n=%zu\n", percentile(generation, 50),
                percentile(generation, 100), generation.size());
    std::printf("worksheet_pdf_ms median=%.2f max=%.2f n=%zu bytes=%lld ok=%d\n", percentile(printing, 50),
                percentile(printing, 100), printing.size(), QFileInfo(pdf).size(), ok ? 1 : 0);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("MOLTIPLICAZIONI"));
    // Closing the practice screens between rounds then does not ask the application to quit.
    QApplication::setQuitOnLastWindowClosed(false);
    QTemporaryDir folder;
    // Whatever the screens write relative to the current folder lands in the temporary folder and
    // is removed with it.
    QDir::setCurrent(folder.path());

    ManualClock clock;
    SystemRandom random(2026);
    RecordingPrinterProvider printers;
    RecordingMessages messages;
    // The screens get recording doubles; only worksheet() prints for real, through its own
    // SystemPrinterProvider.
    Services services{clock, random, printers, messages};

    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
    pressToRepaint(services);
    avantiToFirstOperation(services);
    worksheet(folder.path());
    return 0;
}
