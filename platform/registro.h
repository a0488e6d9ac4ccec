#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

// The class register: every practice of every pupil, kept across runs. This
// header is the whole of what the screens see; the back ends (SQLite now, a
// server database later) live behind it.

// One operation of a practice, as the pupil met it.
struct RispostaRegistrata
{
    int termine1 = 0; // the operands as drawn, whatever the pattern hides
    int termine2 = 0;
    QString tipo;    // "+", "-", "x" or ":"
    int modello = 0; // presentation pattern 1..12: 1-6 hide a number, 7-12 the relation sign
    QString incognita;
    QString riga;         // the row as shown, e.g. "7 x 8 = ?"
    QStringList risposte; // everything the pupil typed, in order
    bool primaGiusta = false;
    bool aiutoOfferto = false;
    bool aiutoAccettato = false;
    int rifiuti = 0;
    bool intervento = false;
    bool soluzioneMostrata = false;
    double secondi = 0;

    bool operator==(const RispostaRegistrata &o) const
    {
        return termine1 == o.termine1 && termine2 == o.termine2 && tipo == o.tipo && modello == o.modello
            && incognita == o.incognita && riga == o.riga && risposte == o.risposte && primaGiusta == o.primaGiusta
            && aiutoOfferto == o.aiutoOfferto && aiutoAccettato == o.aiutoAccettato && rifiuti == o.rifiuti
            && intervento == o.intervento && soluzioneMostrata == o.soluzioneMostrata && secondi == o.secondi;
    }
};

// One practice. The id is a QUuid in text, made when the practice starts, so
// that writing the same practice twice (a retry, a later upload) stores it once.
struct EsercitazioneRegistrata
{
    QString id;
    QDateTime quando;
    QString nomeOperazione;
    int codiceOperazione = 0; // 1..7
    int obiettivo = 0;
    int livello = 0;
    int secondiTotali = 0;
    QString giudizio;    // may be empty
    QStringList righe;   // the report lines
    bool finita = false; // false: left early, kept all the same
    bool ripasso = false;
    QString alunno; // empty: "senza nome"
    QVector<RispostaRegistrata> risposte;
};

// The pupil's view of the class: one row per named pupil.
struct RigaClasse
{
    QString alunno;
    int esercitazioni = 0;
    int finite = 0;
    QDateTime ultima;
    double precisione = 0;     // share of operations right at the first answer, 0..1
    double secondiMediani = 0; // per operation
    // Accuracy of the last four weeks minus that of the four weeks before;
    // nothing when either period has no answers.
    std::optional<double> andamento;
    bool serveAiuto = false;
    int dovutiOggi = 0; // facts the review brings back today; the register leaves it to the caller
};

// When a pupil is flagged: over the last four weeks, at least this many
// operations and an accuracy below the threshold, or a drop in accuracy of at
// least this much from the four weeks before.
constexpr int minimoOperazioniRecenti = 10;
constexpr double sogliaPrecisioneAiuto = 0.6;
constexpr double sogliaCaloAiuto = 0.2;
constexpr int giorniPeriodo = 28;

inline bool serveAiuto(int operazioniRecenti, double precisioneRecente, std::optional<double> andamento)
{
    if (operazioniRecenti >= minimoOperazioniRecenti && precisioneRecente < sogliaPrecisioneAiuto)
        return true;
    return andamento && *andamento <= -sogliaCaloAiuto;
}

// One cell of the facts grid: a pair of operands for one operation.
struct CellaFatto
{
    QString tipo;
    int a = 0;
    int b = 0;
    int tentativi = 0;
    int giusteSubito = 0;
    int fluenti = 0; // right at the first answer within the caller's threshold
    double secondiMediani = 0;
    QStringList alunniInDifficolta; // named pupils who missed it at the first answer at least once
};

// One practice in a pupil's list.
struct RiassuntoEsercitazione
{
    QString id;
    QDateTime quando;
    QString nomeOperazione;
    int operazioni = 0;
    double precisione = 0;
    double secondiMediani = 0;
    bool finita = false;
    bool ripasso = false;
};

// One operation with its practice, for the CSV export.
struct RispostaEsportata
{
    QString esercitazione;
    QDateTime quando;
    QString alunno;
    QString nomeOperazione;
    RispostaRegistrata risposta;
};

// One answer to a fact, as the review's spacing reads it.
struct TentativoRegistrato
{
    QString tipo;
    int termine1 = 0;
    int termine2 = 0;
    QDateTime quando;
    bool primaGiusta = false;
    double secondi = 0;
};

struct FiltroRisposte
{
    std::optional<QString> alunno; // nothing: every pupil; empty: practices without a name
    QString tipo;                  // empty: every operation
    QDate dal;                     // invalid: no bound
    QDate al;                      // inclusive
};

enum class StatoRegistro {
    Pronto,
    Ricreato,      // the file was damaged: put aside, a fresh register is in use
    Danneggiato,   // damaged and could not be put aside
    Bloccato,      // another program holds it
    VersioneNuova, // written by a newer version of the program
    SolaLettura,
    DiscoPieno,
    ErroreDisco, // a write the disk refused: full, or failing
    NonApribile,
};

// A lab PC's link to the school's server, as the register view shows it.
struct StatoLaboratorio
{
    QString server; // host, port and database; empty when the lab's file cannot be used
    QString tls;    // as the file writes it: verify-full or prefer
    QString classe;
    int daInviare = 0; // practices of this PC the server does not have yet
    QString messaggio; // why they wait, in one sentence; empty when all went
};

enum class Esito {
    Fatto,
    InAttesa, // kept aside, written at the next chance
    NomeVuoto,
    NomeGiaPresente,
    NonTrovato,
    NonDisponibile, // the register cannot be used now; stato() says why
    IdMancante,     // a practice without an id could never be told from another
};

class Registro
{
public:
    virtual ~Registro() = default;

    virtual StatoRegistro stato() const = 0;
    // One sentence for the teacher: what is wrong and what to do; empty when all is well.
    virtual QString messaggio() const = 0;
    bool utilizzabile() const { return stato() == StatoRegistro::Pronto || stato() == StatoRegistro::Ricreato; }

    // One transaction; a practice already stored is left as it is. When the
    // register cannot take it, the practice waits and is written by the next
    // salva() or riprova().
    virtual Esito salva(const EsercitazioneRegistrata &esercitazione) = 0;
    // Tries to reopen the register and write the practices waiting.
    virtual Esito riprova() = 0;
    virtual int inAttesa() const = 0;

    virtual Esito assegnaNome(const QString &id, const QString &nome) = 0;
    virtual Esito rinomina(const QString &vecchio, const QString &nuovo) = 0;
    // Two names for one pupil: the practices of da go to in, da disappears.
    virtual Esito unisci(const QString &da, const QString &in) = 0;
    virtual QStringList alunni() const = 0;

    // adesso sets the four-week periods of the trend.
    virtual QVector<RigaClasse> classe(const QDateTime &adesso) const = 0;
    virtual QVector<CellaFatto> fatti(const FiltroRisposte &filtro, double sogliaSecondi = 3.0) const = 0;
    virtual QVector<RiassuntoEsercitazione> esercitazioni(const QString &alunno) const = 0;
    virtual std::optional<EsercitazioneRegistrata> esercitazione(const QString &id) const = 0;
    virtual QStringList righe(const QString &id) const = 0;
    // The operations the filter picks, oldest practice first, handed over one
    // at a time, so an export of years never holds them all; stops when perOgni
    // returns false. False when the register could not be read.
    virtual bool perOgniRisposta(const FiltroRisposte &filtro,
                                 const std::function<bool(const RispostaEsportata &)> &perOgni) const = 0;
    // What tells one pupil's facts due for review, in no set order: each fact's
    // answers from its last one that was not fluent (wrong, or slower than
    // soglia seconds) on, that one included, since such an answer starts the
    // spacing afresh; a fact not answered since dal comes as its last answer
    // alone, marked wrong. A few rows a fact, however long the history.
    virtual QVector<TentativoRegistrato> perRipasso(const QString &alunno, double soglia,
                                                    const QDateTime &dal) const = 0;
    // All of them at once: for a selection known to be small.
    QVector<RispostaEsportata> risposte(const FiltroRisposte &filtro) const
    {
        QVector<RispostaEsportata> elenco;
        perOgniRisposta(filtro, [&elenco](const RispostaEsportata &r) {
            elenco.append(r);
            return true;
        });
        return elenco;
    }

    virtual Esito cancellaAlunno(const QString &nome) = 0;
    virtual Esito cancellaPrimaDi(const QDate &giorno) = 0;

    // Nothing for a register that stays on the PC.
    virtual std::optional<StatoLaboratorio> laboratorio() const { return std::nullopt; }

    // Only a hash is stored, never the password.
    virtual bool haPassword() const = 0;
    virtual Esito impostaPassword(const QString &password) = 0;
    virtual bool verificaPassword(const QString &password) const = 0;
};

// A typed name as the register keeps it: blanks at the ends dropped, the first
// letter upper case and the rest lower case. Empty for a name of blanks only.
inline QString normalizzaNome(const QString &nome)
{
    const QString pulito = nome.trimmed();
    if (pulito.isEmpty())
        return pulito;
    // A letter outside the basic plane is two UTF-16 units; keep them together.
    const int primo = pulito.at(0).isHighSurrogate() && pulito.size() > 1 ? 2 : 1;
    return pulito.left(primo).toUpper() + pulito.mid(primo).toLower();
}
