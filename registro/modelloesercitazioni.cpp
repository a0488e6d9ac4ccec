/*
 * Presents one pupil's practice summaries as a flat, read-only table that imposta replaces as a
 * whole. Each cell answers three roles. ruoloId gives the practice id whatever the column.
 * ruoloValore gives raw or one-decimal values that the page uses for sorting. The display role
 * formats dates and numbers in Italian and falls back to ruoloValore for the other columns.
 */
#include "registro/modelloesercitazioni.h"

#include "registro/ruoli.h"

#include <QLocale>
#include <cmath>

ModelloEsercitazioni::ModelloEsercitazioni(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void ModelloEsercitazioni::imposta(QVector<RiassuntoEsercitazione> esercitazioni)
{
    beginResetModel();
    m_esercitazioni = std::move(esercitazioni);
    endResetModel();
}

int ModelloEsercitazioni::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_esercitazioni.size());
}

int ModelloEsercitazioni::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : NumeroColonne;
}

QVariant ModelloEsercitazioni::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_esercitazioni.size())
        return QVariant();
    const RiassuntoEsercitazione &e = m_esercitazioni.at(index.row());
    // Checked before the column, so every cell of a row gives the same id, whichever cell is
    // clicked.
    if (role == ruoloId)
        return e.id;
    const QLocale italiano(QLocale::Italian);
    if (role == ruoloValore) {
        switch (index.column()) {
        case Data: return e.quando;
        case Operazione: return e.nomeOperazione;
        case Operazioni: return e.operazioni;
        // precisione is a fraction: 0.8764 → 876.4 → 876 → 87.6 percent.
        case Precisione: return std::round(e.precisione * 1000) / 10;
        case Secondi: return std::round(e.secondiMediani * 10) / 10;
        case Finita: return e.finita ? QStringLiteral("sì") : QStringLiteral("no");
        }
    }
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case Data: return italiano.toString(e.quando, QStringLiteral("dd/MM/yyyy HH:mm"));
        // Shown with no decimals while ruoloValore keeps one, so two rows that both show "88 %"
        // can still sort in a definite order.
        case Precisione: return italiano.toString(e.precisione * 100, 'f', 0) + QStringLiteral(" %");
        case Secondi: return italiano.toString(e.secondiMediani, 'f', 1);
        // Operazione, Operazioni and Finita show their ruoloValore value unchanged.
        default: return data(index, ruoloValore);
        }
    }
    return QVariant();
}

QVariant ModelloEsercitazioni::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Data: return QStringLiteral("Data");
    case Operazione: return QStringLiteral("Operazione");
    case Operazioni: return QStringLiteral("Operazioni");
    case Precisione: return QStringLiteral("Esatte al primo tentativo (%)");
    case Secondi: return QStringLiteral("Secondi per risposta (mediana)");
    case Finita: return QStringLiteral("Finita");
    }
    return QVariant();
}
