#include "results/frmstampaesercizio.h"

#include "model/sessione.h"
#include "platform/messages.h"
#include "platform/printer.h"
#include "platform/registro.h"
#include "platform/services.h"
#include "platform/windows.h"
#include "results/frmattestato.h"
#include "results/stampaesercizi.h"
#include "widgets/accessibilita.h"
#include "widgets/aspetto.h"
#include "widgets/schermate.h"
#include "widgets/selectionbutton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {
constexpr int larghezzaProgetto = 11940;
constexpr int altezzaProgetto = 8595;
constexpr int larghezzaPannelloNome = 6720;
constexpr int altezzaPannelloNome = 4500;
constexpr int lunghezzaMassimaNome = 15;
constexpr int righeElencate = 30;

const QColor sfondoFinestra(255, 255, 128);

// Where LblOp(i) sits: three columns of ten, the third narrow and a little taller spaced.
QRect posizioneLblOp(int i)
{
    if (i <= 10) {
        const int left = i == 6 ? 30 : (i == 8 ? 60 : 45);
        return {left, 450 + 615 * (i - 1), 5145, 600};
    }
    if (i <= 20)
        return {5505, 450 + 615 * (i - 11), 5145, 600};
    return {10350, 450 + 660 * (i - 21), 1440, 600};
}
// A line as a screen reader should say it: the dot leaders and the brackets
// of the time are read aloud one by one, and say nothing.
QString rigaDaLeggere(QString riga)
{
    static const QRegularExpression puntini(QStringLiteral("\\.{2,}"));
    riga.remove(puntini);
    riga.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    return riga.simplified();
}
} // namespace

FrmStampaEsercizio::FrmStampaEsercizio(Sessione &sessione, Services &services, QWidget *opener, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_sessione(sessione)
    , m_services(services)
    , m_opener(opener)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("STAMPA DEGLI ESERCIZI ESEGUITI"));
    accessibilita::presentaCome(this, accessibilita::Ruolo::Finestra);
    setBackgroundColour(this, sfondoFinestra);
    dimensioneDiProgetto(this, larghezzaProgetto, altezzaProgetto);

    QLabel *label5 = etichetta(this, QStringLiteral("Label5"), QStringLiteral("E S E R C I Z I   E S E G U I T I "),
                               carattere(QStringLiteral("Arial"), 15.75, true), colori::rossoScuro,
                               Qt::AlignHCenter | Qt::AlignTop, WhenDisabled::SameColour);
    placeTwips(label5, -90, 0, 10725, 495);
    // Spaced letters are read one by one; a screen reader gets the words.
    label5->setAccessibleName(QStringLiteral("Esercizi eseguiti"));

    // The lines sit in one list that covers the window, so a screen reader
    // reads them one operation a line, in order, not column beside column.
    auto *elenco = new QWidget(this);
    elenco->setObjectName(QStringLiteral("lstOperazioni"));
    elenco->setAttribute(Qt::WA_TransparentForMouseEvents);
    elenco->setAccessibleName(QStringLiteral("Operazioni eseguite"));
    accessibilita::presentaCome(elenco, accessibilita::Ruolo::Elenco);
    placeTwips(elenco, 0, 0, larghezzaProgetto, altezzaProgetto);

    const QFont courier = carattere(QStringLiteral("Courier New"), 9.75, false);
    for (int i = 1; i <= righeElencate; ++i) {
        QLabel *label = etichetta(elenco, QStringLiteral("LblOp_%1").arg(i), QString(), courier, Qt::black,
                                  Qt::AlignLeft | Qt::AlignTop, WhenDisabled::SameColour);
        // A line that does not fit wraps inside the label's fixed box; what is
        // still beyond the box is cut off.
        label->setWordWrap(true);
        const QRect r = posizioneLblOp(i);
        placeTwips(label, r.x(), r.y(), r.width(), r.height());
        accessibilita::presentaCome(label, accessibilita::Ruolo::VoceElenco);
        m_lblOp[i] = label;
    }

    auto *frame1 = new QFrame(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setFrameShape(QFrame::NoFrame);
    setBackgroundColour(frame1, sfondoFinestra);
    placeTwips(frame1, 72, 7305, 11688, 825);

    m_option1 = new SelectionGroup(this);
    const char *didascalie[] = {"E S C I", "SCRIVI IL NOME", "STAMPA", "ATTESTATO"};
    const int sinistre[] = {144, 3048, 5928, 8832};
    const QFont courierGrassetto = carattere(QStringLiteral("Courier New"), 9.75, true);
    for (int i = 0; i < 4; ++i) {
        auto *pulsante = new SelectionButton(QString::fromLatin1(didascalie[i]), frame1);
        pulsante->setObjectName(QStringLiteral("Option1_%1").arg(i));
        pulsante->setFont(courierGrassetto);
        placeTwips(pulsante, sinistre[i], 45, 2796, 720);
        m_option1->add(pulsante, i);
        if (const QString parola = parolaSpaziata(pulsante->text()); !parola.isEmpty())
            pulsante->setAccessibleName(parola);
    }
    connect(m_option1, &SelectionGroup::pressed, this, &FrmStampaEsercizio::eseguiScelta);

    creaPannelloNome();
    m_layout.record(this);

    // Loading: the list as the practice stands now; it is not refreshed later.
    const StatoEsercitazione &stato = m_sessione.stato;
    const int ultima = qMin(stato.operazioniEseguite, righeElencate);
    for (int i = 1; i <= ultima; ++i) {
        m_lblOp[i]->setText(stato.righeOperazioni[i]);
        m_lblOp[i]->setAccessibleName(rigaDaLeggere(stato.righeOperazioni[i]));
    }
}

FrmStampaEsercizio::~FrmStampaEsercizio()
{
    // The certificate outlives this screen; its "FINE SESSIONE" must still end
    // the program although nobody is left to pass the request on.
    if (m_attestato) {
        Sessione *sessione = &m_sessione;
        FrmAttestato *attestato = m_attestato;
        connect(attestato, &FrmAttestato::fineSessioneRichiesta, attestato, [sessione] {
            if (!sessione->fineProgramma)
                QApplication::closeAllWindows();
        });
    }
}

void FrmStampaEsercizio::creaPannelloNome()
{
    m_fraNome = new QFrame(this);
    m_fraNome->setObjectName(QStringLiteral("fraNome"));
    m_fraNome->setFrameShape(QFrame::Box);
    m_fraNome->setFrameShadow(QFrame::Plain);
    m_fraNome->setLineWidth(1);
    setBackgroundColour(m_fraNome, colori::rosa);
    // Designed centred, so the proportional layout keeps it centred.
    placeTwips(m_fraNome, (larghezzaProgetto - larghezzaPannelloNome) / 2, (altezzaProgetto - altezzaPannelloNome) / 2,
               larghezzaPannelloNome, altezzaPannelloNome);

    QLabel *label6 = etichetta(m_fraNome, QStringLiteral("Label6"), QStringLiteral("   IMMETTI   IL  TUO  NOME"),
                               carattere(QStringLiteral("Arial"), 14.25, true), colori::rossoScuro, Qt::AlignCenter,
                               WhenDisabled::SameColour);
    placeTwips(label6, 720, 195, 4950, 465);

    m_txtNome = new QLineEdit(m_fraNome);
    m_txtNome->setObjectName(QStringLiteral("txtNome"));
    m_txtNome->setMaxLength(lunghezzaMassimaNome);
    m_txtNome->setAlignment(Qt::AlignCenter);
    m_txtNome->setFont(carattere(QStringLiteral("Arial"), 21.75, true));
    {
        QPalette palette = m_txtNome->palette();
        palette.setColor(QPalette::Text, colori::rossoScuro);
        palette.setColor(QPalette::Base, colori::rosa);
        m_txtNome->setPalette(palette);
    }
    placeTwips(m_txtNome, 225, 885, 5940, 690);
    // The caption names the box for a screen reader.
    label6->setBuddy(m_txtNome);
    // Enter confirms the name, as "AVANTI" does.
    connect(m_txtNome, &QLineEdit::returnPressed, this, &FrmStampaEsercizio::avanti);

    const QFont courier = carattere(QStringLiteral("Courier New"), 12, false);
    QLabel *label4 = etichetta(m_fraNome, QStringLiteral("Label4"),
                               QStringLiteral("Il nome viene troncato automaticamente alla 15a lettera"), courier,
                               Qt::black, Qt::AlignCenter, WhenDisabled::SameColour);
    label4->setWordWrap(true);
    placeTwips(label4, 285, 1740, 5925, 630);

    QLabel *label9 = etichetta(m_fraNome, QStringLiteral("Label9"), QStringLiteral("Presta attenzione all'ortografia"),
                               courier, Qt::black, Qt::AlignCenter, WhenDisabled::SameColour);
    label9->setWordWrap(true);
    placeTwips(label9, 270, 2400, 5925, 450);

    m_cmdAvanti = new QPushButton(QStringLiteral("AVANTI"), m_fraNome);
    m_cmdAvanti->setObjectName(QStringLiteral("cmdAvanti"));
    // Enter presses it, as Space does.
    m_cmdAvanti->setAutoDefault(true);
    m_cmdAvanti->setFont(carattere(QStringLiteral("Arial"), 21.75, true));
    m_cmdAvanti->setCursor(Qt::PointingHandCursor);
    m_cmdAvanti->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(255,128,255); }"));
    placeTwips(m_cmdAvanti, 1980, 3120, 2700, 930);
    connect(m_cmdAvanti, &QPushButton::clicked, this, &FrmStampaEsercizio::avanti);

    m_fraNome->hide();
}

void FrmStampaEsercizio::apri()
{
    if (raiseIfShown(this))
        return;
    showMaximizedOnScreen(this);
    activateWindow();
    for (int i = 0; i < 4; ++i)
        m_option1->button(i)->setEnabled(true);
    m_option1->button(0)->setFocus(Qt::OtherFocusReason);
}

void FrmStampaEsercizio::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_layout.apply();
    if (m_fraNome->isVisible())
        centraPannelloNome();
}

void FrmStampaEsercizio::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (!m_sessione.fineProgramma)
        riportaChiHaAperto(m_opener);
}

void FrmStampaEsercizio::eseguiScelta(int index)
{
    switch (index) {
    case 0:
        for (int k = 1; k <= 3; ++k)
            m_sessione.stato.righeEsercizi[k].clear();
        close();
        break;
    case 1: apriPannelloNome(); break;
    case 2:
        if (m_sessione.stato.operazioniEseguite >= operazioniMinimePerStampa)
            stampaEsercizi();
        else
            m_services.messages.inform(this, messaggioAlmenoDieci());
        break;
    case 3: apriAttestato(); break;
    default: break;
    }
}

void FrmStampaEsercizio::centraPannelloNome()
{
    m_fraNome->move((width() - m_fraNome->width()) / 2, (height() - m_fraNome->height()) / 2);
}

void FrmStampaEsercizio::apriPannelloNome()
{
    centraPannelloNome();
    m_fraNome->show();
    m_fraNome->raise();
    m_txtNome->setFocus(Qt::OtherFocusReason);
}

void FrmStampaEsercizio::avanti()
{
    m_fraNome->hide();
    m_option1->button(2)->setFocus(Qt::OtherFocusReason);
    m_sessione.nomeAlunno = m_txtNome->text();
    // The name goes with the practice just done, and that one only: the
    // register has it already, or takes it with the practice when it is written.
    const QString &id = m_sessione.idEsercitazione;
    if (id.isEmpty() || normalizzaNome(m_sessione.nomeAlunno).isEmpty())
        return;
    m_sessione.nomeEsercitazione = m_sessione.nomeAlunno;
    if (m_services.registro)
        m_services.registro->assegnaNome(id, m_sessione.nomeAlunno);
}

void FrmStampaEsercizio::stampaEsercizi()
{
    printPage(
        m_services.printers, m_services.messages, this, QStringLiteral("Esercizi eseguiti.pdf"),
        [this](Printer &printer) {
            if (::stampaEsercizi(printer, m_sessione.stato, m_sessione.nomeAlunno, m_services.clock.shortDateTime()))
                return true;
            m_services.messages.inform(this, messaggioMancaCourier());
            return false;
        });
}

void FrmStampaEsercizio::apriAttestato()
{
    if (m_attestato) {
        m_attestato->apri();
        return;
    }
    // There is one certificate screen at a time: one left open by an earlier
    // report is brought to the front, as it would be from the report that opened it.
    const auto finestre = QApplication::topLevelWidgets();
    for (QWidget *finestra : finestre) {
        if (auto *aperto = qobject_cast<FrmAttestato *>(finestra); aperto && aperto->isVisible()) {
            m_attestato = aperto;
            break;
        }
    }
    if (m_attestato)
        disconnect(m_attestato, &FrmAttestato::fineSessioneRichiesta, nullptr, nullptr);
    else
        m_attestato = new FrmAttestato(m_sessione, m_services);
    connect(m_attestato, &FrmAttestato::fineSessioneRichiesta, this, &FrmStampaEsercizio::fineSessioneRichiesta);
    // Leaving the certificate puts this screen in front again.
    connect(m_attestato, &QObject::destroyed, this, [this] {
        if (!m_sessione.fineProgramma && isVisible()) {
            raise();
            activateWindow();
        }
    });
    m_attestato->apri();
}
