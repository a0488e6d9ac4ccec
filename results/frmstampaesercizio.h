#pragma once

#include "results/frmattestato.h"
#include "widgets/proportionallayout.h"

#include <QPointer>
#include <QWidget>
#include <array>

struct Sessione;
struct Services;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class SelectionGroup;

// The report of the executed operations: the practice's lines in three columns
// of ten, read once when the screen is created, and the buttons that leave,
// take the pupil's name, print the page and open the certificate.
class FrmStampaEsercizio : public QWidget
{
    Q_OBJECT
public:
    FrmStampaEsercizio(Sessione &sessione, Services &services, QWidget *opener, QWidget *parent = nullptr);
    ~FrmStampaEsercizio() override;

    // Shows the screen maximized with the focus on "E S C I"; while it is open
    // a second call only brings it to the front.
    void apri();

    // 0 leaves, 1 opens the name panel, 2 prints, 3 opens the certificate.
    void eseguiScelta(int index);

    // The certificate opened from here, while it is open.
    FrmAttestato *attestato() const { return m_attestato; }

Q_SIGNALS:
    // "FINE SESSIONE" on the certificate.
    void fineSessioneRichiesta();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void creaPannelloNome();
    void apriPannelloNome();
    void centraPannelloNome();
    void avanti();
    void stampaEsercizi();
    void apriAttestato();

    Sessione &m_sessione;
    Services &m_services;
    QPointer<QWidget> m_opener;
    QPointer<FrmAttestato> m_attestato;
    ProportionalLayout m_layout;

    std::array<QLabel *, 31> m_lblOp{}; // 1 to 30
    SelectionGroup *m_option1 = nullptr;
    QFrame *m_fraNome = nullptr;
    QLineEdit *m_txtNome = nullptr;
    QPushButton *m_cmdAvanti = nullptr;
};
