#pragma once

#include "platform/registro.h"

#include <QAbstractTableModel>

// "Anna Maria" -> "A. M.": what the projected screen shows instead of a name.
QString iniziali(const QString &nome);
// A name as the screen shows it: the initials while the board is projected.
QString nomeMostrato(const QString &nome, bool lavagna);

// One row per pupil of the register's class view.
class ModelloClasse : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Colonna {
        Alunno,
        Esercitazioni,
        Ultima,
        Precisione,
        Secondi,
        Andamento,
        Aiuto,
        DaRipassare,
        NumeroColonne
    };

    // A row's due facts not counted yet: the column fills in after the rows show.
    static constexpr int nonContati = -1;

    explicit ModelloClasse(QObject *parent = nullptr);

    void imposta(QVector<RigaClasse> righe);
    void impostaDovuti(int riga, int dovuti);
    void setLavagna(bool lavagna);
    const QVector<RigaClasse> &righe() const { return m_righe; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVariant valore(const RigaClasse &riga, int colonna) const;

    QVector<RigaClasse> m_righe;
    bool m_lavagna = false;
};

// The rule of the "needs help" mark, in one sentence for the teacher.
QString testoRegolaAiuto();
