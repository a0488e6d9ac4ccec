#include "platform/caratteri.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace {
QString arialPreparato;

// The family Qt falls back on when asked for one it does not have: the best
// of fontconfig's matches for a roman font of that name, with the desktop's
// rules applied.
std::string famigliaPer(const char *richiesta)
{
    std::string famiglia;
    FcPattern *modello = FcPatternCreate();
    if (!modello)
        return famiglia;
    FcPatternAddString(modello, FC_FAMILY, reinterpret_cast<const FcChar8 *>(richiesta));
    FcPatternAddInteger(modello, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, modello, FcMatchPattern);
    FcDefaultSubstitute(modello);
    FcResult esito = FcResultNoMatch;
    if (FcPattern *trovato = FcFontMatch(nullptr, modello, &esito)) {
        FcChar8 *nome = nullptr;
        if (FcPatternGetString(trovato, FC_FAMILY, 0, &nome) == FcResultMatch && nome)
            famiglia = reinterpret_cast<const char *>(nome);
        FcPatternDestroy(trovato);
    }
    FcPatternDestroy(modello);
    return famiglia;
}
} // namespace

PreparazioneCaratteri::PreparazioneCaratteri()
{
    try {
        m_lettura = std::thread([this] {
            if (FcInit())
                m_arial = famigliaPer("Arial");
        });
    } catch (const std::system_error &) {
        // Without a second thread Qt reads the configuration itself.
    }
}

PreparazioneCaratteri::~PreparazioneCaratteri()
{
    attendi();
}

void PreparazioneCaratteri::attendi()
{
    if (!m_lettura.joinable())
        return;
    m_lettura.join();
    if (!m_arial.empty())
        arialPreparato = QString::fromStdString(m_arial);
}

QString famigliaArial()
{
    return arialPreparato.isEmpty() ? QStringLiteral("Arial") : arialPreparato;
}
