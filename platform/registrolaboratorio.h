#pragma once

#include "platform/codainvio.h"
#include "platform/laboratorio.h"
#include "platform/registro.h"

#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>

class InvioServer;
class QThread;
class QTimer;

// The sending thread of a lab PC: takes the practices of the outbox to the
// school's server, one round at a time, at every request and on a timer.
// A round stops at the first practice the server is too far to take; one it
// refuses stays in the outbox, and the round goes on with the next.
class Spedizione : public QObject
{
    Q_OBJECT
public:
    Spedizione(ConfigurazioneLaboratorio configurazione, CodaInvio &coda, std::chrono::milliseconds trattenimento,
               std::chrono::milliseconds intervallo);
    ~Spedizione() override;

    // From any thread: a round soon, in the sending thread. Requests made
    // while one waits are one round, so a server away costs one wait.
    void chiedi();
    // The sentence of the last round that left practices behind; empty after one that sent them all.
    QString messaggio() const;

    // In the sending thread, once it runs: the timer.
    void avvia();
    void giro();

private:
    ConfigurazioneLaboratorio m_configurazione;
    CodaInvio &m_coda;
    std::chrono::milliseconds m_trattenimento;
    std::chrono::milliseconds m_intervallo;
    // Made in the sending thread, whose connection it is.
    std::unique_ptr<InvioServer> m_invio;
    QTimer *m_timer = nullptr;
    std::atomic<bool> m_richiesto{false};
    mutable QMutex m_mutex;
    QString m_messaggio;
};

// The register of a PC in the computer lab: the PC's own register (the
// SQLite one) for everything, and each practice sent besides to the school's
// server, from an outbox beside it, by a thread of its own: the end of a
// practice never waits for the network. The views read the PC's copy.
//
// Made with a lab file that cannot be used, it is the PC's register alone
// and tells why in laboratorio().
class RegistroLaboratorio : public Registro
{
public:
    struct Tempi
    {
        // How long the newest practice waits for its name on the report.
        std::chrono::milliseconds trattenimento = std::chrono::minutes(3);
        // How often the outbox is tried when no practice asks for it.
        std::chrono::milliseconds intervallo = std::chrono::minutes(1);
    };

    RegistroLaboratorio(std::unique_ptr<Registro> locale, LetturaLaboratorio lettura, const QString &cartellaCoda,
                        Tempi tempi);
    RegistroLaboratorio(std::unique_ptr<Registro> locale, LetturaLaboratorio lettura, const QString &cartellaCoda)
        : RegistroLaboratorio(std::move(locale), std::move(lettura), cartellaCoda, Tempi{})
    { }
    ~RegistroLaboratorio() override;
    RegistroLaboratorio(const RegistroLaboratorio &) = delete;
    RegistroLaboratorio &operator=(const RegistroLaboratorio &) = delete;

    Registro &locale() const { return *m_locale; }
    // The outbox; null when the lab's file cannot be used.
    CodaInvio *coda() const { return m_coda.get(); }
    // A round now, as a practice would ask.
    void invia();

    std::optional<StatoLaboratorio> laboratorio() const override;

    StatoRegistro stato() const override { return m_locale->stato(); }
    QString messaggio() const override { return m_locale->messaggio(); }
    Esito salva(const EsercitazioneRegistrata &esercitazione) override;
    Esito riprova() override;
    int inAttesa() const override { return m_locale->inAttesa(); }
    Esito assegnaNome(const QString &id, const QString &nome) override;
    Esito rinomina(const QString &vecchio, const QString &nuovo) override { return m_locale->rinomina(vecchio, nuovo); }
    Esito unisci(const QString &da, const QString &in) override { return m_locale->unisci(da, in); }
    QStringList alunni() const override { return m_locale->alunni(); }
    QVector<RigaClasse> classe(const QDateTime &adesso) const override { return m_locale->classe(adesso); }
    QVector<CellaFatto> fatti(const FiltroRisposte &filtro, double sogliaSecondi = 3.0) const override
    {
        return m_locale->fatti(filtro, sogliaSecondi);
    }
    QVector<RiassuntoEsercitazione> esercitazioni(const QString &alunno) const override
    {
        return m_locale->esercitazioni(alunno);
    }
    std::optional<EsercitazioneRegistrata> esercitazione(const QString &id) const override
    {
        return m_locale->esercitazione(id);
    }
    QStringList righe(const QString &id) const override { return m_locale->righe(id); }
    bool perOgniRisposta(const FiltroRisposte &filtro,
                         const std::function<bool(const RispostaEsportata &)> &perOgni) const override
    {
        return m_locale->perOgniRisposta(filtro, perOgni);
    }
    QVector<TentativoRegistrato> perRipasso(const QString &alunno, double soglia, const QDateTime &dal) const override
    {
        return m_locale->perRipasso(alunno, soglia, dal);
    }
    Esito cancellaAlunno(const QString &nome) override { return m_locale->cancellaAlunno(nome); }
    Esito cancellaPrimaDi(const QDate &giorno) override { return m_locale->cancellaPrimaDi(giorno); }
    bool haPassword() const override { return m_locale->haPassword(); }
    Esito impostaPassword(const QString &password) override { return m_locale->impostaPassword(password); }
    bool verificaPassword(const QString &password) const override { return m_locale->verificaPassword(password); }

private:
    std::unique_ptr<Registro> m_locale;
    LetturaLaboratorio m_lettura;
    Tempi m_tempi;
    std::unique_ptr<CodaInvio> m_coda;
    QThread *m_thread = nullptr;
    Spedizione *m_spedizione = nullptr; // lives in m_thread, deleted there
    QString m_erroreCoda;
};
