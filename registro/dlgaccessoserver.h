#pragma once

#include <QDialog>

#include <memory>

class AccessoServer;
class Annunciatore;
class QCheckBox;
class QLabel;
class QLineEdit;
class Registro;

// Asks the teacher for the login on the school's server. Accepted once the
// server let the teacher in; a refusal is said in one sentence and the
// teacher may try again.
class DlgAccessoServer : public QDialog
{
    Q_OBJECT
public:
    // descrizione: the server and class, as the register view names them;
    // errore: why the last try failed, or empty.
    DlgAccessoServer(AccessoServer &accesso, const QString &descrizione, const QString &errore,
                     QWidget *parent = nullptr);

    QString messaggio() const;
    // The register opened, once accepted.
    std::unique_ptr<Registro> prendiRegistro();

public Q_SLOTS:
    void conferma();

private:
    void mostra(const QString &testo);

    AccessoServer &m_accesso;
    QLineEdit *m_utente = nullptr;
    QLineEdit *m_password = nullptr;
    QCheckBox *m_ricorda = nullptr;
    QLabel *m_messaggio = nullptr;
    Annunciatore *m_annunciatore = nullptr;
    std::unique_ptr<Registro> m_registro;
};
