#pragma once

#include <QString>

class QColor;
class QPushButton;
class QWidget;

// What the big screens and the small ones share beyond their controls.

// Closing a screen brings back the one that opened it, also from the task bar.
void riportaChiHaAperto(QWidget *apertura);

// A caption written with its letters spaced ("C h i u d i", "E S C I") as the
// word a screen reader says ("Chiudi", "Esci"); empty for any other caption.
QString parolaSpaziata(const QString &didascalia);

// The "C h i u d i" button of the small screens, on the given colour. Enter
// presses it, as Space does.
QPushButton *pulsanteChiudi(QWidget *parent, const QString &nome, const QColor &colore);
