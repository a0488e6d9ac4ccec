/*
 * Runs one practice as a phase machine over a configuration and a record, both held by reference
 * and shared with the rest of the program. Each input method first checks the current phase and
 * ignores calls that do not fit it. It then changes the record through the flusso and valutazione
 * functions and announces every change with a signal. prossima counts a new operation, then takes
 * it from the review plan or draws it. verifica either closes the operation or offers help, and
 * the third refusal of help turns into an intervention. inizia must run before the first prossima
 * so that the counters start at 0.
 */
#include "model/esercitazione.h"

#include "model/flusso.h"
#include "model/generazione.h"
#include "model/stato.h"
#include "model/valutazione.h"

namespace {
const QString interrogativo = QStringLiteral("?");
constexpr int primoModelloSegni = 7;
// rifiutaAiuto counts refusals against this; the counter is reset to 0 when the intervention
// starts.
constexpr int rifiutiPrimaDellIntervento = 3;
// From the first "Ricomincia" on, a longer answer is cut back to three digits.
constexpr int limiteDopoRicomincia = 5;
constexpr int cifreTenute = 3;
} // namespace

QString Esercitazione::segno(int indice)
{
    static const QString testi[segni] = {QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">")};
    // An index outside 0 to 2 gives an empty string, which scegliSegno uses to reject the index.
    return indice >= 0 && indice < segni ? testi[indice] : QString();
}

Esercitazione::Esercitazione(Configurazione &config, StatoEsercitazione &stato, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_stato(stato)
{ }

Esercitazione &Esercitazione::operator=(const Esercitazione &altra)
{
    // The configuration and record references cannot be reseated, and QObject cannot be copied, so
    // only the flow fields are taken over.
    m_fase = altra.m_fase;
    m_presentazione = altra.m_presentazione;
    m_segnoEsito = altra.m_segnoEsito;
    m_limiteCifre = altra.m_limiteCifre;
    m_piano = altra.m_piano;
    return *this;
}

void Esercitazione::inizia()
{
    iniziaEsercitazione(m_stato);
    m_presentazione.reset();
    m_fase = Fase::Attesa;
    Q_EMIT iniziata();
}

bool Esercitazione::rigaSegni() const
{
    // Patterns 7 and up ask for a relation sign, so they are answered through scegliSegno and not
    // with digits.
    return m_stato.modelloCorrente >= primoModelloSegni;
}

QString Esercitazione::rispostaMostrata() const
{
    return m_stato.rispostaData.isEmpty() ? interrogativo : m_stato.rispostaData;
}

bool Esercitazione::puoCancellare() const
{
    return m_fase == Fase::Risposta && !m_stato.rispostaData.isEmpty();
}

bool Esercitazione::puoVerificare() const
{
    return puoCancellare();
}

bool Esercitazione::prossima(RandomSource &random, const Clock &clock)
{
    // The count is taken before contaNuovaOperazione increments it, so the signal reports how many
    // operations came before this one.
    const int presentatePrima = m_stato.operazioniEseguite;
    if (!contaNuovaOperazione(m_stato)) {
        // Line 90, the last of the log, is in use.
        imposta(Fase::Finita);
        return false;
    }
    Q_EMIT rigaSvuotata(presentatePrima);
    // The plan's index is zero-based: the third operation of a practice takes m_piano[2].
    const int posto = m_stato.operazioniEseguite - 1;
    if (posto < m_piano.size()) {
        mostra(presentaFatto(m_piano.at(posto), m_config, m_stato, random, clock));
        return true;
    }
    // A code outside 1 to 7 gives no operation. Nothing is shown then, and the phase moves to
    // Finita only if 20 operations have been counted; the call still returns true.
    const std::optional<Presentazione> p = generaOperazione(m_config, m_stato, random, clock);
    if (p)
        mostra(*p);
    else if (esercitazioneFinita(m_stato))
        imposta(Fase::Finita);
    return true;
}

void Esercitazione::presenta(Operazione operazione, RandomSource &random, const Clock &clock)
{
    mostra(presentaOperazione(operazione, m_config, m_stato, random, clock));
}

void Esercitazione::mostra(const Presentazione &p)
{
    m_presentazione = p;
    imposta(Fase::Risposta);
    Q_EMIT operazionePresentata(p);
}

void Esercitazione::cifra(int cifra)
{
    if (m_fase != Fase::Risposta || rigaSegni() || cifra < 0 || cifra > 9)
        return;
    QString risposta = m_stato.rispostaData + QString::number(cifra);
    // While m_limiteCifre is 0, every answer is cut to three digits: typing 1, 2, 3, 4 leaves 123.
    // After ricomincia (limit 5), a fourth digit stays and a fifth cuts back to the first three,
    // so 12345 becomes 123.
    if (risposta.size() >= m_limiteCifre)
        risposta = risposta.left(cifreTenute);
    m_stato.rispostaData = risposta;
    Q_EMIT rispostaCambiata(rispostaMostrata());
}

void Esercitazione::cancella()
{
    if (!puoCancellare() || rigaSegni())
        return;
    // Removes the last character typed.
    m_stato.rispostaData.chop(1);
    Q_EMIT rispostaCambiata(rispostaMostrata());
}

void Esercitazione::scegliSegno(int indice)
{
    if (m_fase != Fase::Risposta || !rigaSegni() || segno(indice).isEmpty())
        return;
    // A sign replaces the whole answer rather than being appended to it.
    m_stato.rispostaData = segno(indice);
    Q_EMIT rispostaCambiata(rispostaMostrata());
}

void Esercitazione::verifica(const Clock &clock)
{
    if (!puoVerificare())
        return;
    // The answer is copied before the check so that the signal carries it as the pupil gave it.
    const QString risposta = m_stato.rispostaData;
    if (verificaRisposta(m_stato, m_segnoEsito, clock)) {
        Q_EMIT verificata(Esito::Esatto, risposta);
        chiudiOperazione(Fase::Esatta);
    } else {
        Q_EMIT verificata(Esito::Errato, risposta);
        imposta(Fase::AiutoOfferto);
    }
}

void Esercitazione::mostraSoluzione(const Clock &clock)
{
    // Help is only possible after a wrong answer or during the intervention.
    if (m_fase != Fase::AiutoOfferto && m_fase != Fase::Intervento)
        return;
    ::mostraSoluzione(m_stato, clock);
    Q_EMIT soluzioneMostrata(m_stato.rispostaAttesa);
    chiudiOperazione(Fase::SoluzioneMostrata);
}

void Esercitazione::rifiutaAiuto()
{
    if (m_fase != Fase::AiutoOfferto)
        return;
    m_stato.rifiutiAiuto += 1;
    // On the third refusal, the answer is kept and shown with the intervention.
    if (m_stato.rifiutiAiuto >= rifiutiPrimaDellIntervento) {
        m_stato.rifiutiAiuto = 0;
        Q_EMIT aiutoRifiutato(true);
        imposta(Fase::Intervento);
        return;
    }
    // On the first and second refusals, the answer is cleared so the pupil can try again.
    m_stato.rispostaData.clear();
    Q_EMIT aiutoRifiutato(false);
    imposta(Fase::Risposta);
}

void Esercitazione::ricomincia(RandomSource &random, const Clock &clock)
{
    // The limit is raised before the restart and is never lowered again for the life of the
    // object.
    m_limiteCifre = limiteDopoRicomincia;
    ricominciaEsercitazione(m_stato);
    Q_EMIT ricominciata();
    // A restart presents operation 1 at once.
    prossima(random, clock);
}

void Esercitazione::lascia()
{
    // finita is true only when the end notice was reached.
    Q_EMIT lasciata(m_fase == Fase::Finita);
}

// The operation is closed either way; after the last one the end notice follows.
void Esercitazione::chiudiOperazione(Fase fase)
{
    // The closing phase is announced first, so listeners hear Esatta or SoluzioneMostrata before
    // Finita.
    imposta(fase);
    if (esercitazioneFinita(m_stato))
        imposta(Fase::Finita);
}

void Esercitazione::imposta(Fase fase)
{
    m_fase = fase;
    Q_EMIT faseCambiata(fase);
}
