#pragma once

#include "model/esercitazione.h"
#include "platform/registro.h"

#include <QObject>
#include <QString>
#include <QVector>
#include <optional>

struct Sessione;
class Clock;

// The register's listener: hears the session's practice flow and builds the
// practice as the class register keeps it (EsercitazioneRegistrata), then hands
// it to the register in one salva() when it ends, or when it is left or started
// again with at least one operation answered. It only listens: the flow and the
// screens go on exactly as without it, and with no register (null) nothing is
// kept. See model/DESIGN.md, "The class register".
class Registrazione : public QObject
{
    Q_OBJECT
public:
    Registrazione(Sessione &sessione, const Clock &clock, Registro *registro = nullptr, QObject *parent = nullptr);

    // The register opened after the listener (the program opens it once the
    // main screen is up). Practices that ended meanwhile are written now.
    void impostaRegistro(Registro *registro);
    Registro *registro() const { return m_registro; }

    // The practice under way, as far as it went; its id is
    // Sessione::idEsercitazione.
    const EsercitazioneRegistrata &inCorso() const { return m_pratica; }
    // The id of the last practice handed to the register; empty before one.
    const QString &ultimaRegistrata() const { return m_ultima; }
    // Practices that ended before there was a register, waiting for one.
    int inAttesa() const { return int(m_senzaRegistro.size()); }

Q_SIGNALS:
    // A practice was written: handed to the register, or kept until there is
    // one (impostaRegistro then hands it over without a second signal).
    void registrata(const EsercitazioneRegistrata &esercitazione);

private:
    void iniziaPratica();
    void presentata(const Presentazione &p);
    void verificata(Esercitazione::Esito esito, const QString &risposta);
    void soluzione();
    void rifiutato(bool intervento);
    void fase(Esercitazione::Fase fase);
    void chiudiLasciata();
    void chiudiOperazione(double secondi);
    void chiudiAperta();
    void scrivi(bool finita);
    void consegna(const EsercitazioneRegistrata &e);
    void istantanea();

    Sessione &m_sessione;
    const Clock &m_clock;
    Registro *m_registro = nullptr;

    EsercitazioneRegistrata m_pratica;
    // This practice was handed to the register already; true until one starts.
    bool m_scritta = true;
    std::optional<RispostaRegistrata> m_aperta;
    double m_inizioAperta = 0; // monotonic reading when the open operation was shown
    // The record's part, taken at every phase change: "Ricomincia" and a new
    // opening empty the record before they are heard.
    QStringList m_righe;
    double m_secondiTotali = 0;
    int m_esatte = 0;
    int m_eseguite = 0;
    QString m_ultima;
    QVector<EsercitazioneRegistrata> m_senzaRegistro;
};
