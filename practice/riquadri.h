#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <functional>

class Annunciatore;
class QKeyEvent;
class SelectionGroup;

// One of the panels stacked in one place (keypads, help, intervention, end
// notice). Each knows which of its buttons a physical key presses.
class Riquadro : public QFrame
{
    Q_OBJECT
public:
    Riquadro(QWidget *parent, const char *nome);

    // What the panel says as it comes up; a keypad says nothing.
    virtual QString titolo() const { return QString(); }

    // Presses the button the key stands for on this panel, as the mouse
    // would; false when the key means nothing here or the button cannot act.
    virtual bool premiTastoFisico(const QKeyEvent &event);

protected:
    // A row of a panel's key table: the key (or the character it types, where
    // the keyboard layout decides the key) and the buttons it presses, the
    // first of them that is switched on.
    static constexpr int nessuno = -1;
    static constexpr int conFocus = -2;        // the panel's button that has the focus
    static constexpr int comandoConFocus = -3; // the same, if it is one of the commands
    struct TastoFisico
    {
        int key;
        char carattere;
        int indici[3];
    };
    // The buttons from index primoComando on are the panel's commands, which
    // the focus may be on for Enter to press. A key pressed by its physical key
    // leaves the focus where it was: a Backspace does not turn the next Enter
    // into a second "Cancella", and a typed digit is heard as the answer only.
    bool premiDallaTabella(const QKeyEvent &event, const TastoFisico *tabella, int righe, const SelectionGroup *gruppo,
                           int primoComando = 0);
};

// The stacked panels and which of them is in front. Every switch disables all
// of them first: a panel covered but still enabled could be reached with Tab
// and pressed with Space.
class PannelliSovrapposti
{
public:
    PannelliSovrapposti(Annunciatore *annunci, const QObject *fonteAnnunci);

    // In creation order, which is stacking order: the last added is in front.
    void aggiungi(Riquadro *riquadro);
    // prepara sets the panel's keys and its focus: once while it is still off
    // (the focus cannot land there yet), again once it is on, before the
    // others go off.
    void mostra(Riquadro *riquadro, const std::function<void()> &prepara = {});
    void allinea(const QPoint &angolo);
    // The panel in front, if it is switched on.
    Riquadro *usabile() const;

private:
    QList<Riquadro *> m_riquadri;
    QPointer<Riquadro> m_davanti;
    Annunciatore *m_annunci;
    const QObject *m_fonteAnnunci;
};
