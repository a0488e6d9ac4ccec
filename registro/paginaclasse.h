#pragma once

#include <QWidget>

class QSortFilterProxyModel;
class QTableView;
class ModelloClasse;
class Registro;

// The class at a glance: a sortable row per pupil and the rule of the
// "needs help" mark. A double click (or Enter) on a pupil opens that pupil.
class PaginaClasse : public QWidget
{
    Q_OBJECT
public:
    PaginaClasse(Registro &registro, QWidget *parent = nullptr);

    void ricarica(const QDateTime &adesso);
    void setLavagna(bool lavagna);
    // The real name of the pupil on the current row; empty when none.
    QString alunnoScelto() const;

    ModelloClasse &modello() const { return *m_modello; }
    QSortFilterProxyModel &ordinato() const { return *m_ordinato; }
    QTableView *tabella() const { return m_tabella; }

Q_SIGNALS:
    void alunnoAperto(const QString &nome);

private:
    Registro &m_registro;
    ModelloClasse *m_modello = nullptr;
    QSortFilterProxyModel *m_ordinato = nullptr;
    QTableView *m_tabella = nullptr;
};
