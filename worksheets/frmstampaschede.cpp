/*
 * Builds and runs the worksheet window, placing every control at fixed twip coordinates and moving
 * the user through the choices in stages. Pressing an objective writes it into the shared
 * configuration and enables the levels. Pressing a level writes the range, draws a sheet and
 * enables the pupils' frame. Showing the pupils' sheet draws all 60 lines again, fills the grid
 * and the print buffer, and enables the teachers' frame, which shows the teachers' lines of that
 * same draw. The print buttons stay hidden until their show button takes the focus, which the
 * window watches through its own event filter.
 */
#include "worksheets/frmstampaschede.h"

#include "model/sessione.h"
#include "platform/messages.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "platform/windows.h"
#include "widgets/aspetto.h"
#include "widgets/forme.h"
#include "widgets/schermate.h"
#include "widgets/selectionbutton.h"
#include "worksheets/schede.h"
#include "worksheets/stampascheda.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

const QColor testoRighe(128, 0, 0);
const QColor sfondoCancella(192, 192, 192);

// Twip positions for the line grid: three column lefts and two block tops. The last two arrays
// hold the tops of the three objective slots and the four level slots.
constexpr int sinistraColonne[3] = {285, 4260, 8175};
constexpr int altoBlocchi[2] = {1125, 3435};
constexpr int altoObiettivi[3] = {810, 1350, 1890};
constexpr int altoLivelli[4] = {300, 840, 1365, 1890};

QGroupBox *cornice(QWidget *genitore, const QString &nome, const QString &titolo)
{
    auto *frame = new QGroupBox(titolo, genitore);
    frame->setObjectName(nome);
    frame->setFont(carattere(QStringLiteral("Arial"), 8.25, true));
    setBackgroundColour(frame, colori::gialloChiaro);
    return frame;
}

QPushButton *pulsante(QWidget *genitore, const QString &nome, const QString &testo, const QFont &font)
{
    auto *button = new QPushButton(testo, genitore);
    button->setObjectName(nome);
    button->setFont(font);
    // Enter presses the focused button, as Space does.
    button->setAutoDefault(true);
    return button;
}

} // namespace

FrmStampaSchede::FrmStampaSchede(Sessione &sessione, StatoSchede &schede, Services &services, QWidget *opener,
                                 QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_sessione(sessione)
    , m_schede(schede)
    , m_services(services)
    , m_opener(opener)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FrmStampaSchede"));
    costruisci();
}

void FrmStampaSchede::costruisci()
{
    dimensioneDiProgetto(this, 11940, 8595);
    setBackgroundColour(this, colori::salmone);

    m_label1 = etichetta(this, QStringLiteral("Label1"), QString(), carattere(QStringLiteral("Arial"), 12, false),
                         colori::blu, Qt::AlignLeft | Qt::AlignVCenter, WhenDisabled::SameColour);
    placeTwips(m_label1, 90, 165, 6810, 435);
    // Objective and level together are longer than the label on most
    // displays: the label is tall enough for a second line at the designed size.
    m_label1->setWordWrap(true);

    const QFont fontRighe = carattere(QStringLiteral("Courier New"), 9.75, true);
    // Lines fill ten rows per column, three columns per block and two blocks. For n = 1: column 0,
    // block 0, top 1125. For n = 35: column (34/10)%3 = 0, block 34/30 = 1, top 3435 + 210*4 =
    // 4275. The arrays therefore place at most 60 lines.
    for (int n = 1; n <= righePerScheda; ++n) {
        QLabel *riga = etichetta(this, QStringLiteral("LblOp_%1").arg(n), QString(), fontRighe, testoRighe,
                                 Qt::AlignLeft | Qt::AlignVCenter, WhenDisabled::SameColour);
        setBackgroundColour(riga, colori::salmone);
        const int colonna = ((n - 1) / 10) % 3;
        const int blocco = (n - 1) / 30;
        placeTwips(riga, sinistraColonne[colonna], altoBlocchi[blocco] + 210 * ((n - 1) % 10), 3510, 225);
        m_righe.append(riga);
    }

    const QFont fontScelte = carattere(QStringLiteral("Arial"), 12, true);

    m_frame1 = cornice(this, QStringLiteral("Frame1"), QStringLiteral("OBIETTIVI 1"));
    placeTwips(m_frame1, 45, 5850, 3495, 2505);
    // Above the buttons, and before them when Tab goes through the frame.
    m_cambiaObiettivi = new ClickLabel(QStringLiteral("Clicca per cambiare gli obiettivi"), m_frame1);
    m_cambiaObiettivi->setObjectName(QStringLiteral("lblCambiaObSchede"));
    m_cambiaObiettivi->setFont(carattere(QStringLiteral("Arial"), 8.25, true));
    m_cambiaObiettivi->setAlignment(Qt::AlignCenter);
    setTextColour(m_cambiaObiettivi, colori::rosso, WhenDisabled::SameColour);
    m_cambiaObiettivi->setCursor(Qt::PointingHandCursor);
    placeTwips(m_cambiaObiettivi, 75, 210, 3045, 525);
    connect(m_cambiaObiettivi, &ClickLabel::clicked, this, &FrmStampaSchede::cambiaGruppoObiettivi);
    // Reactions 0 means focus leaves the button colours alone, unlike the default FocusColours.
    m_obiettivi = new SelectionGroup(this, 0);
    for (int k = 0; k < int(obiettiviSchede.size()); ++k) {
        auto *button = new SelectionButton(QString::fromUtf8(obiettiviSchede[k].didascalia), m_frame1);
        button->setObjectName(QStringLiteral("Option1_%1").arg(k));
        button->setFont(fontScelte);
        // k % 3 puts objective 3 in objective 0's place, 4 in 1's and 5 in 2's.
        // mostraGruppoObiettivi shows only one of the two trios.
        placeTwips(button, 90, altoObiettivi[k % 3], 3045, 525);
        m_obiettivi->add(button, k);
        QLabel *marker = etichetta(m_frame1, QStringLiteral("Label9_%1").arg(k), QString(), QFont(), QColor(),
                                   Qt::AlignLeft | Qt::AlignVCenter);
        placeTwips(marker, 3180, altoObiettivi[k % 3], 240, 525);
        m_obiettivi->setMarker(k, marker);
    }

    m_frame2 = cornice(this, QStringLiteral("Frame2"), QStringLiteral("LIVELLI"));
    placeTwips(m_frame2, 3555, 5835, 2715, 2505);
    m_livelli = new SelectionGroup(this, 0);
    for (int k = 0; k < int(livelliSchede.size()); ++k) {
        auto *button = new SelectionButton(QString::fromUtf8(livelliSchede[k].didascalia), m_frame2);
        button->setObjectName(QStringLiteral("Option2_%1").arg(k));
        button->setFont(fontScelte);
        placeTwips(button, 60, altoLivelli[k], 2265, 510);
        m_livelli->add(button, k);
        QLabel *marker = etichetta(m_frame2, QStringLiteral("Label10_%1").arg(k), QString(), QFont(), QColor(),
                                   Qt::AlignLeft | Qt::AlignVCenter);
        placeTwips(marker, 2370, altoLivelli[k], 240, 510);
        m_livelli->setMarker(k, marker);
    }
    // The level shows its choice only once the sheet is generated: the handler marks it.
    m_livelli->setChoiceGroup(false);

    const QFont fontSchede = carattere(QStringLiteral("Arial"), 8.25, false);
    m_frame3 = cornice(this, QStringLiteral("Frame3"), QStringLiteral("ALUNNI"));
    placeTwips(m_frame3, 6300, 5835, 2745, 2505);
    m_schedaAlunni =
        pulsante(m_frame3, QStringLiteral("CmdSchedaAlunni"), QStringLiteral("VISUALIZZA SCHEDA ALUNNI"), fontSchede);
    placeTwips(m_schedaAlunni, 75, 330, 2580, 510);
    m_stampaAlunni =
        pulsante(m_frame3, QStringLiteral("CmdStampaAlunni"), QStringLiteral("STAMPA SCHEDA "), fontSchede);
    placeTwips(m_stampaAlunni, 75, 855, 2580, 510);

    m_frame4 = cornice(this, QStringLiteral("Frame4"), QStringLiteral("DOCENTI"));
    placeTwips(m_frame4, 9075, 5835, 2745, 2475);
    m_schedaDocenti =
        pulsante(m_frame4, QStringLiteral("CmdSchedaDocenti"), QStringLiteral("VISUALIZZA SCHEDA DOCENTI"), fontSchede);
    placeTwips(m_schedaDocenti, 75, 330, 2580, 510);
    m_stampaDocenti =
        pulsante(m_frame4, QStringLiteral("CmdStampaDocenti"), QStringLiteral("STAMPA SCHEDA"), fontSchede);
    placeTwips(m_stampaDocenti, 75, 855, 2580, 510);

    const QFont fontComandi = carattere(QStringLiteral("Arial"), 12, true);
    m_ricomincia = pulsante(this, QStringLiteral("CmdRicomincia"), QStringLiteral("CANCELLA SCHEDA"), fontComandi);
    setBackgroundColour(m_ricomincia, sfondoCancella);
    placeTwips(m_ricomincia, 6360, 7260, 5400, 540);
    m_esci = pulsante(this, QStringLiteral("Command1"), QStringLiteral("ESCI"), fontComandi);
    placeTwips(m_esci, 6360, 7860, 5400, 540);
    // Both lie over the lower part of the sheet frames, in front of them.
    m_ricomincia->raise();
    m_esci->raise();

    // Starting state: both print buttons are hidden and only the objectives can be used. Each
    // later stage enables the next frame.
    m_stampaAlunni->hide();
    m_stampaDocenti->hide();
    m_frame2->setEnabled(false);
    m_frame3->setEnabled(false);
    m_frame4->setEnabled(false);
    mostraGruppoObiettivi();

    // The window's eventFilter shows the matching print button when either show button takes the
    // focus.
    m_schedaAlunni->installEventFilter(this);
    m_schedaDocenti->installEventFilter(this);

    connect(m_obiettivi, &SelectionGroup::pressed, this, &FrmStampaSchede::premutoObiettivo);
    connect(m_livelli, &SelectionGroup::pressed, this, &FrmStampaSchede::premutoLivello);
    connect(m_schedaAlunni, &QPushButton::clicked, this, &FrmStampaSchede::visualizzaAlunni);
    connect(m_schedaDocenti, &QPushButton::clicked, this, &FrmStampaSchede::visualizzaDocenti);
    // Type 1 prints the pupils' sheet and type 2 the teachers'. stampa uses the type for the file
    // name and for the drawing.
    connect(m_stampaAlunni, &QPushButton::clicked, this, [this] { stampa(1); });
    connect(m_stampaDocenti, &QPushButton::clicked, this, [this] { stampa(2); });
    connect(m_ricomincia, &QPushButton::clicked, this, &FrmStampaSchede::cancellaScheda);
    // Closing goes through closeEvent, and WA_DeleteOnClose then destroys the window.
    connect(m_esci, &QPushButton::clicked, this, &QWidget::close);
}

void FrmStampaSchede::apri()
{
    prepara();
    showMaximizedOnScreen(this);
}

void FrmStampaSchede::prepara()
{
    // This is recorded before the window is shown maximized, so the resize that follows lets
    // resizeEvent apply the layout to the designed places.
    m_layout.record(this);
    // Every opening starts from objective group 1.
    m_schede.gruppoObiettiviSchede = 1;
    mostraGruppoObiettivi();
    setWindowTitle(m_sessione.config.nomeOperazione + QStringLiteral(" - SCHEDE"));
    m_label1->setText(m_sessione.config.testoObiettivo);

    m_schede.numeroRigheScheda = righePerScheda;
    m_schede.tipoStampaScheda = 0;
    // righeStampa is indexed from 1. Clearing it means the print buffer keeps nothing from an
    // earlier opening.
    for (int n = 1; n <= righePerScheda; ++n)
        m_schede.righeStampa[n].clear();
    // Not shown; like every generation it makes the operation kind multiplication.
    generaScheda(m_sessione.config, m_sessione.stato, m_schede, m_services.random, righePerScheda);

    m_frame3->setEnabled(false);
    m_frame4->setEnabled(false);
    // Keyboard users start on the first objective button.
    m_obiettivi->button(0)->setFocus();
}

void FrmStampaSchede::premutoObiettivo(int k)
{
    // The group has already marked button k and raised its marker.
    impostaObiettivoSchede(m_sessione.config, k);
    m_label1->setText(m_sessione.config.testoObiettivo);
    // Disabling both sheet frames keeps a sheet drawn for the earlier objective from being shown
    // or printed until a level is pressed again.
    m_frame2->setEnabled(true);
    m_frame3->setEnabled(false);
    m_frame4->setEnabled(false);
}

void FrmStampaSchede::premutoLivello(int k)
{
    // Clears the previous level's red mark. The markChoice call at the end sets the new mark
    // without raising its marker.
    m_livelli->resetChoice();
    Configurazione &config = m_sessione.config;
    impostaLivelloSchede(config, m_schede, k);
    m_frame3->setEnabled(true);
    // The sheet drawn below is shown to nobody: its answers stay out of reach
    // until "VISUALIZZA SCHEDA ALUNNI" shows it, so the teachers' sheet always
    // answers the pupils' sheet shown last.
    m_frame4->setEnabled(false);
    mettiFuocoSu(m_schedaAlunni, m_stampaAlunni);
    m_label1->setText(config.testoObiettivo + QStringLiteral("   -   ") + config.testoLivello);
    // numeroRigheScheda was set to righePerScheda by prepara.
    generaScheda(config, m_sessione.stato, m_schede, m_services.random, m_schede.numeroRigheScheda);
    m_livelli->markChoice(k, false);
}

void FrmStampaSchede::cambiaGruppoObiettivi()
{
    m_obiettivi->resetChoice();
    m_livelli->resetChoice();
    // The old objective and level no longer apply, so the levels and the pupils' frame stay
    // disabled until an objective is pressed again.
    m_frame2->setEnabled(false);
    m_frame3->setEnabled(false);
    // Cycles between the two groups: 1 becomes 2, and 2 becomes 3, which wraps to 1.
    m_schede.gruppoObiettiviSchede += 1;
    if (m_schede.gruppoObiettiviSchede > 2)
        m_schede.gruppoObiettiviSchede = 1;
    mostraGruppoObiettivi();
}

void FrmStampaSchede::mostraGruppoObiettivi()
{
    const int gruppo = m_schede.gruppoObiettiviSchede;
    m_frame1->setTitle(gruppo == 2 ? QStringLiteral("OBIETTIVI 2") : QStringLiteral("OBIETTIVI 1"));
    // The two groups share their places: only the one in front can be seen and reached.
    const int primo = gruppo == 2 ? 3 : 0;
    for (int k = 0; k < int(obiettiviSchede.size()); ++k) {
        SelectionButton *button = m_obiettivi->button(k);
        const bool davanti = k >= primo && k < primo + 3;
        button->setVisible(davanti);
        if (davanti)
            button->raise();
    }
}

void FrmStampaSchede::visualizzaAlunni()
{
    svuotaGriglia();
    m_frame4->setEnabled(true);
    mettiFuocoSu(m_schedaDocenti, m_stampaDocenti);
    StatoEsercitazione &stato = m_sessione.stato;
    // The loop counts in m_schede.rigaCorrente because the line generator writes to the row it
    // names. Each showing draws all 60 lines afresh, which replaces the teachers' lines too.
    for (m_schede.rigaCorrente = 1; m_schede.rigaCorrente <= righePerScheda; ++m_schede.rigaCorrente) {
        const int n = m_schede.rigaCorrente;
        generaRigaScheda(m_sessione.config, stato, m_schede, m_services.random);
        m_righe[n - 1]->setText(m_schede.righeAlunni[n]);
        // The print buffer follows the grid, so the print button prints the sheet last shown.
        m_schede.righeStampa[n] = m_schede.righeAlunni[n];
    }
}

void FrmStampaSchede::visualizzaDocenti()
{
    svuotaGriglia();
    // There is no new draw here: the teachers' lines are those written by the last pupils' showing
    // or level press.
    for (int n = 1; n <= righePerScheda; ++n) {
        m_righe[n - 1]->setText(m_schede.righeDocenti[n]);
        m_schede.righeStampa[n] = m_schede.righeDocenti[n];
    }
}

void FrmStampaSchede::cancellaScheda()
{
    // The print buttons come back when their show button next takes the focus.
    m_stampaAlunni->hide();
    m_stampaDocenti->hide();
    svuotaGriglia();
}

void FrmStampaSchede::svuotaGriglia()
{
    // std::as_const keeps the range loop from detaching the vector.
    for (QLabel *riga : std::as_const(m_righe))
        riga->clear();
}

void FrmStampaSchede::mettiFuocoSu(QPushButton *scheda, QPushButton *stampa)
{
    scheda->setFocus();
    // The focus reaction shows the print button; a window not yet active gets
    // the focus only later, and the button must be there at once all the same.
    stampa->show();
}

void FrmStampaSchede::stampa(int tipo)
{
    m_schede.tipoStampaScheda = tipo;
    const QString nomePdf = tipo == 1 ? QStringLiteral("Scheda alunni.pdf") : QStringLiteral("Scheda docenti.pdf");
    // The callback returns true only when the page was drawn. On either failure it informs the
    // user and returns false.
    printPage(m_services.printers, m_services.messages, this, nomePdf, [this, tipo](Printer &printer) {
        switch (stampaScheda(printer, m_sessione.config.testoObiettivo, m_schede.righeStampa, tipo)) {
        case EsitoStampaScheda::Disegnata: return true;
        case EsitoStampaScheda::SenzaCourier: m_services.messages.inform(this, messaggioSenzaCourier()); return false;
        case EsitoStampaScheda::IntestazioneFallita:
            m_services.messages.inform(this, printFailedText(printer.errorString()));
            return false;
        }
        // Reached only by a value outside the listed results.
        return false;
    });
}

void FrmStampaSchede::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_layout.apply();
}

void FrmStampaSchede::closeEvent(QCloseEvent *event)
{
    // The close always goes ahead. The opener is brought back only while the program is not
    // ending.
    event->accept();
    if (!m_sessione.fineProgramma)
        riportaChiHaAperto(m_opener);
}

bool FrmStampaSchede::eventFilter(QObject *watched, QEvent *event)
{
    // Only FocusIn matters here. The event is passed on, never consumed, so the button still takes
    // the focus.
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_schedaAlunni)
            m_stampaAlunni->show();
        else if (watched == m_schedaDocenti)
            m_stampaDocenti->show();
    }
    return QWidget::eventFilter(watched, event);
}
