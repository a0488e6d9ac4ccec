/*
 * Builds the class page: a ModelloClasse behind a sort proxy keyed on ruoloValore, shown in a
 * read-only, single-row-selection table with the help rule below it. ricarica loads the rows from
 * the Registro with every due count set to nonContati. A zero-interval timer then calls
 * contaProssimo, which fills one row's due facts per call until m_prossimo reaches the row count
 * and the timer stops. completaDovuti runs the rest of that pass at once, and activating a row
 * emits alunnoAperto with the name read through ruoloAlunno.
 */
#include "registro/paginaclasse.h"

#include "model/ripasso.h"
#include "platform/registro.h"
#include "registro/modelloclasse.h"
#include "registro/ruoli.h"

#include <QHeaderView>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

PaginaClasse::PaginaClasse(Registro &registro, QWidget *parent)
    : QWidget(parent)
    , m_registro(registro)
{
    setObjectName(QStringLiteral("paginaClasse"));
    m_modello = new ModelloClasse(this);
    m_ordinato = new QSortFilterProxyModel(this);
    m_ordinato->setSourceModel(m_modello);
    // Sorting reads ruoloValore rather than the shown text, so number columns sort as numbers ("9"
    // before "10").
    m_ordinato->setSortRole(ruoloValore);
    m_ordinato->setSortLocaleAware(true);
    m_ordinato->setSortCaseSensitivity(Qt::CaseInsensitive);

    auto *colonna = new QVBoxLayout(this);
    m_tabella = new QTableView(this);
    m_tabella->setObjectName(QStringLiteral("tblClasse"));
    m_tabella->setAccessibleName(QStringLiteral("Alunni della classe"));
    m_tabella->setModel(m_ordinato);
    m_tabella->setSortingEnabled(true);
    // The view sorts through the proxy, so its row order differs from the model's; m_prossimo
    // counts model rows.
    m_tabella->sortByColumn(ModelloClasse::Alunno, Qt::AscendingOrder);
    m_tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabella->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tabella->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Arrows move between cells; Tab goes on to the next control.
    m_tabella->setTabKeyNavigation(false);
    m_tabella->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tabella->horizontalHeader()->setStretchLastSection(true);
    colonna->addWidget(m_tabella, 1);

    auto *regola = new QLabel(testoRegolaAiuto(), this);
    regola->setObjectName(QStringLiteral("lblRegolaAiuto"));
    regola->setWordWrap(true);
    colonna->addWidget(regola);

    connect(m_tabella, &QTableView::activated, this,
            [this](const QModelIndex &index) { Q_EMIT alunnoAperto(index.data(ruoloAlunno).toString()); });

    m_conteggio = new QTimer(this);
    m_conteggio->setObjectName(QStringLiteral("timerDovuti"));
    // An interval of 0 fires once per turn of the event loop, so the view keeps answering between
    // two pupils.
    m_conteggio->setInterval(0);
    connect(m_conteggio, &QTimer::timeout, this, &PaginaClasse::contaProssimo);
}

void PaginaClasse::ricarica(const QDateTime &adesso)
{
    QVector<RigaClasse> righe = m_registro.classe(adesso);
    // Each row is marked nonContati until contaProssimo reaches it.
    for (RigaClasse &riga : righe)
        riga.dovutiOggi = ModelloClasse::nonContati;
    m_modello->imposta(std::move(righe));
    m_oggi = adesso.date();
    // QTimer::start restarts a running timer, so a new ricarica drops the previous pass and starts
    // again from row 0.
    m_prossimo = 0;
    m_conteggio->start();
}

void PaginaClasse::contaProssimo()
{
    // With no rows this stops the timer on its first tick.
    if (m_prossimo >= m_modello->righe().size()) {
        m_conteggio->stop();
        return;
    }
    // The same rule as the pupil's "Ripasso": what it would bring back today.
    const QString alunno = m_modello->righe().at(m_prossimo).alunno;
    // The index is a model row, not a proxy one, so resorting the view during the pass neither
    // skips nor repeats a pupil.
    m_modello->impostaDovuti(m_prossimo, dovutiOggi(m_registro, alunno, m_oggi));
    ++m_prossimo;
}

bool PaginaClasse::dovutiContati() const
{
    return m_prossimo >= m_modello->righe().size();
}

void PaginaClasse::completaDovuti()
{
    // Before any ricarica the model has no rows and this loop ends at once.
    while (!dovutiContati())
        contaProssimo();
    m_conteggio->stop();
}

void PaginaClasse::setLavagna(bool lavagna)
{
    m_modello->setLavagna(lavagna);
}

QString PaginaClasse::alunnoScelto() const
{
    // An invalid current index gives an empty QVariant, hence the empty name when no row is
    // current.
    return m_tabella->currentIndex().data(ruoloAlunno).toString();
}
