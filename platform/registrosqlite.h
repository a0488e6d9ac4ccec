#pragma once

#include "platform/registro.h"

#include <QSqlDatabase>
#include <QSqlError>

#include <functional>
#include <memory>

// The register in one SQLite file through Qt SQL, shared by every trainer of
// the user. Practices that cannot be written wait as JSON files in a folder
// beside the database (its name and ".in-attesa"), or in memory when even that fails.
class RegistroSqlite : public Registro
{
public:
    static constexpr int versioneSchema = 5;

    // adesso names the copy of a damaged file; the system clock when not given.
    explicit RegistroSqlite(const QString &percorso, std::function<QDateTime()> adesso = {});
    ~RegistroSqlite() override;
    RegistroSqlite(const RegistroSqlite &) = delete;
    RegistroSqlite &operator=(const RegistroSqlite &) = delete;

    QString percorso() const { return m_percorso; }
    QString cartellaInAttesa() const;

    StatoRegistro stato() const override { return m_stato; }
    QString messaggio() const override { return m_messaggio; }

    Esito salva(const EsercitazioneRegistrata &esercitazione) override;
    Esito riprova() override;
    int inAttesa() const override;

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
    bool apri();
    void chiudi();
    QSqlDatabase db() const;
    // Records why the register failed; a damaged file is put aside and a fresh one opened.
    void guasto(const QSqlError &errore);
    void impostaStato(StatoRegistro stato, const QString &dettaglio = {});
    bool mettiDaParte();
    bool scrivi(const EsercitazioneRegistrata &esercitazione);
    // False when a practice could not be written; those after it wait too.
    bool scriviInAttesa();
    void accoda(const EsercitazioneRegistrata &esercitazione);
    // Gives the name to a practice that waits to be written; false when none does.
    bool nomeInAttesa(const QString &id, const QString &nome);
    bool scriviFile(const EsercitazioneRegistrata &esercitazione) const;
    // Practices kept in memory move to files as soon as the folder takes them,
    // so that closing the program does not lose them.
    void versaInFile();
    // A unit of work; false, with errore set when the database failed, rolls it back.
    using Lavoro = std::function<bool(QSqlDatabase &, QSqlError &errore)>;
    // Runs it in one write transaction; false, with the fault recorded, when it fails.
    bool inTransazione(const Lavoro &lavoro);
    static QSqlError preparaConnessione(QSqlDatabase &database, int &versione);
    // The save's statements, prepared once per connection.
    struct Istruzioni;
    Istruzioni *istruzioni(QSqlError &errore);

    QString m_percorso;
    QString m_connessione;
    std::function<QDateTime()> m_adesso;
    bool m_connesso = false;
    bool m_inRecupero = false;
    StatoRegistro m_stato = StatoRegistro::NonApribile;
    QString m_messaggio;
    QVector<EsercitazioneRegistrata> m_inMemoria;
    std::unique_ptr<Istruzioni> m_istruzioni; // gone before the connection closes
};

// Brings an open database up to schema version finoA, one numbered migration
// per transaction. The register runs it at every open; tests use it to build
// an older register.
bool migraSchema(QSqlDatabase &db, int finoA, QSqlError *errore = nullptr);
