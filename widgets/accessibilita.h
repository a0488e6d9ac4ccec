#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QMainWindow;

// How assistive technology (a screen reader over AT-SPI, a switch device, an
// on-screen keyboard) sees the shared controls where Qt's own reading does not
// fit: selection buttons that act on mouse-down, labels that are clicked,
// drawn decorations, panels read as one sentence, and announcements.
namespace accessibilita {

// Installs the interfaces of the controls below, once. Each control that needs
// them calls it from its constructor, before anything asks for its interface.
void installa();

// Qt makes an object's interface the first time anything asks, which may be
// while the object is still being built (a caption or a first text sends a
// change), so the interface of a base class is kept. This drops such an
// interface, so the next request gets the control's own.
void rinnova(QObject *oggetto);

enum class Ruolo {
    // A drawn shape, a marker, a hidden reference: no name, no focus, no
    // children; read as filler that a screen reader passes over.
    Decorazione,
    // A panel read as one text: its accessible name, and none of its children.
    // With no name it is filler, as a panel hidden behind another.
    TestoUnico,
    // A picture: its accessible name and description.
    Immagine,
    // One of several panels stacked in one place, of which only the one in
    // front is switched on: while switched off it is covered, and shows a
    // screen reader nothing of what it holds.
    Sovrapposto,
    // A top-level screen that is a plain widget, which Qt reads as filler: a
    // screen reader follows the focus only inside a window it finds active.
    Finestra,
    // A list of lines read one a line (a report's operations): its children
    // that show a text, in the order they were made.
    Elenco,
    // A line of such a list: its accessible name, or its text.
    VoceElenco,
};
void presentaCome(QWidget *controllo, Ruolo ruolo);

// Tells assistive technology that the checked state of a choice button changed.
void segnalaCambioScelta(QWidget *pulsante);

// Whether a press on the control could act now: it is switched on, shown, and
// not behind a modal screen.
bool potrebbeAgire(const QWidget *controllo);

// F10 opens the window's menu bar from the keyboard, as Alt does.
void menuConF10(QMainWindow *finestra);

} // namespace accessibilita

// A notification that a screen reader reads out as soon as it shows (Orca
// speaks a notification when it appears): a screen's way to say what appears
// without taking the focus, such as "Esatto". It draws nothing, takes no input
// and sits in a corner of its parent.
class Annunciatore : public QWidget
{
    Q_OBJECT
public:
    explicit Annunciatore(QWidget *parent);

    // Queues a text; the texts queued while one event is handled are read as
    // one announcement, in order, once the window is active: the focus it gets
    // as it opens would cut off a text read before. A later text from the same source takes the
    // place of the earlier one (an empty text withdraws it), so a row that
    // changes twice in one event is read once, as it ends.
    void annuncia(const QString &testo, const QObject *fonte = nullptr);

    // The last announcement sent.
    QString testo() const { return m_testo; }

Q_SIGNALS:
    void annunciato(const QString &testo);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void invia();

    QList<QPair<const QObject *, QString>> m_coda;
    bool m_inAttesa = false;
    // While its window opens, the texts wait for it to take the focus.
    bool m_attesaFinestra = false;
    bool m_attesaScaduta = false;
    QString m_testo;
};
