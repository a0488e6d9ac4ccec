#pragma once

#include "model/generazione.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;
class Clock;
class RandomSource;
class Registro;
class SelectionGroup;
struct Configurazione;
struct Services;

// The pupil's review: who is practising (a name of the register, or typed) and
// at which level. The objective is the main screen's.
class FrmRipasso : public QDialog
{
    Q_OBJECT
public:
    // livello: the main screen's level (0 to 3) to start from, -1 for none.
    FrmRipasso(const QStringList &alunni, int livello, QWidget *parent = nullptr);

    // Opens modal, centred, and returns when it is closed.
    int apri();

    // The name as the register keeps it; empty until one is chosen or typed.
    QString alunno() const;
    int livello() const; // 0 to 3, -1 before a choice

private:
    void nomeScelto();
    void nomeScritto(const QString &testo);
    void aggiornaConferma();

    QListWidget *m_elenco = nullptr;
    QLineEdit *m_nome = nullptr;
    SelectionGroup *m_livelli = nullptr;
    QPushButton *m_inizia = nullptr;
};

// What a confirmed review screen settles for the practice.
struct SceltaRipasso
{
    QString alunno;
    int obiettivo = 0; // index in the objectives table
    int livello = 0;   // index in the levels table
    // Empty when there is nothing to review: a plain practice.
    QVector<Fatto> piano;
};

// The facts of the pupil's review at this configuration (objective and level
// set): empty when the register holds nothing of them that is due or weak.
QVector<Fatto> pianoDellAlunno(const Registro &registro, const QString &alunno, const Configurazione &config,
                               const Clock &clock, RandomSource &random);

// Asks who and which level, then reads the pupil's plan. Nothing when cancelled
// or without a usable register; the pupil is told when there is no register and
// when there is nothing to review. obiettivo and livello are the main screen's
// choices, -1 when none.
std::optional<SceltaRipasso> chiediRipasso(QWidget *parent, const Configurazione &config, int obiettivo, int livello,
                                           Services &services);
