/*
 * Declares the table model for a pupil's practice summaries: six columns and a closing count, a
 * role for the practice id, and read access to the stored rows.
 */
#pragma once

#include "platform/registro.h"

#include <QAbstractTableModel>

// One pupil's practices, newest first as the register gives them.
class ModelloEsercitazioni : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Colonna {
        Data,
        Operazione,
        Operazioni,
        Precisione,
        Secondi,
        Finita,
        // Kept last, so it equals the column count that columnCount returns.
        NumeroColonne
    };
    // Answered by every column of a row; the pupil page reads it to find the practice behind a
    // clicked cell.
    static constexpr int ruoloId = Qt::UserRole + 10;

    explicit ModelloEsercitazioni(QObject *parent = nullptr);

    void imposta(QVector<RiassuntoEsercitazione> esercitazioni);
    const QVector<RiassuntoEsercitazione> &esercitazioni() const { return m_esercitazioni; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVector<RiassuntoEsercitazione> m_esercitazioni;
};
