#pragma once

#include "practice/riquadri.h"

class QLabel;
class QPushButton;
class SelectionGroup;

// The help offer after a wrong answer: "Ti aiuto ?", "No" and "Sì".
class PannelloAiuto : public Riquadro
{
    Q_OBJECT
public:
    explicit PannelloAiuto(QWidget *parent);
    // The verdict and the question name the panel, and the focus brings them
    // to a screen reader ahead of "No": the panel itself announces nothing.
    void chiediDopo(const QString &verdetto);
    void focusSuNo();
    bool premiTastoFisico(const QKeyEvent &event) override;

Q_SIGNALS:
    void si();
    void no();

private:
    QLabel *m_domanda;
    SelectionGroup *m_gruppo;
};

// The intervention after the third refusal: "Ora intevengo io" and "OK".
class PannelloIntervento : public Riquadro
{
    Q_OBJECT
public:
    explicit PannelloIntervento(QWidget *parent);
    QString titolo() const override;
    void focusSuOK();
    bool premiTastoFisico(const QKeyEvent &event) override;

Q_SIGNALS:
    void ok();

private:
    QLabel *m_testo;
    QPushButton *m_ok;
};

// The end notice: "Esercitazione terminata", "VISUALIZZA" and "Ricomincia".
// It comes up with no choice focused: an Enter meant for "Avanti" must not
// open the report before the notice is read. Tab reaches the choices.
class PannelloAvviso : public Riquadro
{
    Q_OBJECT
public:
    explicit PannelloAvviso(QWidget *parent);
    QString titolo() const override;

Q_SIGNALS:
    void visualizza();
    void ricomincia();

private:
    QLabel *m_titolo;
    SelectionGroup *m_gruppo;
};
