#include "practice/frmoperativo.h"

#include "model/flusso.h"
#include "model/frase.h"
#include "model/generazione.h"
#include "model/sessione.h"
#include "model/testi.h"
#include "model/valutazione.h"
#include "platform/services.h"
#include "platform/windows.h"
#include "practice/linecontrol.h"
#include "widgets/accessibilita.h"
#include "widgets/aspetto.h"
#include "widgets/selectionbutton.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QPushButton>
#include <cmath>
#include <iterator>

namespace {

// Design client area, in twips.
constexpr int larghezzaProgetto = 11925;
constexpr int altezzaProgetto = 8595;

// Resize events closer together than this belong to one gesture (opening
// maximized, dragging a border) and present one operation between them.
constexpr double durataGesto = 0.5;

const QColor bluScuro(0, 0, 128);
const QColor coloreOK(255, 192, 192);

const QString interrogativo = QStringLiteral("?");

// The practice's labels keep their colour in a switched-off panel: the panels
// behind the one in front are off, and must look the same when they come up.
QLabel *etichetta(QWidget *parent, const char *nome, const QString &testo, int left, int top, int width,
                  int height, double punti, const QColor &colore, Qt::Alignment allineamento = Qt::AlignCenter)
{
    QLabel *label = ::etichetta(parent, QString::fromLatin1(nome), testo, fontArial(punti), colore, allineamento,
                                WhenDisabled::SameColour);
    placeTwips(label, left, top, width, height);
    return label;
}

// A hidden label that only marks a position.
QLabel *riferimento(QWidget *parent, const QString &nome, int left, int top, int width, int height)
{
    auto *label = new QLabel(parent);
    label->setObjectName(nome);
    placeTwips(label, left, top, width, height);
    label->hide();
    accessibilita::presentaCome(label, accessibilita::Ruolo::Decorazione);
    return label;
}

QFrame *riquadro(QWidget *parent, const char *nome, int left, int top, int width, int height)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(nome));
    placeTwips(frame, left, top, width, height);
    setBackgroundColour(frame, colori::salmone);
    return frame;
}

struct Tasto
{
    int indice;
    const char *didascalia;
    int left, top, width, height;
    double punti;
};

void creaTasti(SelectionGroup *gruppo, QWidget *parent, const char *prefisso, const Tasto *tasti, int quanti,
               const QColor &testo)
{
    for (int i = 0; i < quanti; ++i) {
        const Tasto &t = tasti[i];
        auto *b = new SelectionButton(QString::fromUtf8(t.didascalia), parent);
        b->setObjectName(QString::fromLatin1(prefisso) + QString::number(t.indice));
        placeTwips(b, t.left, t.top, t.width, t.height);
        b->setFont(fontArial(t.punti));
        b->setTextColour(testo);
        gruppo->add(b, t.indice);
    }
}

// Keys of the number keypad besides the digits.
const Tasto tastiComandi[] = {
    {10, "Cancella", 45, 1665, 2775, 690, 21.75},
    {11, "Verifica", 2880, 1665, 2775, 690, 21.75},
    {12, "Avanti", 45, 2385, 2775, 690, 21.75},
    {13, "Esco", 2880, 2385, 2775, 690, 21.75},
    {14, "Mostra", 45, 2385, 2775, 690, 21.75},
};

// The relation keys read in words: a speech engine may pass over "<" and ">".
const char *const nomiTastiRidotti[] = {"uguale", "minore di", "maggiore di"};

const Tasto tastiRidotti[] = {
    {0, "=", 156, 144, 1755, 900, 36},
    {1, "<", 1992, 144, 1755, 900, 36},
    {2, ">", 3795, 144, 1755, 900, 36},
    {3, "Verifica", 156, 1080, 5400, 900, 24},
    {4, "Avanti", 156, 1992, 2700, 900, 22.5},
    {5, "Esco", 2856, 1992, 2700, 900, 22.5},
};

const Tasto tastiAiuto[] = {
    {0, "No", 120, 1155, 5280, 870, 20.25},
    {1, "Sì", 120, 2055, 5280, 870, 20.25},
};

const Tasto tastiAvviso[] = {
    {0, "VISUALIZZA", 1008, 1605, 3444, 720, 20.25},
    {1, "Ricomincia", 1008, 2325, 3444, 720, 20.25},
};

// Statistics: caption, the caption label's index, the value label's name.
struct Statistica
{
    const char *didascalia;
    int indice;
    const char *valore;
};

const Statistica statistiche[] = {
    {"Operazioni eseguite", 1, "LblOperazione"},
    {"Risposte esatte ", 0, "lblRisEsatte"},
    {"Risposte errate", 3, "lblRisErrate"},
    {"Tempo parziale", 4, "LblTempoParziale"},
    {"Tempo totale", 5, "LblTempoTotale"},
};

// The stacked panels: all the same size, so the one in front covers the rest.
constexpr int larghezzaRiquadro = 5700;
constexpr int altezzaRiquadro = 3120;
constexpr int leftRiferimento = 5865;
constexpr int topRiferimento = 5070;

// The intervention's "OK": it acts on a click and on ENTER, and swallows every
// other key. A finger acts as it comes down, as on the keys around it; the
// mouse events Qt makes of that touch carry the touch screen as their device.
class PulsanteOK : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (!daDito(*event)) {
            QPushButton::mousePressEvent(event);
            return;
        }
        event->accept();
        setFocus(Qt::MouseFocusReason);
        click();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (daDito(*event))
            event->accept();
        else
            QPushButton::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        event->accept();
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat())
            click();
    }
    void keyReleaseEvent(QKeyEvent *event) override { event->accept(); }

private:
    static bool daDito(const QMouseEvent &event)
    {
        return event.pointingDevice() && event.pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen;
    }
};

// The physical keys: on which panel, which key (or the character it types,
// where the keyboard layout decides the key) presses which buttons of the
// panel's group. Enter presses the first of its buttons that is switched on.
enum class Riquadro { Tastierino, TastierinoRidotto, Aiuto, Intervento };
constexpr int nessuno = -1;
constexpr int conFocus = -2;   // the panel's button that has the focus
constexpr int pulsanteOK = -3; // the intervention's "OK", outside any group

struct TastoFisico
{
    Riquadro riquadro;
    int key;
    char carattere;
    int indici[2];
};

const TastoFisico tastiFisici[] = {
    {Riquadro::Tastierino, Qt::Key_0, '0', {0, nessuno}},
    {Riquadro::Tastierino, Qt::Key_1, '1', {1, nessuno}},
    {Riquadro::Tastierino, Qt::Key_2, '2', {2, nessuno}},
    {Riquadro::Tastierino, Qt::Key_3, '3', {3, nessuno}},
    {Riquadro::Tastierino, Qt::Key_4, '4', {4, nessuno}},
    {Riquadro::Tastierino, Qt::Key_5, '5', {5, nessuno}},
    {Riquadro::Tastierino, Qt::Key_6, '6', {6, nessuno}},
    {Riquadro::Tastierino, Qt::Key_7, '7', {7, nessuno}},
    {Riquadro::Tastierino, Qt::Key_8, '8', {8, nessuno}},
    {Riquadro::Tastierino, Qt::Key_9, '9', {9, nessuno}},
    {Riquadro::Tastierino, Qt::Key_Backspace, 0, {10, nessuno}},
    {Riquadro::Tastierino, Qt::Key_Return, 0, {11, 12}},
    {Riquadro::Tastierino, Qt::Key_Enter, 0, {11, 12}},
    {Riquadro::TastierinoRidotto, Qt::Key_Equal, '=', {0, nessuno}},
    {Riquadro::TastierinoRidotto, Qt::Key_Less, '<', {1, nessuno}},
    {Riquadro::TastierinoRidotto, Qt::Key_Greater, '>', {2, nessuno}},
    {Riquadro::TastierinoRidotto, Qt::Key_Return, 0, {3, 4}},
    {Riquadro::TastierinoRidotto, Qt::Key_Enter, 0, {3, 4}},
    {Riquadro::Aiuto, Qt::Key_Return, 0, {conFocus, nessuno}},
    {Riquadro::Aiuto, Qt::Key_Enter, 0, {conFocus, nessuno}},
    {Riquadro::Intervento, Qt::Key_Return, 0, {pulsanteOK, nessuno}},
    {Riquadro::Intervento, Qt::Key_Enter, 0, {pulsanteOK, nessuno}},
};

// A character key goes by what it types, so "=" works wherever the layout puts
// it; by its key code only when the event carries no text.
bool corrisponde(const TastoFisico &t, const QString &testo, int key)
{
    if (t.carattere && !testo.isEmpty())
        return testo.size() == 1 && testo.at(0) == QLatin1Char(t.carattere);
    return key == t.key;
}

} // namespace

FrmOperativo::FrmOperativo(Sessione &sessione, Services &services, QWidget *opener, QWidget *parent)
    : QMainWindow(parent)
    , m_sessione(sessione)
    , m_stato(sessione.stato)
    , m_services(services)
    , m_opener(opener)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FrmOperativo"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colori::salmone);
    setPalette(palette);

    creaControlli();

    const Configurazione &config = m_sessione.config;
    setWindowTitle(config.nomeOperazione);
    m_label1_1->setText(QStringLiteral("   OPERAZIONE:") + QStringLiteral("    ") + config.nomeOperazione);
    m_label1_0->setText(QStringLiteral("   ") + config.riepilogoObiettivo);
    m_label2->setText(QStringLiteral("   ") + config.riepilogoLivello);

    iniziaEsercitazione(m_stato);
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

// ---------------------------------------------------------------- composition

void FrmOperativo::creaControlli()
{
    m_sfondo = new QWidget;
    m_sfondo->setObjectName(QStringLiteral("sfondo"));
    m_sfondo->resize(twipsToPixels(larghezzaProgetto), twipsToPixels(altezzaProgetto));
    setBackgroundColour(m_sfondo, colori::salmone);

    // Creation order is stacking order: the number row in front of the sign
    // row, the number keypad in front of the other panels.
    creaIntestazione(m_sfondo);
    creaRigaSegni(m_sfondo);
    creaRigaNumeri(m_sfondo);
    m_lblEsito = etichetta(m_sfondo, "LblEsito", QStringLiteral("5"), 195, 5070, 4290, 1320, 72, colori::rosso);
    m_lblRiferimento = riferimento(m_sfondo, QStringLiteral("lblRiferimento"), leftRiferimento, topRiferimento, 255, 255);
    creaAiuto(m_sfondo);
    creaIntervento(m_sfondo);
    creaAvviso(m_sfondo);
    creaTastierinoRidotto(m_sfondo);
    creaTastierino(m_sfondo);
    creaStatistiche(m_sfondo);

    m_layout.record(m_sfondo);
    for (LineControl *linea : {m_line1, m_line2, m_line3, m_line4})
        m_layout.skip(linea);

    // A screen reader reads each row as one sentence, not as five labels, and
    // hears what appears without the focus moving there.
    for (QFrame *riga : {m_fraNumero, m_fraSegno})
        accessibilita::presentaCome(riga, accessibilita::Ruolo::TestoUnico);
    for (QFrame *f : {m_fraAiuto, m_fraTastierino, m_fraAvviso, m_fraIntervento, m_fraTastierinoRidotto})
        accessibilita::presentaCome(f, accessibilita::Ruolo::Sovrapposto);
    m_annunci = new Annunciatore(m_sfondo);

    setCentralWidget(m_sfondo);
    m_sfondo->installEventFilter(this);

    m_mnuVisualizza = menuBar()->addAction(QStringLiteral("Visualizza operazioni eseguite"));
    m_mnuVisualizza->setObjectName(QStringLiteral("mnuVisualizza"));
    connect(m_mnuVisualizza, &QAction::triggered, this, &FrmOperativo::resocontoRichiesto);
    accessibilita::menuConF10(this);

    // Until the first operation: only the number keypad, without "Avanti", "Esco" and "Mostra".
    disattivaRiquadri();
    m_fraTastierino->setEnabled(true);
    for (int k = 12; k <= 14; ++k)
        m_option1->button(k)->setEnabled(false);
    m_option1->button(14)->hide();
    mostraRisultato(interrogativo);
    nascondiCroci();
    allineaRiquadri();
    collocaRiga();
}

void FrmOperativo::creaIntestazione(QWidget *sfondo)
{
    const Qt::Alignment sinistra = Qt::AlignLeft | Qt::AlignVCenter;
    m_label1_1 = etichetta(sfondo, "Label1_1", QString(), 15, 45, 11670, 480, 18, colori::rosso, sinistra);
    m_label1_0 = etichetta(sfondo, "Label1_0", QString(), 15, 510, 11670, 495, 18, colori::rosso, sinistra);
    m_label2 = etichetta(sfondo, "Label2", QString(), 15, 990, 11670, 495, 18, colori::rosso, sinistra);
}

void FrmOperativo::creaRigaNumeri(QWidget *sfondo)
{
    m_fraNumero = riquadro(sfondo, "fraNumero", 396, 1530, 11295, 3510);
    QWidget *f = m_fraNumero;
    m_lblNumero1 = etichetta(f, "LblNumero1", QString(), 210, 180, 3015, 1845, 72, colori::blu);
    m_lblSegno = etichetta(f, "LblSegno", QStringLiteral("x"), 3210, 180, 855, 1845, 72, colori::blu);
    m_lblNumero2 = etichetta(f, "LblNumero2", QString(), 4035, 180, 3015, 1845, 72, colori::blu);
    m_lblUguale = etichetta(f, "LblUguale", QString(), 7110, 180, 855, 1845, 72, colori::blu);
    m_lblRisultato1 = etichetta(f, "lblRisultato1", interrogativo, 8010, 180, 3015, 1845, 72, colori::rossoScuro);
    setBackgroundColour(m_lblRisultato1, colori::gialloChiaro);
    m_lblCorrezione = etichetta(f, "lblCorrezione", QString(), 7995, 1950, 3015, 1410, 72, colori::rosso);
    m_lblLinee = riferimento(f, QStringLiteral("lblLinee"), 8520, 570, 1890, 1140);
    const int lefts[] = {105, 4095, 8040};
    for (int i = 0; i < 3; ++i)
        m_lblRifer[i] = riferimento(f, QStringLiteral("lblRifer_%1").arg(i), lefts[i], 3375, 3015, 105);
    m_line3 = new LineControl(f);
    m_line3->setObjectName(QStringLiteral("Line3"));
    m_line4 = new LineControl(f);
    m_line4->setObjectName(QStringLiteral("Line4"));
}

void FrmOperativo::creaRigaSegni(QWidget *sfondo)
{
    m_fraSegno = riquadro(sfondo, "fraSegno", 396, 1545, 11295, 3510);
    QWidget *f = m_fraSegno;
    m_lblNumero4 = etichetta(f, "lblNumero4", QString(), 210, 180, 3015, 1845, 72, colori::blu);
    m_lblNumero6 = etichetta(f, "lblNumero6", QString(), 4140, 180, 3015, 1845, 72, colori::blu);
    m_lblNumero8 = etichetta(f, "LblNumero8", QString(), 8100, 180, 3015, 1845, 72, colori::blu);
    m_lblSegno2 = etichetta(f, "lblSegno2", interrogativo, 3225, 180, 915, 1845, 72, colori::rossoScuro);
    m_lblUguale2 = etichetta(f, "lblUguale2", QStringLiteral("!"), 7170, 165, 855, 1845, 72, colori::blu);
    m_lblCorrezioneS = etichetta(f, "lblCorrezioneS", QString(), 3240, 1950, 870, 1050, 72, colori::rossoScuro);
    m_lblLineeS = riferimento(f, QStringLiteral("lblLineeS"), 3285, 480, 810, 1140);
    const int lefts[] = {150, 3210, 4140, 7155, 8190};
    for (int i = 0; i < 5; ++i)
        m_lblRif2[i] = riferimento(f, QStringLiteral("lblRif2_%1").arg(i), lefts[i], 3270, 915, 105);
    m_line1 = new LineControl(f);
    m_line1->setObjectName(QStringLiteral("Line1"));
    m_line2 = new LineControl(f);
    m_line2->setObjectName(QStringLiteral("Line2"));
}

void FrmOperativo::creaTastierino(QWidget *sfondo)
{
    m_fraTastierino = riquadro(sfondo, "fraTastierino", leftRiferimento, topRiferimento, larghezzaRiquadro,
                               altezzaRiquadro);
    m_option1 = new SelectionGroup(this, SelectionGroup::FocusColours | SelectionGroup::ReleaseFocusColour
                                             | SelectionGroup::EnterToScreen);
    const int lefts[] = {45, 1170, 2295, 3420, 4545};
    const char *const cifre[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (int cifra = 0; cifra <= 9; ++cifra) {
        const Tasto t{cifra, cifre[cifra], lefts[cifra % 5], cifra < 5 ? 210 : 930, 1110, 690, 26.25};
        creaTasti(m_option1, m_fraTastierino, "Option1_", &t, 1, colori::rosso);
    }
    creaTasti(m_option1, m_fraTastierino, "Option1_", tastiComandi, int(std::size(tastiComandi)), colori::rosso);
    connect(m_option1, &SelectionGroup::pressed, this, &FrmOperativo::premiTasto);
}

void FrmOperativo::creaTastierinoRidotto(QWidget *sfondo)
{
    m_fraTastierinoRidotto = riquadro(sfondo, "fraTastierinoRidotto", leftRiferimento, topRiferimento,
                                      larghezzaRiquadro, altezzaRiquadro);
    m_option5 = new SelectionGroup(this, SelectionGroup::FocusColours | SelectionGroup::ReleaseFocusColour
                                             | SelectionGroup::EnterToScreen);
    creaTasti(m_option5, m_fraTastierinoRidotto, "Option5_", tastiRidotti, int(std::size(tastiRidotti)), colori::rosso);
    for (int k = 0; k < int(std::size(nomiTastiRidotti)); ++k)
        m_option5->button(k)->setAccessibleName(QString::fromUtf8(nomiTastiRidotti[k]));
    connect(m_option5, &SelectionGroup::pressed, this, &FrmOperativo::premiTastoRidotto);
}

void FrmOperativo::creaAiuto(QWidget *sfondo)
{
    m_fraAiuto = riquadro(sfondo, "fraAiuto", leftRiferimento, topRiferimento, larghezzaRiquadro, altezzaRiquadro);
    m_lblAiuto = etichetta(m_fraAiuto, "LblAiuto", QStringLiteral("Ti aiuto ?"), 120, 240, 5250, 885, 27.75,
                           colori::rosso);
    m_option3 = new SelectionGroup(this, SelectionGroup::FocusColours);
    creaTasti(m_option3, m_fraAiuto, "Option3_", tastiAiuto, int(std::size(tastiAiuto)), colori::rosso);
    connect(m_option3, &SelectionGroup::pressed, this, &FrmOperativo::aiutoPremuto);
}

void FrmOperativo::creaIntervento(QWidget *sfondo)
{
    m_fraIntervento = riquadro(sfondo, "fraIntervento", leftRiferimento, topRiferimento, larghezzaRiquadro,
                               altezzaRiquadro);
    m_lblIntervento = etichetta(m_fraIntervento, "lblIntervento", QStringLiteral("Ora intevengo io"), 240, 570, 5220,
                                1095, 27.75, colori::rosso);
    m_optOK = new PulsanteOK(QStringLiteral("OK"), m_fraIntervento);
    m_optOK->setObjectName(QStringLiteral("optOK"));
    placeTwips(m_optOK, 1056, 1368, 3330, 945);
    m_optOK->setFont(fontArial(20.25));
    m_optOK->setAutoDefault(false);
    m_optOK->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: %2; border: 2px outset #a0a0a0; }")
            .arg(coloreOK.name(), colori::rosso.name()));
    connect(m_optOK, &QPushButton::clicked, this, &FrmOperativo::SiSi);
}

void FrmOperativo::creaAvviso(QWidget *sfondo)
{
    m_fraAvviso = riquadro(sfondo, "fraAvviso", leftRiferimento, topRiferimento, larghezzaRiquadro, altezzaRiquadro);
    m_label6 = etichetta(m_fraAvviso, "Label6", QStringLiteral("Esercitazione terminata"), 420, 120, 4590, 480, 18,
                         colori::rosso);
    QLabel *label3 = etichetta(m_fraAvviso, "Label3", QStringLiteral("Se ricominci, gli esercizi andranno persi"),
                               420, 615, 4920, 870, 18, colori::rosso);
    label3->setWordWrap(true);
    m_option4 = new SelectionGroup(this, SelectionGroup::FocusColours);
    creaTasti(m_option4, m_fraAvviso, "Option4_", tastiAvviso, int(std::size(tastiAvviso)), colori::rosso);
    connect(m_option4, &SelectionGroup::pressed, this, &FrmOperativo::avvisoPremuto);
}

void FrmOperativo::creaStatistiche(QWidget *sfondo)
{
    m_fraElaborazione = new QFrame(sfondo);
    m_fraElaborazione->setObjectName(QStringLiteral("fraElaborazione"));
    placeTwips(m_fraElaborazione, 45, 6690, 5775, 1530);
    m_fraElaborazione->setFrameShape(QFrame::Box);
    setBackgroundColour(m_fraElaborazione, colori::salmone);

    // Five equal columns, the value centred under its caption.
    constexpr int colonna = 1140;
    constexpr int larghezzaDidascalia = 1110;
    constexpr int larghezzaValore = 690;
    QLabel *valori[5] = {};
    for (int i = 0; i < 5; ++i) {
        const Statistica &s = statistiche[i];
        const int left = 30 + i * colonna;
        const QByteArray nome = "Label5_" + QByteArray::number(s.indice);
        QLabel *didascalia = etichetta(m_fraElaborazione, nome.constData(), QString::fromUtf8(s.didascalia), left,
                                       240, larghezzaDidascalia, 570, 8.25, bluScuro);
        didascalia->setWordWrap(true);
        valori[i] = etichetta(m_fraElaborazione, s.valore, QString(),
                              left + (larghezzaDidascalia - larghezzaValore) / 2, 735, larghezzaValore, 480, 14.25,
                              colori::blu);
    }
    m_lblOperazione = valori[0];
    m_lblRisEsatte = valori[1];
    m_lblRisErrate = valori[2];
    m_lblTempoParziale = valori[3];
    m_lblTempoTotale = valori[4];
    m_lblTempoParziale->setToolTip(QStringLiteral("Secondi impiegati per ogni risposta"));
    m_lblTempoTotale->setToolTip(QStringLiteral("Secondi impiegati per ogni esercizio"));
    m_fraElaborazione->hide();
}

// ---------------------------------------------------------------- events

bool FrmOperativo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_sfondo)
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Resize:
        ridimensionato();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // Presses that the controls leave unhandled reach the background; a
        // click is a press and a release on the same control. The second of
        // two quick clicks or taps arrives as a double-click, and counts too.
        const QPoint punto = static_cast<QMouseEvent *>(event)->position().toPoint();
        QWidget *sotto = m_sfondo->childAt(punto);
        m_premutoSu = sotto ? sotto : m_sfondo;
        break;
    }
    case QEvent::MouseButtonRelease: {
        const QPoint punto = static_cast<QMouseEvent *>(event)->position().toPoint();
        QWidget *premuto = m_premutoSu;
        m_premutoSu = nullptr;
        if (premuto == m_sfondo && m_sfondo->childAt(punto) == nullptr && m_sfondo->rect().contains(punto))
            m_fraElaborazione->setHidden(!m_fraElaborazione->isHidden());
        else if (premuto == m_lblEsito && m_lblEsito->geometry().contains(punto))
            m_fraElaborazione->show();
        break;
    }
    default:
        break;
    }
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
    if (!event->isAccepted() || m_sessione.fineProgramma || !m_opener)
        return;
    if (m_opener->isMinimized())
        m_opener->setWindowState(m_opener->windowState() & ~Qt::WindowMinimized);
    m_opener->show();
    m_opener->raise();
    m_opener->activateWindow();
}

void FrmOperativo::keyPressEvent(QKeyEvent *event)
{
    // A held key acts once, as a held mouse button does.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    QAbstractButton *tasto = tastoDellaTastiera(*event);
    if (tasto == m_optOK && tasto->isEnabled() && tasto->isVisible()) {
        event->accept();
        m_optOK->click();
        return;
    }
    auto *selezione = qobject_cast<SelectionButton *>(tasto);
    if (selezione && premiDaTastiera(selezione)) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

QAbstractButton *FrmOperativo::tastoDellaTastiera(const QKeyEvent &event) const
{
    const QWidget *usabile = riquadroUsabile();
    const QString testo = event.text();
    for (const TastoFisico &t : tastiFisici) {
        const QWidget *riquadro = t.riquadro == Riquadro::Tastierino          ? m_fraTastierino
                                  : t.riquadro == Riquadro::TastierinoRidotto ? m_fraTastierinoRidotto
                                  : t.riquadro == Riquadro::Aiuto             ? m_fraAiuto
                                                                              : m_fraIntervento;
        if (riquadro != usabile || !corrisponde(t, testo, event.key()))
            continue;
        const SelectionGroup *gruppo = t.riquadro == Riquadro::Tastierino ? m_option1 : m_option5;
        QAbstractButton *scelto = nullptr;
        for (const int indice : t.indici) {
            if (indice == nessuno)
                break;
            if (indice == conFocus)
                scelto = qobject_cast<QAbstractButton *>(focusWidget());
            else if (indice == pulsanteOK)
                scelto = m_optOK;
            else
                scelto = gruppo->button(indice);
            if (scelto && scelto->isEnabled())
                break;
        }
        return scelto;
    }
    return nullptr;
}

bool FrmOperativo::premiDaTastiera(SelectionButton *tasto)
{
    if (!tasto->isEnabled() || !tasto->isVisible() || tasto->parentWidget() != riquadroUsabile())
        return false;
    // As a mouse press: the key takes the focus, then acts.
    tasto->setFocus(Qt::OtherFocusReason);
    tasto->press();
    return true;
}

// ---------------------------------------------------------------- flow

void FrmOperativo::ridimensionato()
{
    m_layout.apply();
    allineaRiquadri();
    collocaRiga();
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
    const int presentatePrima = m_stato.operazioniEseguite;
    if (!contaNuovaOperazione(m_stato)) {
        // Line 90, the last of the log, is in use: the practice can only end.
        mostraAvviso();
        return;
    }
    m_lblCorrezione->clear();
    m_lblCorrezioneS->clear();
    mostraRisultato(interrogativo);
    mostraSegno2(interrogativo);
    mostraEsito(QString());
    m_lblTempoParziale->clear();
    m_lblOperazione->setText(N(presentatePrima));
    nascondiCroci();
    controllaFine();
    const std::optional<Presentazione> p =
        generaOperazione(m_sessione.config, m_stato, m_services.random, m_services.clock);
    if (p)
        mostraPresentazione(*p);
}

void FrmOperativo::controllaFine()
{
    if (esercitazioneFinita(m_stato))
        mostraAvviso();
}

// The keyboard finds the end notice's first choice at once.
void FrmOperativo::mostraAvviso()
{
    mostraRiquadro(m_fraAvviso);
    m_option4->button(0)->setFocus(Qt::OtherFocusReason);
}

void FrmOperativo::ricominciaEsercitazione()
{
    m_sessione.limiteCifre = 5;
    ::ricominciaEsercitazione(m_stato);
    for (QLabel *l : {m_lblTempoParziale, m_lblTempoTotale, m_lblOperazione, m_lblRisEsatte, m_lblRisErrate})
        l->clear();
    nuovoEsercizio();
}

void FrmOperativo::nuovoEsercizio()
{
    // The record's part (exercise 1, its time emptied, total 0) is done by the model's restart.
    m_lblTempoTotale->clear();
    prossimaOperazione();
}

void FrmOperativo::VisualizzaAdd()
{
    mostraPresentazione(presentaOperazione(Operazione::Addizione, m_sessione.config, m_stato, m_services.random,
                                           m_services.clock));
}

void FrmOperativo::VisualizzaSot()
{
    mostraPresentazione(presentaOperazione(Operazione::Sottrazione, m_sessione.config, m_stato, m_services.random,
                                           m_services.clock));
}

void FrmOperativo::VisualizzaMol()
{
    mostraPresentazione(presentaOperazione(Operazione::Moltiplicazione, m_sessione.config, m_stato,
                                           m_services.random, m_services.clock));
}

void FrmOperativo::VisualizzaDiv()
{
    mostraPresentazione(presentaOperazione(Operazione::Divisione, m_sessione.config, m_stato, m_services.random,
                                           m_services.clock));
}

void FrmOperativo::mostraPresentazione(const Presentazione &p)
{
    if (!p.rigaSegni()) {
        m_fraNumero->raise();
        mostraRiquadro(m_fraTastierino);
        preparaTastierino();
        m_lblNumero1->setText(p.numero1);
        m_lblNumero2->setText(p.numero2);
        m_lblSegno->setText(p.segno);
        m_lblUguale->setText(p.uguale);
        m_ultimaRigaNumeri = p;
    } else {
        m_fraSegno->setEnabled(true);
        m_fraSegno->raise();
        mostraRiquadro(m_fraTastierinoRidotto);
        preparaTastierinoRidotto();
        m_lblNumero4->setText(p.numero4);
        m_lblNumero6->setText(p.numero6);
        m_lblNumero8->setText(p.numero8);
        m_lblUguale2->setText(p.segnoOperazione);
        m_ultimaRigaSegni = p;
    }
    collocaRiga();
    leggiRiga();
}

// The row in front as one sentence: the name a screen reader reads for it, and
// an announcement. The row behind goes without a name.
void FrmOperativo::leggiRiga(const QString &soluzione)
{
    const bool segni = rigaInPrimoPiano() == m_fraSegno;
    const std::optional<Presentazione> &p = segni ? m_ultimaRigaSegni : m_ultimaRigaNumeri;
    if (!p)
        return;
    const QString risposta = !soluzione.isEmpty() ? soluzione : segni ? m_lblSegno2->text() : m_lblRisultato1->text();
    const QString frase = fraseDellaRiga(*p, risposta);
    (segni ? m_fraSegno : m_fraNumero)->setAccessibleName(frase);
    (segni ? m_fraNumero : m_fraSegno)->setAccessibleName(QString());
    m_annunci->annuncia(frase, m_fraNumero);
}

void FrmOperativo::mostraEsito(const QString &esito)
{
    m_lblEsito->setText(esito);
    m_annunci->annuncia(esito, m_lblEsito);
}

// Places the row labels of the last presentation of each row into their
// slots, and what follows the hidden element: corrections and crosses. Run
// after each presentation and each layout pass, which puts every control back
// at its design place.
void FrmOperativo::collocaRiga()
{
    const auto orizzontale = [](QWidget *w, int x) { w->move(x, w->y()); };
    if (m_ultimaRigaNumeri) {
        const Presentazione &p = *m_ultimaRigaNumeri;
        orizzontale(m_lblNumero1, m_lblRifer[int(p.postoNumero1)]->x());
        orizzontale(m_lblNumero2, m_lblRifer[int(p.postoNumero2)]->x());
        orizzontale(m_lblRisultato1, m_lblRifer[int(p.postoRisultato)]->x());
    }
    if (m_ultimaRigaSegni) {
        const bool operazioneASinistra = m_ultimaRigaSegni->operazioneASinistra;
        orizzontale(m_lblUguale2, m_lblRif2[operazioneASinistra ? 1 : 3]->x());
        orizzontale(m_lblSegno2, m_lblRif2[operazioneASinistra ? 3 : 1]->x());
    }
    orizzontale(m_lblCorrezione, m_lblRisultato1->x());
    orizzontale(m_lblCorrezioneS, m_lblSegno2->x());
    orizzontale(m_lblLinee, m_lblRisultato1->x() + scalaOrizzontale(700));
    orizzontale(m_lblLineeS, m_lblSegno2->x());
    disegnaCroci();
}

void FrmOperativo::verifica()
{
    if (verificaRisposta(m_stato, m_sessione.segnoEsito, m_services.clock)) {
        mostraEsito(QStringLiteral("Esatto"));
        m_lblRisEsatte->setText(N(m_stato.risposteEsatte));
        aggiornaTempi();
        disattivaRiquadri();
        chiudiOperazione();
        controllaFine();
    } else {
        mostraEsito(QStringLiteral("Errato"));
        mostraCroci();
        m_lblRisErrate->setText(N(m_stato.risposteErrate));
        mostraRiquadro(m_fraAiuto);
        m_option3->button(0)->setFocus(Qt::OtherFocusReason);
    }
}

void FrmOperativo::chiudiOperazione()
{
    if (m_stato.modelloCorrente >= 7) {
        m_fraSegno->raise();
        mostraRiquadro(m_fraTastierinoRidotto);
        chiudiTastierinoRidotto();
    } else {
        m_fraNumero->raise();
        mostraRiquadro(m_fraTastierino);
        chiudiTastierino();
    }
}

void FrmOperativo::aggiornaTempi()
{
    m_lblTempoParziale->setText(testoTempoParziale(m_stato));
    m_lblTempoTotale->setText(testoTempoTotale(m_stato));
}

void FrmOperativo::SiSi()
{
    mostraSoluzione(m_stato, m_services.clock);
    aggiornaTempi();
    m_lblCorrezione->setText(m_stato.rispostaAttesa);
    m_lblCorrezioneS->setText(m_stato.rispostaAttesa);
    // The solution is read as the row it completes.
    leggiRiga(m_stato.rispostaAttesa);
    mostraEsito(QString());
    if (m_stato.modelloCorrente >= 7) {
        mostraRiquadro(m_fraTastierinoRidotto);
        m_option5->button(0)->setFocus(Qt::OtherFocusReason);
        chiudiTastierinoRidotto();
    } else {
        mostraRiquadro(m_fraTastierino);
        chiudiTastierino();
    }
    controllaFine();
}

void FrmOperativo::NoNo()
{
    mostraEsito(QString());
    m_stato.rifiutiAiuto += 1;
    if (m_stato.rifiutiAiuto >= 3) {
        mostraRiquadro(m_fraIntervento);
        m_optOK->setFocus(Qt::OtherFocusReason);
        m_stato.rifiutiAiuto = 0;
        return;
    }
    nascondiCroci();
    mostraRisultato(interrogativo);
    mostraSegno2(interrogativo);
    m_stato.rispostaData.clear();
    if (m_stato.modelloCorrente >= 7) {
        mostraRiquadro(m_fraTastierinoRidotto);
        m_option5->button(0)->setFocus(Qt::OtherFocusReason);
        preparaTastierinoRidotto();
    } else {
        mostraRiquadro(m_fraTastierino);
        m_option1->button(0)->setFocus(Qt::OtherFocusReason);
        preparaTastierino();
    }
}

// ---------------------------------------------------------------- stacked panels

void FrmOperativo::disattivaRiquadri()
{
    for (QFrame *f : {m_fraAiuto, m_fraTastierino, m_fraAvviso, m_fraIntervento, m_fraTastierinoRidotto})
        f->setEnabled(false);
}

void FrmOperativo::allineaRiquadri()
{
    const QPoint angolo = m_lblRiferimento->pos();
    for (QFrame *f : {m_fraAiuto, m_fraTastierino, m_fraAvviso, m_fraIntervento, m_fraTastierinoRidotto})
        f->move(angolo);
}

// Every switch disables all the panels first: a panel covered but still
// enabled could be reached with Tab and pressed with Space.
void FrmOperativo::mostraRiquadro(QFrame *riquadro)
{
    disattivaRiquadri();
    riquadro->setEnabled(true);
    riquadro->raise();
    // The help offer, the intervention and the end notice say what they are as
    // they come up; a keypad says nothing, and withdraws what a panel it covers
    // at once would have said.
    const QLabel *titolo = riquadro == m_fraAiuto        ? m_lblAiuto
                           : riquadro == m_fraIntervento ? m_lblIntervento
                           : riquadro == m_fraAvviso     ? m_label6
                                                         : nullptr;
    m_annunci->annuncia(titolo ? titolo->text() : QString(), m_lblRiferimento);
}

QWidget *FrmOperativo::riquadroUsabile() const
{
    // raise() moves a widget to the end of its parent's children: the last
    // stacked panel in that list is the one in front.
    QWidget *davanti = nullptr;
    for (QObject *figlio : m_sfondo->children()) {
        if (figlio == m_fraAiuto || figlio == m_fraTastierino || figlio == m_fraAvviso || figlio == m_fraIntervento
            || figlio == m_fraTastierinoRidotto)
            davanti = static_cast<QWidget *>(figlio);
    }
    return (davanti && davanti->isEnabled()) ? davanti : nullptr;
}

QWidget *FrmOperativo::rigaInPrimoPiano() const
{
    QWidget *davanti = nullptr;
    for (QObject *figlio : m_sfondo->children()) {
        if (figlio == m_fraNumero || figlio == m_fraSegno)
            davanti = static_cast<QWidget *>(figlio);
    }
    return davanti;
}

// ---------------------------------------------------------------- keypads

void FrmOperativo::premiTasto(int k)
{
    if (k >= 0 && k <= 9) {
        QString risposta = m_stato.rispostaData + m_option1->button(k)->text();
        if (risposta.size() >= m_sessione.limiteCifre)
            risposta = risposta.left(3);
        m_stato.rispostaData = risposta;
        mostraRisultato(risposta);
    } else if (k == 10) {
        m_stato.rispostaData.chop(1);
        mostraRisultato(m_stato.rispostaData);
        if (m_lblRisultato1->text().isEmpty())
            mostraRisultato(interrogativo);
    } else if (k == 11) {
        verifica();
    } else if (k == 12) {
        prossimaOperazione();
    } else if (k == 13) {
        close();
    }
}

void FrmOperativo::premiTastoRidotto(int k)
{
    if (k >= 0 && k <= 2) {
        m_stato.rispostaData = m_option5->button(k)->text();
        mostraSegno2(m_stato.rispostaData);
    } else if (k == 3) {
        verifica();
    } else if (k == 4) {
        prossimaOperazione();
    } else if (k == 5) {
        close();
    }
}

void FrmOperativo::aiutoPremuto(int k)
{
    if (k == 1)
        SiSi();
    else if (k == 0)
        NoNo();
}

void FrmOperativo::avvisoPremuto(int k)
{
    if (k == 0)
        Q_EMIT resocontoRichiesto();
    else if (k == 1)
        ricominciaEsercitazione();
}

void FrmOperativo::preparaTastierino()
{
    for (int k = 0; k <= 14; ++k)
        m_option1->button(k)->setEnabled(k <= 9);
    m_option1->button(0)->setFocus(Qt::OtherFocusReason);
}

void FrmOperativo::chiudiTastierino()
{
    for (int k = 0; k <= 14; ++k)
        m_option1->button(k)->setEnabled(k == 12 || k == 13);
}

void FrmOperativo::preparaTastierinoRidotto()
{
    m_fraTastierinoRidotto->setEnabled(true);
    for (int k = 0; k <= 5; ++k)
        m_option5->button(k)->setEnabled(k <= 2);
    m_option5->button(0)->setFocus(Qt::OtherFocusReason);
}

void FrmOperativo::chiudiTastierinoRidotto()
{
    for (int k = 0; k <= 5; ++k)
        m_option5->button(k)->setEnabled(k == 4 || k == 5);
    m_option5->button(4)->setFocus(Qt::OtherFocusReason);
}

// The answer labels drive "Cancella" and "Verifica", whoever changes them.
void FrmOperativo::mostraRisultato(const QString &testo)
{
    m_lblRisultato1->setText(testo);
    const bool risposta = testo != interrogativo;
    m_option1->button(10)->setEnabled(risposta);
    m_option1->button(11)->setEnabled(risposta);
    leggiRiga();
}

void FrmOperativo::mostraSegno2(const QString &testo)
{
    m_lblSegno2->setText(testo);
    if (testo != interrogativo)
        m_option5->button(3)->setEnabled(true);
    leggiRiga();
}

// ---------------------------------------------------------------- crosses

void FrmOperativo::disegnaCroci()
{
    const auto croce = [](LineControl *discendente, LineControl *ascendente, const QLabel *coperta) {
        const QRectF r(coperta->geometry());
        discendente->setPoints(r.topLeft(), QPointF(r.x() + r.width(), r.y() + r.height()));
        ascendente->setPoints(QPointF(r.x(), r.y() + r.height()), QPointF(r.x() + r.width(), r.y()));
        discendente->raise();
        ascendente->raise();
    };
    croce(m_line3, m_line4, m_lblLinee);
    croce(m_line1, m_line2, m_lblLineeS);
}

void FrmOperativo::nascondiCroci()
{
    for (LineControl *linea : {m_line1, m_line2, m_line3, m_line4})
        linea->hide();
}

void FrmOperativo::mostraCroci()
{
    for (LineControl *linea : {m_line1, m_line2, m_line3, m_line4})
        linea->show();
}

int FrmOperativo::scalaOrizzontale(int twips) const
{
    return int(std::lround(twips / twipsPerPixel * m_sfondo->width() / twipsToPixels(larghezzaProgetto)));
}
