/*
 * Gives the screens their shared behaviour: sizing a window from twips, bringing back the screen
 * that opened the current one, and building the spaced "C h i u d i" close button. The button gets
 * an accessible name made by joining its spaced letters into one word.
 */
#include "widgets/schermate.h"

#include "widgets/aspetto.h"
#include "widgets/proportionallayout.h"
#include "widgets/tastiera.h"

#include <QColor>
#include <QMainWindow>
#include <QPushButton>
#include <QWidget>

void dimensioneDiProgetto(QWidget *finestra, int larghezzaTwips, int altezzaTwips)
{
    QSize dimensione(twipsToPixels(larghezzaTwips), twipsToPixels(altezzaTwips));
    // The menu bar's height is added on top, so the area below it keeps its design size.
    if (const auto *principale = qobject_cast<QMainWindow *>(finestra); principale && principale->menuWidget())
        dimensione.rheight() += principale->menuWidget()->sizeHint().height();
    finestra->resize(dimensione);
}

void riportaChiHaAperto(QWidget *apertura)
{
    if (!apertura)
        return;
    // show() alone does not restore a minimized window, so the minimized flag is cleared first.
    if (apertura->isMinimized())
        apertura->setWindowState(apertura->windowState() & ~Qt::WindowMinimized);
    apertura->show();
    apertura->raise();
    apertura->activateWindow();
}

QString parolaSpaziata(const QString &didascalia)
{
    const QStringList lettere = didascalia.split(QLatin1Char(' '));
    // A caption of one word, or an empty one, is not spaced.
    if (lettere.size() < 2)
        return QString();
    QString parola;
    for (const QString &l : lettere) {
        // Every part must be a single letter. "C h i u d i" gives "Chiudi", and "E S C I" gives
        // "Esci" once its case is set.
        if (l.size() != 1 || !l.at(0).isLetter())
            return QString();
        parola += l;
    }
    return parola.left(1).toUpper() + parola.mid(1).toLower();
}

QPushButton *pulsanteChiudi(QWidget *parent, const QString &nome, const QColor &colore)
{
    const QString didascalia = QStringLiteral("C h i u d i");
    tastiera::installa();
    auto *chiudi = new QPushButton(didascalia, parent);
    chiudi->setObjectName(nome);
    chiudi->setFont(fontArial(12, false));
    // Auto-default lets QPushButton press on Return and Enter while the button has the focus.
    chiudi->setAutoDefault(true);
    chiudi->setAccessibleName(parolaSpaziata(didascalia));
    // The style sheet keeps the given background under every platform style. The pressed state
    // turns the border inset.
    chiudi->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: black; border: 2px outset #a0a0a0; }"
                       "QPushButton:pressed { border-style: inset; }")
            .arg(colore.name()));
    return chiudi;
}
