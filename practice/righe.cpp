/*
 * Builds the two operation rows and places their labels. mostra keeps the Presentazione and sets
 * the visible texts. colloca, run once the layout has scaled the row, moves the labels to the
 * current x of the hidden slot markers and redraws the cross over the covered label. leggi turns
 * the kept presentation into one sentence, sets it as the accessible name and announces it when an
 * announcer is set.
 */
#include "practice/righe.h"

#include "model/frase.h"
#include "practice/linecontrol.h"
#include "practice/progetto.h"
#include "widgets/accessibilita.h"
#include "widgets/aspetto.h"
#include "widgets/proportionallayout.h"

#include <QLabel>
#include <cmath>

using progetto::etichetta;
using progetto::riferimento;

RigaOperazione::RigaOperazione(QWidget *parent, const char *nome, int top)
    : QFrame(parent)
{
    // Both rows share left, width and height and differ in top by only 15 twips, so they occupy
    // the same place.
    progetto::comeRiquadro(this, nome, 396, top, 11295, 3510);
}

void RigaOperazione::creaCroce(const char *discendente, const char *ascendente)
{
    // The lines are children of the row, so their points are in the row's coordinates, the same
    // ones as m_coperta's geometry.
    m_discendente = new LineControl(this);
    m_discendente->setObjectName(QString::fromLatin1(discendente));
    m_ascendente = new LineControl(this);
    m_ascendente->setObjectName(QString::fromLatin1(ascendente));
}

void RigaOperazione::annunciaCon(Annunciatore *annunci, const QObject *fonte)
{
    m_annunci = annunci;
    m_fonteAnnunci = fonte;
}

void RigaOperazione::escludiDa(ProportionalLayout &layout) const
{
    layout.skip(m_discendente);
    layout.skip(m_ascendente);
}

void RigaOperazione::mostraRisposta(const QString &testo)
{
    m_nascosto->setText(testo);
}

void RigaOperazione::mostraCorrezione(const QString &testo)
{
    m_correzione->setText(testo);
}

void RigaOperazione::mostraCroce(bool visibile)
{
    m_discendente->setVisible(visibile);
    m_ascendente->setVisible(visibile);
}

void RigaOperazione::leggi(const QString &risposta)
{
    // Before the first mostra there is nothing to read, so neither the name nor the announcement
    // changes.
    if (!m_ultima)
        return;
    const QString frase = fraseDellaRiga(*m_ultima, risposta);
    setAccessibleName(frase);
    if (m_annunci)
        m_annunci->annuncia(frase, m_fonteAnnunci);
}

// An X over the covered label, drawn over its siblings.
void RigaOperazione::disegnaCroce()
{
    const QRectF r(m_coperta->geometry());
    // One line runs from top-left to bottom-right, the other from bottom-left to top-right; raise
    // puts both above the row's other children.
    m_discendente->setPoints(r.topLeft(), QPointF(r.x() + r.width(), r.y() + r.height()));
    m_ascendente->setPoints(QPointF(r.x(), r.y() + r.height()), QPointF(r.x() + r.width(), r.y()));
    m_discendente->raise();
    m_ascendente->raise();
}

void RigaOperazione::spostaIn(QWidget *w, int x)
{
    w->move(x, w->y());
}

RigaNumeri::RigaNumeri(QWidget *parent)
    : RigaOperazione(parent, "fraNumero", 1530)
{
    m_numero1 = etichetta(this, "LblNumero1", QString(), 210, 180, 3015, 1845, 72, colori::blu);
    m_segno = etichetta(this, "LblSegno", QStringLiteral("x"), 3210, 180, 855, 1845, 72, colori::blu);
    m_numero2 = etichetta(this, "LblNumero2", QString(), 4035, 180, 3015, 1845, 72, colori::blu);
    m_uguale = etichetta(this, "LblUguale", QString(), 7110, 180, 855, 1845, 72, colori::blu);
    m_nascosto =
        etichetta(this, "lblRisultato1", progetto::interrogativo, 8010, 180, 3015, 1845, 72, colori::rossoScuro);
    setBackgroundColour(m_nascosto, colori::gialloChiaro);
    m_correzione = etichetta(this, "lblCorrezione", QString(), 7995, 1950, 3015, 1410, 72, colori::rosso);
    m_coperta = riferimento(this, QStringLiteral("lblLinee"), 8520, 570, 1890, 1140);
    // Three slot markers below the row, one for each place a number or the hidden result can take;
    // the presentation picks them by index.
    const int lefts[] = {105, 4095, 8040};
    for (int i = 0; i < 3; ++i)
        m_posti[i] = riferimento(this, QStringLiteral("lblRifer_%1").arg(i), lefts[i], 3375, 3015, 105);
    creaCroce("Line3", "Line4");
    // Read as one sentence, not as five labels.
    accessibilita::presentaCome(this, accessibilita::Ruolo::TestoUnico);
}

void RigaNumeri::mostra(const Presentazione &p)
{
    m_numero1->setText(p.numero1);
    m_numero2->setText(p.numero2);
    m_segno->setText(p.segno);
    m_uguale->setText(p.uguale);
    m_ultima = p;
}

void RigaNumeri::colloca(double scala)
{
    if (m_ultima) {
        // The place values index m_posti without a bounds check, so they must be 0 to 2.
        spostaIn(m_numero1, m_posti[int(m_ultima->postoNumero1)]->x());
        spostaIn(m_numero2, m_posti[int(m_ultima->postoNumero2)]->x());
        spostaIn(m_nascosto, m_posti[int(m_ultima->postoRisultato)]->x());
    }
    spostaIn(m_correzione, m_nascosto->x());
    // The cross covers the typed digits, a little right of the place's edge.
    spostaIn(m_coperta, m_nascosto->x() + int(std::lround(700 / twipsPerPixel * scala)));
    disegnaCroce();
}

RigaSegni::RigaSegni(QWidget *parent)
    : RigaOperazione(parent, "fraSegno", 1545)
{
    m_numero4 = etichetta(this, "lblNumero4", QString(), 210, 180, 3015, 1845, 72, colori::blu);
    m_numero6 = etichetta(this, "lblNumero6", QString(), 4140, 180, 3015, 1845, 72, colori::blu);
    m_numero8 = etichetta(this, "LblNumero8", QString(), 8100, 180, 3015, 1845, 72, colori::blu);
    m_nascosto = etichetta(this, "lblSegno2", progetto::interrogativo, 3225, 180, 915, 1845, 72, colori::rossoScuro);
    m_uguale2 = etichetta(this, "lblUguale2", QStringLiteral("!"), 7170, 165, 855, 1845, 72, colori::blu);
    m_correzione = etichetta(this, "lblCorrezioneS", QString(), 3240, 1950, 870, 1050, 72, colori::rossoScuro);
    m_coperta = riferimento(this, QStringLiteral("lblLineeS"), 3285, 480, 810, 1140);
    const int lefts[] = {150, 3210, 4140, 7155, 8190};
    for (int i = 0; i < 5; ++i)
        m_posti[i] = riferimento(this, QStringLiteral("lblRif2_%1").arg(i), lefts[i], 3270, 915, 105);
    creaCroce("Line1", "Line2");
    accessibilita::presentaCome(this, accessibilita::Ruolo::TestoUnico);
}

void RigaSegni::mostra(const Presentazione &p)
{
    m_numero4->setText(p.numero4);
    m_numero6->setText(p.numero6);
    m_numero8->setText(p.numero8);
    m_uguale2->setText(p.segnoOperazione);
    m_ultima = p;
}

void RigaSegni::colloca(double)
{
    if (m_ultima) {
        const bool operazioneASinistra = m_ultima->operazioneASinistra;
        // operazioneASinistra swaps two places: true puts the operation sign in slot 1 and the
        // hidden sign in slot 3, false the reverse; the three numbers keep their design places.
        spostaIn(m_uguale2, m_posti[operazioneASinistra ? 1 : 3]->x());
        spostaIn(m_nascosto, m_posti[operazioneASinistra ? 3 : 1]->x());
    }
    spostaIn(m_correzione, m_nascosto->x());
    // Unlike the number row, the covered label takes the hidden place's x with no offset.
    spostaIn(m_coperta, m_nascosto->x());
    disegnaCroce();
}
