#pragma once

#include "platform/laboratorio.h"
#include "platform/registro.h"

#include <QSqlDatabase>
#include <QSqlError>

// The teacher's view of one class on the school's server: the lab's PCs write
// the practices there, this register reads them as the teacher's own
// PostgreSQL role and carries out the privacy actions. Row-level security
// keeps the role to its classes; every query also names the class, since a
// teacher may hold several.
//
// The teacher's PC does not practise into the server: salva() gives
// NonDisponibile. Names are put right here as on the PC's register (the
// teacher's role may add and rename a pupil of the class and give a practice
// to one). The password that opens the register view stays on the PC: the
// password methods go to the local register given, and without one there is
// no password.
class RegistroServer : public Registro
{
public:
    // The server, TLS mode, CA and class come from the lab's configuration
    // (its pupils' role is not used). The password opens the connection and
    // is not kept: a connection that breaks needs a new register.
    RegistroServer(const ConfigurazioneLaboratorio &configurazione, const QString &ruolo, const QString &password,
                   Registro *locale = nullptr);
    ~RegistroServer() override;
    RegistroServer(const RegistroServer &) = delete;
    RegistroServer &operator=(const RegistroServer &) = delete;

    StatoRegistro stato() const override { return m_stato; }
    QString messaggio() const override { return m_messaggio; }

    Esito salva(const EsercitazioneRegistrata &esercitazione) override;
    Esito riprova() override;
    int inAttesa() const override { return 0; }

    Esito assegnaNome(const QString &id, const QString &nome) override;
    Esito rinomina(const QString &vecchio, const QString &nuovo) override;
    Esito unisci(const QString &da, const QString &in) override;
    QStringList alunni() const override;

    QVector<RigaClasse> classe(const QDateTime &adesso) const override;
    QVector<CellaFatto> fatti(const FiltroRisposte &filtro, double sogliaSecondi = 3.0) const override;
    QVector<RiassuntoEsercitazione> esercitazioni(const QString &alunno) const override;
    std::optional<EsercitazioneRegistrata> esercitazione(const QString &id) const override;
    QStringList righe(const QString &id) const override;
    QVector<TentativoRegistrato> perRipasso(const QString &alunno, double soglia, const QDateTime &dal) const override;
    bool perOgniRisposta(const FiltroRisposte &filtro,
                         const std::function<bool(const RispostaEsportata &)> &perOgni) const override;

    Esito cancellaAlunno(const QString &nome) override;
    Esito cancellaPrimaDi(const QDate &giorno) override;

    bool haPassword() const override;
    Esito impostaPassword(const QString &password) override;
    bool verificaPassword(const QString &password) const override;

private:
    QSqlDatabase db() const;
    bool pronto() const { return m_stato == StatoRegistro::Pronto; }
    // Records a failed statement: a lost connection makes the register unusable.
    void guasto(const QSqlError &errore) const;
    void chiudi();
    void impostaPronto() const
    {
        m_stato = StatoRegistro::Pronto;
        m_messaggio.clear();
    }
    // One transaction; false, with the fault recorded, when it fails.
    bool inTransazione(const std::function<bool(QSqlDatabase &, QSqlError &)> &lavoro);

    ConfigurazioneLaboratorio m_configurazione;
    QString m_ruolo;
    Registro *m_locale;
    QString m_connessione;
    mutable StatoRegistro m_stato = StatoRegistro::NonApribile;
    mutable QString m_messaggio;
    QSqlError m_ultimoErrore;
};

// What a failed connection or statement means for the teacher, in one sentence.
QString fraseErroreDocente(const QSqlError &errore, const ConfigurazioneLaboratorio &configurazione,
                           const QString &ruolo);
