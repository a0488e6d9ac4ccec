#pragma once

#include "platform/registro.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPair>

// The word between the two numbers of a fact: "per", "diviso", "più", "meno".
QString parolaOperazione(const QString &tipo);
// What a cell tells a screen reader and its tooltip: "7 per 8: 3 risposte
// esatte su 5, 4 secondi", then who missed it. Names as given.
QString fraseFatto(const CellaFatto &cella, const QStringList &alunni);

// The facts grid of one operation. Multiplication and division take the
// tables 1 to 10 (a division n : d sits at row n / d, column d); addition and
// subtraction the ranges of the terms present in the data.
class ModelloFatti : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ModelloFatti(QObject *parent = nullptr);

    // Cells of other operations are left out.
    void imposta(const QString &tipo, const QVector<CellaFatto> &celle);
    void setLavagna(bool lavagna);
    QString tipo() const { return m_tipo; }
    // The cell at an index; nothing for a pair nobody met.
    const CellaFatto *cella(const QModelIndex &index) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QPair<int, int> posizione(const CellaFatto &cella) const;
    // The two numbers of the fact at a row and column, as the pupil saw them.
    QPair<int, int> termini(int riga, int colonna) const;

    QString m_tipo;
    QVector<CellaFatto> m_celle;
    QHash<QPair<int, int>, int> m_indice; // (row, column) -> cell
    int m_primaRiga = 1;
    int m_primaColonna = 1;
    int m_righe = 0;
    int m_colonne = 0;
    bool m_lavagna = false;
};
