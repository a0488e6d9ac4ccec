#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

// Fonts and colours as the screens' designs give them.
QFont carattere(const QString &famiglia, double punti, bool grassetto);
QFont fontArial(double punti, bool grassetto = true);

// Solid background and text colours that hold under every platform style.
void setBackgroundColour(QWidget *widget, const QColor &colour);
void setTextColour(QWidget *widget, const QColor &colour);
