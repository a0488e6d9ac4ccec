#include "model/configurazione.h"
#include "model/sessione.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/programname.h"
#include "platform/qtprinter.h"
#include "platform/randomsource.h"
#include "platform/services.h"
#include "shell/placeholder.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString nome = programNameFrom(argc > 0 ? argv[0] : nullptr);
    QApplication::setApplicationName(nome);

    SystemClock clock;
    SystemRandom random;
    SystemPrinterProvider printers;
    MessageBoxes messages;
    Services services{clock, random, printers, messages};

    Sessione sessione;
    avviaConfigurazione(sessione.config, nome);

    QWidget *finestra = createMainWindow(sessione, services);
    finestra->show();
    const int esito = app.exec();
    delete finestra;
    return esito;
}
