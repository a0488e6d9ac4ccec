/*
 * Fills the about screen. The shared base class gets the title, the pink colour and the 7380 by
 * 5745 twip size, and the constructor adds labels for the version, the title, the description and
 * the licence, then three small left-aligned notes and a close button.
 */
#include "shell/frmautore.h"

#include <QColor>

frmAutore::frmAutore(QWidget *parent)
    : SchermataInformativa(QStringLiteral("AUTORE"), colori::rosa, 7380, 5745, false, parent)
{
    etichetta(QStringLiteral("Ver.1.0.3"), 4755, 135, 1950, 435, fontArial(12, false), Qt::black);

    const QColor scuro(0, 0, 128);
    etichetta(QStringLiteral("MOLTIPLICAZIONI"), 210, 180, 4400, 495, fontArial(18, true), QColor(128, 0, 128));
    etichetta(QStringLiteral("Operazioni in riga con numeri interi"), 210, 780, 6810, 375, fontArial(12, true), scuro);
    etichetta(QStringLiteral("E' software libero: puoi usarlo, copiarlo e modificarlo."), 210, 1260, 6810, 375,
              fontArial(12, false), scuro);
    etichetta(QStringLiteral("Licenza e note: /usr/share/doc/moltiplicazioni"), 210, 1725, 6810, 375,
              fontArial(12, false), scuro);

    // The three notes share this small bold font and pass top-left alignment, which the labels
    // above do not pass.
    QFont piccolo = fontArial(8.25, true);
    const Qt::Alignment sinistra = Qt::AlignLeft | Qt::AlignTop;
    etichetta(QStringLiteral("Addizioni, sottrazioni, moltiplicazioni e divisioni in riga:"), 210, 2385, 5850, 300,
              piccolo, scuro, sinistra);
    etichetta(QStringLiteral("si trova il numero o il segno nascosto dal punto di domanda."), 210, 2910, 5850, 300,
              piccolo, scuro, sinistra);
    etichetta(QStringLiteral("L'insegnante stampa le schede per la classe da \"Stampa schede\"."), 210, 3435, 5850, 300,
              piccolo, scuro, sinistra);

    // Placed below the last note, which ends at 3435 + 300 = 3735 twips, with the button's top at
    // 4035.
    pulsanteChiudi(2436, 4035, 2700, 660, colori::fucsia);
}
