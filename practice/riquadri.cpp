#include "practice/riquadri.h"

#include "practice/progetto.h"
#include "widgets/accessibilita.h"
#include "widgets/selectionbutton.h"

#include <QKeyEvent>

Riquadro::Riquadro(QWidget *parent, const char *nome)
    : QFrame(parent)
{
    progetto::comeRiquadro(this, nome, progetto::leftRiferimento, progetto::topRiferimento, progetto::larghezzaRiquadro,
                           progetto::altezzaRiquadro);
    accessibilita::presentaCome(this, accessibilita::Ruolo::Sovrapposto);
}

bool Riquadro::premiTastoFisico(const QKeyEvent &)
{
    return false;
}

bool Riquadro::premiDallaTabella(const QKeyEvent &event, const TastoFisico *tabella, int righe,
                                 const SelectionGroup *gruppo, int primoComando)
{
    const QString testo = event.text();
    for (int r = 0; r < righe; ++r) {
        const TastoFisico &t = tabella[r];
        // A character key goes by what it types, so "=" works wherever the
        // layout puts it; by its key code only when the event carries no text.
        const bool corrisponde = t.carattere && !testo.isEmpty()
            ? testo.size() == 1 && testo.at(0) == QLatin1Char(t.carattere)
            : event.key() == t.key;
        if (!corrisponde)
            continue;
        SelectionButton *tasto = nullptr;
        for (const int indice : t.indici) {
            if (indice == nessuno)
                break;
            if (indice == conFocus || indice == comandoConFocus) {
                tasto = qobject_cast<SelectionButton *>(window()->focusWidget());
                if (tasto && (tasto->group() != gruppo || (indice == comandoConFocus && tasto->index() < primoComando)))
                    tasto = nullptr;
            } else {
                tasto = gruppo->button(indice);
            }
            if (tasto && tasto->isEnabled() && tasto->isVisible())
                break;
            tasto = nullptr;
        }
        if (!tasto || tasto->parentWidget() != this)
            return false;
        // The focus stays: a screen reader would read the key it moved to
        // ("2 pulsante") over the new answer, which is all there is to say.
        tasto->press();
        return true;
    }
    return false;
}

PannelliSovrapposti::PannelliSovrapposti(Annunciatore *annunci, const QObject *fonteAnnunci)
    : m_annunci(annunci)
    , m_fonteAnnunci(fonteAnnunci)
{ }

void PannelliSovrapposti::aggiungi(Riquadro *riquadro)
{
    m_riquadri.append(riquadro);
    m_davanti = riquadro;
}

void PannelliSovrapposti::mostra(Riquadro *riquadro, const std::function<void()> &prepara)
{
    // Every change is an event for a screen reader, and past a flood Orca
    // drops what is announced: a panel already in front stays on (switching
    // an enabled widget on again changes nothing), and the one that goes back
    // is switched off only once the new one has the focus, which would
    // otherwise wander through the window.
    // A panel coming up gets its keys set while it is still off, which says
    // nothing: switching it on then tells only of the keys that are on.
    // The focus can land only once it is on.
    if (prepara && !riquadro->isEnabled())
        prepara();
    riquadro->setEnabled(true);
    riquadro->raise();
    m_davanti = riquadro;
    if (prepara)
        prepara();
    for (Riquadro *r : std::as_const(m_riquadri)) {
        if (r != riquadro)
            r->setEnabled(false);
    }
    // A keypad withdraws what a panel it covers at once would have said.
    m_annunci->annuncia(riquadro->titolo(), m_fonteAnnunci);
}

void PannelliSovrapposti::allinea(const QPoint &angolo)
{
    for (Riquadro *r : std::as_const(m_riquadri))
        r->move(angolo);
}

Riquadro *PannelliSovrapposti::usabile() const
{
    return m_davanti && m_davanti->isEnabled() ? m_davanti.data() : nullptr;
}
