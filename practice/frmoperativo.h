#pragma once

#include "model/presentazione.h"
#include "widgets/proportionallayout.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <optional>

struct Sessione;
struct Services;
struct StatoEsercitazione;
class Annunciatore;
class LineControl;
class QAbstractButton;
class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class SelectionButton;
class SelectionGroup;

// The practice screen: one operation at a time written in a row, the keypads
// that build and check the answer, help and intervention after a wrong answer,
// and the end notice after twenty operations. The rules live in model/; this
// screen shows what they return and routes the buttons to them.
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
    void creaIntestazione(QWidget *sfondo);
    void creaRigaNumeri(QWidget *sfondo);
    void creaRigaSegni(QWidget *sfondo);
    void creaTastierino(QWidget *sfondo);
    void creaTastierinoRidotto(QWidget *sfondo);
    void creaAiuto(QWidget *sfondo);
    void creaIntervento(QWidget *sfondo);
    void creaAvviso(QWidget *sfondo);
    void creaStatistiche(QWidget *sfondo);

    // Flow.
    void ridimensionato();
    bool nuovoGestoRidimensionamento();
    void prossimaOperazione();
    void controllaFine();
    void mostraAvviso();
    void ricominciaEsercitazione();
    void nuovoEsercizio();
    void mostraPresentazione(const Presentazione &p);
    void collocaRiga();
    // soluzione: what to read in the hidden place instead of what it shows.
    void leggiRiga(const QString &soluzione = QString());
    void mostraEsito(const QString &esito);
    void verifica();
    void chiudiOperazione();
    void aggiornaTempi();

    // Stacked panels.
    void disattivaRiquadri();
    void allineaRiquadri();
    void mostraRiquadro(QFrame *riquadro);

    // Keypads.
    void premiTasto(int k);
    void premiTastoRidotto(int k);
    void aiutoPremuto(int k);
    void avvisoPremuto(int k);
    void preparaTastierino();
    void chiudiTastierino();
    void preparaTastierinoRidotto();
    void chiudiTastierinoRidotto();
    void mostraRisultato(const QString &testo);
    void mostraSegno2(const QString &testo);
    QAbstractButton *tastoDellaTastiera(const QKeyEvent &event) const;
    bool premiDaTastiera(SelectionButton *tasto);

    // Crosses.
    void disegnaCroci();
    void nascondiCroci();
    void mostraCroci();

    int scalaOrizzontale(int twips) const;

    Sessione &m_sessione;
    StatoEsercitazione &m_stato;
    Services &m_services;
    QPointer<QWidget> m_opener;

    ProportionalLayout m_layout;
    // The last presentation shown on each row, to put its labels back in their slots.
    std::optional<Presentazione> m_ultimaRigaNumeri;
    std::optional<Presentazione> m_ultimaRigaSegni;
    std::optional<double> m_ultimoRidimensionamento;
    QPointer<QWidget> m_premutoSu;

    QWidget *m_sfondo = nullptr;
    QAction *m_mnuVisualizza = nullptr;

    // Header.
    QLabel *m_label1_1 = nullptr;
    QLabel *m_label1_0 = nullptr;
    QLabel *m_label2 = nullptr;

    // Number row.
    QFrame *m_fraNumero = nullptr;
    QLabel *m_lblNumero1 = nullptr;
    QLabel *m_lblSegno = nullptr;
    QLabel *m_lblNumero2 = nullptr;
    QLabel *m_lblUguale = nullptr;
    QLabel *m_lblRisultato1 = nullptr;
    QLabel *m_lblCorrezione = nullptr;
    QLabel *m_lblLinee = nullptr;
    std::array<QLabel *, 3> m_lblRifer{};
    LineControl *m_line3 = nullptr;
    LineControl *m_line4 = nullptr;

    // Sign row.
    QFrame *m_fraSegno = nullptr;
    QLabel *m_lblNumero4 = nullptr;
    QLabel *m_lblNumero6 = nullptr;
    QLabel *m_lblNumero8 = nullptr;
    QLabel *m_lblSegno2 = nullptr;
    QLabel *m_lblUguale2 = nullptr;
    QLabel *m_lblCorrezioneS = nullptr;
    QLabel *m_lblLineeS = nullptr;
    std::array<QLabel *, 5> m_lblRif2{};
    LineControl *m_line1 = nullptr;
    LineControl *m_line2 = nullptr;

    QLabel *m_lblEsito = nullptr;
    QLabel *m_lblRiferimento = nullptr;
    Annunciatore *m_annunci = nullptr;

    // The five stacked panels.
    QFrame *m_fraTastierino = nullptr;
    QFrame *m_fraTastierinoRidotto = nullptr;
    QFrame *m_fraAiuto = nullptr;
    QFrame *m_fraIntervento = nullptr;
    QFrame *m_fraAvviso = nullptr;
    QLabel *m_lblAiuto = nullptr;
    QLabel *m_lblIntervento = nullptr;
    QLabel *m_label6 = nullptr;
    SelectionGroup *m_option1 = nullptr;
    SelectionGroup *m_option5 = nullptr;
    SelectionGroup *m_option3 = nullptr;
    SelectionGroup *m_option4 = nullptr;
    QPushButton *m_optOK = nullptr;

    // Statistics.
    QFrame *m_fraElaborazione = nullptr;
    QLabel *m_lblOperazione = nullptr;
    QLabel *m_lblRisEsatte = nullptr;
    QLabel *m_lblRisErrate = nullptr;
    QLabel *m_lblTempoParziale = nullptr;
    QLabel *m_lblTempoTotale = nullptr;
};
