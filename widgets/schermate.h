#pragma once

#include <QString>

class QColor;
class QPushButton;
class QWidget;

// What the big screens and the small ones share beyond their controls.

// Gives a large screen its design size, in twips, before it is shown
// maximized: the size it comes back to when restored (a Wayland compositor
// asks the window for it, and one that never had a size of its own shrinks to
// its controls' minimum). A main window's menu bar comes on top of it.
void dimensioneDiProgetto(QWidget *finestra, int larghezzaTwips, int altezzaTwips);

// Closing a screen brings back the one that opened it, also from the task bar.
void riportaChiHaAperto(QWidget *apertura);

// A caption written with its letters spaced ("C h i u d i", "E S C I") as the
// word a screen reader says ("Chiudi", "Esci"); empty for any other caption.
QString parolaSpaziata(const QString &didascalia);

// The "C h i u d i" button of the small screens, on the given colour. Enter
// presses it, as Space does.
QPushButton *pulsanteChiudi(QWidget *parent, const QString &nome, const QColor &colore);
