#pragma once

// What the parts of the practice screen share: the design sizes in twips and
// the factories that build their controls at a design place.

#include <QColor>
#include <QString>
#include <Qt>

class QFrame;
class QLabel;
class QWidget;
class SelectionGroup;

namespace progetto {

// Design client area.
constexpr int larghezza = 11925;
constexpr int altezza = 8595;

// The stacked panels: all the same size, so the one in front covers the rest,
// with their top-left corner on the hidden anchor.
constexpr int larghezzaRiquadro = 5700;
constexpr int altezzaRiquadro = 3120;
constexpr int leftRiferimento = 5865;
constexpr int topRiferimento = 5070;

const QColor bluScuro(0, 0, 128);
const QColor coloreOK(255, 192, 192);

const QString interrogativo = QStringLiteral("?");
// Said after a shown solution: the focus on "Avanti" is spoken over by it.
const QString dopoLaSoluzione = QStringLiteral("Premi Avanti per continuare");

// A key of a panel: its index in the panel's group, caption, place and size.
// nomeAccessibile, where set, is what a screen reader says instead of the caption.
struct Tasto
{
    int indice;
    const char *didascalia;
    int left, top, width, height;
    double punti;
    const char *nomeAccessibile = nullptr;
};

void creaTasti(SelectionGroup *gruppo, QWidget *parent, const char *prefisso, const Tasto *tasti, int quanti);

// The practice's labels keep their colour in a switched-off panel: the panels
// behind the one in front are off, and must look the same when they come up.
QLabel *etichetta(QWidget *parent, const char *nome, const QString &testo, int left, int top, int width, int height,
                  double punti, const QColor &colore, Qt::Alignment allineamento = Qt::AlignCenter);

// A hidden label that only marks a position.
QLabel *riferimento(QWidget *parent, const QString &nome, int left, int top, int width, int height);

// A frame in the window's colour at its design place.
void comeRiquadro(QFrame *frame, const char *nome, int left, int top, int width, int height);

} // namespace progetto
