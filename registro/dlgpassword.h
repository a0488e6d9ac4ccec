#pragma once

#include <QDialog>

#include "registro/controllopassword.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QTimer;
class Annunciatore;

// The door to the register: the teacher chooses a password the first time
// (typed twice) and types it afterwards. Accepted only once the password is
// right; a wrong one is refused with a sentence saying how long to wait.
class DlgPassword : public QDialog
{
    Q_OBJECT
public:
    DlgPassword(ControlloPassword &controllo, QWidget *parent = nullptr);

    QString messaggio() const;

public Q_SLOTS:
    void conferma();

private:
    void aggiornaAttesa();
    void mostra(const QString &testo);

    ControlloPassword &m_controllo;
    bool m_primaScelta = false;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_ripetuta = nullptr;
    QLabel *m_messaggio = nullptr;
    QDialogButtonBox *m_pulsanti = nullptr;
    QTimer *m_timerAttesa = nullptr;
    Annunciatore *m_annunciatore = nullptr;
};
