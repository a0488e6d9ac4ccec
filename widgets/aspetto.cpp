/*
 * Builds the fonts, colours and labels the screens ask for. A family named Arial becomes
 * famigliaArial(); any other family is used as given. etichetta makes a FittingLabel. It applies
 * the font only when some attribute of it was set, and the colour only when that colour is valid.
 */
#include "widgets/aspetto.h"

#include "widgets/fittingtext.h"

#include "platform/caratteri.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

QFont carattere(const QString &famiglia, double punti, bool grassetto)
{
    QFont font(famiglia == QLatin1String("Arial") ? famigliaArial() : famiglia);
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
    // The Button role takes the colour too, so a button's face matches the window behind it.
    palette.setColor(QPalette::Button, colour);
    widget->setPalette(palette);
    // Without auto-fill the Window colour is never painted, and the parent's background shows
    // through.
    widget->setAutoFillBackground(true);
}

void setTextColour(QWidget *widget, const QColor &colour, WhenDisabled disabled)
{
    QPalette palette = widget->palette();
    for (const auto role : {QPalette::WindowText, QPalette::Text}) {
        // SameColour sets every colour group, Disabled included. Grey sets only Active and
        // Inactive, so the style's disabled grey stays in place.
        if (disabled == WhenDisabled::SameColour) {
            palette.setColor(role, colour);
        } else {
            for (const auto group : {QPalette::Active, QPalette::Inactive})
                palette.setColor(group, role, colour);
        }
    }
    widget->setPalette(palette);
}

QLabel *etichetta(QWidget *parent, const QString &nome, const QString &testo, const QFont &font, const QColor &colore,
                  Qt::Alignment allineamento, WhenDisabled disabled)
{
    auto *label = new FittingLabel(testo, parent);
    label->setObjectName(nome);
    // A default-constructed QFont has an empty resolve mask. Such a font leaves the label with the
    // font it inherits.
    if (font.resolveMask() != 0)
        label->setFont(font);
    label->setAlignment(allineamento);
    if (colore.isValid())
        setTextColour(label, colore, disabled);
    return label;
}
