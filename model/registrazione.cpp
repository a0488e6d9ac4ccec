#include "model/registrazione.h"

#include "model/frase.h"
#include "model/giudizio.h"
#include "model/sessione.h"
#include "platform/clock.h"

#include <QUuid>
#include <algorithm>
#include <utility>

Registrazione::Registrazione(Sessione &sessione, const Clock &clock, Registro *registro, QObject *parent)
    : QObject(parent)
    , m_sessione(sessione)
    , m_clock(clock)
    , m_registro(registro)
{
    Esercitazione *e = &sessione.esercitazione;
    connect(e, &Esercitazione::iniziata, this, [this] {
        chiudiLasciata();
        iniziaPratica();
    });
    connect(e, &Esercitazione::ricominciata, this, [this] {
        chiudiLasciata();
        iniziaPratica();
    });
    connect(e, &Esercitazione::lasciata, this, [this](bool) { chiudiLasciata(); });
    connect(e, &Esercitazione::operazionePresentata, this, &Registrazione::presentata);
    connect(e, &Esercitazione::verificata, this, &Registrazione::verificata);
    connect(e, &Esercitazione::soluzioneMostrata, this, &Registrazione::soluzione);
    connect(e, &Esercitazione::aiutoRifiutato, this, &Registrazione::rifiutato);
    connect(e, &Esercitazione::faseCambiata, this, &Registrazione::fase);
}

void Registrazione::impostaRegistro(Registro *registro)
{
    m_registro = registro;
    if (!m_registro)
        return;
    const QVector<EsercitazioneRegistrata> attesa = std::exchange(m_senzaRegistro, {});
    for (const EsercitazioneRegistrata &e : attesa)
        consegna(e);
}

void Registrazione::iniziaPratica()
{
    m_pratica = EsercitazioneRegistrata{};
    m_pratica.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_pratica.quando = m_clock.currentDateTime();
    // A plan set when the practice starts makes it a review.
    m_pratica.ripasso = !m_sessione.esercitazione.pianoRipasso().isEmpty();
    m_aperta.reset();
    m_scritta = false;
    m_righe.clear();
    m_secondiTotali = 0;
    m_esatte = 0;
    m_eseguite = 0;
    m_sessione.idEsercitazione = m_pratica.id;
    // The name chosen on the review screen goes with its practices; else
    // only the report can give one.
    m_sessione.nomeEsercitazione = m_sessione.alunnoRipasso;
}

void Registrazione::presentata(const Presentazione &p)
{
    // A listener made after the screen opened starts with the first operation it sees.
    if (m_pratica.id.isEmpty())
        iniziaPratica();
    // Operations after the end notice (a resize presents them) are not kept:
    // the practice was written with its twenty.
    if (m_scritta)
        return;
    // An operation replaced before it was closed (a resize) is kept if answered.
    chiudiAperta();
    const StatoEsercitazione &stato = m_sessione.stato;
    RispostaRegistrata r;
    r.termine1 = stato.termine1;
    r.termine2 = stato.termine2;
    r.tipo = segnoDi(p.operazione);
    r.modello = p.modello;
    r.incognita = stato.rispostaAttesa.trimmed();
    r.riga = testoDellaRiga(p);
    m_aperta = r;
    m_inizioAperta = stato.inizioCronometro;
}

void Registrazione::verificata(Esercitazione::Esito esito, const QString &risposta)
{
    if (m_scritta || !m_aperta)
        return;
    const bool giusta = esito == Esercitazione::Esito::Esatto;
    if (m_aperta->risposte.isEmpty())
        m_aperta->primaGiusta = giusta;
    m_aperta->risposte.append(risposta.trimmed());
    if (giusta)
        chiudiOperazione(m_sessione.stato.secondiParziali);
    else
        m_aperta->aiutoOfferto = true;
}

void Registrazione::rifiutato(bool intervento)
{
    if (m_scritta || !m_aperta)
        return;
    m_aperta->rifiuti += 1;
    if (intervento)
        m_aperta->intervento = true;
}

void Registrazione::soluzione()
{
    if (m_scritta || !m_aperta)
        return;
    m_aperta->soluzioneMostrata = true;
    // The intervention's "OK" shows the solution without the help being accepted.
    m_aperta->aiutoAccettato = !m_aperta->intervento;
    chiudiOperazione(m_sessione.stato.secondiParziali);
}

void Registrazione::fase(Esercitazione::Fase fase)
{
    if (!m_scritta)
        istantanea();
    if (fase == Esercitazione::Fase::Finita && !m_scritta && !m_pratica.id.isEmpty())
        scrivi(true);
}

void Registrazione::chiudiOperazione(double secondi)
{
    m_aperta->secondi = secondi;
    m_pratica.risposte.append(*m_aperta);
    m_aperta.reset();
}

// An operation left open counts the time since it was shown, on the
// monotonic clock; one never answered is not kept.
void Registrazione::chiudiAperta()
{
    if (!m_aperta)
        return;
    if (m_aperta->risposte.isEmpty()) {
        m_aperta.reset();
        return;
    }
    chiudiOperazione(std::max(0.0, m_clock.monotonicSeconds() - m_inizioAperta));
}

// Left, or started again, before the end: kept as not finished when at least
// one operation was answered.
void Registrazione::chiudiLasciata()
{
    if (m_scritta || m_pratica.id.isEmpty())
        return;
    chiudiAperta();
    if (m_pratica.risposte.isEmpty()) {
        m_scritta = true;
        return;
    }
    scrivi(false);
}

void Registrazione::scrivi(bool finita)
{
    chiudiAperta();
    m_scritta = true;
    if (m_pratica.risposte.isEmpty())
        return;
    const Configurazione &config = m_sessione.config;
    EsercitazioneRegistrata e = m_pratica;
    e.finita = finita;
    e.nomeOperazione = config.nomeOperazione;
    e.codiceOperazione = config.codiceOperazione;
    e.obiettivo = config.obiettivo;
    e.livello = config.livello;
    e.secondiTotali = int(m_secondiTotali);
    // The grade the certificate would give.
    e.giudizio = giudizioDelVoto(calcolaVoto(m_esatte, m_eseguite));
    e.righe = m_righe;
    // A name typed on the report before the practice was written goes with it.
    if (m_sessione.idEsercitazione == e.id)
        e.alunno = normalizzaNome(m_sessione.nomeEsercitazione);
    m_pratica = e;
    consegna(e);
    Q_EMIT registrata(e);
}

void Registrazione::istantanea()
{
    const StatoEsercitazione &stato = m_sessione.stato;
    m_secondiTotali = stato.secondiTotali;
    m_esatte = stato.risposteEsatte;
    m_eseguite = stato.operazioniEseguite;
    m_righe.clear();
    const int ultima = std::min(stato.operazioniEseguite, ultimaRigaLog);
    for (int i = 1; i <= ultima; ++i)
        m_righe.append(stato.righeOperazioni[i]);
}

void Registrazione::consegna(const EsercitazioneRegistrata &e)
{
    m_ultima = e.id;
    if (!m_registro) {
        m_senzaRegistro.append(e);
    } else {
        // A register that cannot take it keeps it waiting itself; the flow
        // does not wait for it nor hear of it.
        try {
            m_registro->salva(e);
        } catch (...) { }
    }
}
