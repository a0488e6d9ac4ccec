#pragma once

#include "widgets/selectionbutton.h"

#include <QImage>
#include <QtGlobal>

// True when the button, drawn now, shows its own caption colour somewhere:
// a switched-off caption is drawn grey instead.
inline bool showsTextColour(SelectionButton *button)
{
    const QImage image = button->grab().toImage();
    const QColor text = button->textColour();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - text.red()) < 40 && qAbs(c.green() - text.green()) < 40
                && qAbs(c.blue() - text.blue()) < 40)
                return true;
        }
    }
    return false;
}
