#pragma once

class QColor;
class QPainter;
class QRectF;
class QWidget;

// What the keyboard does alike on every screen.
namespace tastiera {

// A held key repeats, and a repeated Enter or Space would press a button again
// at every repeat: another print job, or the next screen before the pupil has
// seen this one. From the first call on no repeat of those keys reaches a
// button or a dialog's default button, anywhere in the program; the key acts
// once, as a held mouse button does. Each control that acts on those keys
// calls it from its constructor.
void installa();

// Whether control shows a focus frame: it has the focus, and the keyboard has
// moved the focus in its window. A mouse user sees no frame, as with Qt's own
// styles (Qt::WA_KeyboardFocusChange).
bool mostraFuoco(const QWidget *controllo);

// The dotted focus frame, inside area, in the control's own text colour.
void disegnaFuoco(QPainter &painter, const QRectF &area, const QColor &colore);

} // namespace tastiera
