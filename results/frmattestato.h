#pragma once

#include "results/attestato.h"
#include "widgets/proportionallayout.h"

#include <QWidget>
#include <memory>

struct Sessione;
struct Services;
class SelectionGroup;
class AreaAttestato;
class Annunciatore;

// The certificate of merit: grades the practice as it stands when the screen is
// created, and draws the certificate for its picture as the screen shows and
// whenever the picture's size changes. Its buttons print the certificate, drawn
// anew for the paper, go back, or end the program.
class FrmAttestato : public QWidget
{
    Q_OBJECT
public:
    FrmAttestato(Sessione &sessione, Services &services, QWidget *parent = nullptr);
    ~FrmAttestato() override;

    // Shows the screen maximized; a second call only brings it to the front.
    void apri();

    int voto() const { return m_voto; }
    // The certificate drawn for the picture and its lines; empty until the screen has shown.
    QImage immagineAttestato() const;
    QList<DisegnoAttestato::Riga> righeDisegnate() const;

Q_SIGNALS:
    // "FINE SESSIONE": the program is to end, as with "Esci" on the main screen.
    void fineSessioneRichiesta();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void eseguiScelta(int index);
    void stampa();
    void disegna();
    void disegnaSeCambiata();

    Sessione &m_sessione;
    Services &m_services;
    ProportionalLayout m_layout;
    QString m_data; // of the day the screen opened, on screen and on paper
    int m_voto = 0;
    AreaAttestato *m_picture1 = nullptr;
    Annunciatore *m_annunci = nullptr;
    bool m_letto = false;
    SelectionGroup *m_option5 = nullptr;
    std::unique_ptr<DisegnoAttestato> m_disegno;
};
