#include "model/sessione.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/programname.h"
#include "platform/qtprinter.h"
#include "platform/randomsource.h"
#include "platform/services.h"
#include "shell/frminizio.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The operation name is the name the program was started under.
    QApplication::setApplicationName(programNameFrom(argc > 0 ? argv[0] : nullptr));
    // On Wayland the window's application id is what names it on the desktop, as its
    // class does on X11; left alone, Qt takes the file the links resolve to, so every
    // trainer would show as MOLTIPLICAZIONI. The menu entries give this name as StartupWMClass.
    QApplication::setDesktopFileName(QApplication::applicationName());
    // The program speaks Italian whatever the desktop's language: so do Qt's own dialogs.
    QTranslator traduzioniQt;
    if (traduzioniQt.load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traduzioniQt);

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
