/*
 * Builds a widget with an operation chooser and a seconds threshold at the top, a table backed by
 * ModelloFatti, a colour legend, a rule sentence and a label for the chosen cell. Changing either
 * control, or calling mostra, runs ricarica. ricarica asks the register for the facts of the
 * current operation, filtered by the stored pupil and the threshold, passes them to the model and
 * clears the cell label. Clicking or activating a cell copies that cell's accessible text into the
 * label. setLavagna switches names in the model and refreshes the label so it follows the new
 * naming.
 */
#include "registro/grigliafatti.h"

#include "platform/registro.h"
#include "registro/colorifatti.h"
#include "registro/modellofatti.h"
#include "registro/ruoli.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

GrigliaFatti::GrigliaFatti(Registro &registro, const QString &nome, QWidget *parent)
    : QWidget(parent)
    , m_registro(registro)
{
    setObjectName(nome);
    // The model is parented to this widget, so it lives as long as the grid; the table only points
    // at it.
    m_modello = new ModelloFatti(this);

    auto *colonna = new QVBoxLayout(this);
    auto *comandi = new QHBoxLayout;
    m_operazione = new QComboBox(this);
    m_operazione->setObjectName(QStringLiteral("cboOperazione"));
    m_operazione->setAccessibleName(QStringLiteral("Operazione della griglia"));
    // Each entry's data is the operation symbol that ricarica sends to the register as the filter
    // type and to the model as its tipo; the shown text is only for the teacher.
    m_operazione->addItem(QStringLiteral("Moltiplicazioni"), QStringLiteral("x"));
    m_operazione->addItem(QStringLiteral("Divisioni"), QStringLiteral(":"));
    m_operazione->addItem(QStringLiteral("Addizioni"), QStringLiteral("+"));
    m_operazione->addItem(QStringLiteral("Sottrazioni"), QStringLiteral("-"));
    auto *etichettaOperazione = new QLabel(QStringLiteral("&Operazione:"), this);
    etichettaOperazione->setBuddy(m_operazione);
    comandi->addWidget(etichettaOperazione);
    comandi->addWidget(m_operazione);

    m_soglia = new QDoubleSpinBox(this);
    m_soglia->setObjectName(QStringLiteral("spnSoglia"));
    m_soglia->setAccessibleName(QStringLiteral("Secondi entro cui una risposta esatta è veloce"));
    // The threshold runs from 0.5 to 60 seconds in half-second steps, with one decimal shown. The
    // value goes to Registro::fatti as it stands, so 3 means a right answer within 3 seconds
    // counts as fast under the rule printed below.
    m_soglia->setRange(0.5, 60);
    m_soglia->setDecimals(1);
    m_soglia->setSingleStep(0.5);
    m_soglia->setValue(3);
    m_soglia->setSuffix(QStringLiteral(" s"));
    auto *etichettaSoglia = new QLabel(QStringLiteral("&Veloce entro:"), this);
    etichettaSoglia->setBuddy(m_soglia);
    comandi->addWidget(etichettaSoglia);
    comandi->addWidget(m_soglia);
    comandi->addStretch();
    colonna->addLayout(comandi);

    m_tabella = new QTableView(this);
    m_tabella->setObjectName(QStringLiteral("tblFatti"));
    m_tabella->setAccessibleName(QStringLiteral("Griglia dei fatti"));
    m_tabella->setModel(m_modello);
    m_tabella->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tabella->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Arrows move between cells; Tab goes on to the next control.
    m_tabella->setTabKeyNavigation(false);
    // Both headers stretch, so the cells share whatever space the layout gives the table (weight 1
    // below) instead of keeping a fixed size.
    m_tabella->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_tabella->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    colonna->addWidget(m_tabella, 1);

    auto *legenda = new QHBoxLayout;
    auto *titoloLegenda = new QLabel(QStringLiteral("Legenda:"), this);
    legenda->addWidget(titoloLegenda);
    // Each legend chip uses the same colour function the model uses for cell backgrounds, with
    // black text as the model's cells have.
    for (CategoriaFatto categoria : categorieLegenda()) {
        auto *voce = new QLabel(nomeCategoria(categoria), this);
        voce->setAutoFillBackground(true);
        QPalette p = voce->palette();
        p.setColor(QPalette::Window, coloreCategoria(categoria));
        p.setColor(QPalette::WindowText, Qt::black);
        voce->setPalette(p);
        voce->setMargin(4);
        legenda->addWidget(voce);
    }
    legenda->addStretch();
    colonna->addLayout(legenda);
    auto *regola =
        new QLabel(QStringLiteral("Ogni casella mostra le risposte esatte al primo tentativo; veloce vuol dire "
                                  "esatta entro il tempo scelto sopra, almeno 8 volte su 10."),
                   this);
    regola->setWordWrap(true);
    colonna->addWidget(regola);

    m_alunni = new QLabel(this);
    m_alunni->setObjectName(QStringLiteral("lblAlunniCella"));
    m_alunni->setWordWrap(true);
    m_alunni->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_alunni->setAccessibleName(QStringLiteral("Casella scelta"));
    colonna->addWidget(m_alunni);

    // currentIndexChanged carries an int and valueChanged a double; ricarica takes no arguments,
    // so Qt drops them.
    connect(m_operazione, &QComboBox::currentIndexChanged, this, &GrigliaFatti::ricarica);
    connect(m_soglia, &QDoubleSpinBox::valueChanged, this, &GrigliaFatti::ricarica);
    // Both clicked and activated lead to cellaScelta, which reads the table's current index rather
    // than the signal's argument.
    connect(m_tabella, &QTableView::clicked, this, &GrigliaFatti::cellaScelta);
    connect(m_tabella, &QTableView::activated, this, &GrigliaFatti::cellaScelta);
    // Tab moves from the operation to the threshold and then into the table; inside the table, the
    // arrows take over.
    setTabOrder(m_operazione, m_soglia);
    setTabOrder(m_soglia, m_tabella);
}

void GrigliaFatti::mostra(std::optional<QString> alunno)
{
    // nullopt stands for the whole class. Reloading right away makes the grid follow the new pupil
    // with the current operation and threshold.
    m_alunno = std::move(alunno);
    ricarica();
}

void GrigliaFatti::ricarica()
{
    // The filter carries the pupil, or none, and the operation symbol; the threshold goes as a
    // separate argument. The label is cleared because it described a cell of the previous data.
    FiltroRisposte filtro;
    filtro.alunno = m_alunno;
    filtro.tipo = m_operazione->currentData().toString();
    m_modello->imposta(filtro.tipo, m_registro.fatti(filtro, m_soglia->value()));
    m_alunni->clear();
}

void GrigliaFatti::setLavagna(bool lavagna)
{
    // cellaScelta re-reads the current cell's accessible text after the model switches names, so
    // the label also switches between full names and initials.
    m_modello->setLavagna(lavagna);
    cellaScelta();
}

QString GrigliaFatti::alunniDellaCella() const
{
    // This is exactly what the label shows: empty before any cell is chosen and after each reload.
    return m_alunni->text();
}

void GrigliaFatti::cellaScelta()
{
    // An invalid current index, as when nothing is chosen, empties the label.
    const QModelIndex cella = m_tabella->currentIndex();
    m_alunni->setText(cella.isValid() ? cella.data(Qt::AccessibleTextRole).toString() : QString());
}
