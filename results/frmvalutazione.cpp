/*
 * Builds the modal grading-scale dialog at a fixed design size: two cyan panels of labels, a
 * wrapping note and a close button, all placed in twips from Etichetta rows. The press and release
 * handlers work as a pair and close the dialog only when both land on the bare background, so a
 * press that starts on a label or ends outside the window does nothing. apri centres the dialog
 * and runs it modally.
 */
#include "results/frmvalutazione.h"

#include "platform/windows.h"
#include "widgets/aspetto.h"
#include "widgets/proportionallayout.h"
#include "widgets/schermate.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {
// Design size in twips; sizeHint converts it to pixels, and the constructor fixes the dialog at
// that size before any child is placed.
constexpr int larghezza = 10560;
constexpr int altezza = 7860;

const QColor azzurro(128, 255, 255);

// One label's design: object name, UTF-8 text, place and size in twips, point size, bold, colour,
// and whether the text wraps inside its box.
struct Etichetta
{
    const char *nome;
    const char *testo;
    int left, top, width, height;
    double punti;
    bool grassetto;
    QColor colore;
    bool aCapo;
};

// Every label gets top-left alignment through the shared ::etichetta helper and is then placed in
// twips relative to its parent.
QLabel *etichetta(QWidget *parent, const Etichetta &e)
{
    QLabel *label = ::etichetta(parent, QString::fromLatin1(e.nome), QString::fromUtf8(e.testo),
                                fontArial(e.punti, e.grassetto), e.colore, Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(e.aCapo);
    placeTwips(label, e.left, e.top, e.width, e.height);
    return label;
}

// All panels share the 3345 by 3300 twip size and the cyan background; only the name and the
// corner differ.
QFrame *pannello(QWidget *parent, const char *nome, int left, int top)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(nome));
    setBackgroundColour(frame, azzurro);
    placeTwips(frame, left, top, 3345, 3300);
    return frame;
}
} // namespace

FrmValutazione::FrmValutazione(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("SCALA  DI  VALUTAZIONE"));
    setBackgroundColour(this, colori::azzurroChiaro);
    setModal(true);
    setFixedSize(sizeHint());

    const QColor viola(128, 0, 128);

    QFrame *frame1 = pannello(this, "Frame1", 1965, 90);
    const Etichetta scala[] = {
        {"Label9", "SCALA DI VALUTAZIONE", 285, 75, 2865, 360, 9.75, true, viola, false},
        {"Label1", "10/10 ottimo", 270, 540, 2985, 360, 12, true, colori::blu, false},
        {"Label7", " 9/10 ottimo", 270, 1050, 2985, 360, 12, true, colori::blu, false},
        {"Label6", " 8/10 distinto", 270, 1515, 2985, 360, 12, true, colori::blu, false},
        {"Label5", " 7/10 buono", 270, 1950, 2985, 360, 12, true, colori::blu, false},
        {"Label3", " 6/10 sufficiente", 270, 2415, 2985, 360, 12, true, colori::blu, false},
        {"Label2", " 5/10 sufficiente (!)", 285, 2880, 2985, 360, 12, true, colori::blu, false},
    };
    // Each row becomes a child of frame1, so its place is measured from the panel's corner, not
    // the window's.
    for (const Etichetta &e : scala)
        etichetta(frame1, e);

    QFrame *frame2 = pannello(this, "Frame2", 5580, 90);
    etichetta(frame2, {"Label8", "ATTESTATO DI VALUTAZIONE", 150, 75, 3015, 360, 9.75, true, viola, false});
    etichetta(frame2,
              {"Label4", "Puoi stampare l'attestato  dopo aver eseguito per intero almeno un esercizio", 165, 900, 2730,
               1650, 12, true, colori::blu, true});

    etichetta(this,
              {"Label10",
               "L'attestato di valutazione va ritagliato e incollato sul quaderno accanto alle operazioni eseguite",
               1980, 3690, 6660, 675, 14.25, false, colori::rossoScuro, true});

    QPushButton *chiudi = pulsanteChiudi(this, QStringLiteral("Command1"), azzurro);
    placeTwips(chiudi, 2055, 4650, 6825, 732);
    connect(chiudi, &QPushButton::clicked, this, &QDialog::accept);
}

QSize FrmValutazione::sizeHint() const
{
    return {twipsToPixels(larghezza), twipsToPixels(altezza)};
}

int FrmValutazione::apri()
{
    centreOnScreen(this);
    // exec blocks until the dialog closes; the button's accept makes it return QDialog::Accepted.
    return exec();
}

bool FrmValutazione::sulloSfondo(const QPoint &pos) const
{
    // Labels and panels pass their clicks up to the window; only the bare background counts.
    return rect().contains(pos) && childAt(pos) == nullptr;
}

void FrmValutazione::mousePressEvent(QMouseEvent *event)
{
    // Remembers whether the press began on bare background; the release decides.
    m_premutoSfondo = sulloSfondo(event->position().toPoint());
    QDialog::mousePressEvent(event);
}

void FrmValutazione::mouseReleaseEvent(QMouseEvent *event)
{
    // Example: a press on the background and a release over a label gives childAt non-null, so
    // there is no close and the event goes to QDialog. The flag is cleared on every release, so an
    // old press never counts.
    const bool click = m_premutoSfondo && sulloSfondo(event->position().toPoint());
    m_premutoSfondo = false;
    if (click) {
        close();
        return;
    }
    QDialog::mouseReleaseEvent(event);
}
