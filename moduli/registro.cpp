/*
 * Exports the class register module as one static Modulo, reached through a C-linkage function.
 * apriRegistro always opens the PC's SQLite register; a lab configuration or a lab error wraps it
 * in a lab register with a ".da-inviare" file beside it. A configuration also sets server to open
 * a server register over the teacher's credentials.
 */
#include "moduli/registro.h"

#include "platform/laboratorio.h"
#include "platform/portachiavi.h"
#include "platform/registrolaboratorio.h"
#include "platform/registroserver.h"
#include "platform/registrosqlite.h"
#include "registro/ingresso.h"

#include <type_traits>

namespace {
class Modulo final : public ModuloRegistro
{
public:
    std::unique_ptr<Registro> apriRegistro(const QString &percorso, ApriRegistroServer &server) override
    {
        LetturaLaboratorio laboratorio = leggiLaboratorio();
        auto locale = std::make_unique<RegistroSqlite>(percorso);
        if (!laboratorio.configurazione && laboratorio.errore.isEmpty())
            return locale;
        // This copy is taken before laboratorio is moved into the lab register, because the lambda
        // still needs the configuration afterwards.
        const std::optional<ConfigurazioneLaboratorio> configurazione = laboratorio.configurazione;
        auto registro = std::make_unique<RegistroLaboratorio>(std::move(locale), std::move(laboratorio),
                                                              percorso + QStringLiteral(".da-inviare"));
        // The teacher's register on the server keeps the PC's own beside it.
        if (configurazione) {
            Registro *pc = registro.get();
            server = [configurazione, pc](const QString &utente, const QString &password) {
                return std::unique_ptr<Registro>(
                    std::make_unique<RegistroServer>(*configurazione, utente, password, pc));
            };
        }
        return registro;
    }

    std::unique_ptr<Portachiavi> portachiavi() override { return std::make_unique<PortachiaviDesktop>(); }

    ApriRegistroDiClasse ingresso(Services &services) override { return ingressoRegistro(services); }
};
} // namespace

extern "C" Q_DECL_EXPORT ModuloRegistro *moltiplicazioniRegistro()
{
    static Modulo modulo;
    return &modulo;
}
// The build fails if the exported function's type drifts from EntrataRegistro.
static_assert(std::is_same_v<decltype(&moltiplicazioniRegistro), EntrataRegistro>);
