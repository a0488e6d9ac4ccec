#pragma once

#include "widgets/proportionallayout.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

class ClickLabel;
class QGroupBox;
class QLabel;
class QPushButton;
class SelectionGroup;
struct Sessione;
struct Services;
struct StatoSchede;

// The worksheet screen: the teacher picks an objective and a level, shows the
// pupils' and the teachers' sheet of 60 multiplications and prints either.
// It writes the shared objective and level fields, so a practice started
// afterwards runs with the worksheet's choices.
class FrmStampaSchede : public QWidget
{
    Q_OBJECT
public:
    FrmStampaSchede(Sessione &sessione, StatoSchede &schede, Services &services, QWidget *opener,
                    QWidget *parent = nullptr);

    // Prepares the screen and shows it maximized.
    void apri();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void costruisci();
    void prepara();

    void premutoObiettivo(int k);
    void premutoLivello(int k);
    void cambiaGruppoObiettivi();
    void mostraGruppoObiettivi();
    void visualizzaAlunni();
    void visualizzaDocenti();
    void cancellaScheda();
    void stampa(int tipo);
    void svuotaGriglia();
    void mettiFuocoSu(QPushButton *scheda, QPushButton *stampa);

    Sessione &m_sessione;
    StatoSchede &m_schede;
    Services &m_services;
    QPointer<QWidget> m_opener;

    ProportionalLayout m_layout;
    QLabel *m_label1 = nullptr;
    QVector<QLabel *> m_righe; // LblOp 1 to 60 at indices 0 to 59
    QGroupBox *m_frame1 = nullptr;
    QGroupBox *m_frame2 = nullptr;
    QGroupBox *m_frame3 = nullptr;
    QGroupBox *m_frame4 = nullptr;
    SelectionGroup *m_obiettivi = nullptr;
    SelectionGroup *m_livelli = nullptr;
    ClickLabel *m_cambiaObiettivi = nullptr;
    QPushButton *m_schedaAlunni = nullptr;
    QPushButton *m_stampaAlunni = nullptr;
    QPushButton *m_schedaDocenti = nullptr;
    QPushButton *m_stampaDocenti = nullptr;
    QPushButton *m_ricomincia = nullptr;
    QPushButton *m_esci = nullptr;
};
