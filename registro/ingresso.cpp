/*
 * Returns a callable that opens the register window. When the register is usable, the callable
 * first asks for the password in a modal dialog and returns null on refusal. Then it builds
 * FrmRegistro with a wall-clock time source and opens it.
 */
#include "registro/ingresso.h"

#include "platform/registro.h"
#include "registro/controllopassword.h"
#include "registro/dlgpassword.h"
#include "registro/frmregistro.h"

#include <QDateTime>

ApriRegistroDiClasse ingressoRegistro(Services &services)
{
    // The shared pointer lets every copy of the lambda share one ControlloPassword, created on
    // first use and kept across calls.
    auto password = std::make_shared<std::unique_ptr<ControlloPassword>>();
    return [&services, password](QWidget *parent) -> QWidget * {
        Registro &registro = *services.registro;
        // A register that cannot be read holds nothing to protect: it opens on its fault.
        if (registro.utilizzabile()) {
            if (!*password)
                *password = std::make_unique<ControlloPassword>(registro, services.clock);
            DlgPassword porta(**password, parent);
            if (porta.exec() != QDialog::Accepted)
                return nullptr;
        }
        auto *finestra = new FrmRegistro(registro, services, [] { return QDateTime::currentDateTime(); });
        finestra->apri();
        return finestra;
    };
}
