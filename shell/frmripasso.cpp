/*
 * Lets a pupil pick a name and a level for a review, then builds the review plan from the class
 * register. chiediRipasso checks that the register is usable, shows FrmRipasso modally and reads
 * its choices. It then copies the configuration with the chosen objective and level, and asks
 * pianoDellAlunno for the facts. The dialog keeps the name list and the typed name in step, and
 * enables "Inizia" only when both a name and a level are chosen.
 */
#include "shell/frmripasso.h"

#include "model/configurazione.h"
#include "model/ripasso.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/registro.h"
#include "platform/services.h"
#include "platform/windows.h"
#include "widgets/aspetto.h"
#include "widgets/selectionbutton.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QString testoSenzaRegistro =
    QStringLiteral("Il registro di classe non è disponibile: per ora il ripasso non si può fare.");
const QString testoNienteDaRipassare =
    QStringLiteral("Non hai ancora niente da ripassare: oggi fai un'esercitazione normale.");

// Heading label in bold Arial 14 and colori::rossoScuro; the caller sets its buddy and places it
// in the layout.
QLabel *titolo(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(fontArial(14, true));
    setTextColour(label, colori::rossoScuro);
    return label;
}
} // namespace

// The level passed in is marked only when it is an index into livelli; any other value, such as
// -1, leaves no level chosen, so "Inizia" stays disabled until a level is pressed.
FrmRipasso::FrmRipasso(const QStringList &alunni, int livello, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Ripasso"));
    setModal(true);
    setBackgroundColour(this, colori::gialloChiaro);
    auto *colonna = new QVBoxLayout(this);

    QLabel *lblElenco = titolo(this, QStringLiteral("lblElenco"), QStringLiteral("Chi sei? Scegli il tuo nome:"));
    m_elenco = new QListWidget(this);
    m_elenco->setObjectName(QStringLiteral("lstAlunni"));
    m_elenco->setAccessibleName(QStringLiteral("Il tuo nome nel registro"));
    m_elenco->setFont(fontArial(14, true));
    m_elenco->addItems(alunni);
    lblElenco->setBuddy(m_elenco);
    colonna->addWidget(lblElenco);
    colonna->addWidget(m_elenco);

    QLabel *lblNome = titolo(this, QStringLiteral("lblNome"), QStringLiteral("oppure scrivilo qui:"));
    m_nome = new QLineEdit(this);
    m_nome->setObjectName(QStringLiteral("txtNome"));
    m_nome->setAccessibleName(QStringLiteral("Il tuo nome"));
    m_nome->setFont(fontArial(14, true));
    lblNome->setBuddy(m_nome);
    colonna->addWidget(lblNome);
    colonna->addWidget(m_nome);

    colonna->addWidget(titolo(this, QStringLiteral("lblLivelli"), QStringLiteral("LIVELLI")));
    auto *griglia = new QGridLayout;
    // Enter belongs to the screen (it confirms); Space and a press choose a level.
    m_livelli = new SelectionGroup(this, SelectionGroup::EnterToScreen);
    for (int k = 0; k < int(livelli.size()); ++k) {
        auto *b = new SelectionButton(QString::fromUtf8(livelli[k].didascalia), this);
        b->setObjectName(QStringLiteral("optLivello%1").arg(k));
        b->setFont(fontArial(14, true));
        b->setAutoDefault(false);
        b->setMinimumHeight(40);
        auto *segno = new QLabel(this);
        segno->setObjectName(QStringLiteral("lblSegnoLivello%1").arg(k));
        segno->setFixedWidth(16);
        m_livelli->add(b, k);
        m_livelli->setMarker(k, segno);
        griglia->addWidget(b, k, 0);
        griglia->addWidget(segno, k, 1);
    }
    colonna->addLayout(griglia);
    if (livello >= 0 && livello < int(livelli.size()))
        m_livelli->markChoice(livello);

    auto *riga = new QHBoxLayout;
    m_inizia = new QPushButton(QStringLiteral("Inizia il ripasso"), this);
    m_inizia->setObjectName(QStringLiteral("cmdInizia"));
    m_inizia->setFont(fontArial(14, true));
    m_inizia->setDefault(true);
    auto *annulla = new QPushButton(QStringLiteral("Annulla"), this);
    annulla->setObjectName(QStringLiteral("cmdAnnulla"));
    annulla->setFont(fontArial(14, true));
    riga->addWidget(m_inizia);
    riga->addWidget(annulla);
    colonna->addLayout(riga);

    // Tab goes from the list to the name field, through the level buttons in order, then to
    // "Inizia" and "Annulla".
    setTabOrder(m_elenco, m_nome);
    QWidget *prima = m_nome;
    for (SelectionButton *b : m_livelli->buttons()) {
        setTabOrder(prima, b);
        prima = b;
    }
    setTabOrder(prima, m_inizia);
    setTabOrder(m_inizia, annulla);

    connect(m_elenco, &QListWidget::itemSelectionChanged, this, &FrmRipasso::nomeScelto);
    connect(m_nome, &QLineEdit::textEdited, this, &FrmRipasso::nomeScritto);
    connect(m_livelli, &SelectionGroup::pressed, this, &FrmRipasso::aggiornaConferma);
    connect(m_inizia, &QPushButton::clicked, this, &QDialog::accept);
    connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
    // Runs once here because the connected signals fire only on later changes.
    aggiornaConferma();
    // A class with names starts on the list; an empty register on the typed name.
    (alunni.isEmpty() ? static_cast<QWidget *>(m_nome) : m_elenco)->setFocus(Qt::OtherFocusReason);
}

int FrmRipasso::apri()
{
    centreOnScreen(this);
    return exec();
}

// The name always comes from the text field; choosing from the list only fills that field.
QString FrmRipasso::alunno() const
{
    return normalizzaNome(m_nome->text());
}

// aggiornaConferma and chiediRipasso both treat a negative value as no level chosen.
int FrmRipasso::livello() const
{
    return m_livelli->chosen();
}

// setText does not emit textEdited, so copying the chosen name into the field does not run
// nomeScritto and clear the selection.
void FrmRipasso::nomeScelto()
{
    const QList<QListWidgetItem *> scelti = m_elenco->selectedItems();
    if (!scelti.isEmpty())
        m_nome->setText(scelti.constFirst()->text());
    aggiornaConferma();
}

// A typed name that is in the register shows as chosen in the list, so the
// pupil sees it is the same name.
void FrmRipasso::nomeScritto(const QString &testo)
{
    const QString nome = normalizzaNome(testo);
    // Without the blocker, clearSelection and setSelected would emit itemSelectionChanged and run
    // nomeScelto, which would overwrite the field while the pupil is typing.
    const QSignalBlocker blocco(m_elenco);
    m_elenco->clearSelection();
    // The match is exact and case-sensitive against the normalized text, so a name selects an
    // entry only if normalizing the typed text gives exactly that entry.
    const QList<QListWidgetItem *> uguali = m_elenco->findItems(nome, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (!nome.isEmpty() && !uguali.isEmpty()) {
        uguali.constFirst()->setSelected(true);
        m_elenco->scrollToItem(uguali.constFirst());
    }
    aggiornaConferma();
}

void FrmRipasso::aggiornaConferma()
{
    m_inizia->setEnabled(!alunno().isEmpty() && livello() >= 0);
}

// Each exported answer of the pupil becomes a one-answer registered practice with its own time and
// is added to the history. The plan is then chosen for today's date on the clock, with the default
// fluency threshold.
QVector<Fatto> pianoDellAlunno(const Registro &registro, const QString &alunno, const Configurazione &config,
                               const Clock &clock, RandomSource &random)
{
    FiltroRisposte filtro;
    filtro.alunno = alunno;
    QVector<Tentativo> storia;
    for (const RispostaEsportata &r : registro.risposte(filtro)) {
        EsercitazioneRegistrata una;
        una.quando = r.quando;
        una.risposte = {r.risposta};
        aggiungiTentativi(storia, una);
    }
    const PianoRipasso piano =
        scegliRipasso(storia, clock.currentDateTime().date(), sogliaFluenzaPredefinita, config, random);
    // Only drawn facts would make a review no different from a plain practice.
    const bool daRipassare = std::any_of(piano.voci.begin(), piano.voci.end(),
                                         [](const VoceRipasso &v) { return v.provenienza != Provenienza::Estratto; });
    // An empty plan also returns no facts, because any_of over no entries is false.
    return daRipassare ? piano.fatti() : QVector<Fatto>{};
}

// Returns nothing when there is no register or it is unusable, after telling the pupil. It also
// returns nothing when the dialog is cancelled or ends without a name or a level.
std::optional<SceltaRipasso> chiediRipasso(QWidget *parent, const Configurazione &config, int obiettivo, int livello,
                                           Services &services)
{
    Registro *registro = services.registro;
    if (!registro || !registro->utilizzabile()) {
        services.messages.inform(parent, testoSenzaRegistro);
        return std::nullopt;
    }
    FrmRipasso schermata(registro->alunni(), livello, parent);
    if (schermata.apri() != QDialog::Accepted || schermata.alunno().isEmpty() || schermata.livello() < 0)
        return std::nullopt;

    SceltaRipasso scelta;
    scelta.alunno = schermata.alunno();
    // A negative objective falls back to a default; for example, obiettivo -1 with gruppoObiettivi
    // 2 gives 3, and with any other group it gives 0.
    scelta.obiettivo = obiettivo >= 0 ? obiettivo : (config.gruppoObiettivi == 2 ? 3 : 0);
    scelta.livello = schermata.livello();
    // Works on a copy, so the caller's configuration keeps its own objective and level while the
    // plan follows the pupil's choice.
    Configurazione delRipasso = config;
    impostaObiettivo(delRipasso, scelta.obiettivo);
    impostaLivello(delRipasso, scelta.livello);
    scelta.piano = pianoDellAlunno(*registro, scelta.alunno, delRipasso, services.clock, services.random);
    // The choice is still returned when the plan is empty, once the pupil has been told there is
    // nothing to review.
    if (scelta.piano.isEmpty())
        services.messages.inform(parent, testoNienteDaRipassare);
    return scelta;
}
