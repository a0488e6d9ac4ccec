#include "results/frmattestato.h"

#include "model/sessione.h"
#include "platform/messages.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "platform/windows.h"
#include "results/stampaesercizi.h"
#include "widgets/accessibilita.h"
#include "widgets/aspetto.h"
#include "widgets/schermate.h"
#include "widgets/selectionbutton.h"

#include <QFrame>
#include <QPainter>

namespace {
constexpr int larghezzaProgetto = 11940;
constexpr int altezzaProgetto = 8820;

} // namespace

// Picture1: shows the persistent image of the certificate over its background.
class AreaAttestato : public QWidget
{
public:
    explicit AreaAttestato(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("Picture1"));
        setBackgroundColour(this, colori::azzurroChiaro);
        QFont iniziale(QStringLiteral("MS Sans Serif"));
        iniziale.setStyleHint(QFont::SansSerif);
        iniziale.setPointSizeF(8.25);
        iniziale.setBold(true);
        setFont(iniziale);
        accessibilita::presentaCome(this, accessibilita::Ruolo::Immagine);
    }

    // The picture and its lines: a screen reader reads the first as its name
    // and all of them as its description.
    void mostra(const QImage *immagine, const QStringList &righe)
    {
        m_immagine = immagine;
        setAccessibleName(righe.value(0));
        setAccessibleDescription(righe.join(QLatin1Char('\n')));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_immagine)
            return;
        QPainter pittore(this);
        pittore.drawImage(QPoint(0, 0), *m_immagine);
    }

private:
    const QImage *m_immagine = nullptr;
};

FrmAttestato::FrmAttestato(Sessione &sessione, Services &services, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_sessione(sessione)
    , m_services(services)
    , m_data(services.clock.shortDate())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Form1"));
    // The title stays as designed; a screen reader names the window for what it shows.
    setAccessibleName(QStringLiteral("Attestato di merito"));
    accessibilita::presentaCome(this, accessibilita::Ruolo::Finestra);
    setBackgroundColour(this, colori::rosa);
    dimensioneDiProgetto(this, larghezzaProgetto, altezzaProgetto);

    m_picture1 = new AreaAttestato(this);
    placeTwips(m_picture1, 3825, 525, 3750, 5205);

    auto *frame4 = new QFrame(this);
    frame4->setObjectName(QStringLiteral("Frame4"));
    frame4->setFrameShape(QFrame::NoFrame);
    setBackgroundColour(frame4, colori::rosa);
    placeTwips(frame4, 2760, 5955, 5184, 2070);

    // No focus colouring on this screen.
    m_option5 = new SelectionGroup(this, 0);
    struct Pulsante
    {
        const char *testo;
        int left;
        int top;
    };
    const Pulsante pulsanti[] = {
        {"STAMPA L'ATTESTATO", 96, 75},
        {"TORNA ALLA FINESTRA PRECEDENTE", 96, 732},
        {"FINE SESSIONE", 60, 1410},
    };
    const QFont carattere = fontArial(12, true);
    for (int i = 0; i < 3; ++i) {
        auto *pulsante = new SelectionButton(QString::fromUtf8(pulsanti[i].testo), frame4);
        pulsante->setObjectName(QStringLiteral("Option5_%1").arg(i));
        pulsante->setFont(carattere);
        placeTwips(pulsante, pulsanti[i].left, pulsanti[i].top, 5004, 630);
        m_option5->add(pulsante, i);
    }
    connect(m_option5, &SelectionGroup::pressed, this, &FrmAttestato::eseguiScelta);

    m_annunci = new Annunciatore(this);
    m_layout.record(this);

    const StatoEsercitazione &stato = m_sessione.stato;
    m_voto = calcolaVoto(stato.risposteEsatte, stato.operazioniEseguite);
    m_sessione.giudizio = giudizioDelVoto(m_voto);
    if (m_sessione.giudizio == giudizioNonClassificato()) {
        SelectionButton *pulsanteStampa = m_option5->button(0);
        pulsanteStampa->setText(QStringLiteral("ATTESTATO NON STAMPABILE"));
        pulsanteStampa->setEnabled(false);
    }
}

FrmAttestato::~FrmAttestato() = default;

void FrmAttestato::apri()
{
    if (raiseIfShown(this))
        return;
    showMaximizedOnScreen(this);
    activateWindow();
}

QImage FrmAttestato::immagineAttestato() const
{
    return m_disegno ? m_disegno->immagine() : QImage();
}

QList<DisegnoAttestato::Riga> FrmAttestato::righeDisegnate() const
{
    return m_disegno ? m_disegno->righe() : QList<DisegnoAttestato::Riga>();
}

void FrmAttestato::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_layout.apply();
    // A window manager or a compositor gives the window its size only after
    // it shows, and the user may change it: the picture is drawn for each.
    if (isVisible())
        disegnaSeCambiata();
}

void FrmAttestato::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    disegnaSeCambiata();
}

void FrmAttestato::disegnaSeCambiata()
{
    if (!m_disegno || m_disegno->immagine().size() != m_picture1->size())
        disegna();
}

void FrmAttestato::disegna()
{
    m_disegno = std::make_unique<DisegnoAttestato>(m_picture1->size(), colori::azzurroChiaro, m_picture1->font());
    disegnaAttestato(*m_disegno, m_sessione, m_data);
    QStringList righe;
    for (const DisegnoAttestato::Riga &riga : m_disegno->righe()) {
        if (riga.visibile && !riga.testo.trimmed().isEmpty())
            righe << riga.testo.trimmed();
    }
    m_picture1->mostra(&m_disegno->immagine(), righe);
    // The words, grade included, are read once as the certificate first shows:
    // the picture's description is out of a pupil's reach.
    if (!m_letto && !righe.isEmpty()) {
        m_letto = true;
        m_annunci->annuncia(righe.join(QStringLiteral(". ")));
    }
}

void FrmAttestato::eseguiScelta(int index)
{
    switch (index) {
    case 0: stampa(); break;
    case 1: close(); break;
    case 2: Q_EMIT fineSessioneRichiesta(); break;
    default: break;
    }
}

void FrmAttestato::stampa()
{
    if (m_sessione.stato.operazioniEseguite < operazioniMinimePerStampa) {
        m_services.messages.inform(this, messaggioAlmenoDieci());
        m_option5->button(0)->setEnabled(false);
        return;
    }
    // Drawn anew for the paper, at the printer's resolution, the size of the picture on screen.
    printPage(m_services.printers, m_services.messages, this, QStringLiteral("Attestato.pdf"), [&](Printer &printer) {
        stampaAttestato(printer, m_picture1->size(), colori::azzurroChiaro, m_picture1->font(), m_sessione, m_data);
        return true;
    });
}
