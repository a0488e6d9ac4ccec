#include "practice/frmoperativo.h"

#include "model/sessione.h"
#include "model/testi.h"
#include "model/valutazione.h"
#include "platform/services.h"
#include "platform/windows.h"
#include "practice/avvisi.h"
#include "practice/progetto.h"
#include "practice/righe.h"
#include "practice/statistiche.h"
#include "practice/tastierini.h"
#include "widgets/accessibilita.h"
#include "widgets/aspetto.h"
#include "widgets/schermate.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>

namespace {
// Resize events closer together than this belong to one gesture (opening
// maximized, dragging a border) and present one operation between them.
constexpr double durataGesto = 0.5;
} // namespace

FrmOperativo::FrmOperativo(Sessione &sessione, Services &services, QWidget *opener, QWidget *parent)
    : QMainWindow(parent)
    , m_sessione(sessione)
    , m_esercitazione(sessione.esercitazione)
    , m_services(services)
    , m_opener(opener)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FrmOperativo"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colori::salmone);
    setPalette(palette);

    creaControlli();
    collega();
    m_esercitazione.inizia();
}

FrmOperativo::~FrmOperativo()
{
    m_sfondo->removeEventFilter(this);
}

void FrmOperativo::apri()
{
    showMaximizedOnScreen(this);
    raise();
    activateWindow();
}

void FrmOperativo::creaControlli()
{
    using progetto::etichetta;
    m_sfondo = new QWidget;
    m_sfondo->setObjectName(QStringLiteral("sfondo"));
    m_sfondo->resize(twipsToPixels(progetto::larghezza), twipsToPixels(progetto::altezza));
    setBackgroundColour(m_sfondo, colori::salmone);

    const Configurazione &config = m_sessione.config;
    const Qt::Alignment sinistra = Qt::AlignLeft | Qt::AlignVCenter;
    etichetta(m_sfondo, "Label1_1", QStringLiteral("   OPERAZIONE:") + QStringLiteral("    ") + config.nomeOperazione,
              15, 45, 11670, 480, 18, colori::rosso, sinistra);
    etichetta(m_sfondo, "Label1_0", QStringLiteral("   ") + config.riepilogoObiettivo, 15, 510, 11670, 495, 18,
              colori::rosso, sinistra);
    etichetta(m_sfondo, "Label2", QStringLiteral("   ") + config.riepilogoLivello, 15, 990, 11670, 495, 18,
              colori::rosso, sinistra);

    // Creation order is stacking order: the number row in front of the sign
    // row, the number keypad in front of the other panels.
    m_segni = new RigaSegni(m_sfondo);
    m_numeri = new RigaNumeri(m_sfondo);
    m_rigaDavanti = m_numeri;
    m_lblEsito = etichetta(m_sfondo, "LblEsito", QStringLiteral("5"), 195, 5070, 4290, 1320, 72, colori::rosso);
    m_lblRiferimento = progetto::riferimento(m_sfondo, QStringLiteral("lblRiferimento"), progetto::leftRiferimento,
                                             progetto::topRiferimento, 255, 255);
    m_aiuto = new PannelloAiuto(m_sfondo);
    m_intervento = new PannelloIntervento(m_sfondo);
    m_avviso = new PannelloAvviso(m_sfondo);
    m_ridotto = new TastierinoRidotto(m_sfondo);
    m_tastierino = new Tastierino(m_sfondo);
    m_statistiche = new Statistiche(m_sfondo);
    m_statistiche->commutaConClic(m_sfondo, m_lblEsito);
    m_statistiche->commutaConTasto(this);

    m_layout.record(m_sfondo);
    m_numeri->escludiDa(m_layout);
    m_segni->escludiDa(m_layout);

    // What appears without the focus moving there is announced.
    m_annunci = new Annunciatore(m_sfondo);
    m_numeri->annunciaCon(m_annunci, m_numeri);
    m_segni->annunciaCon(m_annunci, m_numeri);
    m_statistiche->annunciaCon(m_annunci);
    m_pannelli = std::make_unique<PannelliSovrapposti>(m_annunci, m_lblRiferimento);
    for (Riquadro *r : std::initializer_list<Riquadro *>{m_aiuto, m_intervento, m_avviso, m_ridotto, m_tastierino})
        m_pannelli->aggiungi(r);

    setCentralWidget(m_sfondo);
    m_sfondo->installEventFilter(this);

    m_mnuVisualizza = menuBar()->addAction(QStringLiteral("Visualizza operazioni eseguite"));
    m_mnuVisualizza->setObjectName(QStringLiteral("mnuVisualizza"));
    connect(m_mnuVisualizza, &QAction::triggered, this, &FrmOperativo::resocontoRichiesto);
    accessibilita::menuConF10(this);

    setWindowTitle(config.nomeOperazione);

    // Until the first operation: only the digits of the number keypad, which
    // the first operation keeps as they are.
    m_pannelli->mostra(m_tastierino, [this] {
        m_tastierino->iniziale();
        m_tastierino->abilitaComandi(false);
    });
    mostraCroci(false);
    m_pannelli->allinea(m_lblRiferimento->pos());
    collocaRighe();
}

void FrmOperativo::collega()
{
    Esercitazione *e = &m_esercitazione;
    connect(e, &Esercitazione::faseCambiata, this, &FrmOperativo::mostraFase);
    connect(e, &Esercitazione::rigaSvuotata, this, &FrmOperativo::svuotaRiga);
    connect(e, &Esercitazione::operazionePresentata, this, &FrmOperativo::mostraOperazione);
    connect(e, &Esercitazione::rispostaCambiata, this, &FrmOperativo::aggiornaRisposta);
    connect(e, &Esercitazione::verificata, this, &FrmOperativo::mostraVerdetto);
    connect(e, &Esercitazione::soluzioneMostrata, this, &FrmOperativo::mostraCorrezioni);
    connect(e, &Esercitazione::aiutoRifiutato, this, &FrmOperativo::dopoIlRifiuto);
    connect(e, &Esercitazione::ricominciata, m_statistiche, &Statistiche::svuota);

    const Clock &clock = m_services.clock;
    connect(m_tastierino, &Tastierino::cifra, e, &Esercitazione::cifra);
    connect(m_tastierino, &Tastierino::cancella, e, &Esercitazione::cancella);
    connect(m_tastierino, &Tastierino::verifica, this, [e, &clock] { e->verifica(clock); });
    connect(m_tastierino, &Tastierino::avanti, this, &FrmOperativo::prossimaOperazione);
    connect(m_tastierino, &Tastierino::esci, this, &QWidget::close);
    connect(m_ridotto, &TastierinoRidotto::segnoScelto, e, &Esercitazione::scegliSegno);
    connect(m_ridotto, &TastierinoRidotto::verifica, this, [e, &clock] { e->verifica(clock); });
    connect(m_ridotto, &TastierinoRidotto::avanti, this, &FrmOperativo::prossimaOperazione);
    connect(m_ridotto, &TastierinoRidotto::esci, this, &QWidget::close);
    connect(m_aiuto, &PannelloAiuto::si, this, &FrmOperativo::SiSi);
    connect(m_aiuto, &PannelloAiuto::no, this, &FrmOperativo::NoNo);
    connect(m_intervento, &PannelloIntervento::ok, this, &FrmOperativo::SiSi);
    connect(m_avviso, &PannelloAvviso::visualizza, this, &FrmOperativo::resocontoRichiesto);
    connect(m_avviso, &PannelloAvviso::ricomincia, this,
            [this] { m_esercitazione.ricomincia(m_services.random, m_services.clock); });
}

// ---------------------------------------------------------------- flow

void FrmOperativo::ridimensionato()
{
    m_layout.apply();
    m_pannelli->allinea(m_lblRiferimento->pos());
    collocaRighe();
    if (nuovoGestoRidimensionamento())
        prossimaOperazione();
}

bool FrmOperativo::nuovoGestoRidimensionamento()
{
    // On the wall clock, midnight or a clock set by hand would split or join gestures.
    const double adesso = m_services.clock.monotonicSeconds();
    const bool nuovo = !m_ultimoRidimensionamento || adesso - *m_ultimoRidimensionamento >= durataGesto;
    m_ultimoRidimensionamento = adesso;
    return nuovo;
}

void FrmOperativo::prossimaOperazione()
{
    m_esercitazione.prossima(m_services.random, m_services.clock);
}

void FrmOperativo::collocaRighe()
{
    const double scala = double(m_sfondo->width()) / twipsToPixels(progetto::larghezza);
    m_numeri->colloca(scala);
    m_segni->colloca(scala);
}

void FrmOperativo::VisualizzaAdd()
{
    m_esercitazione.presenta(Operazione::Addizione, m_services.random, m_services.clock);
}

void FrmOperativo::VisualizzaSot()
{
    m_esercitazione.presenta(Operazione::Sottrazione, m_services.random, m_services.clock);
}

void FrmOperativo::VisualizzaMol()
{
    m_esercitazione.presenta(Operazione::Moltiplicazione, m_services.random, m_services.clock);
}

void FrmOperativo::VisualizzaDiv()
{
    m_esercitazione.presenta(Operazione::Divisione, m_services.random, m_services.clock);
}

void FrmOperativo::SiSi()
{
    m_esercitazione.mostraSoluzione(m_services.clock);
}

void FrmOperativo::NoNo()
{
    m_esercitazione.rifiutaAiuto();
}

// ---------------------------------------------------------------- what the flow tells

// Which panel is in front, and where the focus goes, for each phase.
void FrmOperativo::mostraFase(Esercitazione::Fase fase)
{
    using Fase = Esercitazione::Fase;
    const bool segni = m_esercitazione.rigaSegni();
    RigaOperazione *riga = segni ? static_cast<RigaOperazione *>(m_segni) : m_numeri;
    const Fase prima = m_faseMostrata;
    m_faseMostrata = fase;
    switch (fase) {
    case Fase::Attesa: break;
    case Fase::Risposta:
        // A new operation brings its row to the front; a retry keeps it there.
        if (prima != Fase::AiutoOfferto)
            portaDavanti(riga);
        if (segni)
            m_pannelli->mostra(m_ridotto, [this] { m_ridotto->prepara(); });
        else
            m_pannelli->mostra(m_tastierino, [this] { m_tastierino->prepara(); });
        break;
    case Fase::AiutoOfferto:
        // A notification would come after the focus lands on "No"; the
        // panel's name is read as the focus enters it, before the choice.
        m_annunci->annuncia(QString(), m_lblEsito);
        m_aiuto->chiediDopo(m_lblEsito->text());
        m_pannelli->mostra(m_aiuto, [this] { m_aiuto->focusSuNo(); });
        break;
    case Fase::Intervento: m_pannelli->mostra(m_intervento, [this] { m_intervento->focusSuOK(); }); break;
    case Fase::Esatta:
    case Fase::SoluzioneMostrata:
        // Only "Avanti" and "Esco" are left.
        if (fase == Fase::Esatta)
            portaDavanti(riga);
        if (segni)
            m_pannelli->mostra(m_ridotto, [this] { m_ridotto->chiudi(); });
        else
            m_pannelli->mostra(m_tastierino, [this] { m_tastierino->chiudi(); });
        // After the solution, read over the focus, the pupil hears what comes next.
        if (fase == Fase::SoluzioneMostrata)
            m_annunci->annuncia(progetto::dopoLaSoluzione, this);
        break;
    case Fase::Finita:
        // No choice has the focus: the pupil's Enter meant for "Avanti" would
        // open the report before the notice is read. Tab finds the choices.
        m_pannelli->mostra(m_avviso);
        if (QWidget *fuoco = focusWidget())
            fuoco->clearFocus();
        break;
    }
}

void FrmOperativo::svuotaRiga(int presentatePrima)
{
    m_numeri->mostraCorrezione(QString());
    m_segni->mostraCorrezione(QString());
    mostraNascosto(m_numeri, progetto::interrogativo);
    mostraNascosto(m_segni, progetto::interrogativo);
    mostraEsito(QString());
    m_statistiche->svuotaTempoParziale();
    m_statistiche->mostraOperazioni(N(presentatePrima));
    mostraCroci(false);
}

void FrmOperativo::mostraOperazione(const Presentazione &p)
{
    if (p.rigaSegni())
        m_segni->mostra(p);
    else
        m_numeri->mostra(p);
    collocaRighe();
    leggiRiga();
}

void FrmOperativo::aggiornaRisposta(const QString &mostrata)
{
    mostraNascosto(m_esercitazione.rigaSegni() ? static_cast<RigaOperazione *>(m_segni) : m_numeri, mostrata);
}

void FrmOperativo::mostraVerdetto(Esercitazione::Esito esito)
{
    const StatoEsercitazione &stato = m_esercitazione.stato();
    if (esito == Esercitazione::Esito::Esatto) {
        mostraEsito(QStringLiteral("Esatto"));
        m_statistiche->mostraEsatte(N(stato.risposteEsatte));
        aggiornaTempi();
    } else {
        mostraEsito(QStringLiteral("Errato"));
        mostraCroci(true);
        m_statistiche->mostraErrate(N(stato.risposteErrate));
    }
}

void FrmOperativo::mostraCorrezioni(const QString &soluzione)
{
    aggiornaTempi();
    m_numeri->mostraCorrezione(soluzione);
    m_segni->mostraCorrezione(soluzione);
    // The solution is read as the row it completes.
    leggiRiga(soluzione);
    mostraEsito(QString());
}

void FrmOperativo::dopoIlRifiuto(bool intervento)
{
    mostraEsito(QString());
    if (intervento)
        return;
    mostraCroci(false);
    mostraNascosto(m_numeri, progetto::interrogativo);
    mostraNascosto(m_segni, progetto::interrogativo);
}

// The hidden place of a row; on the number row "Cancella" and "Verifica"
// follow whether there is an answer to clear and check.
void FrmOperativo::mostraNascosto(RigaOperazione *riga, const QString &testo)
{
    riga->mostraRisposta(testo);
    if (riga == m_numeri)
        m_tastierino->abilitaComandi(m_esercitazione.puoVerificare() && !m_esercitazione.rigaSegni());
    else if (m_esercitazione.puoVerificare() && m_esercitazione.rigaSegni())
        m_ridotto->abilitaVerifica();
    leggiRiga();
}

void FrmOperativo::portaDavanti(RigaOperazione *riga)
{
    if (riga == m_segni)
        m_segni->setEnabled(true);
    riga->raise();
    m_rigaDavanti = riga;
}

// The row in front as one sentence: the name a screen reader reads for it, and
// an announcement. The row behind goes without a name.
void FrmOperativo::leggiRiga(const QString &soluzione)
{
    if (!m_rigaDavanti->presentata())
        return;
    m_rigaDavanti->leggi(!soluzione.isEmpty() ? soluzione : m_esercitazione.rispostaMostrata());
    (m_rigaDavanti == m_numeri ? static_cast<RigaOperazione *>(m_segni) : m_numeri)->setAccessibleName(QString());
}

void FrmOperativo::mostraEsito(const QString &esito)
{
    m_lblEsito->setText(esito);
    m_annunci->annuncia(esito, m_lblEsito);
}

void FrmOperativo::mostraCroci(bool visibili)
{
    m_numeri->mostraCroce(visibili);
    m_segni->mostraCroce(visibili);
}

void FrmOperativo::aggiornaTempi()
{
    const StatoEsercitazione &stato = m_esercitazione.stato();
    m_statistiche->mostraTempi(testoTempoParziale(stato), testoTempoTotale(stato));
}

QWidget *FrmOperativo::riquadroUsabile() const
{
    return m_pannelli->usabile();
}

QWidget *FrmOperativo::rigaInPrimoPiano() const
{
    return m_rigaDavanti;
}

// ---------------------------------------------------------------- events

bool FrmOperativo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_sfondo)
        return QMainWindow::eventFilter(watched, event);
    if (event->type() == QEvent::Resize)
        ridimensionato();
    return QMainWindow::eventFilter(watched, event);
}

void FrmOperativo::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Normally the layout pass of opening has presented operation 1 already;
    // a window shown at exactly its old size gets no resize, so do it here.
    if (!m_ultimoRidimensionamento)
        ridimensionato();
}

void FrmOperativo::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    // The session's flow outlives this window; a window being deleted shows nothing more.
    m_esercitazione.disconnect(this);
    m_esercitazione.lascia();
    if (!m_sessione.fineProgramma)
        riportaChiHaAperto(m_opener);
}

void FrmOperativo::keyPressEvent(QKeyEvent *event)
{
    // A held key acts once, as a held mouse button does.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    if (Riquadro *usabile = m_pannelli->usabile(); usabile && usabile->premiTastoFisico(*event)) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}
