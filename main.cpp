#include "model/sessione.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/programname.h"
#include "platform/qtprinter.h"
#include "platform/randomsource.h"
#include "platform/services.h"
#include "shell/frminizio.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The operation name is the name the program was started under.
    QApplication::setApplicationName(programNameFrom(argc > 0 ? argv[0] : nullptr));

    SystemClock clock;
    SystemRandom random;
    SystemPrinterProvider printers;
    MessageBoxes messages;
    Services services{clock, random, printers, messages};
    Sessione sessione;

    frmInizio inizio(sessione, services);
    inizio.apri();
    return app.exec();
}
