#pragma once

#include "practice/riquadri.h"

class SelectionGroup;

// The number keypad: digits, "Cancella", "Verifica", "Avanti", "Esco" and the
// hidden "Mostra". It tells what was pressed; what that means is the flow's.
class Tastierino : public Riquadro
{
    Q_OBJECT
public:
    explicit Tastierino(QWidget *parent);

    SelectionGroup *gruppo() const { return m_gruppo; }

    // Before the first operation: no "Avanti", "Esco" or "Mostra".
    void iniziale();
    // An answer to build: only the digits, the focus on 0.
    void prepara();
    // The operation closed: only "Avanti" and "Esco".
    void chiudi();
    void abilitaComandi(bool cancellaEVerifica);

    bool premiTastoFisico(const QKeyEvent &event) override;

Q_SIGNALS:
    void cifra(int cifra);
    void cancella();
    void verifica();
    void avanti();
    void esci();

private:
    void premuto(int indice);

    SelectionGroup *m_gruppo;
};

// The sign keypad: "=", "<", ">", "Verifica", "Avanti", "Esco".
class TastierinoRidotto : public Riquadro
{
    Q_OBJECT
public:
    explicit TastierinoRidotto(QWidget *parent);

    SelectionGroup *gruppo() const { return m_gruppo; }

    void prepara();
    void chiudi();
    void abilitaVerifica();
    void focusSulPrimo();

    bool premiTastoFisico(const QKeyEvent &event) override;

Q_SIGNALS:
    // 0 "=", 1 "<", 2 ">".
    void segnoScelto(int indice);
    void verifica();
    void avanti();
    void esci();

private:
    void premuto(int indice);

    SelectionGroup *m_gruppo;
};
