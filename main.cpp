#include "model/registrazione.h"
#include "model/sessione.h"
#include "moduli/registro.h"
#include "platform/caratteri.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/modulo.h"
#include "platform/modulostampa.h"
#include "platform/portachiavi.h"
#include "platform/programname.h"
#include "platform/randomsource.h"
#include "platform/registro.h"
#include "platform/services.h"
#include "shell/frminizio.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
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

// The class register's module, or null with the reason on standard error:
// the practice then goes on as without a register.
ModuloRegistro *moduloRegistro()
{
    QString motivo;
    if (auto entrata = reinterpret_cast<EntrataRegistro>(
            entrataModulo(QString::fromLatin1(nomeModuloRegistro), nomeEntrataRegistro, &motivo)))
        return entrata();
    qWarning().noquote() << "Registro di classe non disponibile:" << motivo;
    return nullptr;
}
} // namespace

int main(int argc, char *argv[])
{
    PreparazioneCaratteri caratteri;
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

    caratteri.attendi();

    SystemClock clock;
    SystemRandom random;
    ModuloStampa printers;
    MessageBoxes messages;
    Services services{clock, random, printers, messages};
    Sessione sessione;
    // Every practice goes to the class register; the listener writes it there
    // once the register is open, and keeps what ends before that.
    std::unique_ptr<Portachiavi> portachiavi;
    std::unique_ptr<Registro> registro;
    Registrazione registrazione(sessione, clock);

    frmInizio inizio(sessione, services);
    inizio.apri();
    // The register's module loads, and the register opens (a file, perhaps a
    // migration), once the curtains have opened, as "Ripasso" waits for them:
    // the first frame and the curtains have the machine to themselves, and a
    // practice that ends sooner waits in the listener.
    QObject::connect(
        &inizio, &frmInizio::tendineSonoAperte, &inizio,
        [&] {
            ModuloRegistro *modulo = moduloRegistro();
            if (!modulo)
                return;
            portachiavi = modulo->portachiavi();
            services.portachiavi = portachiavi.get();
            registro = modulo->apriRegistro(percorsoRegistro(), services.registroServer);
            services.registro = registro.get();
            services.apriRegistroDiClasse = modulo->ingresso(services);
            registrazione.impostaRegistro(registro.get());
            inizio.offriRegistro();
        },
        Qt::SingleShotConnection);
    return app.exec();
}
