#include "shell/frminizio.h"

#include "model/configurazione.h"
#include "model/sessione.h"
#include "platform/registro.h"
#include "platform/services.h"
#include "platform/windows.h"
#include "practice/frmoperativo.h"
#include "results/frmattestato.h"
#include "results/frmstampaesercizio.h"
#include "results/frmvalutazione.h"
#include "shell/frmautore.h"
#include "shell/frmesempi.h"
#include "shell/frmnonfunziona.h"
#include "shell/frmripasso.h"
#include "shell/schermatainformativa.h"
#include "widgets/accessibilita.h"
#include "widgets/forme.h"
#include "widgets/schermate.h"
#include "widgets/selectionbutton.h"
#include "worksheets/frmstampaschede.h"
#include "worksheets/schede.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <algorithm>

namespace {
// Design inner area of the screen, in twips.
constexpr int larghezzaProgetto = 11910;
constexpr int altezzaProgetto = 8340;

constexpr int intervalloTendineMs = 5;
constexpr int passoTendine = 75;       // twips per tick of intervalloTendineMs
constexpr int tendinaChiusaTwips = 74; // a curtain this narrow counts as open
constexpr int ritardoMassimoMs = 50;   // of a late tick, what still counts

const QColor bluScuro(0, 0, 192);

void chiaro(QWidget *w)
{
    setBackgroundColour(w, colori::gialloChiaro);
}

} // namespace

int passoTendineTwips(qint64 msDallUltimoTick)
{
    const qint64 ms = std::clamp<qint64>(msDallUltimoTick, intervalloTendineMs, ritardoMassimoMs);
    return int(ms * passoTendine / intervalloTendineMs);
}

frmInizio::frmInizio(Sessione &sessione, Services &services, QWidget *parent)
    : QMainWindow(parent)
    , m_sessione(sessione)
    , m_services(services)
{
    m_schede = std::make_unique<StatoSchede>();
    Configurazione &config = m_sessione.config;
    config.codiceOperazione = 4;

    costruisciMenu();
    costruisciControlli();
    dimensioneDiProgetto(this, larghezzaProgetto, altezzaProgetto);

    apriTendine();
    m_layout.record(m_sfondo);
    m_layout.anchorLeft(m_tendinaSinistra);
    m_layout.anchorRight(m_tendinaDestra);

    // The operation name is the program's own name: main names the application after its executable.
    avviaConfigurazione(config, QCoreApplication::applicationName());
    m_lblRiepilogoObiettivo->setText(config.riepilogoObiettivo);
    m_lblRiepilogoLivello->setText(config.riepilogoLivello);
    setWindowTitle(config.nomeOperazione);
    m_lblNomeOperazione->setText(config.nomeOperazione);
    m_fraLivelli->setEnabled(false);
    m_fraOperativita->setEnabled(false);
    mostraObiettivi();
    // The keyboard starts on the first objective; "Cambia gli obiettivi" is one Shift+Tab away.
    m_obiettivi->button(m_sessione.config.gruppoObiettivi == 2 ? 3 : 0)->setFocus(Qt::OtherFocusReason);
}

frmInizio::~frmInizio() = default;

void frmInizio::apri()
{
    showMaximizedOnScreen(this);
}

QAction *frmInizio::voce(const QString &name, const QString &text, void (frmInizio::*azione)(), bool modale)
{
    QMenuBar *barra = menuBar();
    QAction *action = barra->addAction(text);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, barra, azione, modale] {
        // Chosen from the keyboard (F10 or Alt, then Enter) the menu bar
        // still holds the focus: a modal screen opens once it has let go,
        // so the focus goes back where it was when the screen closes.
        if (modale && barra->hasFocus())
            QMetaObject::invokeMethod(this, azione, Qt::QueuedConnection);
        else
            (this->*azione)();
    });
    return action;
}

void frmInizio::costruisciMenu()
{
    // Inside the window on every desktop, so each entry is a plain click target.
    menuBar()->setNativeMenuBar(false);
    m_mnuStampaSchede =
        voce(QStringLiteral("mnuStampaSchede"), QStringLiteral("Stampa schede"), &frmInizio::apriStampaSchede, false);
    m_mnuStampaSchede->setEnabled(false);
    m_mnuValutazione =
        voce(QStringLiteral("mnuValutazione"), QStringLiteral("Valutazione"), &frmInizio::apriValutazione, true);
    m_mnuEsemplicazione =
        voce(QStringLiteral("mnuEsemplicazione"), QStringLiteral("Esemplicazione"), &frmInizio::apriEsempi, true);
    m_mnuAbaout = voce(QStringLiteral("mnuAbaout"), QStringLiteral("Abaout"), &frmInizio::apriAutore, true);
    offriRegistro();
    accessibilita::menuConF10(this);
}

// Only a program that keeps a register offers the pupil's review and the
// teacher's register; the other entries stay as they are. The program opens
// its register once this screen is up.
void frmInizio::offriRegistro()
{
    if (!m_services.registro || m_mnuRegistro)
        return;
    m_mnuRipasso = voce(QStringLiteral("mnuRipasso"), QStringLiteral("Ripasso"), &frmInizio::apriRipasso, true);
    // The pupil's screen is ready once the curtains have opened.
    m_mnuRipasso->setEnabled(m_tendineAperte);
    QMenu *registro = menuBar()->addMenu(QStringLiteral("&Registro"));
    registro->setObjectName(QStringLiteral("mnuRegistro"));
    m_mnuRegistro = registro->addAction(QStringLiteral("Registro di classe"));
    m_mnuRegistro->setObjectName(QStringLiteral("mnuRegistroDiClasse"));
    connect(m_mnuRegistro, &QAction::triggered, this, &frmInizio::apriRegistro, Qt::QueuedConnection);
}

QGroupBox *frmInizio::cornice(const QString &name, const QString &caption, int left, int top, int width, int height)
{
    auto *frame = new QGroupBox(caption, m_sfondo);
    frame->setObjectName(name);
    frame->setFont(fontArial(8.25, true));
    chiaro(frame);
    setTextColour(frame, colori::rossoScuro);
    placeTwips(frame, left, top, width, height);
    return frame;
}

SelectionButton *frmInizio::pulsante(QWidget *parent, const QString &name, const QString &caption, double points,
                                     int left, int top, int width, int height)
{
    auto *button = new SelectionButton(caption, parent);
    button->setObjectName(name);
    button->setFont(fontArial(points, true));
    placeTwips(button, left, top, width, height);
    return button;
}

QLabel *frmInizio::segno(QWidget *parent, const QString &name, int left, int top, int width, int height)
{
    auto *marker = new QLabel(parent);
    marker->setObjectName(name);
    placeTwips(marker, left, top, width, height);
    return marker;
}

void frmInizio::costruisciControlli()
{
    m_sfondo = new QWidget(this);
    m_sfondo->setObjectName(QStringLiteral("sfondo"));
    chiaro(m_sfondo);
    setCentralWidget(m_sfondo);
    // Controls are built at their design places in a widget of the design size;
    // the proportional layout records them there and scales them on every resize.
    m_sfondo->resize(twipsToPixels(larghezzaProgetto), twipsToPixels(altezzaProgetto));
    m_sfondo->installEventFilter(this);

    auto etichetta = [](QWidget *parent, const QString &name, const QString &text, int l, int t, int w, int h,
                        double points, const QColor &colour, Qt::Alignment alignment) {
        QLabel *label = ::etichetta(parent, name, text, fontArial(points, true), colour, alignment | Qt::AlignTop);
        placeTwips(label, l, t, w, h);
        return label;
    };

    // Title frame: two rounded panels, the back one showing as a shadow, under the two labels.
    auto *titolo = new QWidget(m_sfondo);
    titolo->setObjectName(QStringLiteral("fraTitolo"));
    chiaro(titolo);
    placeTwips(titolo, 0, 0, 11745, 1800);
    auto *retro = new RoundedBox(colori::arancio, titolo);
    retro->setObjectName(QStringLiteral("shpRetro"));
    placeTwips(retro, 150, 165, 11355, 1620);
    auto *fronte = new RoundedBox(colori::salmone, titolo);
    fronte->setObjectName(QStringLiteral("shpFronte"));
    placeTwips(fronte, 120, 45, 11310, 1635);
    m_lblNomeOperazione = etichetta(titolo, QStringLiteral("lblNomeOperazione"), QString(), 150, 165, 11100, 945, 48,
                                    bluScuro, Qt::AlignHCenter);
    etichetta(titolo, QStringLiteral("lblSottotitolo"), QStringLiteral(" OPERAZIONI IN  RIGA CON NUMERI INTERI"), 150,
              1125, 11100, 375, 20.25, bluScuro, Qt::AlignHCenter);

    // The summary of the choices.
    auto *riquadro = new RoundedBox(QColor(), m_sfondo);
    riquadro->setObjectName(QStringLiteral("shpScelte"));
    placeTwips(riquadro, 150, 2100, 11385, 990);
    etichetta(m_sfondo, QStringLiteral("lblLeTueScelte"), QStringLiteral("Le tue scelte"), 540, 2085, 2490, 480, 20.25,
              colori::rossoScuro, Qt::AlignLeft);
    m_lblRiepilogoObiettivo = etichetta(m_sfondo, QStringLiteral("lblRiepilogoObiettivo"), QString(), 3270, 2130, 7875,
                                        495, 18, colori::rossoScuro, Qt::AlignLeft);
    m_lblRiepilogoLivello = etichetta(m_sfondo, QStringLiteral("lblRiepilogoLivello"), QString(), 3270, 2580, 7875, 495,
                                      18, colori::rossoScuro, Qt::AlignLeft);

    m_lblCambiaOb = new ClickLabel(QStringLiteral("Cambia gli obiettivi"), m_sfondo);
    m_lblCambiaOb->setObjectName(QStringLiteral("lblCambiaOb"));
    m_lblCambiaOb->setFont(fontArial(18, true));
    setTextColour(m_lblCambiaOb, bluScuro);
    chiaro(m_lblCambiaOb);
    m_lblCambiaOb->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_lblCambiaOb->setCursor(Qt::SizeAllCursor);
    placeTwips(m_lblCambiaOb, 480, 3150, 3645, 435);
    connect(m_lblCambiaOb, &ClickLabel::clicked, this, &frmInizio::cambiaObiettivi);

    // Objectives: buttons 3, 4, 5 lie exactly over 0, 1, 2 and only the group shown can be seen and reached.
    m_fraObiettivi = cornice(QStringLiteral("fraObiettivi"), QStringLiteral("OBIETTIVI"), 300, 3615, 4050, 3645);
    m_fraObiettivi->installEventFilter(this);
    m_obiettivi = new SelectionGroup(this, 0);
    const int topObiettivi[6] = {315, 1380, 2445, 300, 1380, 2445};
    const int topSegni[3] = {300, 1380, 2445};
    const int altezzaSegni[6] = {960, 960, 960, 960, 945, 945};
    for (int k = 0; k < 6; ++k) {
        SelectionButton *b = pulsante(m_fraObiettivi, QStringLiteral("optObiettivo%1").arg(k),
                                      QString::fromUtf8(obiettivi[k].didascalia), k == 3 ? 14.25 : 13.5, 90,
                                      topObiettivi[k], 3585, 1050);
        b->hide();
        m_obiettivi->add(b, k);
        m_obiettivi->setMarker(k,
                               segno(m_fraObiettivi, QStringLiteral("lblSegnoObiettivo%1").arg(k), 3750,
                                     topSegni[k % 3], 240, altezzaSegni[k]));
    }
    connect(m_obiettivi, &SelectionGroup::pressed, this, &frmInizio::obiettivoPremuto);

    m_fraLivelli = cornice(QStringLiteral("fraLivelli"), QStringLiteral("LIVELLI"), 4440, 3615, 4050, 3645);
    m_livelli = new SelectionGroup(this, 0);
    const int topLivelli[4] = {285, 1125, 1965, 2775};
    const int topSegniLivelli[4] = {300, 1125, 1965, 2775};
    for (int k = 0; k < 4; ++k) {
        SelectionButton *b =
            pulsante(m_fraLivelli, QStringLiteral("optLivello%1").arg(k), QString::fromUtf8(livelli[k].didascalia),
                     14.25, k == 0 ? 105 : 90, topLivelli[k], 3585, 795);
        m_livelli->add(b, k);
        m_livelli->setMarker(
            k, segno(m_fraLivelli, QStringLiteral("lblSegnoLivello%1").arg(k), 3720, topSegniLivelli[k], 240, 795));
    }
    connect(m_livelli, &SelectionGroup::pressed, this, &frmInizio::livelloPremuto);

    m_fraOperativita =
        cornice(QStringLiteral("fraOperativita"), QStringLiteral("OPERATIVITA'"), 8595, 3615, 2925, 3660);
    m_operativi = new SelectionGroup(this, SelectionGroup::FocusColours);
    m_operativi->add(
        pulsante(m_fraOperativita, QStringLiteral("cmdAvanti"), QStringLiteral("Avanti"), 14.25, 90, 285, 2775, 1635),
        0);
    // "Esci" lies over the lower part of the frame, in front of it, and works in every state.
    m_operativi->add(
        pulsante(m_sfondo, QStringLiteral("cmdEsci"), QStringLiteral("Esci"), 14.25, 8685, 5565, 2775, 1575), 1);
    connect(m_operativi, &SelectionGroup::pressed, this, &frmInizio::operativoPremuto);

    QLabel *motto = etichetta(m_sfondo, QStringLiteral("lblMotto"), QStringLiteral("Impara giocando con i numeri"), 270,
                              7440, 11445, 705, 27.75, QColor(128, 64, 0), Qt::AlignHCenter);
    setBackgroundColour(motto, colori::arancio);
    auto *pallino = new Disc(QColor(0, 255, 0), m_sfondo);
    pallino->setObjectName(QStringLiteral("shpPallino"));
    placeTwips(pallino, 90, 7515, 555, 555);

    m_tendinaSinistra = new QWidget(m_sfondo);
    m_tendinaSinistra->setObjectName(QStringLiteral("picTendinaSinistra"));
    m_tendinaDestra = new QWidget(m_sfondo);
    m_tendinaDestra->setObjectName(QStringLiteral("picTendinaDestra"));
    for (QWidget *tendina : {m_tendinaSinistra, m_tendinaDestra}) {
        setBackgroundColour(tendina, colori::fucsia);
        // One colour: a curtain that narrows keeps what it has painted, so
        // each step repaints only the strip it uncovers.
        tendina->setAttribute(Qt::WA_StaticContents);
        tendina->raise();
        accessibilita::presentaCome(tendina, accessibilita::Ruolo::Decorazione);
    }

    m_timerTendine = new QTimer(this);
    m_timerTendine->setObjectName(QStringLiteral("TimerTendine"));
    m_timerTendine->setInterval(intervalloTendineMs);
    m_timerTendine->setTimerType(Qt::PreciseTimer);
    connect(m_timerTendine, &QTimer::timeout, this, &frmInizio::tickTendine);
}

void frmInizio::apriTendine()
{
    // Each curtain takes half the screen, the odd pixel included, so together they cover it.
    const int w = m_sfondo->width();
    const int h = m_sfondo->height();
    const int meta = (w + 1) / 2;
    m_tendinaSinistra->setGeometry(0, 0, meta, h);
    m_tendinaDestra->setGeometry(w - meta, 0, meta, h);
    m_tendineAperte = false;
    m_ultimoTick.reset();
    m_timerTendine->start();
}

void frmInizio::tickTendine()
{
    // The first tick moves one designed step; later ones catch up with the time
    // that has passed.
    const double adesso = m_services.clock.monotonicSeconds();
    const qint64 ms = m_ultimoTick ? qint64((adesso - *m_ultimoTick) * 1000.0) : 0;
    m_ultimoTick = adesso;
    const int passo = twipsToPixels(passoTendineTwips(ms));
    const int w = m_sfondo->width();
    const int h = m_sfondo->height();
    const int sinistra = std::max(0, m_tendinaSinistra->width() - passo);
    const int destra = std::max(0, m_tendinaDestra->width() - passo);
    m_tendinaSinistra->setGeometry(0, 0, sinistra, h);
    m_tendinaDestra->setGeometry(w - destra, 0, destra, h);
    if (destra * twipsPerPixel <= tendinaChiusaTwips) {
        m_timerTendine->stop();
        m_tendineAperte = true;
        // Once open they stay open: a later resize only keeps them at their edges.
        m_layout.skip(m_tendinaSinistra);
        m_layout.skip(m_tendinaDestra);
        m_mnuStampaSchede->setEnabled(true);
        if (m_mnuRipasso)
            m_mnuRipasso->setEnabled(true);
        Q_EMIT tendineSonoAperte();
    }
}

void frmInizio::adattaAllaDimensione()
{
    m_layout.apply();
    if (m_tendineAperte) {
        const int w = m_sfondo->width();
        const int h = m_sfondo->height();
        m_tendinaSinistra->setGeometry(0, 0, m_tendinaSinistra->width(), h);
        m_tendinaDestra->setGeometry(w - m_tendinaDestra->width(), 0, m_tendinaDestra->width(), h);
    }
}

void frmInizio::mostraObiettivi()
{
    const int gruppo = m_sessione.config.gruppoObiettivi;
    if (gruppo != 1 && gruppo != 2)
        return;
    const QString nome = m_sessione.config.nomeOperazione;
    m_lblNomeOperazione->setText(nome + (gruppo == 1 ? QStringLiteral(".1") : QStringLiteral(".2")));
    m_fraObiettivi->setTitle(gruppo == 1 ? QStringLiteral("OBIETTIVI 1") : QStringLiteral("OBIETTIVI 2"));
    const int primo = gruppo == 1 ? 0 : 3;
    for (int k = 0; k < 6; ++k) {
        SelectionButton *b = m_obiettivi->button(k);
        const bool mostrato = k >= primo && k < primo + 3;
        b->setVisible(mostrato);
        if (mostrato)
            b->raise();
    }
}

void frmInizio::obiettivoPremuto(int k)
{
    impostaObiettivo(m_sessione.config, k);
    m_lblRiepilogoObiettivo->setText(m_sessione.config.riepilogoObiettivo);
    m_fraLivelli->setEnabled(true);
}

void frmInizio::livelloPremuto(int k)
{
    impostaLivello(m_sessione.config, k);
    m_lblRiepilogoLivello->setText(m_sessione.config.riepilogoLivello);
    m_fraOperativita->setEnabled(true);
}

void frmInizio::operativoPremuto(int k)
{
    if (k == 0)
        avviaEsercitazione();
    else
        chiudiProgramma();
}

void frmInizio::cambiaObiettivi()
{
    Configurazione &config = m_sessione.config;
    m_obiettivi->resetChoice();
    m_livelli->resetChoice();
    config.riepilogoObiettivo = QStringLiteral("Obiettivo");
    config.riepilogoLivello = QStringLiteral("Livello");
    m_lblRiepilogoObiettivo->setText(config.riepilogoObiettivo);
    m_lblRiepilogoLivello->setText(config.riepilogoLivello);
    m_fraLivelli->setEnabled(false);
    m_fraOperativita->setEnabled(false);
    cambiaGruppoObiettivi(config);
    mostraObiettivi();
}

void frmInizio::corniceObiettiviCliccata()
{
    if (m_lblNomeOperazione->text() != QLatin1String("OPERAZIONI"))
        return;
    frmNonFunziona avviso(this);
    avviso.apri();
}

bool frmInizio::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_sfondo && event->type() == QEvent::Resize) {
        adattaAllaDimensione();
    } else if (watched == m_fraObiettivi
               && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        // A click on the frame's own surface, not on a button or a marker inside it.
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        const bool superficie = m_fraObiettivi->rect().contains(pos) && m_fraObiettivi->childAt(pos) == nullptr;
        if (event->type() == QEvent::MouseButtonPress) {
            m_premutoSuCornice = superficie;
        } else {
            const bool click = m_premutoSuCornice && superficie;
            m_premutoSuCornice = false;
            if (click)
                corniceObiettiviCliccata();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmInizio::avviaEsercitazione()
{
    // An open practice is only brought to the front, review or not; a new
    // one is a plain practice.
    if (!m_operativo) {
        m_sessione.esercitazione.impostaPiano({});
        m_sessione.alunnoRipasso.clear();
    }
    apriOperativo();
}

void frmInizio::apriOperativo()
{
    salvaImpostazioni(m_sessione.config);
    if (m_operativo) {
        bringMaximizedToFront(m_operativo);
        return;
    }
    m_operativo = new FrmOperativo(m_sessione, m_services, this);
    connect(m_operativo, &FrmOperativo::resocontoRichiesto, this, &frmInizio::apriResoconto);
    m_operativo->apri();
}

// Like "Stampa schede" it waits for the curtains: what lies behind them is
// not yet the pupil's. While a practice is open the review only brings it to
// the front, as "Avanti" does, so a plan never changes a practice under way.
void frmInizio::apriRipasso()
{
    if (!m_tendineAperte)
        return;
    if (m_operativo) {
        bringMaximizedToFront(m_operativo);
        return;
    }
    const std::optional<SceltaRipasso> scelta =
        chiediRipasso(this, m_sessione.config, m_obiettivi->chosen(), m_livelli->chosen(), m_services);
    if (!scelta)
        return;
    // The main screen shows the choices the practice runs with.
    if (m_obiettivi->chosen() != scelta->obiettivo) {
        m_obiettivi->markChoice(scelta->obiettivo);
        obiettivoPremuto(scelta->obiettivo);
    }
    m_livelli->markChoice(scelta->livello);
    livelloPremuto(scelta->livello);
    m_sessione.esercitazione.impostaPiano(scelta->piano);
    m_sessione.alunnoRipasso = scelta->alunno;
    apriOperativo();
}

void frmInizio::apriResoconto()
{
    if (m_resoconto) {
        bringMaximizedToFront(m_resoconto);
        return;
    }
    m_resoconto = new FrmStampaEsercizio(m_sessione, m_services, m_operativo);
    connect(m_resoconto, &FrmStampaEsercizio::fineSessioneRichiesta, this, &frmInizio::chiudiProgramma);
    m_resoconto->apri();
}

void frmInizio::apriStampaSchede()
{
    if (!m_tendineAperte)
        return;
    if (m_stampaSchede) {
        bringMaximizedToFront(m_stampaSchede);
        return;
    }
    m_stampaSchede = new FrmStampaSchede(m_sessione, *m_schede, m_services, this);
    m_stampaSchede->apri();
}

void frmInizio::apriValutazione()
{
    FrmValutazione valutazione(this);
    valutazione.apri();
}

void frmInizio::apriEsempi()
{
    frmEsempi esempi(this);
    esempi.apri();
}

void frmInizio::apriAutore()
{
    frmAutore autore(this);
    autore.apri();
}

void frmInizio::apriRegistro()
{
    if (m_registro) {
        bringMaximizedToFront(m_registro);
        return;
    }
    if (m_services.apriRegistroDiClasse)
        m_registro = m_services.apriRegistroDiClasse(this);
}

void frmInizio::chiudiProgramma()
{
    m_sessione.fineProgramma = true;
    // The other screens first, each once; the main screen last, whose closing writes the settings.
    QList<QPointer<QWidget>> finestre;
    const QWidgetList tutte = QApplication::topLevelWidgets();
    for (QWidget *w : tutte) {
        const Qt::WindowType tipo = w->windowType();
        if (w != this && w->isVisible() && (tipo == Qt::Window || tipo == Qt::Dialog))
            finestre.append(w);
    }
    for (const QPointer<QWidget> &w : std::as_const(finestre)) {
        if (!w || !w->isVisible() || m_inChiusura.contains(w))
            continue;
        m_inChiusura.insert(w);
        w->close();
    }
    if (!m_inChiusura.contains(this)) {
        m_inChiusura.insert(this);
        close();
    }
}

void frmInizio::closeEvent(QCloseEvent *event)
{
    m_inChiusura.insert(this);
    salvaImpostazioni(m_sessione.config);
    chiudiProgramma();
    event->accept();
}
