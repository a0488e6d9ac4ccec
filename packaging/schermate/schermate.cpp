// Opens the program's real screens on a window system, works them with mouse
// presses on their buttons as a pupil and a teacher would, and saves a picture
// of each for the README. The clock and the random source are fixed, so the
// pictures change only when the screens do.
//
//   schermate OUTPUT_FOLDER              every picture (run by scripts/screenshots under Xvfb)
//   schermate OUTPUT_FOLDER NAME         only the practice in progress, as NAME.png, to show
//                                        it on one display size and scale

#include "model/sessione.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/printer.h"
#include "platform/randomsource.h"
#include "platform/registrosqlite.h"
#include "platform/services.h"
#include "platform/testdoubles/manualclock.h"
#include "platform/testdoubles/recordingmessages.h"
#include "platform/testdoubles/recordingprinter.h"
#include "registro/frmregistro.h"
#include "registro/grigliafatti.h"
#include "registro/paginaalunno.h"
#include "shell/frminizio.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace {

// What a picture needed and did not find.
struct Mancanza : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

[[noreturn]] void manca(const QString &cosa)
{
    throw Mancanza(cosa.toStdString());
}

void aspetta(const std::function<bool()> &condizione, const QString &cosa, int ms = 15000)
{
    for (int atteso = 0; !condizione(); atteso += 20) {
        if (atteso >= ms)
            manca(QStringLiteral("waited %1 ms for %2").arg(ms).arg(cosa));
        QTest::qWait(20);
    }
}

QWidget *finestra(const char *classe)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->inherits(classe))
            return w;
    }
    return nullptr;
}

QWidget *attendiFinestra(const char *classe)
{
    QWidget *w = nullptr;
    aspetta([&] { return (w = finestra(classe)) != nullptr; }, QString::fromLatin1(classe));
    if (!QTest::qWaitForWindowExposed(w))
        manca(QStringLiteral("%1 never shown").arg(QString::fromLatin1(classe)));
    return w;
}

template <typename T = QWidget> T *controllo(QWidget *finestra, const QString &nome)
{
    T *w = finestra->findChild<T *>(nome);
    if (!w)
        manca(
            QStringLiteral("no control %1 on %2").arg(nome, QString::fromLatin1(finestra->metaObject()->className())));
    return w;
}

// A press and a release on the control, where a pupil would put the mouse.
void premi(QWidget *finestra, const QString &nome)
{
    QWidget *w = controllo(finestra, nome);
    if (!w->isVisible() || !w->isEnabled())
        manca(QStringLiteral("%1 cannot be pressed now").arg(nome));
    QTest::mouseClick(w, Qt::LeftButton);
}

bool premibile(QWidget *finestra, const QString &nome)
{
    QWidget *w = finestra->findChild<QWidget *>(nome);
    return w && w->isVisible() && w->isEnabled();
}

void menu(QWidget *finestra, const QString &nome)
{
    auto *voce = finestra->findChild<QAction *>(nome);
    if (!voce || !voce->isEnabled())
        manca(QStringLiteral("menu entry %1 not usable").arg(nome));
    voce->trigger();
}

class Fotografo
{
public:
    explicit Fotografo(const QString &cartella)
        : m_cartella(cartella)
    { }

    void salva(QWidget *w, const QString &nome)
    {
        QTest::qWait(300); // let the last presses repaint
        const QString percorso = QDir(m_cartella).filePath(nome + QStringLiteral(".png"));
        if (!w->grab().save(percorso))
            manca(QStringLiteral("cannot write %1").arg(percorso));
        std::printf("saved %s\n", qPrintable(percorso));
        ++m_salvate;
    }

    int salvate() const { return m_salvate; }

private:
    QString m_cartella;
    int m_salvate = 0;
};

// The stacked panels of the practice screen: the enabled one last in stacking
// order is the one in front.
QWidget *riquadroDavanti(QWidget *operativo)
{
    static const QStringList riquadri{QStringLiteral("fraAiuto"), QStringLiteral("fraTastierino"),
                                      QStringLiteral("fraAvviso"), QStringLiteral("fraIntervento"),
                                      QStringLiteral("fraTastierinoRidotto")};
    QWidget *sfondo = controllo(operativo, QStringLiteral("fraTastierino"))->parentWidget();
    QWidget *davanti = nullptr;
    for (QObject *figlio : sfondo->children()) {
        if (figlio->isWidgetType() && riquadri.contains(figlio->objectName()))
            davanti = static_cast<QWidget *>(figlio);
    }
    return davanti && davanti->isEnabled() ? davanti : nullptr;
}

const QStringList segni{QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">")};

// Types an answer on whichever keypad is in front, and checks it.
void rispondi(QWidget *operativo, const QString &risposta)
{
    const QString riquadro = riquadroDavanti(operativo)->objectName();
    if (riquadro == QLatin1String("fraTastierinoRidotto")) {
        premi(operativo, QStringLiteral("Option5_%1").arg(segni.indexOf(risposta)));
        premi(operativo, QStringLiteral("Option5_3"));
    } else {
        for (const QChar cifra : risposta)
            premi(operativo, QStringLiteral("Option1_") + cifra);
        premi(operativo, QStringLiteral("Option1_11"));
    }
}

QString rispostaSbagliata(const QString &giusta)
{
    if (segni.contains(giusta))
        return segni.at((segni.indexOf(giusta) + 1) % 3);
    return QString::number(giusta.toInt() + 1);
}

// One step of a pupil who answers right, accepts help and goes on; false once
// the end notice is in front.
bool avanza(QWidget *operativo, Sessione &sessione, ManualClock &orologio, int passo)
{
    QWidget *davanti = riquadroDavanti(operativo);
    if (!davanti)
        manca(QStringLiteral("no usable panel on the practice screen"));
    const QString nome = davanti->objectName();
    if (nome == QLatin1String("fraAvviso"))
        return false;
    if (nome == QLatin1String("fraAiuto")) {
        premi(operativo, QStringLiteral("Option3_1"));
    } else if (nome == QLatin1String("fraIntervento")) {
        premi(operativo, QStringLiteral("optOK"));
    } else if (premibile(operativo, QStringLiteral("Option1_12"))) {
        premi(operativo, QStringLiteral("Option1_12"));
    } else if (premibile(operativo, QStringLiteral("Option5_4"))) {
        premi(operativo, QStringLiteral("Option5_4"));
    } else {
        orologio.advance(4 + passo % 5);
        rispondi(operativo, sessione.stato.rispostaAttesa.trimmed());
    }
    return true;
}

// With soloPratica the practice picture alone, under that name, and nothing after it.
void esercitazione(Fotografo &foto, frmInizio &inizio, Sessione &sessione, ManualClock &orologio,
                   const QString &soloPratica = QString())
{
    premi(&inizio, QStringLiteral("optObiettivo2"));
    premi(&inizio, QStringLiteral("optLivello0"));
    if (soloPratica.isEmpty())
        foto.salva(&inizio, QStringLiteral("principale"));

    premi(&inizio, QStringLiteral("cmdAvanti"));
    QWidget *operativo = attendiFinestra("FrmOperativo");
    aspetta([&] { return riquadroDavanti(operativo) != nullptr; }, QStringLiteral("the first operation"));

    // A few operations answered right; the picture shows the check of the last one.
    int passo = 0;
    while (sessione.stato.operazioniEseguite < 4 || !premibile(operativo, QStringLiteral("Option1_12"))) {
        if (!avanza(operativo, sessione, orologio, passo++) || passo > 100)
            manca(QStringLiteral("the practice ended before the picture"));
    }
    if (!soloPratica.isEmpty()) {
        foto.salva(operativo, soloPratica);
        return;
    }
    foto.salva(operativo, QStringLiteral("esercitazione"));

    // A wrong answer brings the offer of help.
    premi(operativo, QStringLiteral("Option1_12"));
    aspetta([&] { return riquadroDavanti(operativo) != nullptr; }, QStringLiteral("the next operation"));
    orologio.advance(7);
    rispondi(operativo, rispostaSbagliata(sessione.stato.rispostaAttesa.trimmed()));
    aspetta(
        [&] {
            return riquadroDavanti(operativo) && riquadroDavanti(operativo)->objectName() == QLatin1String("fraAiuto");
        },
        QStringLiteral("the offer of help"));
    foto.salva(operativo, QStringLiteral("aiuto"));

    while (avanza(operativo, sessione, orologio, passo++)) {
        if (passo > 400)
            manca(QStringLiteral("the practice does not end"));
    }
    premi(operativo, QStringLiteral("Option4_0"));
    QWidget *resoconto = attendiFinestra("FrmStampaEsercizio");
    premi(resoconto, QStringLiteral("Option1_1"));
    auto *nome = controllo<QLineEdit>(resoconto, QStringLiteral("txtNome"));
    aspetta([&] { return nome->isVisible(); }, QStringLiteral("the name panel"));
    nome->setFocus();
    QTest::keyClicks(nome, QStringLiteral("Giulia"));
    premi(resoconto, QStringLiteral("cmdAvanti"));
    foto.salva(resoconto, QStringLiteral("resoconto"));

    premi(resoconto, QStringLiteral("Option1_3"));
    foto.salva(attendiFinestra("FrmAttestato"), QStringLiteral("attestato"));
}

void schede(Fotografo &foto, frmInizio &inizio)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != &inizio && w->isVisible() && !w->inherits("QMenu"))
            w->hide();
    }
    inizio.raise();
    menu(&inizio, QStringLiteral("mnuStampaSchede"));
    QWidget *schede = attendiFinestra("FrmStampaSchede");
    premi(schede, QStringLiteral("Option1_0"));
    premi(schede, QStringLiteral("Option2_1"));
    if (premibile(schede, QStringLiteral("CmdSchedaAlunni")))
        premi(schede, QStringLiteral("CmdSchedaAlunni"));
    foto.salva(schede, QStringLiteral("schede"));
}

} // namespace

// The teacher's register over a demo class: the class view, the facts grid of
// the class and one pupil's page with its chart.
int registro(const QString &uscita, const QString &percorso)
{
    ManualClock orologio(10 * 3600);
    SystemRandom casuale(20261212);
    RecordingPrinterProvider stampanti;
    RecordingMessages messaggi;
    Services servizi{orologio, casuale, stampanti, messaggi};
    RegistroSqlite registro(percorso);
    if (!registro.utilizzabile()) {
        std::fprintf(stderr, "the demo register cannot be used: %s\n", qPrintable(registro.messaggio()));
        return 1;
    }
    // The demo class's year ends in June: the day after shows its last weeks.
    const QDateTime adesso(QDate(2026, 6, 10), QTime(10, 0));
    FrmRegistro finestra(registro, servizi, [adesso] { return adesso; });
    finestra.apri();
    if (!QTest::qWaitForWindowExposed(&finestra))
        return 1;
    Fotografo foto(uscita);
    QTest::qWait(200);
    foto.salva(&finestra, QStringLiteral("registro-classe"));
    finestra.schede()->setCurrentWidget(finestra.fatti());
    QTest::qWait(200);
    foto.salva(&finestra, QStringLiteral("registro-fatti"));
    const QStringList alunni = registro.alunni();
    if (alunni.isEmpty())
        return 1;
    finestra.alunno()->mostra(alunni.first());
    finestra.schede()->setCurrentWidget(finestra.alunno());
    QTest::qWait(200);
    foto.salva(&finestra, QStringLiteral("registro-alunno"));
    std::printf("%d pictures saved\n", foto.salvate());
    return foto.salvate() == 3 ? 0 : 1;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[2]) == "--registro")
        return registro(QDir(QString::fromLocal8Bit(argv[1])).absolutePath(), QString::fromLocal8Bit(argv[3]));
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: schermate OUTPUT_FOLDER [PRACTICE_PICTURE_NAME | --registro DEMO_REGISTER]\n");
        return 2;
    }
    const QString uscita = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString soloPratica = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    QDir().mkpath(uscita);
    QApplication::setApplicationName(QStringLiteral("MOLTIPLICAZIONI"));

    // The settings file goes to a folder of its own, not into the caller's.
    QTemporaryDir lavoro;
    if (!lavoro.isValid() || !QDir::setCurrent(lavoro.path())) {
        std::fprintf(stderr, "no working folder\n");
        return 1;
    }

    ManualClock orologio(10 * 3600 + 15 * 60);
    orologio.setDateText(QStringLiteral("12/12/26"), QStringLiteral("10:15"));
    SystemRandom casuale(20261212);
    RecordingPrinterProvider stampanti;
    RecordingMessages messaggi;
    Services servizi{orologio, casuale, stampanti, messaggi};
    Sessione sessione;

    Fotografo foto(uscita);
    int errori = 0;
    frmInizio inizio(sessione, servizi);
    inizio.apri();
    try {
        if (!QTest::qWaitForWindowExposed(&inizio))
            manca(QStringLiteral("the main screen never shown"));
        aspetta([&] { return inizio.tendineAperte(); }, QStringLiteral("the curtains to open"));
        esercitazione(foto, inizio, sessione, orologio, soloPratica);
    } catch (const Mancanza &e) {
        std::fprintf(stderr, "practice pictures stopped: %s\n", e.what());
        ++errori;
    }
    try {
        if (soloPratica.isEmpty())
            schede(foto, inizio);
    } catch (const Mancanza &e) {
        std::fprintf(stderr, "worksheet picture failed: %s\n", e.what());
        ++errori;
    }
    for (const QString &testo : messaggi.texts)
        std::printf("message box: %s\n", qPrintable(testo));
    std::printf("%d pictures saved\n", foto.salvate());

    sessione.fineProgramma = true;
    QApplication::closeAllWindows();
    return errori == 0 ? 0 : 1;
}
