#pragma once

#include <QDate>
#include <QWidget>

class QSortFilterProxyModel;
class QTableView;
class QTimer;
class ModelloClasse;
class Registro;

// The class at a glance: a sortable row per pupil and the rule of the
// "needs help" mark. A double click (or Enter) on a pupil opens that pupil.
// The rows show at once; the facts due today, which take a query or more a
// pupil, are counted one pupil per turn of the event loop after that, so the
// view answers meanwhile.
class PaginaClasse : public QWidget
{
    Q_OBJECT
public:
    PaginaClasse(Registro &registro, QWidget *parent = nullptr);

    void ricarica(const QDateTime &adesso);
    bool dovutiContati() const;
    // Counts what is left now: for what leaves the screen, such as an export.
    void completaDovuti();
    void setLavagna(bool lavagna);
    // The real name of the pupil on the current row; empty when none.
    QString alunnoScelto() const;

    ModelloClasse &modello() const { return *m_modello; }
    QSortFilterProxyModel &ordinato() const { return *m_ordinato; }
    QTableView *tabella() const { return m_tabella; }

Q_SIGNALS:
    void alunnoAperto(const QString &nome);

private:
    void contaProssimo();

    Registro &m_registro;
    QTimer *m_conteggio = nullptr;
    QDate m_oggi;
    int m_prossimo = 0; // the first row whose due facts are not counted
    ModelloClasse *m_modello = nullptr;
    QSortFilterProxyModel *m_ordinato = nullptr;
    QTableView *m_tabella = nullptr;
};
