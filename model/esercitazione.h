#pragma once

#include "model/generazione.h"
#include "model/presentazione.h"

#include <QObject>
#include <QString>
#include <QVector>
#include <optional>

struct Configurazione;
struct StatoEsercitazione;
class Clock;
class RandomSource;

// The practice flow as one object: what the pupil may do now, and the rules
// that decide what comes next. The practice screen calls it and shows what it
// tells; a listener (a register, a test) hears the same signals. It lives as
// long as the program, so the digit limit and the last mark outlive the screen.
class Esercitazione : public QObject
{
    Q_OBJECT
public:
    enum class Fase {
        Attesa,            // no operation presented yet
        Risposta,          // the pupil builds an answer
        AiutoOfferto,      // after a wrong answer: "Ti aiuto ?"
        Intervento,        // the third refusal: "Ora intevengo io"
        Esatta,            // right answer: only next and leave
        SoluzioneMostrata, // help given: only next and leave
        Finita,            // the end notice
    };
    Q_ENUM(Fase)

    enum class Esito {
        Esatto,
        Errato
    };
    Q_ENUM(Esito)

    // The relation signs in keypad order.
    static constexpr int segni = 3;
    static QString segno(int indice);

    Esercitazione(Configurazione &config, StatoEsercitazione &stato, QObject *parent = nullptr);
    // A session assigned anew takes the other's flow; this one keeps its own
    // configuration and record, and its listeners.
    Esercitazione &operator=(const Esercitazione &altra);

    // Entering the practice screen: counters at 0, nothing presented.
    void inizia();
    // prossimaOperazione: clears the row and presents the next operation.
    // False when the log is full and the practice can only end.
    bool prossima(RandomSource &random, const Clock &clock);
    // A review: operation n of each practice (a restart too) is the plan's
    // n-th fact, in the objective's pattern; past the plan's end the usual draw
    // follows. An empty plan gives plain practices again.
    void impostaPiano(const QVector<Fatto> &piano) { m_piano = piano; }
    const QVector<Fatto> &pianoRipasso() const { return m_piano; }
    // VisualizzaAdd and its siblings: presents an operation of this kind.
    void presenta(Operazione operazione, RandomSource &random, const Clock &clock);

    void cifra(int cifra);
    void cancella();
    void scegliSegno(int indice);
    void verifica(const Clock &clock);
    // SiSi: the help accepted, or the intervention confirmed.
    void mostraSoluzione(const Clock &clock);
    // NoNo: the help refused; the third refusal brings the intervention.
    void rifiutaAiuto();
    // "Ricomincia": a new practice from operation 1; from now on answers are
    // cut at five digits.
    void ricomincia(RandomSource &random, const Clock &clock);
    // The screen is left; a practice not finished stays as it is.
    void lascia();

    Fase fase() const { return m_fase; }
    bool rigaSegni() const;
    // What the hidden place shows: the answer so far, or "?".
    QString rispostaMostrata() const;
    bool puoCancellare() const;
    bool puoVerificare() const;
    int limiteCifre() const { return m_limiteCifre; }
    const QString &segnoEsito() const { return m_segnoEsito; }
    const std::optional<Presentazione> &presentazione() const { return m_presentazione; }
    const StatoEsercitazione &stato() const { return m_stato; }

Q_SIGNALS:
    // inizia(): a practice begins (the screen was opened).
    void iniziata();
    void faseCambiata(Esercitazione::Fase fase);
    // The row emptied for the next operation; presentatePrima operations
    // were presented before it.
    void rigaSvuotata(int presentatePrima);
    void operazionePresentata(const Presentazione &presentazione);
    void rispostaCambiata(const QString &mostrata);
    void verificata(Esercitazione::Esito esito, const QString &risposta);
    void soluzioneMostrata(const QString &soluzione);
    // A refusal; intervento when it was the third.
    void aiutoRifiutato(bool intervento);
    void ricominciata();
    void lasciata(bool finita);

private:
    void imposta(Fase fase);
    void mostra(const Presentazione &p);
    void chiudiOperazione(Fase fase);

    Configurazione &m_config;
    StatoEsercitazione &m_stato;
    Fase m_fase = Fase::Attesa;
    std::optional<Presentazione> m_presentazione;
    QString m_segnoEsito;
    int m_limiteCifre = 0;
    QVector<Fatto> m_piano;
};
