/*
 * Builds the salmon statistics strip of five caption-and-value label pairs, fills or clears the
 * values on request, and refreshes the strip's accessible description after every change through
 * aggiornaLettura. The table statistiche drives both the layout and the spoken sentence, so its
 * order must match the member labels assigned after the loop. Showing and hiding go through
 * mostra, which a shortcut key or the clicks seen by the event filter on the background trigger.
 * The filter pairs each press with its release to decide what counts as a click.
 */
#include "practice/statistiche.h"

#include "practice/progetto.h"
#include "widgets/accessibilita.h"
#include "widgets/aspetto.h"
#include "widgets/forme.h"
#include "widgets/proportionallayout.h"

#include <QLabel>
#include <QMouseEvent>
#include <QShortcut>

namespace {
// Caption, the caption label's index, the value label's name, and what the
// value counts when it is read out.
struct Statistica
{
    const char *didascalia;
    int indice;
    const char *valore;
    const char *unita;
};

// The row order here is the order of m_operazioni to m_tempoTotale in the constructor and of
// valori in aggiornaLettura, so moving a row means moving it there too. The trailing space in the
// second caption is dropped by trimmed() when the caption is read out.
const Statistica statistiche[] = {
    {"Operazioni eseguite", 1, "LblOperazione", ""},   {"Risposte esatte ", 0, "lblRisEsatte", ""},
    {"Risposte errate", 3, "lblRisErrate", ""},        {"Tempo parziale", 4, "LblTempoParziale", " secondi"},
    {"Tempo totale", 5, "LblTempoTotale", " secondi"},
};
} // namespace

Statistiche::Statistiche(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("fraElaborazione"));
    placeTwips(this, 45, 6690, 5775, 1530);
    setFrameShape(QFrame::Box);
    setBackgroundColour(this, colori::salmone);

    // Five equal columns, the value centred under its caption.
    constexpr int colonna = 1140;
    constexpr int larghezzaDidascalia = 1110;
    constexpr int larghezzaValore = 690;
    QLabel *valori[5] = {};
    for (int i = 0; i < 5; ++i) {
        const Statistica &s = statistiche[i];
        // Worked through for i = 2: the caption starts at 30 + 2 × 1140 = 2310, and the value
        // starts at 2310 + (1110 − 690) / 2 = 2520, which centres the narrower value label under
        // the caption.
        const int left = 30 + i * colonna;
        // Caption names come from indice, not from the loop position, so the first caption is
        // Label5_1 and the second is Label5_0.
        const QByteArray nome = "Label5_" + QByteArray::number(s.indice);
        QLabel *didascalia = progetto::etichetta(this, nome.constData(), QString::fromUtf8(s.didascalia), left, 240,
                                                 larghezzaDidascalia, 570, 8.25, progetto::bluScuro);
        didascalia->setWordWrap(true);
        valori[i] = progetto::etichetta(this, s.valore, QString(), left + (larghezzaDidascalia - larghezzaValore) / 2,
                                        735, larghezzaValore, 480, 14.25, colori::blu);
    }
    m_operazioni = valori[0];
    m_esatte = valori[1];
    m_errate = valori[2];
    m_tempoParziale = valori[3];
    m_tempoTotale = valori[4];
    m_tempoParziale->setToolTip(QStringLiteral("Secondi impiegati per ogni risposta"));
    m_tempoTotale->setToolTip(QStringLiteral("Secondi impiegati per ogni esercizio"));

    setAccessibleName(QStringLiteral("Statistiche"));
    // Called once here so the description reads "Nessun dato" before any figure arrives. The strip
    // then starts hidden, and only mostra shows it.
    aggiornaLettura();
    hide();
}

void Statistiche::svuota()
{
    // With every value emptied, aggiornaLettura finds no parts and falls back to "Nessun dato".
    for (QLabel *l : {m_tempoParziale, m_tempoTotale, m_operazioni, m_esatte, m_errate})
        l->clear();
    aggiornaLettura();
}

void Statistiche::mostraOperazioni(const QString &testo)
{
    m_operazioni->setText(testo);
    aggiornaLettura();
}

void Statistiche::mostraEsatte(const QString &testo)
{
    m_esatte->setText(testo);
    aggiornaLettura();
}

void Statistiche::mostraErrate(const QString &testo)
{
    m_errate->setText(testo);
    aggiornaLettura();
}

void Statistiche::mostraTempi(const QString &parziale, const QString &totale)
{
    m_tempoParziale->setText(parziale);
    m_tempoTotale->setText(totale);
    aggiornaLettura();
}

void Statistiche::svuotaTempoParziale()
{
    m_tempoParziale->clear();
    aggiornaLettura();
}

void Statistiche::svuotaTempoTotale()
{
    m_tempoTotale->clear();
    aggiornaLettura();
}

// A figure not given yet is left out, as the strip shows it blank.
void Statistiche::aggiornaLettura()
{
    // The order matches statistiche, so statistiche[i] supplies the caption and unit for
    // valori[i]. For example, operations "12" and partial time "4" with the rest blank give
    // "Operazioni eseguite 12, Tempo parziale 4 secondi".
    const QLabel *valori[] = {m_operazioni, m_esatte, m_errate, m_tempoParziale, m_tempoTotale};
    QStringList parti;
    for (int i = 0; i < 5; ++i) {
        const QString valore = valori[i]->text().trimmed();
        if (!valore.isEmpty())
            parti << QString::fromUtf8(statistiche[i].didascalia).trimmed() + QLatin1Char(' ') + valore
                    + QString::fromUtf8(statistiche[i].unita);
    }
    setAccessibleDescription(parti.isEmpty() ? QStringLiteral("Nessun dato") : parti.join(QStringLiteral(", ")));
}

void Statistiche::mostra(bool visibile)
{
    // Asking for the state the strip already has does nothing, so no announcement is repeated.
    // isHidden is true after the constructor's hide().
    if (visibile == !isHidden())
        return;
    setVisible(visibile);
    // Without an announcer set through annunciaCon, the strip still toggles but says nothing. When
    // shown, it reads its name and current description; when hidden, a fixed sentence.
    if (m_annunci)
        m_annunci->annuncia(visibile ? accessibleName() + QStringLiteral(": ") + accessibleDescription()
                                     : QStringLiteral("Statistiche nascoste"),
                            this);
}

void Statistiche::commutaConTasto(QWidget *finestra)
{
    // The shortcut belongs to finestra, so it lives as long as that window. Because the connection
    // uses this as its context, it stops calling in once the strip is gone. With auto-repeat off,
    // holding the key toggles only once.
    auto *scorciatoia = new QShortcut(QKeySequence(tasto), finestra);
    scorciatoia->setObjectName(QStringLiteral("tastoStatistiche"));
    scorciatoia->setAutoRepeat(false);
    connect(scorciatoia, &QShortcut::activated, this, [this] { mostra(isHidden()); });
}

void Statistiche::commutaConClic(QWidget *sfondo, QWidget *esito)
{
    m_sfondo = sfondo;
    m_esito = esito;
    sfondo->installEventFilter(this);
}

bool Statistiche::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_sfondo)
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        // A mouse's double-click is one click, already counted: the release
        // that follows is no second one. Two quick taps of a finger are two.
        if (!dalDito(static_cast<QMouseEvent *>(event))) {
            m_premutoSu = nullptr;
            break;
        }
        [[fallthrough]];
    case QEvent::MouseButtonPress: {
        // Presses that the controls leave unhandled reach the background; a
        // click is a press and a release on the same control.
        const QPoint punto = static_cast<QMouseEvent *>(event)->position().toPoint();
        // childAt gives the deepest child under the point, or null over bare background, in which
        // case the background itself stands for the press.
        QWidget *sotto = m_sfondo->childAt(punto);
        m_premutoSu = sotto ? sotto : m_sfondo;
        break;
    }
    case QEvent::MouseButtonRelease: {
        const QPoint punto = static_cast<QMouseEvent *>(event)->position().toPoint();
        // m_premutoSu is a QPointer: if the pressed widget is destroyed before the release, it
        // reads null here and nothing toggles. It is cleared before acting, so a later release can
        // never reuse an old press.
        QWidget *premuto = m_premutoSu;
        m_premutoSu = nullptr;
        // The background toggles only when both the press and the release fell on bare background
        // inside its rectangle. A press on the verdict that is released within its geometry (given
        // in its parent's coordinates) can only show the strip.
        if (premuto == m_sfondo && m_sfondo->childAt(punto) == nullptr && m_sfondo->rect().contains(punto))
            mostra(isHidden());
        else if (premuto == m_esito && m_esito->geometry().contains(punto))
            mostra(true);
        break;
    }
    default: break;
    }
    // Every case ends here, so the background still receives the events the filter looked at.
    return QFrame::eventFilter(watched, event);
}
