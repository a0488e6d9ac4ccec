/*
 * Small helpers that turn design values into fonts and colours; the colour helpers change a copy
 * of the widget's palette and set it back.
 */
#include "shell/aspetto.h"

#include <QPalette>
#include <QWidget>

QFont carattere(const QString &famiglia, double punti, bool grassetto)
{
    QFont font(famiglia);
    font.setPointSizeF(punti);
    font.setBold(grassetto);
    return font;
}

QFont fontArial(double punti, bool grassetto)
{
    return carattere(QStringLiteral("Arial"), punti, grassetto);
}

void setBackgroundColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    widget->setPalette(palette);
    // Without auto-fill the palette's Window colour is not painted behind the widget.
    widget->setAutoFillBackground(true);
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::WindowText, colour);
    widget->setPalette(palette);
}
