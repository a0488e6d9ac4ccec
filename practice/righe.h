#pragma once

#include "model/presentazione.h"

#include <QFrame>
#include <array>
#include <optional>

class Annunciatore;
class LineControl;
class ProportionalLayout;
class QLabel;

// One of the two operation rows, at the same place: the number row (a number
// hidden) and the sign row (the relation sign hidden). A row owns its labels,
// the slots they move to, the correction shown below the hidden place, the
// cross over a wrong answer and the sentence a screen reader reads for it.
class RigaOperazione : public QFrame
{
    Q_OBJECT
public:
    // What the hidden place shows: "?", the answer so far, or the chosen sign.
    void mostraRisposta(const QString &testo);
    void mostraCorrezione(const QString &testo);
    void mostraCroce(bool visibile);
    // Puts the labels of the last presentation into their slots, and what
    // follows the hidden place; scala is the window's width over its design width.
    virtual void colloca(double scala) = 0;
    // The row as one sentence, with risposta in the hidden place: its
    // accessible name, announced. Nothing before the first presentation.
    void leggi(const QString &risposta);
    bool presentata() const { return m_ultima.has_value(); }
    // Where the sentence is announced, and under which source: both rows use
    // one, so a row replaced by the other in one event is read once.
    void annunciaCon(Annunciatore *annunci, const QObject *fonte);
    // The crosses are placed by hand, not by the proportional layout.
    void escludiDa(ProportionalLayout &layout) const;

protected:
    RigaOperazione(QWidget *parent, const char *nome, int top);
    void creaCroce(const char *discendente, const char *ascendente);
    void disegnaCroce();
    static void spostaIn(QWidget *w, int x);

    QLabel *m_nascosto = nullptr;
    QLabel *m_correzione = nullptr;
    QLabel *m_coperta = nullptr;
    LineControl *m_discendente = nullptr;
    LineControl *m_ascendente = nullptr;
    std::optional<Presentazione> m_ultima;
    Annunciatore *m_annunci = nullptr;
    const QObject *m_fonteAnnunci = nullptr;
};

class RigaNumeri : public RigaOperazione
{
    Q_OBJECT
public:
    explicit RigaNumeri(QWidget *parent);
    void mostra(const Presentazione &p);
    void colloca(double scala) override;

private:
    QLabel *m_numero1;
    QLabel *m_segno;
    QLabel *m_numero2;
    QLabel *m_uguale;
    std::array<QLabel *, 3> m_posti{};
};

class RigaSegni : public RigaOperazione
{
    Q_OBJECT
public:
    explicit RigaSegni(QWidget *parent);
    void mostra(const Presentazione &p);
    void colloca(double scala) override;

private:
    QLabel *m_numero4;
    QLabel *m_numero6;
    QLabel *m_numero8;
    QLabel *m_uguale2;
    std::array<QLabel *, 5> m_posti{};
};
