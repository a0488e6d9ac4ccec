/*
 * Builds the screen that says the program is not set up for an operation: two centred captions in
 * a dark red, bold Arial 20.25 font and a close button, each at fixed coordinates.
 */
#include "shell/frmnonfunziona.h"

#include <QColor>

frmNonFunziona::frmNonFunziona(QWidget *parent)
    : SchermataInformativa(QStringLiteral("IMPOSTAZIONI"), colori::rosa, 7380, 5745, false, parent)
{
    const QFont font = fontArial(20.25, true);
    const QColor testo(128, 0, 0);
    const Qt::Alignment centro = Qt::AlignHCenter | Qt::AlignTop;
    etichetta(QStringLiteral("IL PROGRAMMA NON E' CORRETTAMENTE IMPOSTATO"), 210, 1005, 6825, 1395, font, testo, centro,
              true);
    etichetta(QStringLiteral("CLIC DOPPIO SU  \"OPERAZIONI\""), 390, 3150, 6825, 705, font, testo, centro, true);
    pulsanteChiudi(2292, 4788, 2700, 648, colori::fucsia);
}
