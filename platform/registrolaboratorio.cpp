#include "platform/registrolaboratorio.h"

#include "platform/invioserver.h"

#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

Spedizione::Spedizione(ConfigurazioneLaboratorio configurazione, CodaInvio &coda,
                       std::chrono::milliseconds trattenimento, std::chrono::milliseconds intervallo)
    : m_configurazione(std::move(configurazione))
    , m_coda(coda)
    , m_trattenimento(trattenimento)
    , m_intervallo(intervallo)
{ }

Spedizione::~Spedizione() = default;

void Spedizione::chiedi()
{
    if (!m_richiesto.exchange(true))
        QMetaObject::invokeMethod(this, &Spedizione::giro, Qt::QueuedConnection);
}

QString Spedizione::messaggio() const
{
    QMutexLocker blocco(&m_mutex);
    return m_messaggio;
}

void Spedizione::avvia()
{
#ifdef Q_OS_LINUX
    // A nice value, not idle scheduling: the sending still yields to the
    // pupil's screens, but a busy machine cannot starve it, and a thread of
    // an ordinary user never gets out of idle scheduling again, not even to
    // end when the program closes.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
    m_timer = new QTimer(this);
    m_timer->setInterval(m_intervallo);
    connect(m_timer, &QTimer::timeout, this, &Spedizione::giro);
    m_timer->start();
    // What an earlier run left in the outbox.
    chiedi();
}

void Spedizione::giro()
{
    m_richiesto = false;
    QString messaggio;
    const QStringList file = m_coda.pronte(m_trattenimento);
    for (const QString &f : file) {
        // The program is closing: what is left goes at its next start.
        if (QThread::currentThread()->isInterruptionRequested())
            return;
        const std::optional<EsercitazioneRegistrata> e = m_coda.leggi(f);
        if (!e)
            continue;
        if (!m_invio)
            m_invio = std::make_unique<InvioServer>(m_configurazione);
        const EsitoInvio esito = m_invio->invia(*e);
        if (esito == EsitoInvio::Salvata || esito == EsitoInvio::GiaPresente) {
            m_coda.togli(f);
            continue;
        }
        // A refused practice stays for the technician to see to; the others may still go.
        messaggio = m_invio->messaggio();
        if (esito == EsitoInvio::NonRaggiungibile)
            break;
    }
    QMutexLocker blocco(&m_mutex);
    m_messaggio = messaggio;
}

RegistroLaboratorio::RegistroLaboratorio(std::unique_ptr<Registro> locale, LetturaLaboratorio lettura,
                                         const QString &cartellaCoda, Tempi tempi)
    : m_locale(std::move(locale))
    , m_lettura(std::move(lettura))
    , m_tempi(tempi)
{
    if (!m_lettura.configurazione)
        return;
    m_coda = std::make_unique<CodaInvio>(cartellaCoda);
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("invio al server del registro"));
    m_spedizione = new Spedizione(*m_lettura.configurazione, *m_coda, m_tempi.trattenimento, m_tempi.intervallo);
    m_spedizione->moveToThread(m_thread);
    QObject::connect(m_thread, &QThread::started, m_spedizione, &Spedizione::avvia);
    // Deleted in its own thread, where its connection to the server was made.
    QObject::connect(m_thread, &QThread::finished, m_spedizione, &QObject::deleteLater);
    m_thread->start();
}

RegistroLaboratorio::~RegistroLaboratorio()
{
    if (!m_thread)
        return;
    m_thread->requestInterruption();
    m_thread->quit();
    // A send under way ends within the connection's timeouts (5 s to
    // connect, 10 s on a connection that died). Should it take longer, the
    // thread is left to the process's end rather than destroyed running: the
    // outbox keeps the practice all the same.
    if (m_thread->wait(QDeadlineTimer(std::chrono::seconds(15))))
        delete m_thread;
    else
        (void)m_coda.release();
}

void RegistroLaboratorio::invia()
{
    if (m_spedizione)
        m_spedizione->chiedi();
}

Esito RegistroLaboratorio::salva(const EsercitazioneRegistrata &esercitazione)
{
    if (m_coda && !esercitazione.id.isEmpty()) {
        // The one before has had its chance of a name.
        m_coda->liberaTrattenute();
        if (m_coda->metti(esercitazione, m_tempi.trattenimento.count() > 0))
            m_erroreCoda.clear();
        else
            m_erroreCoda = QStringLiteral("Su questo computer non si riesce a scrivere nella cartella %1: le"
                                          " esercitazioni restano nel registro del computer ma non vanno al server.")
                               .arg(m_coda->cartella());
    }
    const Esito esito = m_locale->salva(esercitazione);
    invia();
    return esito;
}

Esito RegistroLaboratorio::riprova()
{
    invia();
    return m_locale->riprova();
}

Esito RegistroLaboratorio::assegnaNome(const QString &id, const QString &nome)
{
    if (m_coda && m_coda->nomina(id, nome))
        invia();
    return m_locale->assegnaNome(id, nome);
}

std::optional<StatoLaboratorio> RegistroLaboratorio::laboratorio() const
{
    StatoLaboratorio stato;
    if (!m_lettura.configurazione) {
        stato.messaggio = m_lettura.errore;
        return stato;
    }
    const ConfigurazioneLaboratorio &c = *m_lettura.configurazione;
    stato.server = QStringLiteral("%1, porta %2, database %3").arg(c.host).arg(c.porta).arg(c.database);
    stato.tls = c.tls == ModoTls::VerificaCompleta ? QStringLiteral("verify-full") : QStringLiteral("prefer");
    stato.classe = c.classe;
    stato.daInviare = m_coda->quante();
    stato.messaggio = m_erroreCoda.isEmpty() ? m_spedizione->messaggio() : m_erroreCoda;
    return stato;
}
