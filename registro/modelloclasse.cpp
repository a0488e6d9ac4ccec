/*
 * Supplies a table model of per-pupil summary rows and the name and rule helpers it uses. imposta
 * replaces all rows with a reset. impostaDovuti later fills one row's count of due facts, which
 * reads nonContati until then. setLavagna switches the name column between full names and
 * initials. data serves ruoloValore with raw numbers rounded to one decimal, and the display and
 * accessible roles with text formatted in Italian.
 */
#include "registro/modelloclasse.h"

#include "registro/ruoli.h"

#include <QColor>
#include <QLocale>
#include <cmath>

namespace {
double unDecimale(double x)
{
    // Rounds half away from zero at one decimal: 7.25 → 72.5 → 73 → 7.3.
    return std::round(x * 10) / 10;
}

QString numero(double x)
{
    // Whole once rounded: 85.96 shows as 86, as 74 does, not as 86,0.
    const double arrotondato = unDecimale(x);
    // The Italian locale writes a comma, so 74.44 → 74.4 shows as "74,4".
    return QLocale(QLocale::Italian).toString(arrotondato, 'f', arrotondato == std::round(arrotondato) ? 0 : 1);
}
} // namespace

QString iniziali(const QString &nome)
{
    QStringList lettere;
    // Quotes and marks around a word are not initials: each word gives its first letter.
    for (const QString &parte : nome.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        for (int i = 0; i < parte.size(); ++i) {
            if (parte.at(i).isLetter()) {
                lettere << parte.at(i).toUpper() + QLatin1Char('.');
                break;
            }
        }
    }
    // An empty name, or one with no letters, gives an empty string.
    return lettere.join(QLatin1Char(' '));
}

QString nomeMostrato(const QString &nome, bool lavagna)
{
    return lavagna ? iniziali(nome) : nome;
}

QString testoRegolaAiuto()
{
    // %1 appears twice and both places take giorniPeriodo. The two thresholds are fractions scaled
    // by 100 and rounded: a fraction of 0.6 would read 60.
    return QStringLiteral("Serve aiuto: negli ultimi %1 giorni almeno %2 operazioni con meno del %3% di risposte "
                          "esatte al primo tentativo, oppure un calo di almeno %4 punti rispetto ai %1 giorni prima.")
        .arg(giorniPeriodo)
        .arg(minimoOperazioniRecenti)
        .arg(qRound(sogliaPrecisioneAiuto * 100))
        .arg(qRound(sogliaCaloAiuto * 100));
}

ModelloClasse::ModelloClasse(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void ModelloClasse::imposta(QVector<RigaClasse> righe)
{
    // A full reset: views drop their selection and re-read every row.
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

void ModelloClasse::impostaDovuti(int riga, int dovuti)
{
    // A row number outside the current rows does nothing. Only that row's DaRipassare cell is
    // reported as changed.
    if (riga < 0 || riga >= m_righe.size())
        return;
    m_righe[riga].dovutiOggi = dovuti;
    Q_EMIT dataChanged(index(riga, DaRipassare), index(riga, DaRipassare));
}

void ModelloClasse::setLavagna(bool lavagna)
{
    // Only the Alunno column depends on the flag, so only that column is reported. With no rows,
    // rowCount() - 1 would give an invalid range, hence the check.
    if (lavagna == m_lavagna)
        return;
    m_lavagna = lavagna;
    if (!m_righe.isEmpty())
        Q_EMIT dataChanged(index(0, Alunno), index(rowCount() - 1, Alunno));
}

int ModelloClasse::rowCount(const QModelIndex &parent) const
{
    // A flat table: no index has children.
    return parent.isValid() ? 0 : int(m_righe.size());
}

int ModelloClasse::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : NumeroColonne;
}

QVariant ModelloClasse::valore(const RigaClasse &riga, int colonna) const
{
    switch (colonna) {
    // ruoloValore gives percentages from 0 to 100 with one decimal and the trend in points. When
    // there is no trend or the count is still pending, it gives an invalid QVariant.
    case Alunno: return nomeMostrato(riga.alunno, m_lavagna);
    case Esercitazioni: return riga.esercitazioni;
    case Ultima: return riga.ultima;
    case Precisione: return unDecimale(riga.precisione * 100);
    case Secondi: return unDecimale(riga.secondiMediani);
    case Andamento: return riga.andamento ? QVariant(unDecimale(*riga.andamento * 100)) : QVariant();
    case Aiuto: return riga.serveAiuto ? QStringLiteral("sì") : QString();
    case DaRipassare: return riga.dovutiOggi == nonContati ? QVariant() : QVariant(riga.dovutiOggi);
    }
    return QVariant();
}

QVariant ModelloClasse::data(const QModelIndex &index, int role) const
{
    // Rejects rows beyond the current vector, for example from an index taken before a reset.
    if (!index.isValid() || index.row() >= m_righe.size())
        return QVariant();
    const RigaClasse &riga = m_righe.at(index.row());
    const int colonna = index.column();
    switch (role) {
    // ruoloAlunno always gives the full name, even while initials are shown, so code that acts on
    // a row gets the real name.
    case ruoloValore: return valore(riga, colonna);
    case ruoloAlunno: return riga.alunno;
    // Display and accessible text share one switch. They differ only for Andamento, Aiuto and
    // DaRipassare, where the accessible text spells out what a blank or a symbol means.
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        switch (colonna) {
        case Ultima: return QLocale(QLocale::Italian).toString(riga.ultima, QStringLiteral("dd/MM/yyyy HH:mm"));
        case Precisione: return numero(riga.precisione * 100) + QStringLiteral(" %");
        case Secondi: return numero(riga.secondiMediani);
        case Andamento:
            if (!riga.andamento)
                return role == Qt::DisplayRole ? QString() : QStringLiteral("nessun confronto");
            // A positive trend gets an explicit plus: 0.034 → "+3,4". A negative one carries its
            // own minus, and zero shows without a sign.
            return (*riga.andamento > 0 ? QStringLiteral("+") : QString()) + numero(*riga.andamento * 100);
        case Aiuto:
            if (role == Qt::AccessibleTextRole)
                return riga.serveAiuto ? QStringLiteral("serve aiuto") : QStringLiteral("no");
            return riga.serveAiuto ? QStringLiteral("● sì") : QString();
        case DaRipassare:
            if (riga.dovutiOggi == nonContati)
                return role == Qt::DisplayRole ? QStringLiteral("…") : QStringLiteral("conteggio in corso");
            if (role == Qt::AccessibleTextRole)
                return riga.dovutiOggi == 1 ? QStringLiteral("1 fatto da ripassare oggi")
                                            : QStringLiteral("%1 fatti da ripassare oggi").arg(riga.dovutiOggi);
            // The display role gives the int itself, not text.
            return riga.dovutiOggi;
        default: return valore(riga, colonna);
        }
    case Qt::TextAlignmentRole:
        // Names sit at the left and every number at the right.
        return colonna == Alunno ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                 : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        if (colonna == Aiuto && riga.serveAiuto)
            return QColor(192, 0, 0);
        return QVariant();
    default: return QVariant();
    }
}

QVariant ModelloClasse::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Alunno: return QStringLiteral("Alunno");
    case Esercitazioni: return QStringLiteral("Esercitazioni");
    case Ultima: return QStringLiteral("Ultima esercitazione");
    // On two lines, so that every column fits a classroom screen's width.
    case Precisione: return QStringLiteral("Esatte al primo\ntentativo (%)");
    case Secondi: return QStringLiteral("Secondi per risposta\n(mediana)");
    case Andamento: return QStringLiteral("Andamento 4 settimane\n(punti %)");
    case Aiuto: return QStringLiteral("Serve aiuto");
    case DaRipassare: return QStringLiteral("Fatti da ripassare\noggi");
    }
    return QVariant();
}
