/*
 * Each call to this C-linkage print entry allocates a new system printer provider, with its type
 * checked against EntrataStampa.
 */
#include "platform/modulostampa.h"
#include "platform/qtprinter.h"

#include <type_traits>

extern "C" Q_DECL_EXPORT PrinterProvider *moltiplicazioniStampa()
{
    return new SystemPrinterProvider;
}
static_assert(std::is_same_v<decltype(&moltiplicazioniStampa), EntrataStampa>);
