#pragma once

#include "registro/domande.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class GrigliaFatti;
class PaginaAlunno;
class PaginaClasse;
class RigaLaboratorio;
class Registro;
struct Services;

// The register's window: the class, the facts grid of the class, one pupil;
// exports, the printed summary and the privacy tasks. When the register
// cannot be used it shows why in one sentence and how many practices wait.
class FrmRegistro : public QMainWindow
{
    Q_OBJECT
public:
    // adesso sets the four-week periods of the trend and the default date of
    // the clean-up.
    FrmRegistro(Registro &registro, Services &services, std::function<QDateTime()> adesso, QWidget *parent = nullptr);
    // A window that owns its register: the lab's, on the school's server.
    FrmRegistro(std::unique_ptr<Registro> registro, Services &services, std::function<QDateTime()> adesso,
                QWidget *parent = nullptr);

    void apri();
    void setDomande(Domande domande) { m_domande = std::move(domande); }
    void ricarica();

    PaginaClasse *classe() const { return m_classe; }
    GrigliaFatti *fatti() const { return m_fatti; }
    PaginaAlunno *alunno() const { return m_alunno; }
    QTabWidget *schede() const { return m_schede; }
    QCheckBox *lavagna() const { return m_lavagna; }
    // The fault sentence shown in place of the views; empty when they are shown.
    QString guasto() const;
    // The lab's server, shown above either; null for a register that stays on the PC.
    RigaLaboratorio *laboratorio() const { return m_laboratorio; }
    // Opens the lab's register on the server; null where there is none to open.
    QPushButton *pulsanteServer() const { return m_pulsanteServer; }
    // The window of the lab's register, once open.
    FrmRegistro *finestraServer() const { return m_finestraServer; }
    void apriRegistroServer();

    void esportaVista();
    void stampaRiepilogo();
    void esportaAlunno();
    void cancellaAlunno();
    void cancellaVecchi();
    void rinomina();
    void unisci();

private:
    void costruisciViste();
    void costruisciGuasto();
    // Adds the lab's line when the register is a lab's.
    void aggiungiLaboratorio(QWidget *sfondo, QVBoxLayout *colonna);
    void apriAlunno(const QString &nome);
    void setLavagna(bool lavagna);
    // The pupil the privacy tasks act on: the one of the pupil tab there, else the chosen row of the class.
    QString alunnoCorrente() const;
    void salvaCsv(const QString &nomeProposto, const QString &testo);
    // Tells the teacher what went wrong, in one sentence; false when it did.
    bool riuscito(int esito);

    std::unique_ptr<Registro> m_proprio; // before m_registro, which may refer to it
    Registro &m_registro;
    Services &m_services;
    std::function<QDateTime()> m_adesso;
    Domande m_domande = Domande::diSistema();
    QTabWidget *m_schede = nullptr;
    PaginaClasse *m_classe = nullptr;
    GrigliaFatti *m_fatti = nullptr;
    PaginaAlunno *m_alunno = nullptr;
    QCheckBox *m_lavagna = nullptr;
    QLabel *m_guasto = nullptr;
    RigaLaboratorio *m_laboratorio = nullptr;
    QPushButton *m_pulsanteServer = nullptr;
    QPointer<FrmRegistro> m_finestraServer;
};
