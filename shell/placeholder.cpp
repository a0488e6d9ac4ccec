/*
 * Makes the main window a single label whose text and window title are both the configuration's
 * operation name.
 */
#include "shell/placeholder.h"

#include "model/sessione.h"

#include <QLabel>

QWidget *createMainWindow(Sessione &sessione, Services &)
{
    auto *label = new QLabel(sessione.config.nomeOperazione);
    label->setWindowTitle(sessione.config.nomeOperazione);
    return label;
}
