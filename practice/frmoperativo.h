#pragma once

#include "model/esercitazione.h"
#include "widgets/proportionallayout.h"

#include <QMainWindow>
#include <QPointer>
#include <optional>

struct Sessione;
struct Services;
class Annunciatore;
class PannelliSovrapposti;
class PannelloAiuto;
class PannelloAvviso;
class PannelloIntervento;
class QAction;
class QKeyEvent;
class QLabel;
class RigaNumeri;
class RigaOperazione;
class RigaSegni;
class Statistiche;
class Tastierino;
class TastierinoRidotto;

// The practice screen: one operation at a time written in a row, the keypads
// that build and check the answer, help and intervention after a wrong answer,
// and the end notice after twenty operations. The flow and its rules are the
// session's Esercitazione; this window composes the parts that show it, routes
// their buttons to it and maps its phase to the panel in front.
class FrmOperativo : public QMainWindow
{
    Q_OBJECT
public:
    FrmOperativo(Sessione &sessione, Services &services, QWidget *opener, QWidget *parent = nullptr);
    ~FrmOperativo() override;

    // Shows the screen maximized; the first layout pass presents operation 1.
    void apri();

    // Present the operation whose numbers the generator has just drawn.
    void VisualizzaAdd();
    void VisualizzaSot();
    void VisualizzaMol();
    void VisualizzaDiv();
    // Help accepted (also the intervention's "OK") and help refused.
    void SiSi();
    void NoNo();

    // The one of the five stacked panels that is enabled and in front, or nullptr.
    QWidget *riquadroUsabile() const;
    // The operation row in front: fraNumero or fraSegno.
    QWidget *rigaInPrimoPiano() const;

Q_SIGNALS:
    // "VISUALIZZA" or the menu entry: the report of the executed operations.
    void resocontoRichiesto();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void creaControlli();
    void collega();

    void ridimensionato();
    bool nuovoGestoRidimensionamento();
    void prossimaOperazione();
    void collocaRighe();

    // What the flow tells.
    void mostraFase(Esercitazione::Fase fase);
    void svuotaRiga(int presentatePrima);
    void mostraOperazione(const Presentazione &p);
    void aggiornaRisposta(const QString &mostrata);
    void mostraVerdetto(Esercitazione::Esito esito);
    void mostraCorrezioni(const QString &soluzione);
    void dopoIlRifiuto(bool intervento);

    void mostraNascosto(RigaOperazione *riga, const QString &testo);
    void portaDavanti(RigaOperazione *riga);
    // soluzione: what to read in the hidden place instead of what it shows.
    void leggiRiga(const QString &soluzione = QString());
    void mostraEsito(const QString &esito);
    void mostraCroci(bool visibili);
    void aggiornaTempi();

    Sessione &m_sessione;
    Esercitazione &m_esercitazione;
    Services &m_services;
    QPointer<QWidget> m_opener;

    ProportionalLayout m_layout;
    std::optional<double> m_ultimoRidimensionamento;

    QWidget *m_sfondo = nullptr;
    QAction *m_mnuVisualizza = nullptr;
    QLabel *m_lblEsito = nullptr;
    QLabel *m_lblRiferimento = nullptr;
    Annunciatore *m_annunci = nullptr;

    RigaNumeri *m_numeri = nullptr;
    RigaSegni *m_segni = nullptr;
    RigaOperazione *m_rigaDavanti = nullptr;
    Esercitazione::Fase m_faseMostrata = Esercitazione::Fase::Attesa;

    Tastierino *m_tastierino = nullptr;
    TastierinoRidotto *m_ridotto = nullptr;
    PannelloAiuto *m_aiuto = nullptr;
    PannelloIntervento *m_intervento = nullptr;
    PannelloAvviso *m_avviso = nullptr;
    std::unique_ptr<PannelliSovrapposti> m_pannelli;

    Statistiche *m_statistiche = nullptr;
};
