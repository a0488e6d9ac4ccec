/*
 * Builds the page for one pupil: a name chooser above a splitter that holds a GrigliaFatti on the
 * left and, on the right, a chart, the practices table and a read-only text box. Choosing a pupil
 * runs alunnoCambiato. It reloads the practices model, points the grid at that pupil and rebuilds
 * the chart from the same model. Clicking or activating a practice fills the text box with that
 * practice's lines from the register. The chooser keeps full names as item data and shows
 * nomeMostrato text, so the board flag changes the labels without changing what the page looks up.
 */
#include "registro/paginaalunno.h"

#include "platform/registro.h"
#include "registro/grigliafatti.h"
#include "registro/modelloclasse.h"
#include "registro/modelloesercitazioni.h"
#include "registro/ruoli.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>

PaginaAlunno::PaginaAlunno(Registro &registro, QWidget *parent)
    : QWidget(parent)
    , m_registro(registro)
{
    setObjectName(QStringLiteral("paginaAlunno"));
    auto *colonna = new QVBoxLayout(this);
    auto *riga = new QHBoxLayout;
    m_scelta = new QComboBox(this);
    m_scelta->setObjectName(QStringLiteral("cboAlunno"));
    m_scelta->setAccessibleName(QStringLiteral("Alunno"));
    auto *etichetta = new QLabel(QStringLiteral("A&lunno:"), this);
    etichetta->setBuddy(m_scelta);
    riga->addWidget(etichetta);
    riga->addWidget(m_scelta, 1);
    colonna->addLayout(riga);

    auto *divisore = new QSplitter(Qt::Horizontal, this);
    m_griglia = new GrigliaFatti(registro, QStringLiteral("grigliaAlunno"), divisore);
    auto *destra = new QSplitter(Qt::Vertical, divisore);
    m_grafico = new QChartView(destra);
    m_grafico->setObjectName(QStringLiteral("grafico"));
    m_grafico->setAccessibleName(QStringLiteral("Andamento delle esercitazioni"));
    m_grafico->setAccessibleDescription(QStringLiteral("Gli stessi numeri sono nella tabella delle esercitazioni."));
    m_grafico->setMinimumHeight(180);
    // Nothing to do in the chart itself: the keyboard goes on to the table that holds its numbers.
    m_grafico->setFocusPolicy(Qt::NoFocus);
    m_grafico->viewport()->setFocusPolicy(Qt::NoFocus);
    // The table sees the model through a sort proxy keyed on ruoloValore, so dates and numbers
    // sort by value rather than by their Italian text.
    m_modello = new ModelloEsercitazioni(this);
    m_ordinato = new QSortFilterProxyModel(this);
    m_ordinato->setSourceModel(m_modello);
    m_ordinato->setSortRole(ruoloValore);
    m_tabella = new QTableView(destra);
    m_tabella->setObjectName(QStringLiteral("tblEsercitazioni"));
    m_tabella->setAccessibleName(QStringLiteral("Esercitazioni dell'alunno"));
    m_tabella->setModel(m_ordinato);
    m_tabella->setSortingEnabled(true);
    // Newest first when the page opens; clicking a header re-sorts.
    m_tabella->sortByColumn(ModelloEsercitazioni::Data, Qt::DescendingOrder);
    m_tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabella->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tabella->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Arrows move between cells; Tab goes on to the next control.
    m_tabella->setTabKeyNavigation(false);
    m_tabella->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_righe = new QPlainTextEdit(destra);
    m_righe->setObjectName(QStringLiteral("txtRighe"));
    m_righe->setAccessibleName(QStringLiteral("Resoconto dell'esercitazione"));
    m_righe->setReadOnly(true);
    m_righe->setTabChangesFocus(true);
    colonna->addWidget(divisore, 1);

    connect(m_scelta, &QComboBox::currentIndexChanged, this, &PaginaAlunno::alunnoCambiato);
    connect(m_tabella, &QTableView::activated, this, &PaginaAlunno::apriEsercitazione);
    connect(m_tabella, &QTableView::clicked, this, &PaginaAlunno::apriEsercitazione);
    setTabOrder(m_scelta, m_griglia);
    setTabOrder(m_griglia, m_tabella);
    setTabOrder(m_tabella, m_righe);
}

QString PaginaAlunno::alunno() const
{
    // The full name from the item data, not the shown text, so it stays right while initials are
    // shown. It is empty when the chooser has no items.
    return m_scelta->currentData().toString();
}

void PaginaAlunno::ricarica()
{
    // The current pupil is remembered by full name. The list is refilled with signals blocked, so
    // clearing and adding do not each trigger a reload. The pupil is restored if still present,
    // else the first one is chosen, else none. alunnoCambiato then runs once.
    const QString prima = alunno();
    {
        const QSignalBlocker fermo(m_scelta);
        m_scelta->clear();
        for (const QString &nome : m_registro.alunni())
            m_scelta->addItem(nomeMostrato(nome, m_lavagna), nome);
        const int i = m_scelta->findData(prima);
        m_scelta->setCurrentIndex(i >= 0 ? i : (m_scelta->count() > 0 ? 0 : -1));
    }
    alunnoCambiato();
}

void PaginaAlunno::mostra(const QString &nome)
{
    // Moving to a different index fires currentIndexChanged, which runs alunnoCambiato. When the
    // name is missing or already chosen, alunnoCambiato is called directly so the page still
    // refreshes.
    const int i = m_scelta->findData(nome);
    if (i >= 0 && i != m_scelta->currentIndex())
        m_scelta->setCurrentIndex(i);
    else
        alunnoCambiato();
}

void PaginaAlunno::setLavagna(bool lavagna)
{
    // Only the labels change. Item data keeps the full names, so the selection and all lookups
    // stay as they were.
    m_lavagna = lavagna;
    for (int i = 0; i < m_scelta->count(); ++i)
        m_scelta->setItemText(i, nomeMostrato(m_scelta->itemData(i).toString(), lavagna));
    m_griglia->setLavagna(lavagna);
}

void PaginaAlunno::alunnoCambiato()
{
    const QString nome = alunno();
    // Emptied because it showed a practice of the previous pupil.
    m_righe->clear();
    if (nome.isEmpty()) {
        m_modello->imposta({});
        m_griglia->mostra(QString()); // practices without a name: an empty grid rather than the class
    } else {
        m_modello->imposta(m_registro.esercitazioni(nome));
        m_griglia->mostra(nome);
    }
    aggiornaGrafico();
}

void PaginaAlunno::aggiornaGrafico()
{
    auto *precisione = new QLineSeries;
    precisione->setName(QStringLiteral("Esatte al primo tentativo (%)"));
    auto *tempo = new QLineSeries;
    tempo->setName(QStringLiteral("Secondi per risposta (mediana)"));
    // Starts at 1, so the seconds axis runs to at least 1.2, even with no practices or with every
    // time under a second.
    double tempoMassimo = 1;
    QDateTime primo;
    QDateTime ultimo;
    for (const RiassuntoEsercitazione &e : m_modello->esercitazioni()) {
        // x is milliseconds since the epoch, the scale QDateTimeAxis reads.
        const qreal x = qreal(e.quando.toMSecsSinceEpoch());
        precisione->append(x, e.precisione * 100);
        tempo->append(x, e.secondiMediani);
        tempoMassimo = std::max(tempoMassimo, e.secondiMediani);
        // The earliest and latest dates come from a full scan, so the model's order does not
        // matter.
        if (!primo.isValid() || e.quando < primo)
            primo = e.quando;
        if (!ultimo.isValid() || e.quando > ultimo)
            ultimo = e.quando;
    }
    auto *grafico = new QChart;
    grafico->setTitle(QStringLiteral("Esercitazione per esercitazione"));
    grafico->addSeries(precisione);
    grafico->addSeries(tempo);
    auto *asseTempo = new QDateTimeAxis;
    asseTempo->setFormat(QStringLiteral("dd/MM"));
    // One day of margin on each side. With no practices, the axis keeps its default range.
    if (primo.isValid())
        asseTempo->setRange(primo.addDays(-1), ultimo.addDays(1));
    grafico->addAxis(asseTempo, Qt::AlignBottom);
    auto *assePercento = new QValueAxis;
    assePercento->setRange(0, 100);
    assePercento->setTitleText(QStringLiteral("%"));
    grafico->addAxis(assePercento, Qt::AlignLeft);
    auto *asseSecondi = new QValueAxis;
    asseSecondi->setRange(0, tempoMassimo * 1.2);
    asseSecondi->setTitleText(QStringLiteral("secondi"));
    grafico->addAxis(asseSecondi, Qt::AlignRight);
    precisione->attachAxis(asseTempo);
    precisione->attachAxis(assePercento);
    tempo->attachAxis(asseTempo);
    tempo->attachAxis(asseSecondi);
    // setChart releases the previous chart without deleting it, so the old chart is deleted here,
    // only after the view holds the new one.
    QChart *vecchio = m_grafico->chart();
    m_grafico->setChart(grafico);
    delete vecchio;
}

void PaginaAlunno::apriEsercitazione(const QModelIndex &index)
{
    // Every column answers ruoloId, and the proxy passes the request to the source model, so a
    // click on any cell opens that row's practice.
    const QString id = index.data(ModelloEsercitazioni::ruoloId).toString();
    // The register's lines for the practice, one per line in the read-only box.
    m_righe->setPlainText(m_registro.righe(id).join(QLatin1Char('\n')));
}
