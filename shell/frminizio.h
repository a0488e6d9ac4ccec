#pragma once

#include "widgets/proportionallayout.h"

#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>

class QAction;
class QGroupBox;
class QLabel;
class ClickLabel;
class SelectionButton;
class SelectionGroup;
class FrmOperativo;
class FrmStampaEsercizio;
class FrmStampaSchede;
struct StatoSchede;
struct Sessione;
struct Services;

// How far the curtains move on one tick of their timer, in twips: 75 twips
// every 5 ms as designed. Platforms that deliver ticks later move them by the
// time that has passed, so they open at the designed speed; a long stall
// counts as 50 ms at most, so they never leap.
int passoTendineTwips(qint64 msDallUltimoTick);

// The main screen: the operation name as a title, the objective and level
// choices, "Avanti" to start a practice, "Esci" to end the program, and the
// menu bar to the worksheets and the small information screens.
class frmInizio : public QMainWindow
{
    Q_OBJECT
public:
    // Prepares the screen: start-up configuration, settings file, layout and curtains.
    frmInizio(Sessione &sessione, Services &services, QWidget *parent = nullptr);
    ~frmInizio() override;

    // Shows the screen maximized.
    void apri();

    bool tendineAperte() const { return m_tendineAperte; }

    // Adds the "Registro" menu once the program has a register (Services::registro).
    void offriRegistro();

public Q_SLOTS:
    // Closes every open screen of the program once; the program ends when none is left.
    void chiudiProgramma();

Q_SIGNALS:
    // The curtains have opened: the pupil can choose from now on.
    void tendineSonoAperte();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void costruisciMenu();
    // A menu bar entry; a modal screen it opens waits for the menu bar to let go of the keyboard.
    QAction *voce(const QString &name, const QString &text, void (frmInizio::*azione)(), bool modale);
    void costruisciControlli();
    QGroupBox *cornice(const QString &name, const QString &caption, int left, int top, int width, int height);
    SelectionButton *pulsante(QWidget *parent, const QString &name, const QString &caption, double points, int left,
                              int top, int width, int height);
    QLabel *segno(QWidget *parent, const QString &name, int left, int top, int width, int height);

    void apriTendine();
    void tickTendine();
    void adattaAllaDimensione();
    void mostraObiettivi();

    void obiettivoPremuto(int k);
    void livelloPremuto(int k);
    void operativoPremuto(int k);
    void cambiaObiettivi();
    void corniceObiettiviCliccata();

    void avviaEsercitazione();
    void apriOperativo();
    void apriRipasso();
    void apriResoconto();
    void apriStampaSchede();
    void apriValutazione();
    void apriEsempi();
    void apriAutore();
    void apriRegistro();

    Sessione &m_sessione;
    Services &m_services;
    std::unique_ptr<StatoSchede> m_schede;

    QWidget *m_sfondo = nullptr;
    ProportionalLayout m_layout;

    QLabel *m_lblNomeOperazione = nullptr;
    QLabel *m_lblRiepilogoObiettivo = nullptr;
    QLabel *m_lblRiepilogoLivello = nullptr;
    ClickLabel *m_lblCambiaOb = nullptr;
    QGroupBox *m_fraObiettivi = nullptr;
    QGroupBox *m_fraLivelli = nullptr;
    QGroupBox *m_fraOperativita = nullptr;
    SelectionGroup *m_obiettivi = nullptr;
    SelectionGroup *m_livelli = nullptr;
    SelectionGroup *m_operativi = nullptr;

    QAction *m_mnuStampaSchede = nullptr;
    QAction *m_mnuValutazione = nullptr;
    QAction *m_mnuEsemplicazione = nullptr;
    QAction *m_mnuAbaout = nullptr;
    QAction *m_mnuRegistro = nullptr;
    QAction *m_mnuRipasso = nullptr;

    QWidget *m_tendinaSinistra = nullptr;
    QWidget *m_tendinaDestra = nullptr;
    QTimer *m_timerTendine = nullptr;
    // The monotonic clock at the last tick, read through the seam so a test can drive the curtains.
    std::optional<double> m_ultimoTick;
    bool m_tendineAperte = false;

    bool m_premutoSuCornice = false;
    QSet<QWidget *> m_inChiusura;

    QPointer<FrmOperativo> m_operativo;
    QPointer<FrmStampaEsercizio> m_resoconto;
    QPointer<FrmStampaSchede> m_stampaSchede;
    QPointer<QWidget> m_registro;
};
