/*
 * Builds the facts grid for one operation from the register's cells. imposta keeps only cells of
 * the chosen type and sizes the grid: fixed 10 by 10 for multiplication and division, the span of
 * the terms present for addition and subtraction. It then indexes each cell by its grid position.
 * data looks up that index and, where no cell is stored, makes an empty one from the row and
 * column terms, so every square still gets a colour and a sentence. Names of pupils who missed a
 * fact go through nomeMostrato, so the board flag chooses between names and initials.
 */
#include "registro/modellofatti.h"

#include "registro/colorifatti.h"
#include "registro/modelloclasse.h"
#include "registro/ruoli.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {
constexpr int latoTabelline = 10;

bool tabellina(const QString &tipo)
{
    // Only these two symbols get the fixed 10 by 10 table.
    return tipo == QLatin1String("x") || tipo == QLatin1String(":");
}

QString secondi(double s)
{
    // Rounds to one decimal and drops ",0": 4.04 gives "4 secondi", 1.04 gives "1 secondo" and
    // 2.46 gives "2,5 secondi".
    const double arrotondato = std::round(s * 10) / 10;
    const QString numero =
        QLocale(QLocale::Italian).toString(arrotondato, 'f', arrotondato == std::round(arrotondato) ? 0 : 1);
    return numero + (arrotondato == 1 ? QStringLiteral(" secondo") : QStringLiteral(" secondi"));
}
} // namespace

QString parolaOperazione(const QString &tipo)
{
    if (tipo == QLatin1String("x"))
        return QStringLiteral("per");
    if (tipo == QLatin1String(":"))
        return QStringLiteral("diviso");
    if (tipo == QLatin1String("+"))
        return QStringLiteral("più");
    // Any other symbol, "-" among them, reads "meno".
    return QStringLiteral("meno");
}

QString fraseFatto(const CellaFatto &cella, const QStringList &alunni)
{
    const QString fatto = QStringLiteral("%1 %2 %3").arg(cella.a).arg(parolaOperazione(cella.tipo)).arg(cella.b);
    // With no attempts there are no counts or times to report, so the sentence ends at the fact.
    if (cella.tentativi <= 0)
        return fatto + QStringLiteral(": nessuna risposta");
    QString frase = fatto
        + (cella.giusteSubito == 1
               ? QStringLiteral(": 1 risposta esatta su %1").arg(cella.tentativi)
               : QStringLiteral(": %1 risposte esatte su %2").arg(cella.giusteSubito).arg(cella.tentativi))
        + QStringLiteral(", ") + secondi(cella.secondiMediani);
    if (!alunni.isEmpty())
        frase += QStringLiteral(". Sbagliato al primo tentativo da: ") + alunni.join(QStringLiteral(", "));
    return frase;
}

ModelloFatti::ModelloFatti(QObject *parent)
    : QAbstractTableModel(parent)
{ }

QPair<int, int> ModelloFatti::posizione(const CellaFatto &cella) const
{
    // A division n : d sits at row n / d. If d is zero or does not divide n, the row is -1, and
    // imposta leaves that cell out of the index. For example, 56 : 8 → (7, 8) and 10 : 4 → (-1,
    // 4).
    if (m_tipo == QLatin1String(":"))
        return {cella.b != 0 && cella.a % cella.b == 0 ? cella.a / cella.b : -1, cella.b};
    return {cella.a, cella.b};
}

QPair<int, int> ModelloFatti::termini(int riga, int colonna) const
{
    const int r = m_primaRiga + riga;
    const int c = m_primaColonna + colonna;
    // Inverse of posizione for division: on a grid starting at 1, row index 6 and column index 7
    // give r 7 and c 8, so the fact is 56 : 8.
    return m_tipo == QLatin1String(":") ? qMakePair(r * c, c) : qMakePair(r, c);
}

void ModelloFatti::imposta(const QString &tipo, const QVector<CellaFatto> &celle)
{
    beginResetModel();
    m_tipo = tipo;
    // Both the cells and the position index are rebuilt from scratch, so nothing from the previous
    // operation survives.
    m_celle.clear();
    m_indice.clear();
    for (const CellaFatto &c : celle) {
        if (c.tipo == tipo)
            m_celle.append(c);
    }
    if (tabellina(tipo)) {
        m_primaRiga = m_primaColonna = 1;
        m_righe = m_colonne = latoTabelline;
    } else if (m_celle.isEmpty()) {
        m_righe = m_colonne = 0;
    } else {
        // For addition and subtraction, rows span the smallest to the largest a, and columns the
        // smallest to the largest b. Terms 3..9 and 2..5 give a 7 by 4 grid starting at (3, 2).
        auto [minA, maxA] = std::minmax_element(m_celle.cbegin(), m_celle.cend(),
                                                [](const CellaFatto &x, const CellaFatto &y) { return x.a < y.a; });
        auto [minB, maxB] = std::minmax_element(m_celle.cbegin(), m_celle.cend(),
                                                [](const CellaFatto &x, const CellaFatto &y) { return x.b < y.b; });
        m_primaRiga = minA->a;
        m_primaColonna = minB->b;
        m_righe = maxA->a - minA->a + 1;
        m_colonne = maxB->b - minB->b + 1;
    }
    // Cells whose position falls outside the grid, such as a non-exact division or a term past 10,
    // stay in m_celle but get no index entry, so they never show. When two cells share a position,
    // insert keeps the later one.
    for (int i = 0; i < m_celle.size(); ++i) {
        const QPair<int, int> p = posizione(m_celle.at(i));
        const int r = p.first - m_primaRiga;
        const int c = p.second - m_primaColonna;
        if (r >= 0 && r < m_righe && c >= 0 && c < m_colonne)
            m_indice.insert({r, c}, i);
    }
    endResetModel();
}

void ModelloFatti::setLavagna(bool lavagna)
{
    if (lavagna == m_lavagna)
        return;
    m_lavagna = lavagna;
    // An empty grid has no valid range to report.
    if (m_righe > 0 && m_colonne > 0)
        Q_EMIT dataChanged(index(0, 0), index(m_righe - 1, m_colonne - 1));
}

const CellaFatto *ModelloFatti::cella(const QModelIndex &index) const
{
    if (!index.isValid())
        return nullptr;
    // -1 marks a position with no stored cell.
    const int i = m_indice.value({index.row(), index.column()}, -1);
    return i < 0 ? nullptr : &m_celle.at(i);
}

int ModelloFatti::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_righe;
}

int ModelloFatti::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_colonne;
}

QVariant ModelloFatti::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // A position with no data gets a CellaFatto built from termini, so its sentence and colour
    // refer to the right fact.
    CellaFatto vuota;
    const CellaFatto *c = cella(index);
    if (!c) {
        const QPair<int, int> t = termini(index.row(), index.column());
        vuota.tipo = m_tipo;
        vuota.a = t.first;
        vuota.b = t.second;
        c = &vuota;
    }
    QStringList alunni;
    for (const QString &nome : c->alunniInDifficolta)
        alunni << nomeMostrato(nome, m_lavagna);
    switch (role) {
    case Qt::DisplayRole:
        // The percentage of right answers at the first try, rounded to a whole number: 3 of 7 →
        // 42.86 → "43%". With no attempts the text is empty and nothing is divided.
        return c->tentativi > 0 ? QStringLiteral("%1%").arg(qRound(100.0 * c->giusteSubito / c->tentativi)) : QString();
    case ruoloValore:
        // The same ratio kept to one decimal: 3 of 7 → 428.57 → 429 → 42.9.
        return c->tentativi > 0 ? QVariant(std::round(1000.0 * c->giusteSubito / c->tentativi) / 10) : QVariant();
    case Qt::BackgroundRole: return coloreCategoria(categoriaFatto(*c));
    case Qt::ForegroundRole: return QColor(Qt::black);
    case Qt::TextAlignmentRole: return Qt::AlignCenter;
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole: return fraseFatto(*c, alunni);
    case Qt::AccessibleDescriptionRole: return nomeCategoria(categoriaFatto(*c));
    case ruoloAlunniInDifficolta: return alunni;
    default: return QVariant();
    }
}

QVariant ModelloFatti::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return QVariant();
    const bool riga = orientation == Qt::Vertical;
    // Header numbers start at the grid's first term: with m_primaRiga at 3, section 0 reads 3.
    // Division rows are labelled as quotients.
    const int n = (riga ? m_primaRiga : m_primaColonna) + section;
    if (m_tipo == QLatin1String(":") && riga)
        return role == Qt::DisplayRole ? QStringLiteral("= %1").arg(n) : QStringLiteral("risultato %1").arg(n);
    return QString::number(n);
}
