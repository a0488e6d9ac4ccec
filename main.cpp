#include "model/registrazione.h"
#include "model/sessione.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/portachiavi.h"
#include "platform/programname.h"
#include "platform/qtprinter.h"
#include "platform/randomsource.h"
#include "platform/registrolaboratorio.h"
#include "platform/registroserver.h"
#include "platform/registrosqlite.h"
#include "platform/services.h"
#include "shell/frminizio.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>

#include <memory>

namespace {
// One register for every trainer of the user. The application name is the
// name the program was started under, one per trainer, so the folder is named
// here rather than taken from AppDataLocation: ~/.local/share/moltiplicazioni.
QString percorsoRegistro()
{
    const QString dati = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(dati).filePath(QStringLiteral("moltiplicazioni/registro.sqlite"));
}

// The PC's register; in a computer lab whose technician wrote the lab's
// file, the same register also sends every practice to the school's server.
std::unique_ptr<Registro> apriRegistro(LetturaLaboratorio laboratorio)
{
    const QString percorso = percorsoRegistro();
    auto locale = std::make_unique<RegistroSqlite>(percorso);
    if (!laboratorio.configurazione && laboratorio.errore.isEmpty())
        return locale;
    return std::make_unique<RegistroLaboratorio>(std::move(locale), std::move(laboratorio),
                                                 percorso + QStringLiteral(".da-inviare"));
}
} // namespace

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
    // Every practice goes to the class register; the listener writes it there
    // once the register is open, and keeps what ends before that.
    std::unique_ptr<Registro> registro;
    Registrazione registrazione(sessione, clock);

    frmInizio inizio(sessione, services);
    inizio.apri();
    PortachiaviDesktop portachiavi;
    services.portachiavi = &portachiavi;
    // Opening the register (a file, perhaps a migration) waits until the main
    // screen is up, so the start costs nothing a pupil could see.
    QTimer::singleShot(0, &app, [&] {
        const LetturaLaboratorio laboratorio = leggiLaboratorio();
        registro = apriRegistro(laboratorio);
        services.registro = registro.get();
        // In a lab, the teacher may open the whole class's register on the school's server.
        if (const std::optional<ConfigurazioneLaboratorio> configurazione = laboratorio.configurazione)
            services.registroServer = [configurazione, &registro](const QString &utente, const QString &password) {
                return std::unique_ptr<Registro>(
                    std::make_unique<RegistroServer>(*configurazione, utente, password, registro.get()));
            };
        registrazione.impostaRegistro(registro.get());
        inizio.offriRegistro();
    });
    return app.exec();
}
