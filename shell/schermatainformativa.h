#pragma once

#include "widgets/aspetto.h"

#include <QDialog>
#include <QFont>
#include <QSize>

class QLabel;
class QPushButton;

// The small fixed screens opened over the main screen: a caption, a
// background colour, labels at their design places and one "C h i u d i"
// button. They are not scaled; they open modal and centred.
class SchermataInformativa : public QDialog
{
    Q_OBJECT
public:
    // Opens modal, centred on the display, and returns when it is closed.
    int apri();

    QSize sizeHint() const override { return m_designSize; }

protected:
    // widthTwips and heightTwips are the inner area; a resizable screen keeps
    // its controls where they are.
    SchermataInformativa(const QString &caption, const QColor &background, int widthTwips, int heightTwips,
                         bool resizable, QWidget *parent);

    QLabel *etichetta(const QString &text, int left, int top, int width, int height, const QFont &font,
                      const QColor &colour, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop, bool wrap = false);
    QPushButton *pulsanteChiudi(int left, int top, int width, int height, const QColor &colour);

private:
    QSize m_designSize;
};
